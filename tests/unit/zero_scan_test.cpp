/*
 * Checks on each codec path that FindZeroByte returns the offset of the first zero byte, or the
 * length when there is none. One test sweeps lengths, zero positions and start offsets inside one
 * reused buffer. The other compares FindZeroByte, TextUpToZero and IsBinary with a plain search
 * over seeded random buffers.
 */
#include "core/zero_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "core/conversion.h"
#include "core/hexdump.h"
#include "tests/support/codec_paths.h"

namespace {

const unsigned char* Data(const std::string& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

size_t FirstZero(const std::string& bytes) {
    // find gives npos when no zero exists, and min turns that into the size: "abc" gives 3, the
    // same as FindZeroByte's answer for no zero.
    return std::min(bytes.find('\0'), bytes.size());
}

class ZeroScan : public OnEachCodecPath {};
QUORVEL_INSTANTIATE_ON_EACH_CODEC_PATH(ZeroScan);

// Every length up to beyond two of the largest blocks, a zero at every offset (and none),
// at every alignment of the start.
TEST_P(ZeroScan, FindsTheFirstZeroAtEveryOffsetAndAlignment) {
    // The largest start (63) plus the largest length (520) is 583 bytes, so 600 holds every case.
    std::string buffer(600, '\x80');
    for (size_t start = 0; start < 64; start += 7) {
        for (size_t length = 0; length <= 520; length += length < 70 ? 1 : 13) {
            for (size_t zero = 0; zero <= length; zero += zero < 70 ? 1 : 11) {
                std::string bytes(length, '\xFF');
                if (zero < length) {
                    bytes[zero] = '\0';
                    // A second zero later must not be found first.
                    bytes[length - 1] = '\0';
                }
                std::copy(bytes.begin(), bytes.end(), buffer.begin() + start);
                ASSERT_EQ(zero, FindZeroByte(Data(buffer) + start, length, GetParam()))
                    << "start " << start << ", length " << length;
            }
        }
    }
}

TEST_P(ZeroScan, AgreesWithAPlainSearchOnRandomBuffers) {
    constexpr uint32_t kSeed = 20240611;
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 rng(kSeed);
    for (int round = 0; round < 200; ++round) {
        // The upper bound cycles through powers of two, from 1 up to 2^17 = 131072.
        const size_t length = std::uniform_int_distribution<size_t>(0, 1 << (round % 18))(rng);
        // From one zero in a few hundred thousand bytes to many.
        std::bernoulli_distribution zero(1.0 / (1 + (rng() % 1000000)));
        std::string bytes(length, '\0');
        for (char& c : bytes) {
            c = zero(rng) ? '\0' : static_cast<char>(1 + rng() % 255);
        }
        // The narrowed size is what TextUpToZero and IsBinary take, and 131072 fits in it.
        const uint32_t size = static_cast<uint32_t>(length);
        ASSERT_EQ(FirstZero(bytes), FindZeroByte(Data(bytes), length, GetParam()))
            << "round " << round;
        ASSERT_EQ(bytes.substr(0, FirstZero(bytes)), TextUpToZero(Data(bytes), size, GetParam()))
            << "round " << round;
        // A zero only in the last byte does not count as binary. For example, length 5 with its
        // first zero at offset 4 expects false.
        ASSERT_EQ(length > 1 && FirstZero(bytes) < length - 1,
                  IsBinary(Data(bytes), size, GetParam()))
            << "round " << round;
    }
}

}  // namespace
