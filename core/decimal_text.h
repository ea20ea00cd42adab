#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers as the program reads and writes them: decimal digits, grouped by three with ","
// as under the Japanese locale, whatever the run-time library's locale is.

constexpr char kThousandsSeparator = ',';

// The whole text as a 32-bit integer: an optional "+" or "-", then ASCII digits, with ","
// allowed between groups of three digits counted from the last digit (the digits before
// the first "," may be any number). Nothing for any other text, blanks around it
// included, or for a value beyond 32 bits.
std::optional<int32_t> ReadInteger(std::string_view text);
std::optional<int32_t> ReadInteger(std::wstring_view text);

// The whole text as a double: an optional sign, then "inf", "infinity", "nan" or "nan(...)"
// in any case, or a decimal number with a fraction and an exponent each optional, "," as
// above between the digits before the point (at most three before the first ","). Nothing
// for any other text or a value beyond the range of a double.
std::optional<double> ReadReal(std::wstring_view text);

// "-1,234,567": grouped from 1000 on, as the program shows numbers (line lengths, sizes).
std::string GroupedDecimal(int64_t value);
// "-1234567": plain digits, as files hold numbers.
std::string PlainDecimal(int32_t value);
