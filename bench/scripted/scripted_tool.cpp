// Timing helper for bench/scripted/run, run under Wine beside quorvel.exe.
//   scripted_tool launch RUNS EXE [ARGS...]
//       starts the program RUNS times, one after another, and prints
//       "best-ms median-ms exit-code" (the exit code of the last run);
//   scripted_tool stages RUNS encode|decode FILE OUT
//       the work of one scripted conversion done in this process with the program's own
//       functions, and prints the best times of its stages: "read-ms convert-ms write-ms".
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/base64.h"
#include "core/byte_buffer.h"
#include "core/conversion.h"
#include "core/hexdump.h"
#include "settings/codepage.h"
#include "toolkit/file_io.h"
#include "core/input_limits.h"

namespace {

// The shell hands this tool ANSI paths.
std::wstring Wide(const std::string& path) {
    return ToWide(path, kAnsiCodePage);
}

double NowMs() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / frequency;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

constexpr DWORD kPatienceMs = 120000;

// Runs the command line to its end; the exit code, -1 when it could not be started, -2
// when it did not end in time.
long RunOnce(const std::string& commandLine, double* ms) {
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    const double start = NowMs();
    if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return -1;
    }
    // A program that waits for someone (an error box) is ended, not waited for.
    const bool ended = WaitForSingleObject(info.hProcess, kPatienceMs) == WAIT_OBJECT_0;
    *ms = NowMs() - start;
    DWORD code = 0;
    if (ended) {
        GetExitCodeProcess(info.hProcess, &code);
    } else {
        TerminateProcess(info.hProcess, 99);
        WaitForSingleObject(info.hProcess, kPatienceMs);
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return ended ? static_cast<long>(code) : -2;
}

int Launch(int runs, int argc, char** argv) {
    std::string commandLine = std::string("\"") + argv[0] + "\"";
    for (int i = 1; i < argc; ++i) {
        commandLine += std::string(" ") + argv[i];
    }
    std::vector<double> times;
    long code = 0;
    for (int i = 0; i < runs; ++i) {
        double ms = 0;
        code = RunOnce(commandLine, &ms);
        if (code < 0) {
            std::fprintf(stderr, "%s: %s\n", code == -1 ? "cannot start" : "did not end",
                         commandLine.c_str());
            return 1;
        }
        times.push_back(ms);
    }
    std::printf("%.1f %.1f %ld\n", *std::min_element(times.begin(), times.end()), Median(times),
                code);
    return 0;
}

// The best of `runs` timings of `step`.
double Best(int runs, const std::function<void()>& step) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const double start = NowMs();
        step();
        best = std::min(best, NowMs() - start);
    }
    return best;
}

// What the program does for -i:FILE -o:OUT [-e] -q, stage by stage: the input box and the
// output box stay empty, as they do under q.
int Stages(int runs, bool encode, const std::string& file, const std::string& out) {
    ByteBuffer input;
    bool ok = true;
    const double readMs = Best(runs, [&] {
        ok = ReadWholeFile(Wide(file), kMaxLoadedFile, &input) && ok;
        IsBinary(input.data(), input.size());
    });
    std::string encoded;
    ByteBuffer decoded;
    const double convertMs = Best(runs, [&] {
        if (encode) {
            encoded = Base64Encode(input.data(), input.size(), kDefaultAlphabet);
        } else {
            std::string text = TextUpToZero(input.data(), input.size());
            RemoveLineBreaks(text);
            const uint32_t size = Base64Decode(nullptr, text, kDefaultAlphabet);
            decoded.Release();
            decoded = ByteBuffer::Zeroed(size, 0);
            decoded.SetSize(Base64Decode(decoded.data(), text, kDefaultAlphabet));
            IsBinary(decoded.data(), decoded.size());
        }
    });
    const double writeMs = Best(runs, [&] {
        ok = (encode ? ReplaceFileContents(Wide(out), encoded.data(), encoded.size())
                     : ReplaceFileContents(Wide(out), decoded.data(), decoded.size())) &&
             ok;
    });
    if (!ok) {
        std::fprintf(stderr, "cannot read %s or write %s\n", file.c_str(), out.c_str());
        return 1;
    }
    std::printf("%.1f %.1f %.1f\n", readMs, convertMs, writeMs);
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: scripted_tool launch RUNS EXE [ARGS...]\n"
                 "       scripted_tool stages RUNS encode|decode FILE OUT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        return Usage();
    }
    const std::string command = argv[1];
    const int runs = std::max(std::atoi(argv[2]), 1);
    if (command == "launch") {
        return Launch(runs, argc - 3, argv + 3);
    }
    if (command == "stages" && argc == 6) {
        return Stages(runs, std::string(argv[3]) == "encode", argv[4], argv[5]);
    }
    return Usage();
}
