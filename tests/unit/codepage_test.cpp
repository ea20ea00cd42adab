// One table of cases for both builds: the Win32 conversion under Wine and the iconv
// based one natively must agree. The ANSI code page of both is 932.
#include "settings/codepage.h"

#include "tests/support/hex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Writes each UTF-16 unit as four hex digits with a space between, dropping the first space: L"ab"
// becomes "0061 0062", and an empty string stays empty.
std::string HexUnits(const std::wstring& units) {
    std::string out;
    char cell[12];
    for (const wchar_t unit : units) {
        std::snprintf(cell, sizeof cell, " %04X", static_cast<unsigned>(unit));
        out += cell;
    }
    return out.empty() ? out : out.substr(1);
}

struct MultiByteCase {
    const char* name;
    std::wstring wide;
    uint32_t codePage;
    std::string bytes;
};

// Conversion stops at the first zero unit, a unit the code page lacks becomes "?", and a pair
// outside the BMP gives two of them; an unknown code page gives an empty result.
const MultiByteCase kToMultiByteCases[] = {
    {"empty", L"", kAnsiCodePage, ""},
    {"ascii", L"Base64 +/=", kAnsiCodePage, "Base64 +/="},
    {"kanji", L"\u65E5\u672C\u8A9E", kAnsiCodePage, "\x93\xFA\x96\x7B\x8C\xEA"},
    {"code page named", L"\u65E5\u672C", 932, "\x93\xFA\x96\x7B"},
    {"trail byte 0x5C", L"\u8868\u30BD", kAnsiCodePage, "\x95\x5C\x83\x5C"},
    {"halfwidth katakana", L"\uFF76\uFF9F", kAnsiCodePage, "\xB6\xDF"},
    {"zero unit in the middle", std::wstring(L"ab\0cd", 5), kAnsiCodePage, "ab"},
    {"zero unit first", std::wstring(L"\0cd", 3), kAnsiCodePage, ""},
    {"kanji outside the code page", L"a\u4E02b", kAnsiCodePage, "a?b"},
    {"euro sign", L"\u20AC", kAnsiCodePage, "?"},
    {"outside the BMP", L"a\U0001F600b", kAnsiCodePage, "a??b"},
    {"lone surrogate", std::wstring(1, static_cast<wchar_t>(0xD800)) + L"a", kAnsiCodePage, "?a"},
    // Closest fits of the platform's code page (iconv alone has none of them).
    {"closest fit latin", L"\u00E9\u00C5\u00A9\u00AD", kAnsiCodePage, "eAc-"},
    {"yen sign", L"\u00A5", kAnsiCodePage, "\\"},
    {"hiragana vu", L"\u3094", kAnsiCodePage, "\x83\x94"},
    // Where iconv maps more than the platform's code page does.
    {"wave dash", L"\u301C\uFF5E", kAnsiCodePage, "?\x81\x60"},
    {"em dash and minus", L"\u2014\u2015\u2212\uFF0D", kAnsiCodePage, "?\x81\x5C?\x81\x7C"},
    {"single bytes of private use", L"\u0080\uF8F0\uF8F3", kAnsiCodePage, "\x80\xA0\xFF"},
    {"unknown code page", L"abc", 12345, ""},
};

struct WideCase {
    const char* name;
    std::string bytes;
    uint32_t codePage;
    std::wstring wide;
};

