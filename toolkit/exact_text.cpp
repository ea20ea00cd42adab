#include "toolkit/exact_text.h"

namespace {

// Asked for a piece at a time, so that a refused text is not converted character by
// character from its start to find what to name.
constexpr size_t kPiece = 4096;

bool IsHighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// WC_NO_BEST_FIT_CHARS makes the code page's default character stand for everything it
// lacks, and the flag tells whether it had to: a "?" of the text itself does not set it.
bool PieceIsHeld(const wchar_t* text, size_t length) {
    if (length == 0) {
        return true;
    }
    BOOL usedDefault = FALSE;
    const int size =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, static_cast<int>(length), nullptr,
                              0, nullptr, &usedDefault);
    return size > 0 && !usedDefault;
}

bool IsAscii(const wchar_t* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (text[i] >= 0x80) {
            return false;
        }
    }
    return true;
}

// A character's units: two for a surrogate pair, else one.
size_t CharacterLength(const wchar_t* text, size_t at, size_t length) {
    return IsHighSurrogate(text[at]) && at + 1 < length && IsLowSurrogate(text[at + 1]) ? 2 : 1;
}

char32_t CodePoint(const wchar_t* text, size_t units) {
    if (units == 2) {
        return 0x10000 + ((static_cast<char32_t>(text[0]) - 0xD800) << 10) +
               (static_cast<char32_t>(text[1]) - 0xDC00);
    }
    return static_cast<char32_t>(text[0]);
}

std::optional<char32_t> FirstUnheldInPiece(const wchar_t* text, size_t length) {
    for (size_t at = 0; at < length;) {
        const size_t units = CharacterLength(text, at, length);
        if (text[at] >= 0x80 && !PieceIsHeld(text + at, units)) {
            return CodePoint(text + at, units);
        }
        at += units;
    }
    return std::nullopt;
}

}  // namespace

std::optional<char32_t> FirstUnheldCharacter(const wchar_t* text, size_t length) {
    for (size_t start = 0; start < length;) {
        size_t end = start + kPiece < length ? start + kPiece : length;
        if (end < length && IsHighSurrogate(text[end - 1])) {
            ++end;  // a pair stays in one piece
        }
        const size_t pieceLength = end - start;
        if (!IsAscii(text + start, pieceLength) && !PieceIsHeld(text + start, pieceLength)) {
            if (const auto unheld = FirstUnheldInPiece(text + start, pieceLength)) {
                return unheld;
            }
        }
        start = end;
    }
    return std::nullopt;
}

bool HoldsExactly(wchar_t unit) {
    return unit < 0x80 ||
           (!IsHighSurrogate(unit) && !IsLowSurrogate(unit) && PieceIsHeld(&unit, 1));
}

std::optional<std::string> ToAnsiExactly(const std::wstring& text) {
    if (text.empty()) {
        return std::string();
    }
    BOOL usedDefault = FALSE;
    const int size =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(),
                              static_cast<int>(text.size()), nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault) {
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    const int written = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(),
                                              static_cast<int>(text.size()), bytes.data(), size,
                                              nullptr, &usedDefault);
    if (written != size || usedDefault) {
        return std::nullopt;
    }
    return bytes;
}

std::string CodePointName(char32_t codePoint) {
    std::string digits;
    for (char32_t rest = codePoint; rest != 0 || digits.size() < 4; rest >>= 4) {
        digits.insert(digits.begin(), "0123456789ABCDEF"[rest & 0xF]);
    }
    return "U+" + digits;
}
