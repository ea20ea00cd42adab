#include "core/zero_scan.h"

#include <cstring>

#include "core/cpu.h"

namespace {

// Each vector path tests whole blocks and leaves the block that holds the zero, and the
// tail, to this.
size_t FindZeroScalar(const unsigned char* data, size_t length) {
    if (length == 0) {
        return 0;
    }
    const void* zero = std::memchr(data, 0, length);
    return zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - data) : length;
}

#ifdef QUORVEL_VECTOR
// The unsigned minimum of several vectors has a zero byte where any of them has one.

// Returns the offset of the first block of 64 bytes that holds a zero, or the bytes that
// remain after the last whole block.
QUORVEL_TARGET_SSE2 size_t SkipNonZeroSse2(const unsigned char* data, size_t length) {
    const __m128i zero = _mm_setzero_si128();
    size_t done = 0;
    for (; length - done >= 64; done += 64) {
        const auto* p = reinterpret_cast<const __m128i*>(data + done);
        const __m128i least =
            _mm_min_epu8(_mm_min_epu8(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                         _mm_min_epu8(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(least, zero)) != 0) {
            break;
        }
    }
    return done;
}

// As above, 128 bytes a block.
QUORVEL_TARGET_AVX2 size_t SkipNonZeroAvx2(const unsigned char* data, size_t length) {
    const __m256i zero = _mm256_setzero_si256();
    size_t done = 0;
    for (; length - done >= 128; done += 128) {
        const auto* p = reinterpret_cast<const __m256i*>(data + done);
        const __m256i least =
            _mm256_min_epu8(_mm256_min_epu8(_mm256_loadu_si256(p), _mm256_loadu_si256(p + 1)),
                            _mm256_min_epu8(_mm256_loadu_si256(p + 2), _mm256_loadu_si256(p + 3)));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(least, zero)) != 0) {
            break;
        }
    }
    return done;
}

// As above, 256 bytes a block.
QUORVEL_TARGET_AVX512VBMI size_t SkipNonZeroAvx512(const unsigned char* data, size_t length) {
    size_t done = 0;
    for (; length - done >= 256; done += 256) {
        const unsigned char* p = data + done;
        const __m512i least = _mm512_min_epu8(
            _mm512_min_epu8(_mm512_loadu_si512(p), _mm512_loadu_si512(p + 64)),
            _mm512_min_epu8(_mm512_loadu_si512(p + 128), _mm512_loadu_si512(p + 192)));
        if (_mm512_testn_epi8_mask(least, least) != 0) {
            break;
        }
    }
    return done;
}
#endif

}  // namespace

size_t FindZeroByte(const unsigned char* data, size_t length, [[maybe_unused]] CodecPath path) {
    size_t skipped = 0;
#ifdef QUORVEL_VECTOR
    switch (path) {
        case CodecPath::Avx512:
            skipped = SkipNonZeroAvx512(data, length);
            break;
        case CodecPath::Avx2:
            skipped = SkipNonZeroAvx2(data, length);
            break;
        case CodecPath::Sse41:
            skipped = SkipNonZeroSse2(data, length);
            break;
        case CodecPath::Scalar:
            break;
    }
#endif
    return skipped + FindZeroScalar(data + skipped, length - skipped);
}
