/*
 * Checks the hex dump and the binary test of a byte buffer: the fast IsBinary and HexDump on every
 * codec path, and the reference implementation, against fixed examples and the line layout, then
 * the fast versions against the reference on random buffers. Each Dumper bundles a pair of
 * function pointers with the path to hand them, so one parameterised suite covers every
 * implementation, and SetUp skips the paths SkipUnlessOffered rules out. A dump line is 68
 * characters and CR LF, 70 bytes in all, and the whole dump ends with one space after the last CR
 * LF.
 */
#include "core/hexdump.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/codec_paths.h"
#include "tests/support/same_bytes.h"
#include "tests/support/reference_codec.h"

namespace {

// Views the string's bytes as the unsigned bytes the dump functions take.
const unsigned char* Data(const std::string& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

uint32_t Length(const std::string& bytes) {
    return static_cast<uint32_t>(bytes.size());
}

std::string Blanks(size_t count) {
    return std::string(count, ' ');
}

// The fast functions on each of their paths and the literal reference must all give what the
// examples say.
struct Dumper {
    const char* name;
    // Both pointers take the path as their last argument, so the reference can be wrapped to the
    // same shape.
    bool (*isBinary)(const unsigned char*, uint32_t, CodecPath);
    std::string (*hexDump)(const unsigned char*, uint32_t, CodecPath);
    CodecPath path;
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const Dumper& dumper, std::ostream* os) {
    *os << dumper.name;
}

// The reference has one path.
const Dumper kReference = {"reference",
                           [](const unsigned char* data, uint32_t length, CodecPath) {
                               // The path argument is ignored.
                               return reference::IsBinary(data, length);
                           },
                           [](const unsigned char* data, uint32_t length, CodecPath) {
                               return reference::HexDump(data, length);
                           },
                           CodecPath::Scalar};

// Gives the fast functions together with one path, named by CodecPathName.
Dumper FastOn(CodecPath path) {
    return {CodecPathName(path), IsBinary, HexDump, path};
}

class DumpTest : public ::testing::TestWithParam<Dumper> {
protected:
    void SetUp() override { SkipUnlessOffered(GetParam().path); }
};

// Each instantiation is named after its dumper's name, so failing output shows the path.
INSTANTIATE_TEST_SUITE_P(All, DumpTest,
                         ::testing::Values(kReference, FastOn(CodecPath::Scalar),
                                           FastOn(CodecPath::Sse41), FastOn(CodecPath::Avx2),
                                           FastOn(CodecPath::Avx512)),
                         [](const auto& info) { return std::string(info.param.name); });

// Binary means a zero byte somewhere before the last byte; a zero as the only or the last byte
// does not count, and 1000 bytes of text followed by two zeros do.
TEST_P(DumpTest, IsBinaryOnlyForAZeroBeforeTheLastByte) {
    const struct {
        std::string bytes;
        bool binary;
    } cases[] = {
        {"", false},
        {Bytes({0x00}), false},
        {Bytes({0x41}), false},
        {Bytes({0x41, 0x00}), false},
        {Bytes({0x41, 0x42, 0x00}), false},
        {Bytes({0x41, 0x00, 0x42}), true},
        {Bytes({0x00, 0x41}), true},
        {Bytes({0x00, 0x00}), true},
        {Bytes({0x80, 0xFF, 0x0A, 0x0D}), false},
        {std::string(1000, 'x') + Bytes({0x00, 0x00}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.binary, GetParam().isBinary(Data(c.bytes), Length(c.bytes), GetParam().path))
            << "bytes " << Hex(c.bytes);
    }
    // A null pointer with zero length is accepted and is not binary.
    EXPECT_FALSE(GetParam().isBinary(nullptr, 0, GetParam().path));
}

// Hex bytes start at column 0 with an extra space after the eighth, the characters start at column
// 51, and each line is padded to 68 before CR LF: "48 69 00" is 8 columns plus 43 blanks gives 51,
// and "Hi." plus 14 blanks fills the 17 after that.
TEST_P(DumpTest, DumpsExamples) {
    const struct {
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"", Blanks(68) + "\r\n "},
        {Bytes({0x48, 0x69, 0x00}), "48 69 00" + Blanks(43) + "Hi." + Blanks(14) + "\r\n "},
        {"ABCDEFGH" + Bytes({0, 1, 2, 3, 4, 5, 6, 7}),
         "41 42 43 44 45 46 47 48  00 01 02 03 04 05 06 07   ABCDEFGH........ \r\n" + Blanks(68) +
             "\r\n "},
        {"abcdefghijklmnopq",
         "61 62 63 64 65 66 67 68  69 6A 6B 6C 6D 6E 6F 70   abcdefghijklmnop \r\n"
         "71" +
             Blanks(49) + "q" + Blanks(16) + "\r\n "},
        // Line breaks and other control bytes become "."; 7F to FF are copied as they are.
        {Bytes({0x0A, 0x0D, 0x1F, 0x20, 0x7F, 0x80, 0xFF}),
         "0A 0D 1F 20 7F 80 FF" + Blanks(31) + "... \x7F\x80\xFF" + Blanks(10) + "\r\n "},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameBytes(c.expected,
                              GetParam().hexDump(Data(c.bytes), Length(c.bytes), GetParam().path)))
            << "bytes " << Hex(c.bytes);
    }
    // A null pointer with zero length dumps like an empty buffer: one blank line.
    EXPECT_TRUE(SameBytes(Blanks(68) + "\r\n ", GetParam().hexDump(nullptr, 0, GetParam().path)));
}

TEST_P(DumpTest, HasOneLineMoreThanTheFullLines) {
    // Lengths on either side of multiples of 16; a length of 16 already gives a second, blank
    // line.
    for (uint32_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u}) {
        const std::string bytes(length, 'x');
        const std::string dump = GetParam().hexDump(Data(bytes), length, GetParam().path);
        // For length 33: (2 + 1) * 70 + 1 = 211 bytes, two full lines, a partial one and the final
        // space.
        ASSERT_EQ((length / 16 + 1) * 70 + 1, dump.size()) << "length " << length;
        for (size_t line = 0; line <= length / 16; ++line) {
            // Each line has its CR LF at offset 68 within its 70 bytes.
            EXPECT_EQ("\r\n", dump.substr(line * 70 + 68, 2)) << "length " << length;
        }
        EXPECT_EQ(' ', dump.back());
    }
}

