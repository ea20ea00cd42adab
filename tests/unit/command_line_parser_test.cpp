// Command lines and what the parser makes of them, in both builds. Each outcome lists the
// options that were set, in declaration order, or names the error with its exact text.
#include "cmdline/command_line_parser.h"

#include <gtest/gtest.h>

#include <boost/token_functions.hpp>

#include <cstdio>
#include <locale>
#include <string>

#include "settings/codepage.h"

namespace {

struct Declared {
    const wchar_t* name;
    int32_t kind;
};

// The start-up options in their order, then one option of each remaining kind.
const Declared kOptions[] = {
    {L"e", kFlagOption}, {L"d", kFlagOption},   {L"t", kStringOption},
    {L"p", kFlagOption}, {L"i", kStringOption}, {L"o", kStringOption},
    {L"c", kFlagOption}, {L"s", kIntOption},    {L"n", kIntOption},
    {L"q", kFlagOption}, {L"k", kColourOption}, {L"r", kRealOption},
    {L"u", 9},
};

std::string Narrow(const std::wstring& text) {
    return ToMultiByte(text, kAnsiCodePage);
}

// "e t[abc] s=7": flags that are set, and the values that differ from their defaults.
std::string Describe(const CommandLineParser& parser) {
    std::string out;
    char number[32];
    for (const Declared& option : kOptions) {
        std::string item;
        const std::string name = Narrow(option.name);
        switch (option.kind) {
            case kFlagOption:
                item = parser.GetOptionFlag(option.name) ? name : "";
                break;
            case kStringOption:
                if (!parser.GetOptionString(option.name).empty()) {
                    item = name + "[" + Narrow(parser.GetOptionString(option.name)) + "]";
                }
                break;
            case kIntOption:
                if (parser.GetOptionInt(option.name) != 0) {
                    item = name + "=" + std::to_string(parser.GetOptionInt(option.name));
                }
                break;
            case kColourOption:
                if (parser.GetOptionColour(option.name) != 0) {
                    std::snprintf(number, sizeof number, "=%06X",
                                  static_cast<unsigned>(parser.GetOptionColour(option.name)));
                    item = name + number;
                }
                break;
            case kRealOption:
                if (parser.GetOptionReal(option.name) != 0.0) {
                    std::snprintf(number, sizeof number, "=%g", parser.GetOptionReal(option.name));
                    item = name + number;
                }
                break;
        }
        if (!item.empty()) {
            out += (out.empty() ? "" : " ") + item;
        }
    }
    return out;
}

void Declare(CommandLineParser& parser) {
    for (const Declared& option : kOptions) {
        parser.AddOption(option.name, option.kind);
    }
}

// The whole command line, program path included.
std::string OutcomeOfLine(const std::wstring& line) {
    CommandLineParser parser(line);
    Declare(parser);
    try {
        parser.Parse();
    } catch (const CommandLineException& e) {
        return std::string("error: ") + e.what();
    } catch (const boost::escaped_list_error& e) {
        return std::string("tokenizer: ") + e.what();
    }
    return Describe(parser);
}

std::string Outcome(const std::wstring& arguments) {
    return OutcomeOfLine(arguments.empty() ? L"prog.exe" : L"prog.exe " + arguments);
}

struct Case {
    const wchar_t* arguments;
    const char* outcome;
};

const Case kCases[] = {
    // Option prefixes and the three separators.
    {L"-e -t:abc", "e t[abc]"},
    {L"/e /t:abc", "e t[abc]"},
    {L"--e -t=abc", "e t[abc]"},
    {L"-e -t abc", "e t[abc]"},
    {L"/-/e", "e"},
    {L"-t abc", "t[abc]"},
    {L"-t=abc", "t[abc]"},
    {L"-t:abc:def", "error: cause: unknown parameter exists.  arg: def"},
    {L"-t:hello world", "error: cause: unknown parameter exists.  arg: world"},
    {L"-t:aGVsbG8=", "t[aGVsbG8]"},
    {L"-t:a=b", "error: cause: unknown parameter exists.  arg: b"},
    {L"-e -d", "e d"},
    {L"-d", "d"},
    {L"-q", "q"},
    {L"-e -e", "e"},
    {L"-t:a -t:b", "t[b]"},
    {L"", ""},
    // Empty tokens: skipped where an option is expected, a parameter where one is awaited.
    {L"-e  -q ", "e q"},
    {L"-e:", "e"},
    {L"-t: -e", "e"},
    {L"-t:", ""},
    {L"-t:\"\" -e", "e"},
    {L"-t:\"\" -i:\"C:\\in.bin\"", "i[C:\\in.bin]"},
    // Quoted stretches after a colon.
    {L"-i:\"C:\\My Files\\a.txt\" -o:\"C:\\out.txt\" -q",
     "i[C:\\My Files\\a.txt] o[C:\\out.txt] q"},
    {L"-i:\"C:\\in.bin\" -o:\"C:\\out.txt\" -e -q", "e i[C:\\in.bin] o[C:\\out.txt] q"},
    {L"-i:\"\\\\server\\share\\a.txt\"", "i[\\\\server\\share\\a.txt]"},
    {L"-t:\"a:b=c d\"", "t[a:b=c d]"},
    {L"-t:\"aGVsbG8gd29ybGQ=\" -c", "t[aGVsbG8gd29ybGQ=] c"},
    {L"-e -t:\"hello world\" -s:4 -n:1 -c", "e t[hello world] c s=4 n=1"},
    {L"-t:abc -i:\"C:\\in.bin\"", "t[abc] i[C:\\in.bin]"},
    {L"-t:\"a\"b -e", "t[a\"b -e]"},
    {L"-t:\"a b\"-e", "t[a b-e]"},
    // A backslash before the closing quote escapes it: the parameter runs to the end.
    {L"-t:\"abc\\\" -e", "t[abc\" -e]"},
    // Where the quote after the backslash stays literal, the backslash is literal and the
    // quote toggles the tokenizer's quoting.
    {L"-t:\"a\\\"b\"", "t[a\\b]"},
    // A backslash that ends the line inside a quoted stretch is a literal backslash.
    {L"-t:\"abc\\", "t[abc\\]"},
    {L"-t:\"\\", "t[\\]"},
    {L"-t:\"a\\\\", "t[a\\\\]"},
    // Quotes anywhere else are literal characters.
    {L"-i \"a b.txt\"", "error: cause: unknown parameter exists.  arg: b.txt\""},
    {L"-t:a\"b", "t[a\"b]"},
    {L"abc -e", ""},
    {L"\"-e\"", ""},
    {L"re-enter", ""},
    {L"C:\\my-stuff\\x.txt", ""},
    // Backslashes outside quoted stretches are the tokenizer's escapes.
    {L"-t:a\\nb", "t[a\nb]"},
    {L"-t:a\\:b\\ c\\=d\\\\e", "t[a:b c=d\\e]"},
    // A typed \" gets a second backslash before its quote: a backslash and a toggle.
    {L"-t:e\\\"f -e", "t[e\\f -e]"},
    {L"-i:C:\\a.txt", "tokenizer: unknown escape sequence"},
    {L"-t:ab\\", "tokenizer: cannot end with escape"},
    // Option and parameter errors.
    {L"-x", "error: cause: unknown argument exists.  arg: x"},
    {L"-E", "error: cause: unknown argument exists.  arg: E"},
    {L"-", "error: cause: unknown argument exists.  arg: "},
    {L"-e abc", "error: cause: unknown parameter exists.  arg: abc"},
    {L"-e:x", "error: cause: unknown parameter exists.  arg: x"},
    {L"-s", "error: cause: parameter of an argument is not enough.  arg: s"},
    {L"-s:-5", "error: cause: parameter of an argument is not enough.  arg: s"},
    {L"-s -e", "error: cause: parameter of an argument is not enough.  arg: s"},
    {L"-t:/9j/4AAQ", "error: cause: parameter of an argument is not enough.  arg: t"},
    {L"-t:\"/9j/4AAQ\"", "error: cause: parameter of an argument is not enough.  arg: t"},
    // Integers.
    {L"-s:+7", "s=7"},
    {L"-s:2147483647", "s=2147483647"},
    {L"-s:abc", "error: cause: parameter of an argument is wrong.  arg: s  param:abc"},
    {L"-s:99999999999",
     "error: cause: parameter of an argument is wrong.  arg: s  param:99999999999"},
    {L"-s:2147483648",
     "error: cause: parameter of an argument is wrong.  arg: s  param:2147483648"},
    {L"-s:\" 7\"", "error: cause: parameter of an argument is wrong.  arg: s  param: 7"},
    {L"-s:7.5", "error: cause: parameter of an argument is wrong.  arg: s  param:7.5"},
    {L"-n:", "error: cause: parameter of an argument is wrong.  arg: n  param:"},
    // Colours: red in the low byte; each pair read on its own by the C conversion.
    {L"-k:FF8001", "k=0180FF"},
    {L"-k:zz0102", "k=020100"},
    {L"-k:00-100", "k=00FF00"},
    {L"-k:\" 1 2 3\"", "k=030201"},
    {L"-k:ff80", "error: cause: parameter of an argument is wrong.  arg: k  param:ff80"},
    {L"-k:FF80011", "error: cause: parameter of an argument is wrong.  arg: k  param:FF80011"},
    // Reals.
    {L"-r:1.5", "r=1.5"},
    {L"-r:1e3", "r=1000"},
    {L"-r:abc", "error: cause: parameter of an argument is wrong.  arg: r  param:abc"},
    // A kind outside 0 to 4 takes a parameter and refuses it.
    {L"-u:abc", "error: cause: unknown command exists.  arg: u  param:abc"},
    {L"-u", "error: cause: parameter of an argument is not enough.  arg: u"},
    // Text beyond ASCII; the error text is in the ANSI code page.
    {L"-t:\u65E5\u672C", "t[\x93\xFA\x96\x7B]"},
    {L"-x\u65E5", "error: cause: unknown argument exists.  arg: x\x93\xFA"},
};

TEST(CommandLineParser, ParsesEachCase) {
    for (const Case& c : kCases) {
        EXPECT_EQ(Outcome(c.arguments), c.outcome) << "arguments: " << Narrow(c.arguments);
    }
}

// The program path as the process may receive it.
const Case kProgramPaths[] = {
    {L"\"C:\\Program Files\\prog.exe\" -e -t:x", "e t[x]"},
    {L"\"C:\\Program Files\\prog.exe\"", ""},
    {L"\"C:\\prog.exe\"  ", ""},
    {L"C:\\prog.exe -e", "e"},
    {L"prog.exe", ""},
    {L"", ""},
    // Unquoted with a space: the rest of the line joins the discarded first token.
    {L"C:\\Program Files\\prog.exe -e", ""},
    {L"C:\\Program Files\\prog.exe -x", ""},
};

TEST(CommandLineParser, SkipsTheProgramPath) {
    for (const Case& c : kProgramPaths) {
        EXPECT_EQ(OutcomeOfLine(c.arguments), c.outcome) << "line: " << Narrow(c.arguments);
    }
}

struct Normalized {
    const wchar_t* line;
    const wchar_t* normalized;
};

const Normalized kNormalized[] = {
    {L"", L"\"\""},
    {L"prog.exe", L"\"prog.exe\""},
    {L"prog.exe -e", L"\"prog.exe\" -e"},
    {L"\"C:\\a b\\prog.exe\" -e", L"\"C:\\\\a b\\\\prog.exe\" -e"},
    {L"C:\\a b\\prog.exe -e", L"\"C:\\\\a\\\" b\\\\prog.exe -e"},
    {L"prog.exe -t:\"C:\\a b\" -q", L"\"prog.exe\" -t:\"C:\\\\a b\" -q"},
    {L"prog.exe -t:\"a\\\" -e", L"\"prog.exe\" -t:\"a\\\" -e"},
    {L"prog.exe -t:\"a\\\"b\"", L"\"prog.exe\" -t:\"a\\\\\"b\""},
    {L"prog.exe -i \"a b\"", L"\"prog.exe\" -i \\\"a b\\\""},
    {L"prog.exe -t:\"abc\\", L"\"prog.exe\" -t:\"abc\\\\"},
    {L"prog.exe -t:a\\nb", L"\"prog.exe\" -t:a\\nb"},
};

TEST(NormalizeCommandLine, QuotesAndBackslashes) {
    for (const Normalized& c : kNormalized) {
        EXPECT_EQ(Narrow(NormalizeCommandLine(c.line)), Narrow(c.normalized))
            << "line: " << Narrow(c.line);
    }
}

TEST(CommandLineParser, KeepsValuesStoredBeforeAnError) {
    CommandLineParser parser(L"prog.exe -i \"a b.txt\"");
    parser.AddOption(L"i", kStringOption);
    EXPECT_THROW(parser.Parse(), CommandLineException);
    EXPECT_EQ(parser.GetOptionString(L"i"), L"\"a");
}

TEST(CommandLineParser, ReadsEveryOptionAtItsDefaultWithoutArguments) {
    CommandLineParser parser(L"prog.exe");
    Declare(parser);
    parser.Parse();
    EXPECT_FALSE(parser.GetOptionFlag(L"e"));
    EXPECT_EQ(parser.GetOptionInt(L"s"), 0);
    EXPECT_EQ(parser.GetOptionColour(L"k"), 0u);
    EXPECT_EQ(parser.GetOptionReal(L"r"), 0.0);
    EXPECT_EQ(parser.GetOptionString(L"t"), L"");
}

TEST(CommandLineParser, DeclaringAgainReplacesKindAndValue) {
    CommandLineParser parser(L"prog.exe -s:abc");
    parser.AddOption(L"s", kIntOption);
    parser.AddOption(L"s", kStringOption);
    parser.Parse();
    EXPECT_EQ(parser.GetOptionString(L"s"), L"abc");
    EXPECT_EQ(parser.GetOptionInt(L"s"), 0);
    parser.AddOption(L"s", kStringOption);
    EXPECT_EQ(parser.GetOptionString(L"s"), L"");
}

// Reading never declares: an undeclared name, or one of another kind, gives the default.
TEST(CommandLineParser, ReadingAnUndeclaredOrOtherKindGivesTheDefault) {
    CommandLineParser parser(L"prog.exe -t:abc -s:5 -e -z");
    parser.AddOption(L"t", kStringOption);
    parser.AddOption(L"s", kIntOption);
    parser.AddOption(L"e", kFlagOption);
    EXPECT_EQ(parser.GetOptionString(L"z"), L"");
    EXPECT_FALSE(parser.GetOptionFlag(L"z"));
    EXPECT_EQ(parser.GetOptionInt(L"z"), 0);
    try {
        parser.Parse();
        ADD_FAILURE() << "z was declared by reading it";
    } catch (const CommandLineException& e) {
        EXPECT_STREQ(e.what(), "cause: unknown argument exists.  arg: z");
    }
    EXPECT_EQ(parser.GetOptionString(L"s"), L"");
    EXPECT_EQ(parser.GetOptionString(L"e"), L"");
    EXPECT_EQ(parser.GetOptionInt(L"t"), 0);
    EXPECT_FALSE(parser.GetOptionFlag(L"t"));
    EXPECT_EQ(parser.GetOptionString(L"t"), L"abc");
    EXPECT_EQ(parser.GetOptionInt(L"s"), 5);
}

TEST(CommandLineException, ComposesItsTextAndIsADomainError) {
    const CommandLineException withArg(L"cause text.", L"x");
    EXPECT_STREQ(withArg.what(), "cause: cause text.  arg: x");
    const CommandLineException withParam(L"cause text.", L"s", L"12 a");
    EXPECT_STREQ(withParam.what(), "cause: cause text.  arg: s  param:12 a");
    const std::domain_error& base = withParam;
    EXPECT_STREQ(base.what(), "cause: cause text.  arg: s  param:12 a");
}

TEST(OptionValue, CopyOwnsItsOwnString) {
    OptionValue original(kStringOption);
    original.value = std::wstring(L"first");
    OptionValue copy = original;
    std::get<std::wstring>(original.value) += L" changed";
    EXPECT_EQ(std::get<std::wstring>(copy.value), L"first");

    copy = OptionValue(kIntOption);
    EXPECT_EQ(copy.kind, kIntOption);
    EXPECT_EQ(std::get<int32_t>(copy.value), 0);
    copy = original;
    EXPECT_EQ(std::get<std::wstring>(copy.value), L"first changed");
}

// Digits grouped by three with ".", as a European locale would have them.
template <class Char>
class DotGrouping : public std::numpunct<Char> {
protected:
    Char do_thousands_sep() const override { return static_cast<Char>('.'); }
    Char do_decimal_point() const override { return static_cast<Char>(','); }
    std::string do_grouping() const override { return "\3"; }
};

class GlobalLocaleTest : public ::testing::Test {
protected:
    void TearDown() override { std::locale::global(m_previous); }

