// Code page 932 without the Win32 conversion functions: iconv's CP932 for the
// double-byte characters, plus the few places where the platform's code page 932
// differs from iconv's, so that both builds convert alike.
#include "settings/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <iterator>

#include "core/text_change.h"

namespace {

constexpr uint32_t kCodePage932 = 932;
// What code page 932 writes for a wide character it cannot represent.
constexpr char kDefaultChar = '?';
// What code page 932 reads for a byte sequence it does not define (katakana middle dot).
constexpr wchar_t kDefaultWideChar = 0x30FB;

bool IsSupported(uint32_t codePage) {
    return codePage == kAnsiCodePage || codePage == kCodePage932;
}

class IconvConverter {
public:
    IconvConverter(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~IconvConverter() {
        if (IsOpen()) {
            iconv_close(m_handle);
        }
    }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    bool IsOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // Converts one whole character; returns the number of bytes written to out, 0 when
    // iconv has no mapping for it.
    size_t Convert(const void* in, size_t inSize, void* out, size_t outSize) const {
        char* inPtr = const_cast<char*>(static_cast<const char*>(in));
        char* outPtr = static_cast<char*>(out);
        size_t outLeft = outSize;
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_handle, &inPtr, &inSize, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            inSize != 0) {
            return 0;
        }
        return outSize - outLeft;
    }

private:
    iconv_t m_handle;
};

// ---- Wide to code page 932 -------------------------------------------------------

// How code page 932 writes U+00A0..U+00FF: its own characters where it has them,
// otherwise the closest letter or sign, otherwise the default character.
const char* const kLatin1ToCp932[] = {
    "?",        "!",        "\x81\x91", "\x81\x92",
    "?",        "\\",       "|",        "\x81\x98",  // U+00A0..U+00A7
    "\x81\x4E", "c",        "a",        "\x81\xE1",
    "\x81\xCA", "-",        "R",        "\x81\x50",  // U+00A8..U+00AF
    "\x81\x8B", "\x81\x7D", "2",        "3",
    "\x81\x4C", "\x83\xCA", "\x81\xF7", "\x81\x45",  // U+00B0..U+00B7
    "\x81\x43", "1",        "o",        "\x81\xE2",
    "?",        "?",        "?",        "?",  // U+00B8..U+00BF
    "A",        "A",        "A",        "A",
    "A",        "A",        "A",        "C",  // U+00C0..U+00C7
    "E",        "E",        "E",        "E",
    "I",        "I",        "I",        "I",  // U+00C8..U+00CF
    "D",        "N",        "O",        "O",
    "O",        "O",        "O",        "\x81\x7E",  // U+00D0..U+00D7
    "O",        "U",        "U",        "U",
    "U",        "Y",        "T",        "s",  // U+00D8..U+00DF
    "a",        "a",        "a",        "a",
    "a",        "a",        "a",        "c",  // U+00E0..U+00E7
    "e",        "e",        "e",        "e",
    "i",        "i",        "i",        "i",  // U+00E8..U+00EF
    "d",        "n",        "o",        "o",
    "o",        "o",        "o",        "\x81\x80",  // U+00F0..U+00F7
    "o",        "u",        "u",        "u",
    "u",        "y",        "t",        "y",  // U+00F8..U+00FF
};

struct WideOverride {
    wchar_t unit;
    const char* bytes;
};

// Units outside U+00A0..U+00FF where code page 932 and iconv's CP932 differ, sorted.
const WideOverride kWideOverrides[] = {
    {0x0080, "\x80"},      // single byte 0x80 of the code page
    {0x2014, "?"},         // em dash, horizontal bar (U+2015) is 0x815C
    {0x2016, "?"},         // double vertical line, parallel to (U+2225) is 0x8161
    {0x203E, "?"},         // overline
    {0x2212, "?"},         // minus sign, fullwidth hyphen-minus (U+FF0D) is 0x817C
    {0x301C, "?"},         // wave dash, fullwidth tilde (U+FF5E) is 0x8160
    {0x3094, "\x83\x94"},  // hiragana vu, written as katakana vu
    {0xF8F0, "\xA0"},      // private-use units of the single bytes 0xA0, 0xFD..0xFF
    {0xF8F1, "\xFD"},     {0xF8F2, "\xFE"}, {0xF8F3, "\xFF"},
};

const char* FindOverride(wchar_t unit) {
    if (unit >= 0xA0 && unit <= 0xFF) {
        return kLatin1ToCp932[unit - 0xA0];
    }
    const auto* end = std::end(kWideOverrides);
    const auto* found = std::lower_bound(
        std::begin(kWideOverrides), end, unit,
        [](const WideOverride& entry, wchar_t value) { return entry.unit < value; });
    return (found != end && found->unit == unit) ? found->bytes : nullptr;
}

void AppendMultiByte(const IconvConverter& converter, wchar_t unit, std::string& out) {
    const uint32_t value = static_cast<uint32_t>(unit);
    if (value < 0x80) {
        out += static_cast<char>(value);
        return;
    }
    if (value > 0xFFFF && value <= 0x10FFFF) {
        // A UTF-16 system sees a surrogate pair: two units, neither representable.
        out += kDefaultChar;
        out += kDefaultChar;
        return;
    }
    if (const char* bytes = FindOverride(unit)) {
        out += bytes;
        return;
    }
    char buffer[8];
    const size_t written = converter.Convert(&unit, sizeof unit, buffer, sizeof buffer);
    if (written == 0) {
        out += kDefaultChar;
    } else {
        out.append(buffer, written);
    }
}

// ---- Code page 932 to wide -------------------------------------------------------

wchar_t SingleByteToWide(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= 0xA1 && byte <= 0xDF) {
        return static_cast<wchar_t>(0xFF61 + (byte - 0xA1));  // halfwidth katakana
    }
    switch (byte) {
        case 0x80:
            return 0x0080;
        case 0xA0:
            return 0xF8F0;
        case 0xFD:
            return 0xF8F1;
        case 0xFE:
            return 0xF8F2;
        case 0xFF:
            return 0xF8F3;
        default:
            return kDefaultWideChar;
    }
}

