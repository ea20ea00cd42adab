#include "core/base64.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/codec_paths.h"
#include "tests/support/same_bytes.h"
#include "tests/support/reference_codec.h"

namespace {

const std::string kDefault = kDefaultAlphabet;

std::string WithCharAt(std::string alphabet, size_t position, char c) {
    alphabet[position] = c;
    return alphabet;
}

// The digits in reverse order: "/+98...BA", pad "=".
std::string Reversed() {
    std::string digits = kDefault.substr(0, 64);
    return std::string(digits.rbegin(), digits.rend()) + "=";
}

// The fast codec on each of its paths and the literal reference must all give what the
// examples say.
struct Codec {
    const char* name;
    std::string (*encode)(const unsigned char*, uint32_t, const char*, CodecPath);
    uint32_t (*decode)(unsigned char*, std::string_view, const char*, CodecPath);
    CodecPath path;
};
void PrintTo(const Codec& codec, std::ostream* os) {
    *os << codec.name;
}
// The reference has one path and takes its text by value, as the written rules do.
const Codec kReference = {
    "reference",
    [](const unsigned char* data, uint32_t length, const char* alphabet, CodecPath) {
        return reference::Base64Encode(data, length, alphabet);
    },
    [](unsigned char* out, std::string_view text, const char* alphabet, CodecPath) {
        return reference::Base64Decode(out, std::string(text), alphabet);
    },
    CodecPath::Scalar};
Codec FastOn(CodecPath path) {
    return {CodecPathName(path), Base64Encode, Base64Decode, path};
}

std::string Encode(const Codec& codec, const std::string& bytes, const std::string& alphabet) {
    return codec.encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<uint32_t>(bytes.size()), alphabet.data(), codec.path);
}

// As the decode action calls it: size query, a buffer of exactly that size, filling call.
// The whole buffer is returned, cut to the count only by the caller, so that what the
// decoder writes beyond the count can be compared too.
struct Decoded {
    uint32_t size = 0;
    uint32_t count = 0;
    std::string buffer;
    std::string Data() const { return buffer.substr(0, count); }
};

Decoded Decode(const Codec& codec, const std::string& text, const std::string& alphabet) {
    Decoded result;
    result.size = codec.decode(nullptr, text, alphabet.data(), codec.path);
    // Exactly the queried size, as the decode action allocates it, so that the sanitizers
    // see any write beyond it; filled with a pattern to show every byte the decoder wrote.
    std::unique_ptr<unsigned char[]> out(new unsigned char[result.size]);
    std::fill(out.get(), out.get() + result.size, 0xA5);
    result.count = codec.decode(out.get(), text, alphabet.data(), codec.path);
    result.buffer.assign(out.get(), out.get() + result.size);
    return result;
}

class CodecTest : public ::testing::TestWithParam<Codec> {
protected:
    void SetUp() override { SkipUnlessOffered(GetParam().path); }
};

