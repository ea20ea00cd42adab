// Timing helper for bench/compare.
//   codec_tool encode|decode   standard input to standard output, like base64 -w0 / -d, so
//                              that whole processes can be timed against coreutils;
//   codec_tool inprocess [MiB] best-of-several timings of memcpy and the core functions on
//                              one buffer, as "name seconds bytes" lines;
//   codec_tool paths [MiB]     the core functions on each codec path that this processor
//                              has, in MB/s and as a ratio to the scalar path (default 1 MiB).
// Built for Windows too, to measure the 32-bit product's paths under Wine.

#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/base64.h"
#include "core/codec_path.h"
#include "core/conversion.h"
#include "core/hexdump.h"

// Large blocks go back to the system when freed, and every new one costs its pages afresh:
// while g_reuseBlocks is set, freed blocks of 64 KiB or more are kept and handed out again,
// so that the timings show the functions' own work.
namespace {

bool g_reuseBlocks = false;
constexpr size_t kLargeBlock = 64 << 10;

struct LargeBlock {
    void* address = nullptr;
    size_t capacity = 0;
    bool kept = false;
};
// The few large blocks alive or kept at any one time.
LargeBlock g_largeBlocks[32];

void* ReuseLargeBlock(size_t size) {
    // The smallest kept block that fits, so that each size finds its own again.
    LargeBlock* best = nullptr;
    for (LargeBlock& block : g_largeBlocks) {
        if (block.kept && block.capacity >= size && (!best || block.capacity < best->capacity)) {
            best = &block;
        }
    }
    if (best == nullptr) {
        return nullptr;
    }
    best->kept = false;
    return best->address;
}

void RecordLargeBlock(void* address, size_t capacity) {
    for (LargeBlock& block : g_largeBlocks) {
        if (block.address == nullptr) {
            block = {address, capacity, false};
            return;
        }
    }
}

}  // namespace

void* operator new(size_t size) {
    if (size >= kLargeBlock && g_reuseBlocks) {
        if (void* reused = ReuseLargeBlock(size)) {
            return reused;
        }
    }
    void* address = std::malloc(size);
    if (address == nullptr) {
        throw std::bad_alloc();
    }
    if (size >= kLargeBlock) {
        RecordLargeBlock(address, size);
    }
    return address;
}

void operator delete(void* address) noexcept {
    for (LargeBlock& block : g_largeBlocks) {
        if (block.address == address && address != nullptr) {
            if (g_reuseBlocks) {
                block.kept = true;
                return;
            }
            block = LargeBlock();
            break;
        }
    }
    std::free(address);
}

void operator delete(void* address, size_t) noexcept {
    operator delete(address);
}

