#include "ui/process_start.h"

#include <windows.h>

#include <algorithm>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/hex.h"

namespace {

struct TailCase {
    const char* name;
    const char* commandLine;
    const char* tail;
};

// Byte 0x81 is a lead byte in code page 932; the bytes after it are its trail bytes
// here, whatever they would mean on their own.
const TailCase kTailCases[] = {
    {"program only", "quorvel.exe", ""},
    {"blanks only after the program", "quorvel.exe   \t ", ""},
    {"one argument", "quorvel.exe hello", "hello"},
    {"blanks before the arguments are skipped", "quorvel.exe    a  b  ", "a  b  "},
    {"tabs separate too", "quorvel.exe\t\targ", "arg"},
    {"control characters count as blanks",
     "quorvel.exe\x01\x1F"
     "arg",
     "arg"},
    {"quoted path with blanks", "\"C:\\Program Files\\q.exe\"  -e -t:x", "-e -t:x"},
    {"quotes in the middle of the path", "C:\\My\" \"Dir\\q.exe x", "x"},
    {"quotes of the arguments stay", "q.exe \"a b\" c", "\"a b\" c"},
    {"unclosed quote swallows everything", "\"C:\\a b\\q.exe x y", ""},
    {"trail byte that looks like a quote", "C:\\\x81\"x q", "q"},
    {"trail byte 5C before a closing quote", "\"C:\\\x95\\\" x", "x"},
    {"trail byte that looks like a blank", "a\x81 b c", "c"},
    {"lead byte at the very end", "q.exe\x81", ""},
    {"double-byte characters in the tail stay", "q.exe \x93\xFA\x96\x7B", "\x93\xFA\x96\x7B"},
    {"empty command line", "", ""},
};

void PrintTo(const TailCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandLineTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandLineTailTest, SkipsProgramPathAndBlanks) {
    const TailCase& c = GetParam();
    const std::string actual = CommandLineTail(c.commandLine);
    EXPECT_EQ(actual, c.tail) << c.name << "\n  command line: " << Hex(c.commandLine)
                              << "\n  expected: " << Hex(c.tail) << "\n  actual:   " << Hex(actual);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTailTest, ::testing::ValuesIn(kTailCases));

TEST(CommandLineTail, NullIsEmpty) {
    EXPECT_EQ(CommandLineTail(nullptr), "");
}

// The cases above rely on the Japanese code page; under another one they prove nothing.
TEST(CommandLineTail, RunsUnderCodePage932) {
    EXPECT_EQ(::GetACP(), 932u);
    EXPECT_TRUE(::IsDBCSLeadByte(0x81));
}

TEST(CommandLineTail, OfThisProcessIsItsArguments) {
    // ctest starts the tests with no arguments (or gtest's own); either way the tail
    // never holds the program's path.
    const std::string tail = CommandLineTail(::GetCommandLineA());
    EXPECT_EQ(tail.find("win_ui_tests"), std::string::npos) << tail;
}

// The wide tail follows the same rules; a wide command line holds no lead bytes, so the
// cases in plain ASCII carry over as they are.
TEST(WideCommandLineTail, SkipsProgramPathAndBlanksAsTheAnsiTailDoes) {
    const auto wide = [](const std::string& ascii) {
        return std::wstring(ascii.begin(), ascii.end());
    };
    for (const TailCase& c : kTailCases) {
        const std::string line = c.commandLine;
        if (std::all_of(line.begin(), line.end(), [](char b) { return (b & 0x80) == 0; })) {
            EXPECT_EQ(WideCommandLineTail(wide(line).c_str()), wide(c.tail)) << c.name;
        }
    }
    EXPECT_EQ(WideCommandLineTail(nullptr), L"");
    EXPECT_EQ(WideCommandLineTail(L"\"C:\\dir \u00e9\\q.exe\"  caf\u00e9 \U0001F600.txt"),
              L"caf\u00e9 \U0001F600.txt");
}

}  // namespace