INSTANTIATE_TEST_SUITE_P(All, CodecTest,
                         ::testing::Values(kReference, FastOn(CodecPath::Scalar),
                                           FastOn(CodecPath::Sse41), FastOn(CodecPath::Avx2),
                                           FastOn(CodecPath::Avx512)),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Encoding examples

struct EncodeCase {
    std::string bytes;
    std::string alphabet;
    std::string expected;
};

TEST_P(CodecTest, EncodesExamples) {
    const EncodeCase cases[] = {
        {"", kDefault, ""},
        {Bytes({0x00}), kDefault, "AA=="},
        {"A", kDefault, "QQ=="},
        {"AB", kDefault, "QUI="},
        {"ABC", kDefault, "QUJD"},
        {"ABCD", kDefault, "QUJDRA=="},
        {"foobar", kDefault, "Zm9vYmFy"},
        {"fooba", kDefault, "Zm9vYmE="},
        // Bytes 80 to FF: no sign extension reaches the digits.
        {Bytes({0xFF}), kDefault, "/w=="},
        {Bytes({0x80, 0xFF}), kDefault, "gP8="},
        {Bytes({0xFB, 0xEF, 0xBE}), kDefault, "++++"},
        // The pad character is whatever stands at position 64.
        {"A", WithCharAt(kDefault, 64, '*'), "QQ**"},
        {"A", Reversed(), "vv=="},
        // A repeated character is no problem when encoding.
        {"ABC", std::string(64, 'x') + "=", "xxxx"},
        {"A", std::string(64, 'x') + "x", "xxxx"},
        // Bytes 80 to FF in the alphabet are written as they are.
        {Bytes({0xFF, 0xFF}), WithCharAt(kDefault, 63, '\xFE'), Bytes({0xFE, 0xFE, '8', '='})},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_TRUE(SameBytes(c.expected, Encode(GetParam(), c.bytes, c.alphabet)))
            << "bytes " << Hex(c.bytes) << ", alphabet " << c.alphabet;
    }
}

TEST_P(CodecTest, EncodesFourCharactersPerThreeBytes) {
    for (size_t length = 0; length < 40; ++length) {
        const std::string text = Encode(GetParam(), std::string(length, 'x'), kDefault);
        EXPECT_EQ((length + 2) / 3 * 4, text.size()) << "length " << length;
    }
}

// ---------------------------------------------------------------------------------------
// Decoding examples

struct DecodeCase {
    std::string text;
    std::string alphabet;
    std::string expected;
    uint32_t size;
};

TEST_P(CodecTest, DecodesExamples) {
    const DecodeCase cases[] = {
        {"", kDefault, "", 0},
        {"QQ==", kDefault, "A", 3},
        {"QQ", kDefault, "A", 3},
        {"QUI=", kDefault, "AB", 3},
        {"QUJD", kDefault, "ABC", 3},
        {"QUJDRA", kDefault, "ABCD", 6},
        {"Zm9vYmFy", kDefault, "foobar", 6},
        // Genuine zero bytes survive: their second source character is a digit.
        {"AA==", kDefault, Bytes({0x00}), 3},
        {"AAA=", kDefault, Bytes({0x00, 0x00}), 3},
        {"AAAA", kDefault, Bytes({0x00, 0x00, 0x00}), 3},
        // Non-zero leftover bits become one more byte.
        {"QR==", kDefault, Bytes({0x41, 0x10}), 3},
        {"QUJ", kDefault, Bytes({0x41, 0x42, 0x40}), 3},
        {"Q", kDefault, Bytes({0x40}), 3},
        {"=", kDefault, "", 3},
        {"====", kDefault, "", 3},
        // Everything after the first end is ignored.
        {"QQ==QQ==", kDefault, "A", 6},
        {"QUI=QUJD", kDefault, "AB", 6},
        // Away from an end, the pad character is a digit of value 0.
        {"Q=I=", kDefault, Bytes({0x40, 0x02}), 3},
        {"=QQQ", kDefault, Bytes({0x01, 0x04, 0x10}), 3},
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF}), WithCharAt(kDefault, 63, '\xFF'),
         Bytes({0xFF, 0xFF, 0xFF}), 3},
        // A pad character in the 80 to FF range ends the data like any other.
        {"QQ\xA4\xA4QUJD", WithCharAt(kDefault, 64, '\xA4'), "A", 6},
    };
    for (const DecodeCase& c : cases) {
        const Decoded decoded = Decode(GetParam(), c.text, c.alphabet);
        EXPECT_EQ(c.size, decoded.size) << "text " << Hex(c.text);
        EXPECT_TRUE(SameBytes(c.expected, decoded.Data())) << "text " << Hex(c.text);
    }
}

// Decision: a character outside the alphabet (blank, tab, any byte 80 to FF, control
// characters) takes its position and decodes as 0, like the digit "A" of the default alphabet.
TEST_P(CodecTest, DecodesCharactersOutsideTheAlphabetAsZero) {
    const std::string outsiders[] = {" ", "\t", "!", "\x80", "\xFF", std::string(1, '\0')};
    const std::string templates[] = {"QQ##", "#UJD", "Q#JD", "QU#D", "QUJ#", "##==", "QUJDR#=="};
    for (const std::string& outsider : outsiders) {
        for (std::string text : templates) {
            std::string asDigit = text;
            for (size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '#') {
                    text.replace(i, 1, outsider);
                    asDigit[i] = 'A';
                }
            }
            const Decoded expected = Decode(GetParam(), asDigit, kDefault);
            const Decoded actual = Decode(GetParam(), text, kDefault);
            EXPECT_EQ(expected.count, actual.count) << "text " << Hex(text);
            EXPECT_TRUE(SameBytes(expected.Data(), actual.Data())) << "text " << Hex(text);
        }
    }
}

TEST_P(CodecTest, RepeatedCharacterKeepsItsLastValue) {
    // "B" replaced by "A": "A" now stands at positions 0 and 1 and decodes as 1.
    const Decoded decoded = Decode(GetParam(), "AAAA", WithCharAt(kDefault, 1, 'A'));
    EXPECT_TRUE(SameBytes(Bytes({0x04, 0x10, 0x41}), decoded.Data()));
}

TEST_P(CodecTest, PadAmongTheDigitsDecodesAsZeroEverywhere) {
    // "Q" (value 16) replaced by the pad character "=".
    const std::string alphabet = WithCharAt(kDefault, 16, '=');
    const DecodeCase cases[] = {
        {"B=B=", alphabet, Bytes({0x04, 0x00, 0x40}), 3},
        {"=B==", alphabet, Bytes({0x00, 0x10}), 3},
        {"====", alphabet, "", 3},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_TRUE(SameBytes(c.expected, Decode(GetParam(), c.text, c.alphabet).Data()))
            << "text " << c.text;
    }
}

TEST_P(CodecTest, RoundTripsEveryByteValueAtEveryOffset) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    for (size_t start = 0; start < 3; ++start) {
        const std::string data = bytes.substr(start) + bytes.substr(0, start);
        for (size_t length = 0; length <= data.size(); length += 37) {
            const std::string part = data.substr(0, length);
            EXPECT_TRUE(SameBytes(
                part, Decode(GetParam(), Encode(GetParam(), part, kDefault), kDefault).Data()));
        }
    }
}