namespace {

constexpr const char* kDefault = kDefaultAlphabet;

// Chunks stay in the caches; encoding needs whole 3-byte groups, decoding whole 4-character
// groups, until the end.
constexpr size_t kEncodeChunk = 3 << 14;
constexpr size_t kDecodeChunk = 4 << 14;

// Reads into `buffer` from `from` on until it is full or the input ends; returns the new
// length of the data in it, or -1 on a read error.
ssize_t ReadFull(char* buffer, size_t from, size_t size) {
    while (from < size) {
        const ssize_t got = read(0, buffer + from, size - from);
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        from += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(from);
}

bool WriteAll(const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = write(1, p, size);
        if (put <= 0) {
            return false;
        }
        p += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

int EncodeStream() {
    std::unique_ptr<char[]> chunk(new char[kEncodeChunk]);
    for (;;) {
        const ssize_t got = ReadFull(chunk.get(), 0, kEncodeChunk);
        if (got < 0) {
            return 1;
        }
        const std::string text = Base64Encode(reinterpret_cast<const unsigned char*>(chunk.get()),
                                              static_cast<uint32_t>(got), kDefault);
        if (!WriteAll(text.data(), text.size())) {
            return 1;
        }
        if (static_cast<size_t>(got) < kEncodeChunk) {
            return 0;
        }
    }
}

// As the decode action does it: line breaks out, size query, buffer, filling call; the
// characters after the last whole group wait for the next chunk. The data ends in a chunk
// that gives fewer bytes than its size.
int DecodeStream() {
    std::string text;
    size_t carried = 0;
    for (;;) {
        text.resize(kDecodeChunk);
        const ssize_t got = ReadFull(&text[0], carried, kDecodeChunk);
        if (got < 0) {
            return 1;
        }
        const bool last = static_cast<size_t>(got) < kDecodeChunk;
        text.resize(static_cast<size_t>(got));
        RemoveLineBreaks(text);
        const std::string next = last ? std::string() : text.substr(text.size() / 4 * 4);
        text.resize(text.size() - next.size());
        const uint32_t size = Base64Decode(nullptr, text, kDefault);
        std::unique_ptr<unsigned char[]> out(new unsigned char[size]);
        const uint32_t count = Base64Decode(out.get(), text, kDefault);
        if (!WriteAll(out.get(), count)) {
            return 1;
        }
        if (last || count < size) {
            return 0;
        }
        text = next;
        carried = next.size();
    }
}

// One measured piece of work: its name, the bytes it counts and its best time in seconds.
struct Timing {
    const char* name;
    size_t bytes;
    std::function<void()> work;
    double best = 1e9;
};

// Runs every piece of work in turn, several rounds, so that a slow moment of the machine
// falls on all of them alike, and keeps each one's best time.
void TimeInTurn(std::vector<Timing>& timings, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        for (Timing& timing : timings) {
            const auto start = std::chrono::steady_clock::now();
            timing.work();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            timing.best = std::min(timing.best, took.count());
        }
    }
}

// Random bytes without a zero, so that the zero scans read them all.
std::string NonZeroBytes(size_t length) {
    std::mt19937 rng(1);
    std::string bytes(length, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(1 + rng() % 255);
    }
    return bytes;
}

// The calls of the conversion actions on `size` bytes of data and on their Base64 text.
std::vector<Timing> ConversionWork(const unsigned char* data, uint32_t size,
                                   const std::string& text, volatile size_t& sink, CodecPath path) {
    return {
        {"encode", size,
         [=, &sink] { sink = sink + Base64Encode(data, size, kDefault, path).size(); }},
        // As the decode action calls it: size query, a new buffer, filling call.
        {"decode", text.size(),
         [&text, &sink, path] {
             const uint32_t needed = Base64Decode(nullptr, text, kDefault, path);
             std::unique_ptr<unsigned char[]> out(new unsigned char[needed]);
             sink = sink + Base64Decode(out.get(), text, kDefault, path);
         }},
        {"hexdump", size, [=, &sink] { sink = sink + HexDump(data, size, path).size(); }},
        {"isbinary", size, [=, &sink] { sink = sink + IsBinary(data, size, path); }},
    };
}

int InProcess(size_t mebibytes) {
    const size_t length = mebibytes << 20;
    const std::string bytes = NonZeroBytes(length);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const uint32_t size = static_cast<uint32_t>(length);
    const std::string text = Base64Encode(data, size, kDefault);
    const size_t dumpSize = (length / 16 + 1) * 70 + 1;
    std::string copy(length, '\0');
    volatile size_t sink = 0;

    std::vector<Timing> timings = {
        {"memcpy-warm", length,
         [&] {
             std::memcpy(&copy[0], bytes.data(), length);
             sink = sink + copy[length / 2];
         }},
        {"memcpy-new", length, [&] { sink = sink + std::string(bytes).size(); }},
    };
    // The program's own choice: the fastest path.
    const std::vector<Timing> conversion =
        ConversionWork(data, size, text, sink, FastestCodecPath());
    timings.insert(timings.end(), conversion.begin(), conversion.end());
    timings.insert(
        timings.end(),
        {
            // What fresh memory alone costs: new strings of the results' sizes, and the copy of
            // the text that each by-value call of the decoder makes.
            {"new-text", text.size(), [&] { sink = sink + std::string(text.size(), '\0').size(); }},
            {"copy-text", text.size(), [&] { sink = sink + std::string(text).size(); }},
            {"new-dump", dumpSize, [&] { sink = sink + std::string(dumpSize, ' ').size(); }},
        });
    TimeInTurn(timings, 7);
    for (const Timing& timing : timings) {
        std::printf("%s %.6f %zu\n", timing.name, timing.best, timing.bytes);
    }
    return 0;
}

void PrintPathTable(const std::vector<CodecPath>& paths,
                    const std::vector<std::vector<Timing>>& timings) {
    std::printf("%-20s", "");
    for (CodecPath path : paths) {
        std::printf("%16s", CodecPathName(path));
    }
    std::printf("\n");
    for (size_t w = 0; w < timings[0].size(); ++w) {
        std::printf("%-20s", timings[0][w].name);
        const double scalar = timings[0][w].bytes / timings[0][w].best / 1e6;
        for (size_t p = 0; p < paths.size(); ++p) {
            const double rate = timings[p][w].bytes / timings[p][w].best / 1e6;
            std::printf("%8.0f (%4.1fx)", rate, rate / scalar);
        }
        std::printf("\n");
    }
}

int ComparePaths(size_t mebibytes) {
    const size_t length = mebibytes << 20;
    const std::string bytes = NonZeroBytes(length);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const uint32_t size = static_cast<uint32_t>(length);
    const std::string text = Base64Encode(data, size, kDefault);
    // As the encode action wraps it and the decode action gets it back.
    const std::string wrapped = WrapLines(text, 76);
    volatile size_t sink = 0;
    // Everything that has paths, on `path`.
    const auto workOn = [&](CodecPath path) {
        std::vector<Timing> work = ConversionWork(data, size, text, sink, path);
        work.insert(work.end(),
                    {
                        {"text-up-to-zero", length,
                         [&, path] { sink = sink + TextUpToZero(data, size, path).size(); }},
                        {"remove-line-breaks", wrapped.size(),
                         [&, path] {
                             std::string unbroken = wrapped;
                             RemoveLineBreaks(unbroken, path);
                             sink = sink + unbroken.size();
                         }},
                    });
        return work;
    };
    std::vector<CodecPath> paths;
    for (CodecPath path :
         {CodecPath::Scalar, CodecPath::Sse41, CodecPath::Avx2, CodecPath::Avx512}) {
        if (CodecPathOffered(path)) {
            paths.push_back(path);
        }
    }
    const int rounds = static_cast<int>(std::max<size_t>(7, 64 / mebibytes));
    std::printf("%zu MiB, MB/s of input, best of %d runs, and the ratio to the scalar path\n",
                mebibytes, rounds);
    for (bool reuse : {false, true}) {
        g_reuseBlocks = reuse;
        std::vector<std::vector<Timing>> timings;
        for (CodecPath path : paths) {
            timings.push_back(workOn(path));
        }
        // Paths in turn within each round, so that a slow moment falls on all of them alike.
        for (int round = 0; round < rounds; ++round) {
            for (std::vector<Timing>& timing : timings) {
                TimeInTurn(timing, 1);
            }
        }
        std::printf(reuse ? "Memory reused (the functions' own speed):\n"
                          : "Fresh memory for every result, as the program gets it:\n");
        PrintPathTable(paths, timings);
    }
    g_reuseBlocks = false;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
#endif
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "encode") {
        return EncodeStream();
    }
    if (mode == "decode") {
        return DecodeStream();
    }
    if (mode == "inprocess") {
        return InProcess(argc > 2 ? std::stoul(argv[2]) : 64);
    }
    if (mode == "paths") {
        return ComparePaths(std::max<size_t>(1, argc > 2 ? std::stoul(argv[2]) : 1));
    }
    std::fprintf(stderr, "usage: codec_tool encode|decode|inprocess|paths [MiB]\n");
    return 2;
}
