#include "ui/japanese_locale.h"

#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

// Installs the program's C run-time locale for one test and puts the previous one back.
class JapaneseLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::setlocale(LC_ALL, nullptr);
        InstallJapaneseLocale();
    }
    void TearDown() override { std::setlocale(LC_ALL, m_previous.c_str()); }

private:
    std::string m_previous;
};

TEST_F(JapaneseLocaleTest, CRuntimeUsesCodePage932) {
    const std::string name = std::setlocale(LC_ALL, nullptr);
    EXPECT_NE(name.find("932"), std::string::npos) << name;
    EXPECT_EQ(MB_CUR_MAX, 2) << name;
}

}  // namespace