// ---------------------------------------------------------------------------------------
// Fast code on each path against the reference on random data

class CodecAgainstReference : public OnEachCodecPath {};
QUORVEL_INSTANTIATE_ON_EACH_CODEC_PATH(CodecAgainstReference);

// Alphabets of every kind: default, distinct bytes (80 to FF and 00 included), heavy
// repeats, the pad character among the digits, only bytes 80 to FF.
std::string RandomAlphabet(std::mt19937& rng, int kind) {
    std::string alphabet = kDefault;
    switch (kind) {
        case 0:
            break;
        case 1: {
            std::string all;
            for (int i = 0; i < 256; ++i) {
                all += static_cast<char>(i);
            }
            std::shuffle(all.begin(), all.end(), rng);
            alphabet = all.substr(0, kAlphabetLength);
            break;
        }
        case 2: {
            const std::string few = {'A', 'B', '=', '\x80', '\xFF', '\0'};
            for (char& c : alphabet) {
                c = few[std::uniform_int_distribution<size_t>(0, few.size() - 1)(rng)];
            }
            break;
        }
        case 3:
            alphabet[64] = alphabet[std::uniform_int_distribution<size_t>(0, 63)(rng)];
            break;
        default:
            for (char& c : alphabet) {
                c = static_cast<char>(std::uniform_int_distribution<int>(0x80, 0xFF)(rng));
            }
            break;
    }
    return alphabet;
}
constexpr int kAlphabetKinds = 5;

std::string RandomBytes(std::mt19937& rng, size_t length) {
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::string bytes(length, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(anyByte(rng));
    }
    return bytes;
}

// Digits, pad characters and junk in a mix that varies from text to text, so that some
// texts run long before the data ends and others end early or never.
std::string RandomText(std::mt19937& rng, const std::string& alphabet, size_t length) {
    const double padShares[] = {0.0, 0.01, 0.3};
    const double junkShares[] = {0.0, 0.05, 0.5};
    std::bernoulli_distribution pad(padShares[rng() % 3]);
    std::bernoulli_distribution junk(junkShares[rng() % 3]);
    std::uniform_int_distribution<size_t> digit(0, 63);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::string text(length, '\0');
    for (char& c : text) {
        c = pad(rng)    ? alphabet[64]
            : junk(rng) ? static_cast<char>(anyByte(rng))
                        : alphabet[digit(rng)];
    }
    return text;
}

// Most sizes small, a few large enough for the vector paths and long runs of groups.
size_t RandomSize(std::mt19937& rng, int round) {
    if (round % 100 == 99) {
        return std::uniform_int_distribution<size_t>(1 << 16, 1 << 18)(rng);
    }
    return std::uniform_int_distribution<size_t>(0, 300)(rng);
}

constexpr uint32_t kSeed = 20240611;
constexpr int kRounds = 3000;

TEST_P(CodecAgainstReference, EncodeMatchesOnRandomBytesAndAlphabets) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 rng(kSeed);
    std::string reused;  // holds the text of the round before, longer or shorter
    for (int round = 0; round < kRounds; ++round) {
        const std::string alphabet = RandomAlphabet(rng, round % kAlphabetKinds);
        const std::string bytes = RandomBytes(rng, RandomSize(rng, round));
        const std::string expected = Encode(kReference, bytes, alphabet);
        ASSERT_TRUE(SameBytes(expected, Encode(FastOn(GetParam()), bytes, alphabet)))
            << "round " << round << ", alphabet " << Hex(alphabet) << ", bytes "
            << Hex(bytes.substr(0, 400));
        Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<uint32_t>(bytes.size()), alphabet.data(), reused, GetParam());
        ASSERT_TRUE(SameBytes(expected, reused))
            << "into a used string, round " << round << ", alphabet " << Hex(alphabet) << ", bytes "
            << Hex(bytes.substr(0, 400));
    }
}

TEST_P(CodecAgainstReference, DecodeMatchesOnRandomTextsAndAlphabets) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 rng(kSeed);
    for (int round = 0; round < kRounds; ++round) {
        const std::string alphabet = RandomAlphabet(rng, round % kAlphabetKinds);
        std::string text = RandomText(rng, alphabet, RandomSize(rng, round));
        if (round % 4 == 0) {
            // Clean Base64, with a random cut: padded or not, ending in the middle of a group.
            text = Encode(kReference, RandomBytes(rng, text.size() * 3 / 4), alphabet);
            text.resize(text.size() - std::min<size_t>(text.size(), rng() % 4));
        }
        const Decoded expected = Decode(kReference, text, alphabet);
        const Decoded actual = Decode(FastOn(GetParam()), text, alphabet);
        ASSERT_EQ(expected.size, actual.size) << "round " << round << ", text size " << text.size();
        ASSERT_EQ(expected.count, actual.count)
            << "round " << round << ", alphabet " << Hex(alphabet) << ", text "
            << Hex(text.substr(0, 400));
        ASSERT_TRUE(SameBytes(expected.buffer, actual.buffer))
            << "round " << round << ", alphabet " << Hex(alphabet) << ", text "
            << Hex(text.substr(0, 400));
    }
}

}  // namespace
