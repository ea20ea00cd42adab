/*
 * Tests the helpers that the encode and decode actions are built from: line wrapping, line-break
 * removal, newline conversion, ASCII narrowing and cutting text at a zero. The table tests give
 * exact outputs, while the randomised tests compare each codec path, chosen by the test parameter,
 * with a plain std::remove reference. Each randomised test uses a fixed seed, and the trace prints
 * that seed, so a failing round can be replayed. DecodeText chains the decode steps in the order
 * the decode action uses them.
 */
#include "core/conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>

#include "core/base64.h"
#include "core/hexdump.h"
#include "tests/support/codec_paths.h"
#include "tests/support/same_bytes.h"

namespace {

constexpr const char* kDefault = kDefaultAlphabet;

std::string EncodeText(const std::string& bytes) {
    return Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<uint32_t>(bytes.size()), kDefault);
}

// The decode steps in the order of the decode action.
std::string DecodeText(std::string text) {
    RemoveLineBreaks(text);
    // Called first with a null target, Base64Decode gives the size to allocate. The second call
    // returns the count it wrote, and resize keeps only those bytes.
    const uint32_t size = Base64Decode(nullptr, text, kDefault);
    std::string out(size, '\0');
    out.resize(Base64Decode(reinterpret_cast<unsigned char*>(&out[0]), text, kDefault));
    return out;
}

// A last piece shorter than space, such as "g", still ends with CRLF. A space at or below zero
// returns the text unchanged, and a space longer than the text gives a single line.
TEST(WrapLines, CutsEverySpaceCharactersAndEndsEachPieceWithCrLf) {
    const struct {
        std::string text;
        int space;
        std::string expected;
    } cases[] = {
        {"abcdefg", 3, "abc\r\ndef\r\ng\r\n"},
        {"abcdef", 3, "abc\r\ndef\r\n"},
        {"ab", 1, "a\r\nb\r\n"},
        {"ab", 76, "ab\r\n"},
        {"ab", INT_MAX, "ab\r\n"},
        {"QQ==QQ==", 2, "QQ\r\n==\r\nQQ\r\n==\r\n"},
        // No wrapping: not even a final line break.
        {"abcdefg", 0, "abcdefg"},
        {"abcdefg", -1, "abcdefg"},
        {"abcdefg", INT_MIN, "abcdefg"},
        {"", 76, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, WrapLines(c.text, c.space))
            << "text " << c.text << ", space " << c.space;
    }
}

TEST(WrapLines, WrapsEncodedTextAt76) {
    // 57 bytes make 19 groups of four characters, exactly 76.
    const std::string line = EncodeText(std::string(57, 'x'));
    ASSERT_EQ(76u, line.size());
    EXPECT_EQ(line + "\r\n", WrapLines(line, 76));

    // 58 bytes need 20 groups, 80 characters: 76, a CRLF, then the last 4 characters ending "=="
    // because 58 mod 3 is 1, then a CRLF, 84 in all.
    const std::string wrapped = WrapLines(EncodeText(std::string(58, 'x')), 76);
    ASSERT_EQ(76u + 2 + 4 + 2, wrapped.size());
    EXPECT_EQ("\r\n", wrapped.substr(76, 2));
    EXPECT_EQ("==\r\n", wrapped.substr(80));
}

TEST(WrapLinesInPlace, MatchesWrappingIntoANewTextWhateverTheStringHeldBefore) {
    // The string is reused across inputs of 1000, 3, 0 and 153 characters, so the in-place wrap
    // starts from storage that held longer and then shorter text.
    std::string text;
    for (const std::string& input :
         {std::string(1000, 'a'), std::string(3, 'b'), std::string(), std::string(153, 'c')}) {
        for (int space : {76, 1, 7, 0}) {
            std::string expected;
            for (size_t pos = 0; space > 0 && pos < input.size(); pos += space) {
                expected += input.substr(pos, space) + "\r\n";
            }
            // The slicing loop never runs for space 0, so the expected text is the input itself.
            if (space == 0) {
                expected = input;
            }
            text.assign(input);
            WrapLinesInPlace(text, space);
            EXPECT_EQ(expected, text) << "length " << input.size() << ", space " << space;
        }
    }
}