// A lead byte with no valid trail becomes U+30FB and takes its next byte along unless that byte is
// zero: "\x81\x20z" loses the blank, while "\x81\0b" stops at the zero.
const WideCase kToWideCases[] = {
    {"empty", "", kAnsiCodePage, L""},
    {"ascii", "Base64 \\~", kAnsiCodePage, L"Base64 \\~"},
    {"kanji", "\x93\xFA\x96\x7B\x8C\xEA", kAnsiCodePage, L"\u65E5\u672C\u8A9E"},
    {"code page named", "\x93\xFA", 932, L"\u65E5"},
    {"trail byte 0x5C", "\x95\x5C\x83\x5C", kAnsiCodePage, L"\u8868\u30BD"},
    {"halfwidth katakana", "\xA1\xB6\xDF", kAnsiCodePage, L"\uFF61\uFF76\uFF9F"},
    {"zero byte in the middle", std::string("ab\0cd", 5), kAnsiCodePage, L"ab"},
    {"lead byte at the end", "a\x81", kAnsiCodePage, L"a\u30FB"},
    {"lead byte before a zero byte", std::string("\x81\0b", 3), kAnsiCodePage, L"\u30FB"},
    {"undefined pair", "\x85\x40z", kAnsiCodePage, L"\u30FBz"},
    {"invalid trail byte takes it along", "\x81\x20z", kAnsiCodePage, L"\u30FBz"},
    {"single bytes of private use", "\x80\xA0\xFD\xFF", kAnsiCodePage, L"\u0080\uF8F0\uF8F1\uF8F3"},
    {"NEC and IBM extensions", "\x87\x40\xFA\x40", kAnsiCodePage, L"\u2460\u2170"},
    {"user-defined area", "\xF0\x40", kAnsiCodePage, L"\uE000"},
    {"unknown code page", "abc", 12345, L""},
};

TEST(ToMultiByte, ConvertsEachCase) {
    for (const MultiByteCase& c : kToMultiByteCases) {
        const std::string actual = ToMultiByte(c.wide, c.codePage);
        // Compared as hex, so a failure shows the exact bytes.
        EXPECT_EQ(Hex(actual), Hex(c.bytes))
            << c.name << ": input " << HexUnits(c.wide) << ", code page " << c.codePage;
    }
}

TEST(ToWide, ConvertsEachCase) {
    for (const WideCase& c : kToWideCases) {
        const std::wstring actual = ToWide(c.bytes, c.codePage);
        EXPECT_EQ(HexUnits(actual), HexUnits(c.wide))
            << c.name << ": input " << Hex(c.bytes) << ", code page " << c.codePage;
    }
}

TEST(CodePage932, JapaneseTextRoundTrips) {
    // Kanji, kana, both 0x5C trail bytes, halfwidth katakana, NEC circled digit, ASCII.
    const std::string text =
        "\x93\xFA\x96\x7B\x8C\xEA\x82\xA0\x83\x5C\x95\x5C\xB6\xDF\x87\x40 C:\\x.ini";
    const std::wstring wide = ToWide(text, kAnsiCodePage);
    EXPECT_EQ(Hex(ToMultiByte(wide, kAnsiCodePage)), Hex(text)) << "wide " << HexUnits(wide);
}

// Appending "z" right after the converted text shows that the result holds no terminating zero of
// its own.
TEST(CodePage932, ResultEndsWithTheConvertedText) {
    std::string bytes = ToMultiByte(L"\u65E5a", kAnsiCodePage);
    bytes += "z";
    EXPECT_EQ(Hex(bytes), Hex(std::string("\x93\xFA"
                                          "az")));

    std::wstring wide = ToWide(
        "\x93\xFA"
        "a",
        kAnsiCodePage);
    wide += L"z";
    EXPECT_EQ(HexUnits(wide), HexUnits(std::wstring(L"\u65E5az")));
}

// ---- Whole code page --------------------------------------------------------------
// Every single unit and every one- and two-byte text, folded into one digest, so that
// both builds can be compared with one number each. On a mismatch, run the Dump tests
// below in both builds and compare their output.

class Digest {
public:
    // FNV-1a over the four bytes of value, low byte first: Add(0x41) hashes 41 00 00 00.
    void Add(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            m_value = (m_value ^ ((value >> shift) & 0xFF)) * 0x100000001B3ull;
        }
    }
    uint64_t Value() const { return m_value; }

private:
    uint64_t m_value = 0xCBF29CE484222325ull;
};

