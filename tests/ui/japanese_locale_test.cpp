#include "ui/japanese_locale.h"

#include "cmdline/command_line_parser.h"

#include <clocale>
#include <cstdlib>
#include <string>

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

namespace {

// Installs the program's locales for one test and puts the previous ones back.
class JapaneseLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousC = std::setlocale(LC_ALL, nullptr);
        m_previous = std::locale::global(std::locale::classic());
        InstallJapaneseLocale();
    }
    void TearDown() override {
        std::locale::global(m_previous);
        std::setlocale(LC_ALL, m_previousC.c_str());
    }

private:
    std::string m_previousC;
    std::locale m_previous;
};

struct NumberCase {
    int value;
    const char* text;
};

const NumberCase kNumbers[] = {
    {0, "0"},          {7, "7"},
    {999, "999"},      {1000, "1,000"},
    {2000, "2,000"},   {10000, "10,000"},
    {-1000, "-1,000"}, {1234567, "1,234,567"},
    {-999, "-999"},    {2147483647, "2,147,483,647"},
};

TEST_F(JapaneseLocaleTest, LexicalCastGroupsThousands) {
    for (const NumberCase& c : kNumbers) {
        EXPECT_EQ(boost::lexical_cast<std::string>(c.value), c.text) << "value " << c.value;
    }
}

TEST_F(JapaneseLocaleTest, LexicalCastReadsGroupedAndPlainDigits) {
    for (const NumberCase& c : kNumbers) {
        EXPECT_EQ(boost::lexical_cast<int>(std::string(c.text)), c.value) << "text " << c.text;
    }
    EXPECT_EQ(boost::lexical_cast<int>(std::string("1000")), 1000);
    EXPECT_EQ(boost::lexical_cast<int>(std::string("76")), 76);
}

TEST_F(JapaneseLocaleTest, WideTextIsGroupedToo) {
    EXPECT_EQ(boost::lexical_cast<std::wstring>(1000), L"1,000");
    EXPECT_EQ(boost::lexical_cast<std::wstring>(999), L"999");
    EXPECT_EQ(boost::lexical_cast<int>(std::wstring(L"10,000")), 10000);
}

TEST_F(JapaneseLocaleTest, TextThatIsNoNumberIsRejected) {
    for (const char* text : {"", "abc", "1,000x", " 1000", "1.5"}) {
        EXPECT_THROW(boost::lexical_cast<int>(std::string(text)), boost::bad_lexical_cast)
            << "text \"" << text << "\"";
    }
}

// The line length option reads grouped digits because of the program's locale set-up.
TEST_F(JapaneseLocaleTest, CommandLineReadsGroupedIntegers) {
    CommandLineParser parser(L"prog.exe -s:1,000 -n:2");
    parser.AddOption(L"s", kIntOption);
    parser.AddOption(L"n", kIntOption);
    parser.Parse();
    EXPECT_EQ(parser.GetOptionInt(L"s"), 1000);
    EXPECT_EQ(parser.GetOptionInt(L"n"), 2);
}

TEST_F(JapaneseLocaleTest, CRuntimeUsesCodePage932) {
    const std::string name = std::setlocale(LC_ALL, nullptr);
    EXPECT_NE(name.find("932"), std::string::npos) << name;
    EXPECT_EQ(MB_CUR_MAX, 2) << name;
}

TEST(JapaneseNumberLocale, WithoutInstallingTheClassicLocaleDoesNotGroup) {
    // The contrast that shows the grouping above comes from the installed locale.
    const std::locale previous = std::locale::global(std::locale::classic());
    EXPECT_EQ(boost::lexical_cast<std::string>(1000), "1000");
    std::locale::global(previous);
}

}  // namespace