TEST(RemoveLineBreaks, RemovesCrAndLfOnly) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"QUJD\r\nRA==", "QUJDRA=="},
        {"QU\rJD\nRA\n\r==\r\n", "QUJDRA=="},
        {"\r\r\n\n", ""},
        {"a b\tc\x0B\x0C", "a b\tc\x0B\x0C"},
        {"", ""},
    };
    // Spaces, tabs, vertical tabs and form feeds all stay, and only CR and LF go. The copy keeps
    // the original text for the failure message.
    for (auto c : cases) {
        const std::string text = c.text;
        RemoveLineBreaks(c.text);
        EXPECT_EQ(c.expected, c.text) << "text " << Hex(text);
    }
}

class RemoveLineBreaksOnPath : public OnEachCodecPath {};
QUORVEL_INSTANTIATE_ON_EACH_CODEC_PATH(RemoveLineBreaksOnPath);

TEST_P(RemoveLineBreaksOnPath, MatchesRemovingCrThenLfOnRandomTexts) {
    constexpr uint32_t kSeed = 20240611;
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 rng(kSeed);
    for (int round = 0; round < 2000; ++round) {
        // Line breaks from none to dense, between bytes of every value.
        std::bernoulli_distribution lineBreak(round % 4 * 0.1);
        std::string text(rng() % 200, '\0');
        for (char& c : text) {
            c = lineBreak(rng) ? "\r\n"[rng() % 2] : static_cast<char>(rng() % 256);
        }
        std::string expected = text;
        expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
        expected.erase(std::remove(expected.begin(), expected.end(), '\n'), expected.end());
        std::string actual = text;
        RemoveLineBreaks(actual, GetParam());
        ASSERT_TRUE(SameBytes(expected, actual)) << "round " << round << ", text " << Hex(text);
    }
}

// One pass for the decode action: the text up to its first zero, without line breaks,
// into storage that held a longer or a shorter text before.
TEST_P(RemoveLineBreaksOnPath, TextWithoutLineBreaksMatchesCuttingAtZeroThenRemoving) {
    constexpr uint32_t kSeed = 20261213;
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 rng(kSeed);
    std::string reused;
    for (int round = 0; round < 2000; ++round) {
        std::bernoulli_distribution lineBreak(round % 4 * 0.1);
        // Zeros appear only in every third round, at 1%, since all other bytes are drawn from 1 to
        // 255.
        std::bernoulli_distribution zero(round % 3 == 0 ? 0.01 : 0.0);
        std::string bytes(rng() % 300, '\0');
        for (char& c : bytes) {
            c = lineBreak(rng) ? "\r\n"[rng() % 2]
                : zero(rng)    ? '\0'
                               : static_cast<char>(1 + rng() % 255);
        }
        // The length runs from 0 to the full size, so the cut can fall before, on or after the
        // first zero.
        const uint32_t length = static_cast<uint32_t>(rng() % (bytes.size() + 1));
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        std::string expected = TextUpToZero(data, length, GetParam());
        RemoveLineBreaks(expected, GetParam());
        TextWithoutLineBreaks(data, length, reused, GetParam());
        ASSERT_TRUE(SameBytes(expected, reused))
            << "round " << round << ", bytes " << Hex(bytes) << ", length " << length;
    }
    // Null data with a nonzero length gives an empty text and must also clear what the earlier
    // rounds left in reused.
    TextWithoutLineBreaks(nullptr, 5, reused, GetParam());
    EXPECT_EQ("", reused);
}