template <typename Visit>
void ForEveryUnit(Visit visit) {
    // Unit 0 is left out, since a zero unit ends the conversion; lone surrogates are included.
    for (uint32_t unit = 1; unit <= 0xFFFF; ++unit) {
        const std::string bytes = ToMultiByte(std::wstring(1, static_cast<wchar_t>(unit)), 932);
        visit(unit, bytes);
    }
}

template <typename Visit>
void ForEveryByteText(Visit visit) {
    // The zero-terminated array makes second == 0 a one-byte text, and first starts at 1 because a
    // leading zero would give an empty one; each text is keyed as first << 8 | second.
    for (uint32_t first = 1; first <= 0xFF; ++first) {
        for (uint32_t second = 0; second <= 0xFF; ++second) {
            const char text[] = {static_cast<char>(first), static_cast<char>(second), 0};
            visit(first << 8 | second, ToWide(text, 932));
        }
    }
}

// Taken from WideCharToMultiByte and MultiByteToWideChar of code page 932 under Wine 8.
constexpr uint64_t kUnitsDigest = 0x57DDCE74501E5E16ull;
constexpr uint64_t kByteTextsDigest = 0x0F6970528F9A8479ull;
// Compared with the start of the reported Wine version, so every release of that major version
// counts.
constexpr char kDigestWineMajor[] = "8.";

// The Wine version the Windows build runs under; empty natively and on Windows itself.
std::string WineVersion() {
#ifdef _WIN32
    using GetVersionFn = const char*(__cdecl*)();
    // Looks up wine_get_version in ntdll; when ntdll or the export is missing, the result is empty
    // and the digest tests run.
    const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    const auto get = reinterpret_cast<GetVersionFn>(
        ntdll ? reinterpret_cast<void*>(::GetProcAddress(ntdll, "wine_get_version")) : nullptr);
    return get ? get() : "";
#else
    return "";
#endif
}

// Another Wine's tables may differ in a few places without anything here being wrong.
#define SKIP_UNLESS_DIGEST_WINE()                                                         \
    do {                                                                                  \
        const std::string wine = WineVersion();                                           \
        if (!wine.empty() && wine.rfind(kDigestWineMajor, 0) != 0) {                      \
            GTEST_SKIP() << "the digests were taken under Wine 8, this is Wine " << wine; \
        }                                                                                 \
    } while (false)

TEST(CodePage932, EveryUnitConvertsAsThePlatformDoes) {
    SKIP_UNLESS_DIGEST_WINE();
    Digest digest;
    // The unit goes in before its bytes, so a result that changes length also changes the digest,
    // not only one that changes bytes.
    ForEveryUnit([&](uint32_t unit, const std::string& bytes) {
        digest.Add(unit);
        for (const unsigned char byte : bytes) {
            digest.Add(byte);
        }
    });
    EXPECT_EQ(digest.Value(), kUnitsDigest);
}

TEST(CodePage932, EveryByteTextConvertsAsThePlatformDoes) {
    SKIP_UNLESS_DIGEST_WINE();
    Digest digest;
    // Each text's key goes in before its units, so texts that give the same units still add to the
    // digest apart.
    ForEveryByteText([&](uint32_t text, const std::wstring& wide) {
        digest.Add(text);
        for (const wchar_t unit : wide) {
            digest.Add(static_cast<uint32_t>(unit));
        }
    });
    EXPECT_EQ(digest.Value(), kByteTextsDigest);
}

// Disabled tests run only when asked for, and print one line per unit so the two builds' output
// can be compared line by line.
TEST(CodePage932, DISABLED_DumpUnits) {
    ForEveryUnit([](uint32_t unit, const std::string& bytes) {
        std::printf("%04X %s\n", static_cast<unsigned>(unit), Hex(bytes).c_str());
    });
}

TEST(CodePage932, DISABLED_DumpByteTexts) {
    ForEveryByteText([](uint32_t text, const std::wstring& wide) {
        std::printf("%04X %s\n", static_cast<unsigned>(text), HexUnits(wide).c_str());
    });
}

}  // namespace
