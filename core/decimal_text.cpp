/*
 * Reads signed 32-bit integers and reals from text whose digits may be grouped with ",", and
 * writes integers as plain or grouped digits. Reading an integer first takes off the sign, then
 * checks the shape of the digit groups, then adds up the magnitude in 64 bits against 2^31.
 * Reading a real takes off the sign and tries the special words. Failing those, it rebuilds the
 * number without "," and with the locale's decimal point, so that strtod can read it. Writing uses
 * to_chars, and grouping then puts a "," before every third digit counted from the last.
 */
#include "core/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

template <class Char>
bool IsDigit(Char c) {
    return c >= Char('0') && c <= Char('9');
}

// Digits, with "," between groups: every group after the first has three digits, and
// the first has at least one and at most firstGroupLimit where there is a ",".
template <class Char>
bool IsGroupedDigits(std::basic_string_view<Char> text, size_t firstGroupLimit) {
    size_t group = 0;
    bool grouped = false;
    for (const Char c : text) {
        if (c == Char(kThousandsSeparator)) {
            // A "," at the start, two in a row, or a first group too long all fail here. With
            // firstGroupLimit 3, "1234,567" fails on its first ",", while "1,234" passes.
            if (group == 0 || (grouped ? group != 3 : group > firstGroupLimit)) {
                return false;
            }
            grouped = true;
            group = 0;
        } else if (IsDigit(c)) {
            ++group;
        } else {
            return false;
        }
    }
    // A short last group such as "1,23" fails here. Without any ",", any run of one or more digits
    // passes, so empty text fails.
    return grouped ? group == 3 : group > 0;
}

// Takes a leading "+" or "-" off the text; true for "-".
template <class Char>
bool TakeSign(std::basic_string_view<Char>& text) {
    if (text.empty() || (text[0] != Char('+') && text[0] != Char('-'))) {
        return false;
    }
    const bool negative = text[0] == Char('-');
    text.remove_prefix(1);
    return negative;
}

template <class Char>
std::optional<int32_t> ReadIntegerOf(std::basic_string_view<Char> text) {
    // The sign comes off before the check, so "-" alone leaves empty text and fails, and "+-5"
    // fails on its "-".
    const bool negative = TakeSign(text);
    if (!IsGroupedDigits(text, std::numeric_limits<size_t>::max())) {
        return std::nullopt;
    }
    // The limit is that of a negative value; a positive one is checked below.
    constexpr uint64_t kLimit = uint64_t{1} << 31;
    uint64_t magnitude = 0;
    for (const Char c : text) {
        if (IsDigit(c)) {
            magnitude = magnitude * 10 + static_cast<uint64_t>(c - Char('0'));
            // Checking after every digit keeps the magnitude below 2^31 * 10 + 9, so the 64 bits
            // cannot overflow; leading zeros leave it at 0.
            if (magnitude > kLimit) {
                return std::nullopt;
            }
        }
    }
    if (negative) {
        // A magnitude of 2^31 negates in 64 bits to -2147483648, which fits in int32_t.
        return static_cast<int32_t>(-static_cast<int64_t>(magnitude));
    }
    // "2147483648" is refused; "2147483647" passes.
    if (magnitude == kLimit) {
        return std::nullopt;
    }
    return static_cast<int32_t>(magnitude);
}

// ---- Reals ------------------------------------------------------------------------------

bool EqualsIgnoringCase(std::wstring_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // Only ASCII letters fold, so `lower` must already be lowercase.
        const wchar_t folded = c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c;
        if (folded != static_cast<wchar_t>(lower[i])) {
            return false;
        }
    }
    return true;
}