    void InstallDotGrouping() {
        const std::locale narrow(std::locale::classic(), new DotGrouping<char>);
        std::locale::global(std::locale(narrow, new DotGrouping<wchar_t>));
    }

private:
    std::locale m_previous = std::locale::global(std::locale::classic());
};

// Numbers are read by the program's own rules ("," groups, "." is the point), whatever
// locale the process has.
TEST_F(GlobalLocaleTest, NumbersDoNotDependOnTheGlobalLocale) {
    for (const bool dotGrouping : {false, true}) {
        if (dotGrouping) {
            InstallDotGrouping();
        }
        SCOPED_TRACE(dotGrouping ? "\".\" groups" : "classic locale");
        EXPECT_EQ(Outcome(L"-s:1,000"), "s=1000");
        EXPECT_EQ(Outcome(L"-s:1000"), "s=1000");
        EXPECT_EQ(Outcome(L"-s:2,147,483,647"), "s=2147483647");
        EXPECT_EQ(Outcome(L"-s:1,0,0"),
                  "error: cause: parameter of an argument is wrong.  arg: s  param:1,0,0");
        EXPECT_EQ(Outcome(L"-s:1.000"),
                  "error: cause: parameter of an argument is wrong.  arg: s  param:1.000");
        EXPECT_EQ(Outcome(L"-r:1,000.5"), "r=1000.5");
        EXPECT_EQ(Outcome(L"-r:1.000,5"),
                  "error: cause: parameter of an argument is wrong.  arg: r  param:1.000,5");
    }
}

}  // namespace
