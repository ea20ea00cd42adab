// Copies of the program started from one folder that end at the same moment, as a batch
// file that converts files in parallel makes them, or two windows closed together: each
// writes the INI file beside them. Every pair must leave it whole, with its other section
// as it was, the user's own alphabet, and the four keys of one run, not a mix of both.
// Both runs also save onto one output file, which must end as one run's whole output with
// no temporary file beside it.
#include "tests/gui/quorvel_driver.h"

#include "core/base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The user's own alphabet: the standard one backwards, with its pad character last.
std::string CustomAlphabet() {
    std::string digits(kDefaultAlphabet, kAlphabetLength - 1);
    std::reverse(digits.begin(), digits.end());
    return digits + "=";
}

// Another program's section, large enough that a rewrite of the file takes a while.
std::vector<std::string> OtherSection() {
    std::vector<std::string> lines = {"[other]"};
    for (int i = 0; i < 4000; ++i) {
        lines.push_back("key" + std::to_string(i) + "=" + std::string(40, 'a' + i % 26));
    }
    return lines;
}

// What a run stores, and the command line that makes it store that.
struct Run {
    int newline;
    int space;
    int mode;
    std::string arguments;  // the output file is appended
};

const Run kRuns[] = {
    {1, 11, 0, "-e -t:abcdef -s:11 -n:1"},
    {2, 22, 1, "-t:QUJD -s:22 -n:2"},
};

std::vector<std::string> AppLines(const Run& run) {
    return {"[app]", "newline=" + std::to_string(run.newline), "space=" + std::to_string(run.space),
            "chars=" + CustomAlphabet(), "mode=" + std::to_string(run.mode)};
}

std::string IniText() {
    std::string text;
    for (const std::string& line : OtherSection()) {
        text += line + "\r\n";
    }
    for (const std::string& line : AppLines({0, 76, 0, ""})) {
        text += line + "\r\n";
    }
    return text;
}

std::vector<std::string> Concatenated(std::vector<std::string> a,
                                      const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A pair of runs from one folder; `quit` runs close themselves, the others are windows
// that the test closes together.
void RunPair(const gui::TempFolder& folder, bool quit, const std::vector<std::string>& outputs,
             const std::string& context) {
    SCOPED_TRACE(context);
    const std::string output = folder.FilePath("out.txt");
    std::vector<std::unique_ptr<gui::QuorvelProcess>> apps;
    for (const Run& run : kRuns) {
        gui::LaunchOptions options;
        options.exeFolder = folder.Path();
        options.arguments = run.arguments + " -o:\"" + output + "\"" + (quit ? " -q" : "");
        apps.push_back(std::make_unique<gui::QuorvelProcess>(options));
        ASSERT_TRUE(apps.back()->Started());
    }
    if (!quit) {
        for (const auto& app : apps) {
            ASSERT_TRUE(app->WaitUntilShown()) << "no window";
        }
        for (const auto& app : apps) {
            PostMessageA(app->Dialog(), WM_COMMAND, IDCANCEL, 0);
        }
    }
    for (const auto& app : apps) {
        DWORD exitCode = 99;
        ASSERT_TRUE(app->WaitForExit(&exitCode)) << "still running";
        EXPECT_EQ(exitCode, quit ? 0u : 2u);
    }

    std::string ini;
    ASSERT_TRUE(gui::ReadFileBytes(folder.FilePath("quorvel.ini"), &ini));
    const std::vector<std::string> lines = gui::Lines(ini);
    const bool first = lines == Concatenated(OtherSection(), AppLines(kRuns[0]));
    const bool second = lines == Concatenated(OtherSection(), AppLines(kRuns[1]));
    EXPECT_TRUE(first || second) << "the INI file is neither run's (" << ini.size()
                                 << " bytes), its end:\n"
                                 << ini.substr(ini.size() > 400 ? ini.size() - 400 : 0);

    std::string saved;
    ASSERT_TRUE(gui::ReadFileBytes(output, &saved));
    EXPECT_TRUE(saved == outputs[0] || saved == outputs[1])
        << "the output is neither run's: " << saved;
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA(folder.FilePath("*").c_str(), &entry);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    std::vector<std::string> names;
    do {
        names.push_back(entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "out.txt", "quorvel.exe", "quorvel.ini"}))
        << "a temporary file stayed";
}

// What each run writes to its output file when it runs alone.
std::vector<std::string> OutputsAlone() {
    std::vector<std::string> outputs;
    for (const Run& run : kRuns) {
        const gui::TempFolder place;
        const std::string output = place.FilePath("alone.txt");
        gui::LaunchOptions options;
        options.iniText = IniText();
        options.arguments = run.arguments + " -o:\"" + output + "\" -q";
        gui::QuorvelProcess alone(options);
        DWORD exitCode = 99;
        EXPECT_TRUE(alone.WaitForExit(&exitCode) && exitCode == 0);
        std::string bytes;
        EXPECT_TRUE(gui::ReadFileBytes(output, &bytes));
        outputs.push_back(bytes);
    }
    return outputs;
}

TEST(ConcurrentRuns, EveryPairLeavesTheIniFileWholeWithOneRunsKeys) {
    const std::vector<std::string> outputs = OutputsAlone();
    ASSERT_NE(outputs[0], outputs[1]);
    constexpr int kQuitPairs = 16;
    constexpr int kWindowPairs = 6;
    for (int pair = 0; pair < kQuitPairs + kWindowPairs; ++pair) {
        const bool quit = pair < kQuitPairs;
        gui::TempFolder folder;
        ASSERT_TRUE(gui::WriteFileBytes(folder.FilePath("quorvel.ini"), IniText()));
        ASSERT_NO_FATAL_FAILURE(RunPair(
            folder, quit, outputs, (quit ? "-q pair " : "window pair ") + std::to_string(pair)));
    }
}

}  // namespace