// Kind 0 gives CRLF, kind 1 gives CR, and kind 2 as well as the out-of-range 3 and -1 give LF.
// "\n\r" is two breaks, since only CR followed by LF forms a pair.
TEST(ConvertNewlines, MakesEveryLineBreakTheChosenKind) {
    const std::string mixed = "a\r\nb\rc\nd";
    const struct {
        std::string text;
        int kind;
        std::string expected;
    } cases[] = {
        {mixed, 0, "a\r\nb\r\nc\r\nd"},
        {mixed, 1, "a\rb\rc\rd"},
        {mixed, 2, "a\nb\nc\nd"},
        {mixed, 3, "a\nb\nc\nd"},
        {mixed, -1, "a\nb\nc\nd"},
        // Pairs are taken left to right: CR CR LF is a lone CR, then a pair.
        {"\r\r\n", 0, "\r\n\r\n"},
        {"\r\r\n", 2, "\n\n"},
        {"\n\r", 0, "\r\n\r\n"},
        {"\r\n\r\n", 1, "\r\r"},
        {"abc", 0, "abc"},
        {"", 0, ""},
    };
    for (auto c : cases) {
        const std::string text = c.text;
        ConvertNewlines(c.text, c.kind);
        EXPECT_EQ(Hex(c.expected), Hex(c.text)) << "text " << Hex(text) << ", kind " << c.kind;
    }
}

TEST(NarrowAscii, CopiesAsciiTextAndRefusesAnyOtherCharacter) {
    const std::u16string longAscii(200, u'x');
    std::u16string lateKana = longAscii;
    lateKana[150] = u'\u30A2';  // beyond the first blocks
    const struct {
        std::u16string wide;
        bool ascii;
    } cases[] = {
        {u"", true},
        {u"QUJD\r\n+/=", true},
        {std::u16string(1, u'\x7F') + u'\0' + u"a", true},
        {longAscii, true},
        {u"a\x80", false},
        {u"\u00E9", false},
        {u"\u3042", false},
        {u"\uFF71", false},  // a half-width katakana: one byte in code page 932, not ASCII
        {lateKana, false},
    };
    for (const auto& c : cases) {
        // Filled with '?' so any position the call leaves unwritten shows up in the comparison.
        // After a refusal the output is not checked.
        std::string out(c.wide.size(), '?');
        ASSERT_EQ(c.ascii, NarrowAscii(c.wide.data(), c.wide.size(), &out[0]))
            << "length " << c.wide.size();
        if (c.ascii) {
            EXPECT_EQ(std::string(c.wide.begin(), c.wide.end()), out);
        }
    }
}

// High bytes such as 0x80 and 0xFF are kept. A null pointer gives an empty text even when the
// length is 5.
TEST(TextUpToZero, StopsAtTheFirstZeroOrTheLength) {
    const struct {
        std::string bytes;
        uint32_t length;
        std::string expected;
    } cases[] = {
        {Bytes({0x41, 0x00, 0x42}), 3, "A"},
        {Bytes({0x00, 0x41}), 2, ""},
        {"ABC", 2, "AB"},
        {"ABC", 0, ""},
        {"\x80\xFF", 2, "\x80\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameBytes(
            c.expected,
            TextUpToZero(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.length)))
            << "bytes " << Hex(c.bytes) << ", length " << c.length;
    }
    EXPECT_EQ("", TextUpToZero(nullptr, 0));
    EXPECT_EQ("", TextUpToZero(nullptr, 5));
}

// The decode action's view of its result: text, or a hex dump for binary data.
TEST(DecodeSteps, ShowBinaryResultsAsDumpAndOthersAsText) {
    EXPECT_EQ("ABCD", DecodeText("QUJD\r\nRA=="));
    EXPECT_EQ("ABCD", DecodeText("QU\rJD\nRA=="));

    // "QQBC" decodes to 41 00 42. The dump's character column, starting at offset 51 here, shows
    // the zero as ".", while the text view stops at it.
    const std::string binary = DecodeText("QQBC");
    const auto* data = reinterpret_cast<const unsigned char*>(binary.data());
    const uint32_t length = static_cast<uint32_t>(binary.size());
    ASSERT_TRUE(IsBinary(data, length));
    const std::string dump = HexDump(data, length);
    EXPECT_EQ("41 00 42", dump.substr(0, 8));
    EXPECT_EQ("A.B", dump.substr(51, 3));
    EXPECT_EQ("A", TextUpToZero(data, length));

    // 41 00 ends in its only zero, which does not count as binary, just as in the model test.
    const std::string trailingZero = DecodeText("QQA=");
    ASSERT_EQ(Bytes({0x41, 0x00}), trailingZero);
    EXPECT_FALSE(IsBinary(reinterpret_cast<const unsigned char*>(trailingZero.data()), 2));
}

}  // namespace