// "inf", "infinity", "nan" and "nan(" anything ")", without the sign.
std::optional<double> ReadSpecialReal(std::wstring_view text) {
    if (EqualsIgnoringCase(text, "inf") || EqualsIgnoringCase(text, "infinity")) {
        return std::numeric_limits<double>::infinity();
    }
    // "nan()" passes at size 5; what stands between the parentheses is not checked.
    const bool nanWithText = text.size() >= 5 && EqualsIgnoringCase(text.substr(0, 3), "nan") &&
                             text[3] == L'(' && text.back() == L')';
    if (EqualsIgnoringCase(text, "nan") || nanWithText) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return std::nullopt;
}

// The number without its grouping, as the C conversion reads it: "1000.5e3". Empty when
// the text is no such number.
std::string PlainReal(std::wstring_view text) {
    // find_first_of returns npos when there is no exponent, and min turns that into the text's
    // end.
    const size_t mantissaEnd = std::min(text.find_first_of(L"eE"), text.size());
    const std::wstring_view mantissa = text.substr(0, mantissaEnd);
    const size_t point = std::min(mantissa.find(L'.'), mantissa.size());
    const std::wstring_view whole = mantissa.substr(0, point);
    const std::wstring_view fraction = mantissa.substr(std::min(point + 1, mantissa.size()));
    std::wstring_view exponent = text.substr(std::min(mantissaEnd + 1, text.size()));
    // The exponent's sign comes off only for this check; the text copied below keeps it.
    TakeSign(exponent);

    const auto allDigits = [](std::wstring_view part) {
        for (const wchar_t c : part) {
            if (!IsDigit(c)) {
                return false;
            }
        }
        return true;
    };
    const bool wholeValid = whole.empty() || IsGroupedDigits(whole, 3);
    // Refuses "." or ".e5", which have no digit on either side of the point.
    const bool hasDigits = !whole.empty() || !fraction.empty();
    // "1e" and "1e+" leave the exponent empty and fail.
    const bool exponentValid =
        mantissaEnd == text.size() || (!exponent.empty() && allDigits(exponent));
    if (!wholeValid || !hasDigits || !allDigits(fraction) || !exponentValid) {
        return std::string();
    }
    // The C conversion reads the decimal point of the run-time library's locale.
    const char decimalPoint = *std::localeconv()->decimal_point;
    std::string plain;
    for (const wchar_t c : text) {
        if (c != kThousandsSeparator) {
            plain += c == L'.' ? decimalPoint : static_cast<char>(c);  // ASCII only, checked above
        }
    }
    return plain;
}

}  // namespace

std::optional<int32_t> ReadInteger(std::string_view text) {
    return ReadIntegerOf(text);
}

std::optional<int32_t> ReadInteger(std::wstring_view text) {
    return ReadIntegerOf(text);
}

std::optional<double> ReadReal(std::wstring_view text) {
    const bool negative = TakeSign(text);
    std::optional<double> value = ReadSpecialReal(text);
    if (!value) {
        const std::string plain = PlainReal(text);
        if (plain.empty()) {
            return std::nullopt;
        }
        char* end = nullptr;
        value = std::strtod(plain.c_str(), &end);
        // "1e400" gives infinity from finite digits and is refused; a written "inf" took the
        // branch above.
        if (*end != '\0' || std::isinf(*value)) {
            return std::nullopt;
        }
    }
    // The sign applies last, so "-inf" gives minus infinity.
    return negative ? -*value : *value;
}

std::string PlainDecimal(int32_t value) {
    // The longest value, "-2147483648", takes 11 characters.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string GroupedDecimal(int64_t value) {
    // The longest int64_t, its minimum, takes 20 characters.
    char buffer[24];
    const std::string plain(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    const size_t signLength = value < 0 ? 1 : 0;
    const size_t digits = plain.size() - signLength;
    std::string grouped = plain.substr(0, signLength);
    for (size_t i = 0; i < digits; ++i) {
        // For "1234567" there are 7 digits, so a "," goes before i = 1 and i = 4: "1,234,567".
        if (i > 0 && (digits - i) % 3 == 0) {
            grouped += kThousandsSeparator;
        }
        grouped += plain[signLength + i];
    }
    return grouped;
}
