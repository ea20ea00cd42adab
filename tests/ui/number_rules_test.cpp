// The rules by which the program reads and writes numbers, under the locale set-up of its
// own start-up: the command line's integer and real parameters, the line-length box's text
// and the INI file's digits. (The options dialog's own writing and reading back of the box
// is in option_dlg_test.cpp.)
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cmdline/command_line_parser.h"
#include "settings/app_settings.h"
#include "settings/codepage.h"
#include "settings/ini_file.h"
#include "tests/support/hex.h"
#include "tests/ui/program_locale.h"
#include "ui/option_dlg.h"

namespace {

struct ParameterCase {
    const wchar_t* arguments;  // after the program path, as typed
    const char* outcome;       // "s=7", "r=1.5" or "error: " and the exception's text
};

std::string Outcome(const wchar_t* arguments, const wchar_t* name, int32_t kind) {
    CommandLineParser parser(std::wstring(L"prog.exe ") + arguments);
    parser.AddOption(name, kind);
    try {
        parser.Parse();
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
    char value[48];
    if (kind == kIntOption) {
        std::snprintf(value, sizeof value, "=%ld", static_cast<long>(parser.GetOptionInt(name)));
    } else {
        std::snprintf(value, sizeof value, "=%.17g", parser.GetOptionReal(name));
    }
    return ToMultiByte(name, kAnsiCodePage) + value;
}

#define WRONG_S "error: cause: parameter of an argument is wrong.  arg: s  param:"
#define WRONG_R "error: cause: parameter of an argument is wrong.  arg: r  param:"

// An optional "+" (a "-" would start an option), decimal digits with no blanks, within 32
// bits; "," between groups of three digits, counted from the last digit.
const ParameterCase kIntegers[] = {
    {L"-s:0", "s=0"},
    {L"-s:7", "s=7"},
    {L"-s:+7", "s=7"},
    {L"-s:+0", "s=0"},
    {L"-s:007", "s=7"},
    {L"-s:00000000000000000000000000000000000000000076", "s=76"},
    {L"-s:2147483647", "s=2147483647"},
    {L"-s:+2147483647", "s=2147483647"},
    {L"-s:2147483648", WRONG_S "2147483648"},
    {L"-s:4294967296", WRONG_S "4294967296"},
    {L"-s:4294967303", WRONG_S "4294967303"},
    {L"-s:99999999999", WRONG_S "99999999999"},
    {L"-s:100000000000000000000", WRONG_S "100000000000000000000"},
    // Grouped digits.
    {L"-s:1,000", "s=1000"},
    {L"-s:+1,000", "s=1000"},
    {L"-s:10,000", "s=10000"},
    {L"-s:1,234,567", "s=1234567"},
    {L"-s:2,147,483,647", "s=2147483647"},
    {L"-s:2,147,483,648", WRONG_S "2,147,483,648"},
    {L"-s:0,000", "s=0"},
    {L"-s:000,076", "s=76"},
    // Only the groups at the end need separators: what stands before them is plain digits.
    {L"-s:1000,000", "s=1000000"},
    {L"-s:12345,678", "s=12345678"},
    {L"-s:1234,567,890", "s=1234567890"},
    {L"-s:1,00", WRONG_S "1,00"},
    {L"-s:1,0000", WRONG_S "1,0000"},
    {L"-s:10,00,000", WRONG_S "10,00,000"},
    {L"-s:1,0,0", WRONG_S "1,0,0"},
    {L"-s:1,,000", WRONG_S "1,,000"},
    {L"-s:,000", WRONG_S ",000"},
    {L"-s:+,000", WRONG_S "+,000"},
    {L"-s:1,000,", WRONG_S "1,000,"},
    {L"-s:,", WRONG_S ","},
    // Other separators, signs, blanks and characters are refused.
    {L"-s:1.000", WRONG_S "1.000"},
    {L"-s:1'000", WRONG_S "1'000"},
    {L"-s:\"1 000\"", WRONG_S "1 000"},
    {L"-s:\" 7\"", WRONG_S " 7"},
    {L"-s:\"7 \"", WRONG_S "7 "},
    {L"-s:+", WRONG_S "+"},
    {L"-s:++7", WRONG_S "++7"},
    {L"-s:+-7", WRONG_S "+-7"},
    {L"-s:7+", WRONG_S "7+"},
    {L"-s:7.5", WRONG_S "7.5"},
    {L"-s:7.", WRONG_S "7."},
    {L"-s:1e3", WRONG_S "1e3"},
    {L"-s:0x10", WRONG_S "0x10"},
    {L"-s:abc", WRONG_S "abc"},
    {L"-s:12a", WRONG_S "12a"},
    {L"-s:", WRONG_S},
    {L"-s:\uFF17", WRONG_S "\x82\x56"},  // a full-width 7
    {L"-s:1\uFF0C000", WRONG_S "1\x81\x43"
                               "000"},  // a full-width comma
    // A parameter never begins with "-": negative numbers cannot be given.
    {L"-s:-5", "error: cause: parameter of an argument is not enough.  arg: s"},
};

TEST(NumberRules, CommandLineIntegers) {
    ProgramLocale locale;
    for (const ParameterCase& c : kIntegers) {
        EXPECT_EQ(Outcome(c.arguments, L"s", kIntOption), c.outcome)
            << "arguments: " << ToMultiByte(c.arguments, kAnsiCodePage);
    }
}

// The real kind, which the start-up commands do not use: a decimal number with the same
// grouping before the point, a fraction, an exponent, or infinity and NaN spelt out.
const ParameterCase kReals[] = {
    {L"-r:1.5", "r=1.5"},
    {L"-r:+1.5", "r=1.5"},
    {L"-r:7", "r=7"},
    {L"-r:.5", "r=0.5"},
    {L"-r:5.", "r=5"},
    {L"-r:1e3", "r=1000"},
    {L"-r:1E+3", "r=1000"},
    {L"-r:1e-3", "r=0.001"},
    {L"-r:2.5e2", "r=250"},
    {L"-r:1,000.25", "r=1000.25"},
    {L"-r:1,234,567", "r=1234567"},
    {L"-r:1.7976931348623157e308", "r=1.7976931348623157e+308"},
    {L"-r:0.1", "r=0.10000000000000001"},
    {L"-r:inf", "r=inf"},
    {L"-r:INFINITY", "r=inf"},
    {L"-r:+inf", "r=inf"},
    {L"-r:nan", "r=nan"},
    {L"-r:1e999", WRONG_R "1e999"},
    {L"-r:1,00.5", WRONG_R "1,00.5"},
    {L"-r:1.000,5", WRONG_R "1.000,5"},
    {L"-r:1e", WRONG_R "1e"},
    {L"-r:1e+", WRONG_R "1e+"},
    {L"-r:1.5.2", WRONG_R "1.5.2"},
    {L"-r:.", WRONG_R "."},
    {L"-r:+", WRONG_R "+"},
    {L"-r:0x10", WRONG_R "0x10"},
    {L"-r:abc", WRONG_R "abc"},
    {L"-r:\" 1.5\"", WRONG_R " 1.5"},
    {L"-r:\"1.5 \"", WRONG_R "1.5 "},
    {L"-r:", WRONG_R},
};

TEST(NumberRules, CommandLineReals) {
    ProgramLocale locale;
    for (const ParameterCase& c : kReals) {
        EXPECT_EQ(Outcome(c.arguments, L"r", kRealOption), c.outcome)
            << "arguments: " << ToMultiByte(c.arguments, kAnsiCodePage);
    }
}

// ---- The line-length box ----------------------------------------------------------------

struct LineLengthCase {
    const char* text;
    const char* upDownSeparator;
    std::optional<int32_t> expected;
};

// The box's text is the program's form (grouped with ",") or the up-down control's (grouped
// with the user's separator); 0 or more, within 32 bits, with nothing around it.
const LineLengthCase kLineLengths[] = {
    {"0", ",", 0},
    {"76", ",", 76},
    {"+76", ",", 76},
    {"-0", ",", 0},
    {"999", ",", 999},
    {"1000", ",", 1000},
    {"1,000", ",", 1000},
    {"10,000", ",", 10000},
    {"12345", ",", 12345},
    {"12,345", ",", 12345},
    {"1,234,567", ",", 1234567},
    {"1234,567", ",", 1234567},
    {"2147483647", ",", 2147483647},
    {"2,147,483,647", ",", 2147483647},
    {"000000000000000000000000000000000000000000000000000000000000000076", ",", 76},
    {"2147483648", ",", std::nullopt},
    {"2,147,483,648", ",", std::nullopt},
    {"-5", ",", std::nullopt},
    {"-1,000", ",", std::nullopt},
    {"", ",", std::nullopt},
    {"+", ",", std::nullopt},
    {"1,00", ",", std::nullopt},
    {"1,,000", ",", std::nullopt},
    {",000", ",", std::nullopt},
    {"1,000,", ",", std::nullopt},
    {" 76", ",", std::nullopt},
    {"76 ", ",", std::nullopt},
    {"1.5", ",", std::nullopt},
    {"\x82\x56", ",", std::nullopt},  // a full-width 7
    // The up-down control under another user separator.
    {"1.000", ".", 1000},
    {"1,000", ".", 1000},
    {"1.234,567", ".", 1234567},
    {"10'000", "'", 10000},
    {"1 000", " ", 1000},
    {"1\x81\x66"
     "000",
     "\x81\x66", 1000},
    {"1.00", ".", std::nullopt},
    {"1.000", ",", std::nullopt},
    {"1.000", "", std::nullopt},
    {"1000", "", 1000},
    {"1-000", "-", std::nullopt},
    {"1+000", "+", std::nullopt},
    {"15000", "0", 15000},
};

TEST(NumberRules, LineLengthText) {
    ProgramLocale locale;
    for (const LineLengthCase& c : kLineLengths) {
        EXPECT_EQ(ReadLineLength(c.text, c.upDownSeparator), c.expected)
            << "text \"" << c.text << "\" (" << Hex(c.text) << "), separator "
            << Hex(c.upDownSeparator);
    }
}

// ---- The INI file -----------------------------------------------------------------------

// This executable's own INI file, removed again afterwards.
class ExecutableIni {
public:
    ExecutableIni() : m_path(GetExeDirectory() + GetExeBaseName() + ".ini") {
        ::DeleteFileA(m_path.c_str());
    }
    ExecutableIni(const ExecutableIni&) = delete;
    ExecutableIni& operator=(const ExecutableIni&) = delete;
    ~ExecutableIni() { ::DeleteFileA(m_path.c_str()); }

    std::string Value(const char* key) const {
        char text[64] = {};
        ::GetPrivateProfileStringA("app", key, "", text, sizeof text, m_path.c_str());
        return text;
    }

private:
    std::string m_path;
};

// Plain digits whatever the program's locale groups, and they read back unchanged.
TEST(NumberRules, IniDigitsAreNeverGrouped) {
    ProgramLocale locale;
    const struct {
        int32_t space;
        int32_t mode;
        const char* spaceText;
        const char* modeText;
    } cases[] = {
        {0, 0, "0", "0"},
        {76, 1, "76", "1"},
        {1000, -1000, "1000", "-1000"},
        {1234567, 7, "1234567", "7"},
        {2147483647, -2147483647 - 1, "2147483647", "-2147483648"},
    };
    for (const auto& c : cases) {
        ExecutableIni ini;
        AppSettings settings;
        settings.space = c.space;
        settings.mode = c.mode;
        settings.Save();
        EXPECT_EQ(ini.Value("space"), c.spaceText);
        EXPECT_EQ(ini.Value("mode"), c.modeText);
        const AppSettings loaded;
        EXPECT_EQ(loaded.space, c.space);
        EXPECT_EQ(loaded.mode, c.mode);
    }
}

}  // namespace
