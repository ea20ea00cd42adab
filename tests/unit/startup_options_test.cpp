// Which argument texts count as start-up commands, and what the start-up options read
// after parsing.
#include "cmdline/startup_options.h"

#include <gtest/gtest.h>

#include <string>

#include "cmdline/command_line_parser.h"

namespace {

struct TriggerCase {
    std::string arguments;
    bool triggers;
};

const TriggerCase kTriggerCases[] = {
    {"", false},
    {"hello there", false},
    {"C:\\data\\in.bin", false},
    {"\"C:\\My Files\\in.bin\"", false},
    // Every option with both prefixes; t, i and o only with their colon.
    {"-e", true},
    {"/e", true},
    {"-d", true},
    {"/d", true},
    {"-p", true},
    {"/p", true},
    {"-c", true},
    {"/c", true},
    {"-s", true},
    {"/s", true},
    {"-n", true},
    {"/n", true},
    {"-q", true},
    {"/q", true},
    {"-t:abc", true},
    {"/t:", true},
    {"-i:\"C:\\in.bin\"", true},
    {"/i:x", true},
    {"-o:x", true},
    {"/o:x", true},
    {"-t abc", false},
    {"-t=abc", false},
    {"-i C:\\in.bin", false},
    {"/o=out.txt", false},
    {"-t", false},
    // Exact case, exact characters.
    {"-E", false},
    {"-T:abc", false},
    {"-x", false},
    {"\x81\x7C"
     "e",
     false},  // a full-width minus sign (code page 932), then e
    // Anywhere in the text, inside words and quotes as well.
    {"re-enter", true},
    {"C:\\my-stuff\\x.txt", true},
    {"\"-e\"", true},
    {"a/q", true},
    // Japanese text: no trail byte is "-" or "/".
    {"\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67", false},
    {"\x93\xfa\x96\x7b\x8c\xea -e", true},
};

TEST(StartupTrigger, MatchesTheTwentyTriggerStringsAsBytes) {
    for (const TriggerCase& c : kTriggerCases) {
        EXPECT_EQ(HoldsStartupTrigger(c.arguments), c.triggers) << "arguments: " << c.arguments;
    }
}

StartupOptions Parsed(const std::wstring& arguments) {
    CommandLineParser parser(L"prog.exe " + arguments);
    DeclareStartupOptions(parser);
    parser.Parse();
    return ReadStartupOptions(parser);
}

TEST(StartupOptions, NothingGivenReadsAsDecodeWithoutWrappingAndCrLf) {
    const StartupOptions options = Parsed(L"");
    EXPECT_FALSE(options.encode);
    EXPECT_FALSE(options.clipboardInput);
    EXPECT_FALSE(options.copyOutput);
    EXPECT_FALSE(options.quit);
    EXPECT_EQ(options.text, L"");
    EXPECT_EQ(options.inputPath, L"");
    EXPECT_EQ(options.outputPath, L"");
    EXPECT_EQ(options.space, 0);
    EXPECT_EQ(options.newline, 0);
}

TEST(StartupOptions, EveryOptionReachesItsField) {
    const StartupOptions options = Parsed(
        L"-e -d -t:\"hello world\" -p -i:\"C:\\My Files\\in.bin\" /o:\"C:\\out.txt\" -c "
        L"-s:4 -n:1 -q");
    EXPECT_TRUE(options.encode);
    EXPECT_TRUE(options.clipboardInput);
    EXPECT_TRUE(options.copyOutput);
    EXPECT_TRUE(options.quit);
    EXPECT_EQ(options.text, L"hello world");
    EXPECT_EQ(options.inputPath, L"C:\\My Files\\in.bin");
    EXPECT_EQ(options.outputPath, L"C:\\out.txt");
    EXPECT_EQ(options.space, 4);
    EXPECT_EQ(options.newline, 1);
}

TEST(StartupOptions, DecodeIsNotAFieldAndAnEmptyTextCountsAsNone) {
    const StartupOptions options = Parsed(L"-d -t:\"\" -i:\"C:\\in.bin\"");
    EXPECT_FALSE(options.encode);
    EXPECT_EQ(options.text, L"");
    EXPECT_EQ(options.inputPath, L"C:\\in.bin");
}

TEST(StartupOptions, TheOptionsAreDeclaredWithTheirKinds) {
    // A string option takes its parameter after a space; a flag given one fails.
    EXPECT_EQ(Parsed(L"-t abc -i x -o y").text, L"abc");
    EXPECT_THROW(Parsed(L"-e abc"), CommandLineException);
    EXPECT_THROW(Parsed(L"-s:abc"), CommandLineException);
    EXPECT_THROW(Parsed(L"-x"), CommandLineException);
    EXPECT_THROW(Parsed(L"-E"), CommandLineException);
    EXPECT_EQ(Parsed(L"-n:7").newline, 7);
}

}  // namespace
