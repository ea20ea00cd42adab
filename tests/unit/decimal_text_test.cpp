// The program's number text: written grouped or plain, and read back by the same rules
// in byte and wide text.
#include "core/decimal_text.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Copies each byte into a wchar_t one for one, which leaves ASCII unchanged, so one case text can
// feed both the byte and the wide overloads of ReadInteger.
std::wstring Widened(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// One value with its two spellings: grouped puts a comma before every three digits counted from
// the right, plain has none; both must read back as value.
struct NumberCase {
    int32_t value;
    const char* grouped;
    const char* plain;
};

// Runs through zero, both signs, the 999 to 1,000 step where grouping begins, and both int32
// limits; the minimum is written -2147483647 - 1 because the literal 2147483648 does not fit an
// int, so -2147483648 would not be an int32 expression.
const NumberCase kNumbers[] = {
    {0, "0", "0"},
    {7, "7", "7"},
    {-7, "-7", "-7"},
    {999, "999", "999"},
    {-999, "-999", "-999"},
    {1000, "1,000", "1000"},
    {-1000, "-1,000", "-1000"},
    {10000, "10,000", "10000"},
    {100000, "100,000", "100000"},
    {999999, "999,999", "999999"},
    {1234567, "1,234,567", "1234567"},
    {2147483647, "2,147,483,647", "2147483647"},
    {-2147483647 - 1, "-2,147,483,648", "-2147483648"},
};

TEST(DecimalText, WritesGroupedFromAThousandOnAndPlain) {
    for (const NumberCase& c : kNumbers) {
        EXPECT_EQ(GroupedDecimal(c.value), c.grouped) << c.value;
        EXPECT_EQ(PlainDecimal(c.value), c.plain) << c.value;
    }
}

// Sizes, as the previews of large texts tell them, up to the limits of 64 bits.
TEST(DecimalText, GroupsSizesBeyond32Bits) {
    // The int64 minimum has no positive counterpart in int64, so its text tests the writer at the
    // one value whose magnitude cannot be held in the type.
    const struct {
        int64_t number;
        const char* text;
    } cases[] = {{65536, "65,536"},
                 {123456, "123,456"},
                 {67108864, "67,108,864"},
                 {4294967296, "4,294,967,296"},
                 {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
                 {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GroupedDecimal(c.number), c.text) << c.number;
    }
}

TEST(DecimalText, ReadsBothFormsBackInByteAndWideText) {
    for (const NumberCase& c : kNumbers) {
        for (const char* text : {c.grouped, c.plain}) {
            EXPECT_EQ(ReadInteger(std::string(text)), c.value) << text;
            EXPECT_EQ(ReadInteger(Widened(text)), c.value) << text;
        }
    }
}

// Every length of a run of digits, grouped and not: a value reads back as itself.
TEST(DecimalText, EveryNumberOfDigitsRoundTrips) {
    // Builds 1, 12, 123 and so on up to 1234567890, where digits % 10 makes the tenth digit 0;
    // that is below 2147483647, so all ten lengths run and the break only guards the casts below.
    int64_t value = 0;
    for (int digits = 1; digits <= 10; ++digits) {
        value = value * 10 + digits % 10;
        if (value > std::numeric_limits<int32_t>::max()) {
            break;
        }
        // Both value and -value fit in int32 here, because value never exceeds the int32 maximum.
        for (const int32_t v : {static_cast<int32_t>(value), static_cast<int32_t>(-value)}) {
            EXPECT_EQ(ReadInteger(GroupedDecimal(v)), v) << GroupedDecimal(v);
            EXPECT_EQ(ReadInteger(PlainDecimal(v)), v) << PlainDecimal(v);
        }
    }
}

// nullopt means the text is refused: one past either limit, overflow at 32 or 64 bits, a lone
// sign, an empty text and a last group of two digits; leading zeros and a first group longer than
// three digits are accepted.
TEST(DecimalText, IntegerLimits) {
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"-0", 0},
        {"4294967296", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"0000000000000000000000000000000000000000000000000000000002147483647", 2147483647},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"1,000", 1000},
        {"1000,000", 1000000},
        {"1,000,00", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadInteger(std::string(c.text)), c.value) << c.text;
        EXPECT_EQ(ReadInteger(Widened(c.text)), c.value) << c.text;
    }
    // The literal is split so that \0 is not read together with the following 000 as one octal
    // escape; the length 5 keeps the zero byte inside the string, and reading must not stop there
    // and return 1.
    EXPECT_EQ(ReadInteger(std::string("1\0"
                                      "000",
                                      5)),
              std::nullopt);
    // Only ASCII digits count, and the full-width comma below is no group separator.
    EXPECT_EQ(ReadInteger(std::wstring(L"\u0661")), std::nullopt);  // an Arabic-Indic 1
    EXPECT_EQ(ReadInteger(std::wstring(L"1\uFF0C000")), std::nullopt);
}

TEST(DecimalText, Reals) {
    // A value below the normal range still reads, one that underflows past it reads as 0.0, one
    // that overflows is refused, and a spelled-out infinity is accepted.
    EXPECT_EQ(ReadReal(L"1,000.5"), 1000.5);
    EXPECT_EQ(ReadReal(L"-2.5e-3"), -0.0025);
    EXPECT_EQ(ReadReal(L"1e-320"), 1e-320);  // below the normal range, still a value
    EXPECT_EQ(ReadReal(L"1e-400"), 0.0);
    EXPECT_EQ(ReadReal(L"1e400"), std::nullopt);
    EXPECT_EQ(ReadReal(L"-Infinity"), -std::numeric_limits<double>::infinity());
    const std::optional<double> negativeZero = ReadReal(L"-0");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_TRUE(std::signbit(*negativeZero));
    for (const wchar_t* nan : {L"nan", L"NaN", L"nan()", L"nan(\u65E5)", L"-nan(x)"}) {
        const std::optional<double> value = ReadReal(nan);
        ASSERT_TRUE(value.has_value()) << nan;
        EXPECT_TRUE(std::isnan(*value));
    }
    // Refused: cut-off words, badly placed group commas, malformed exponents, a non-ASCII digit
    // and hexadecimal floating text.
    for (const wchar_t* text :
         {L"nan(", L"nanx", L"na", L"in", L"infinit", L"1,0000.5", L"1000,000.5", L"1,000.5,0",
          L"1e5.5", L"e5", L".e5", L"1e5e5", L"\u0661.5", L"0x1p3"}) {
        // Streams the first character's code, which tells the failing text apart.
        EXPECT_EQ(ReadReal(text), std::nullopt) << static_cast<int>(text[0]);
    }
}

}  // namespace