class DumpAgainstReference : public OnEachCodecPath {};
QUORVEL_INSTANTIATE_ON_EACH_CODEC_PATH(DumpAgainstReference);

TEST_P(DumpAgainstReference, MatchesOnRandomBytes) {
    constexpr uint32_t kSeed = 20240611;
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 rng(kSeed);
    std::string reused;  // holds the dump of the round before, longer or shorter
    for (int round = 0; round < 1000; ++round) {
        // Every hundredth round uses a buffer of 16,384 to 131,072 bytes, and the others 0 to 100.
        const size_t length = round % 100 == 99
                                  ? std::uniform_int_distribution<size_t>(1 << 14, 1 << 17)(rng)
                                  : std::uniform_int_distribution<size_t>(0, 100)(rng);
        // Zero bytes rare in some buffers and common in others.
        std::bernoulli_distribution zero(round % 3 == 0 ? 0.3 : 0.002);
        std::string bytes(length, '\0');
        for (char& c : bytes) {
            // rng() % 256 may give zero itself, so zeros also occur outside the draw above.
            c = zero(rng) ? '\0' : static_cast<char>(rng() % 256);
        }
        // Only the first 400 bytes are printed, which keeps a failure message short on the large
        // buffers.
        ASSERT_EQ(reference::IsBinary(Data(bytes), Length(bytes)),
                  IsBinary(Data(bytes), Length(bytes), GetParam()))
            << "round " << round << ", bytes " << Hex(bytes.substr(0, 400));
        const std::string expected = reference::HexDump(Data(bytes), Length(bytes));
        ASSERT_TRUE(SameBytes(expected, HexDump(Data(bytes), Length(bytes), GetParam())))
            << "round " << round << ", bytes " << Hex(bytes.substr(0, 400));
        // Writing into reused must leave exactly the expected dump, with no tail left over from a
        // longer dump of an earlier round.
        HexDump(Data(bytes), Length(bytes), reused, GetParam());
        ASSERT_TRUE(SameBytes(expected, reused))
            << "into a used string, round " << round << ", bytes " << Hex(bytes.substr(0, 400));
    }
}

}  // namespace