wchar_t DoubleByteToWide(const IconvConverter& converter, const char* pair) {
    wchar_t unit = 0;
    return converter.Convert(pair, 2, &unit, sizeof unit) == sizeof unit ? unit : kDefaultWideChar;
}

}  // namespace

std::string ToMultiByte(const std::wstring& text, uint32_t codePage) {
    if (!IsSupported(codePage)) {
        return std::string();
    }
    IconvConverter converter("CP932", "WCHAR_T");
    if (!converter.IsOpen()) {
        return std::string();
    }
    std::string out;
    for (const wchar_t unit : text) {
        if (unit == 0) {
            break;
        }
        AppendMultiByte(converter, unit, out);
    }
    return out;
}

std::wstring ToWide(const std::string& text, uint32_t codePage) {
    if (!IsSupported(codePage)) {
        return std::wstring();
    }
    IconvConverter converter("WCHAR_T", "CP932");
    if (!converter.IsOpen()) {
        return std::wstring();
    }
    // c_str() keeps a terminator after the last byte, so a lead byte at the end sees it.
    const char* bytes = text.c_str();
    std::wstring out;
    size_t i = 0;
    while (bytes[i] != 0) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (!IsLeadByte932(byte)) {
            out += SingleByteToWide(byte);
            i += 1;
        } else if (bytes[i + 1] == 0) {
            // A lead byte without its trail byte.
            out += kDefaultWideChar;
            i += 1;
        } else {
            // Any non-zero trail byte belongs to the character, defined or not.
            out += DoubleByteToWide(converter, bytes + i);
            i += 2;
        }
    }
    return out;
}
