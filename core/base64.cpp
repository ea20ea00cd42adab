#include "core/base64.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "core/cpu.h"

namespace {

constexpr int kPadPosition = 64;

// ---------------------------------------------------------------------------------------
// Encoding

// The two digits of every 12-bit value, so that one lookup emits two characters.
struct DigitPairs {
    char pairs[4096][2];

    explicit DigitPairs(const char* alphabet) {
        for (int high = 0; high < 64; ++high) {
            for (int low = 0; low < 64; ++low) {
                pairs[high * 64 + low][0] = alphabet[high];
                pairs[high * 64 + low][1] = alphabet[low];
            }
        }
    }
};

inline uint32_t GroupBits(const unsigned char* in) {
    return uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2];
}

// Whole groups through the pair table, four groups a step.
size_t EncodeGroupsByPairs(const unsigned char* in, size_t length, const DigitPairs& digits,
                           char* out) {
    size_t done = 0;
    for (; length - done >= 12; done += 12, out += 16) {
        for (int g = 0; g < 4; ++g) {
            const uint32_t bits = GroupBits(in + done + 3 * g);
            std::memcpy(out + 4 * g, digits.pairs[bits >> 12], 2);
            std::memcpy(out + 4 * g + 2, digits.pairs[bits & 0xFFF], 2);
        }
    }
    return done;
}

// Whole groups a digit at a time: for the few groups that the faster paths leave.
size_t EncodeGroupsByDigits(const unsigned char* in, size_t length, const char* alphabet,
                            char* out) {
    size_t done = 0;
    for (; length - done >= 3; done += 3, out += 4) {
        const uint32_t bits = GroupBits(in + done);
        out[0] = alphabet[bits >> 18];
        out[1] = alphabet[bits >> 12 & 63];
        out[2] = alphabet[bits >> 6 & 63];
        out[3] = alphabet[bits & 63];
    }
    return done;
}

// The last 1 or 2 bytes: their bits at the top of the last digit, pad characters up to 4.
void EncodeTail(const unsigned char* in, size_t count, const char* alphabet, char* out) {
    const uint32_t bits = uint32_t{in[0]} << 16 | (count == 2 ? uint32_t{in[1]} << 8 : 0);
    out[0] = alphabet[bits >> 18];
    out[1] = alphabet[bits >> 12 & 63];
    out[2] = count == 2 ? alphabet[bits >> 6 & 63] : alphabet[kPadPosition];
    out[3] = alphabet[kPadPosition];
}

#ifdef QUORVEL_VECTOR
// Spreads the bytes so that each 32-bit lane holds one group, lane bytes b1 b0 b2 b1: the
// 16-bit halves hold b0:b1 and b1:b2, high byte first.
#define QUORVEL_SPREAD_GROUPS 1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10

// 12 bytes into 16 digits a step, as the AVX2 path below does it in each half.
QUORVEL_TARGET_SSE41 size_t EncodeGroupsSse41(const unsigned char* in, size_t length,
                                              const char* alphabet, char* out) {
    __m128i digits[4];
    for (int i = 0; i < 4; ++i) {
        digits[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alphabet + 16 * i));
    }
    const __m128i spread = _mm_setr_epi8(QUORVEL_SPREAD_GROUPS);
    size_t done = 0;
    // A step loads 16 bytes and uses 12.
    for (; length - done >= 16; done += 12, out += 16) {
        const __m128i bytes =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done)), spread);
        const __m128i fields02 = _mm_mulhi_epu16(_mm_and_si128(bytes, _mm_set1_epi32(0x0FC0FC00)),
                                                 _mm_set1_epi32(0x04000040));
        const __m128i fields13 = _mm_mullo_epi16(_mm_and_si128(bytes, _mm_set1_epi32(0x003F03F0)),
                                                 _mm_set1_epi32(0x01000010));
        const __m128i field = _mm_or_si128(fields02, fields13);
        const __m128i bit4 = _mm_slli_epi16(field, 3);
        const __m128i bit5 = _mm_slli_epi16(field, 2);
        const __m128i digits0to31 = _mm_blendv_epi8(_mm_shuffle_epi8(digits[0], field),
                                                    _mm_shuffle_epi8(digits[1], field), bit4);
        const __m128i digits32to63 = _mm_blendv_epi8(_mm_shuffle_epi8(digits[2], field),
                                                     _mm_shuffle_epi8(digits[3], field), bit4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_blendv_epi8(digits0to31, digits32to63, bit5));
    }
    return done;
}

// 24 bytes into 32 digits a step: the bytes are spread so that each 32-bit lane holds one
// group, multiplies move its four 6-bit fields into separate bytes, and each field's digit
// comes from four 16-entry shuffles picked by the field's bits 4 and 5.
QUORVEL_TARGET_AVX2 size_t EncodeGroupsAvx2(const unsigned char* in, size_t length,
                                            const char* alphabet, char* out) {
    __m256i digits[4];
    for (int i = 0; i < 4; ++i) {
        digits[i] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(alphabet + 16 * i)));
    }
    const __m256i spread = _mm256_setr_epi8(QUORVEL_SPREAD_GROUPS, QUORVEL_SPREAD_GROUPS);
    size_t done = 0;
    // A step loads 16 bytes at +0 and at +12, so it needs 28 bytes.
    for (; length - done >= 28; done += 24, out += 32) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done + 12));
        const __m256i bytes =
            _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1), spread);
        // Fields 0 and 2 come down by mulhi, fields 1 and 3 go up by mullo.
        const __m256i fields02 = _mm256_mulhi_epu16(
            _mm256_and_si256(bytes, _mm256_set1_epi32(0x0FC0FC00)), _mm256_set1_epi32(0x04000040));
        const __m256i fields13 = _mm256_mullo_epi16(
            _mm256_and_si256(bytes, _mm256_set1_epi32(0x003F03F0)), _mm256_set1_epi32(0x01000010));
        const __m256i field = _mm256_or_si256(fields02, fields13);
        // blendv looks at bit 7 of each byte: shifts by 3 and 2 bring bits 4 and 5 there.
        const __m256i bit4 = _mm256_slli_epi16(field, 3);
        const __m256i bit5 = _mm256_slli_epi16(field, 2);
        const __m256i digits0to31 = _mm256_blendv_epi8(_mm256_shuffle_epi8(digits[0], field),
                                                       _mm256_shuffle_epi8(digits[1], field), bit4);
        const __m256i digits32to63 = _mm256_blendv_epi8(
            _mm256_shuffle_epi8(digits[2], field), _mm256_shuffle_epi8(digits[3], field), bit4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_blendv_epi8(digits0to31, digits32to63, bit5));
    }
    return done;
}

// 48 bytes into 64 digits a step: a byte permute puts each group's bytes into a 64-bit
// lane in the order that lets one multishift cut out the four fields, and a second byte
// permute, which uses only the low 6 bits of each index, looks the digits up.
QUORVEL_TARGET_AVX512VBMI size_t EncodeGroupsAvx512(const unsigned char* in, size_t length,
                                                    const char* alphabet, char* out) {
    const __m512i digits = _mm512_loadu_si512(alphabet);
    // Lane bytes b1 b0 b2 b1 for each group, as for the AVX2 path.
    const __m512i spread =
        _mm512_setr_epi32(0x01020001, 0x04050304, 0x07080607, 0x0A0B090A, 0x0D0E0C0D, 0x10110F10,
                          0x13141213, 0x16171516, 0x191A1819, 0x1C1D1B1C, 0x1F201E1F, 0x22232122,
                          0x25262425, 0x28292728, 0x2B2C2A2B, 0x2E2F2D2E);
    // Bit offsets of the fields within each 64-bit lane (two groups), in output order.
    const __m512i fieldOffsets = _mm512_set1_epi64(0x3036242A1016040A);
    // Masked forms with every lane set: the plain ones trip a false GCC 12 warning.
    const __mmask64 all = ~__mmask64{0};
    size_t done = 0;
    // A step loads 64 bytes and uses 48.
    for (; length - done >= 64; done += 48, out += 64) {
        const __m512i bytes =
            _mm512_maskz_permutexvar_epi8(all, spread, _mm512_loadu_si512(in + done));
        const __m512i fields = _mm512_maskz_multishift_epi64_epi8(all, fieldOffsets, bytes);
        _mm512_storeu_si512(out, _mm512_maskz_permutexvar_epi8(all, fields, digits));
    }
    return done;
}

#endif

// Encodes whole groups; returns the number of bytes encoded.
size_t EncodeGroups(const unsigned char* in, size_t length, const char* alphabet,
                    const DigitPairs* pairs, char* out, [[maybe_unused]] CodecPath path) {
    // Each faster path leaves a tail for the next.
    size_t done = 0;
#ifdef QUORVEL_VECTOR
    if (path >= CodecPath::Avx512) {
        done = EncodeGroupsAvx512(in, length, alphabet, out);
    }
    if (path >= CodecPath::Avx2) {
        done += EncodeGroupsAvx2(in + done, length - done, alphabet, out + done / 3 * 4);
    }
    if (path >= CodecPath::Sse41) {
        done += EncodeGroupsSse41(in + done, length - done, alphabet, out + done / 3 * 4);
    }
#endif
    if (pairs) {
        done += EncodeGroupsByPairs(in + done, length - done, *pairs, out + done / 3 * 4);
    }
    return done + EncodeGroupsByDigits(in + done, length - done, alphabet, out + done / 3 * 4);
}

// ---------------------------------------------------------------------------------------
// Decoding

// Set in the looked-up bits of a group when one of its characters 2 to 4 is the pad
// character; only such a group can end the data. It lies above the 24 data bits.
constexpr uint32_t kPadSeen = 1u << 24;

// Built on every filling call: the alphabet may have changed since the last one.
struct DecodeTables {
    // The value of every byte, all 256 of them, so that no character (bytes 80 to FF
    // included) can index outside the table. Bytes that are not in the alphabet count as 0,
    // like the pad character: such text cannot fail, and each such character still takes
    // its one position in the groups.
    unsigned char value[256];
    // value << 18, << 12, << 6 and << 0 for the characters 1 to 4 of a group, with kPadSeen
    // on the pad character in the last three.
    uint32_t placed[4][256];
    unsigned char pad;

    explicit DecodeTables(const char* alphabet) {
        std::memset(value, 0, sizeof value);
        // In alphabet order, so a repeated character keeps its last value and the pad
        // character, last of all, decodes as 0 even where it is also a digit.
        for (int i = 0; i <= kPadPosition; ++i) {
            value[static_cast<unsigned char>(alphabet[i])] = i % 64;
        }
        for (int c = 0; c < 256; ++c) {
            for (int position = 0; position < 4; ++position) {
                placed[position][c] = uint32_t{value[c]} << (18 - 6 * position);
            }
        }
        pad = static_cast<unsigned char>(alphabet[kPadPosition]);
        for (int position = 1; position < 4; ++position) {
            placed[position][pad] |= kPadSeen;
        }
    }
};

// The rule for a group that holds the pad character: every byte is stored, and a zero
// byte whose second source character is the pad character is not counted and ends the data.
// Returns false when the data ended.
bool DecodeGroupExactly(const unsigned char* group, const DecodeTables& tables, unsigned char* out,
                        uint32_t& count) {
    const unsigned v0 = tables.value[group[0]], v1 = tables.value[group[1]];
    const unsigned v2 = tables.value[group[2]], v3 = tables.value[group[3]];
    const unsigned char bytes[3] = {static_cast<unsigned char>(v0 << 2 | v1 >> 4),
                                    static_cast<unsigned char>(v1 << 4 | v2 >> 2),
                                    static_cast<unsigned char>(v2 << 6 | v3)};
    for (int i = 0; i < 3; ++i) {
        out[count] = bytes[i];
        if (bytes[i] == 0 && group[i + 1] == tables.pad) {
            return false;
        }
        ++count;
    }
    return true;
}

// Decodes one group, storing only its own bytes; returns false when the data ended in it.
bool DecodeGroup(const unsigned char* group, const DecodeTables& tables, unsigned char* out,
                 uint32_t& count) {
    const uint32_t bits = tables.placed[0][group[0]] | tables.placed[1][group[1]] |
                          tables.placed[2][group[2]] | tables.placed[3][group[3]];
    if (bits & kPadSeen) {
        return DecodeGroupExactly(group, tables, out, count);
    }
    out[count] = static_cast<unsigned char>(bits >> 16);
    out[count + 1] = static_cast<unsigned char>(bits >> 8);
    out[count + 2] = static_cast<unsigned char>(bits);
    count += 3;
    return true;
}

// The 3 bytes of a group and one spare byte in a single store.
inline void StoreGroupAndSpare(uint32_t bits, unsigned char* out) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const uint32_t bigEndian = __builtin_bswap32(bits << 8);
    std::memcpy(out, &bigEndian, 4);
#else
    out[0] = static_cast<unsigned char>(bits >> 16);
    out[1] = static_cast<unsigned char>(bits >> 8);
    out[2] = static_cast<unsigned char>(bits);
    out[3] = 0;
#endif
}

// Decodes up to `groups` groups while none holds the pad character among its characters 2
// to 4; returns how many it decoded. The spare byte of each store falls on the first byte of
// the next group, which every path writes, so at least one group must follow them.
size_t DecodeRunScalar(const unsigned char* in, size_t groups, const DecodeTables& tables,
                       unsigned char* out) {
    for (size_t g = 0; g < groups; ++g, in += 4, out += 3) {
        const uint32_t bits = tables.placed[0][in[0]] | tables.placed[1][in[1]] |
                              tables.placed[2][in[2]] | tables.placed[3][in[3]];
        if (bits & kPadSeen) {
            return g;
        }
        StoreGroupAndSpare(bits, out);
    }
    return groups;
}

#ifdef QUORVEL_VECTOR
// The value table as 16 windows of 16 bytes. Only windows that hold a non-zero value take
// part: every other character decodes as 0, which adds nothing to an OR. For the default
// alphabet that leaves 6 windows. Plain bytes rather than vectors: it is built by code that
// runs on every processor.
struct ValueWindows {
    unsigned char table[16][16];
    // The window's first character, in every byte.
    unsigned char key[16][16];
    int count = 0;

    explicit ValueWindows(const DecodeTables& tables) {
        for (int w = 0; w < 16; ++w) {
            const unsigned char* values = tables.value + 16 * w;
            if (std::any_of(values, values + 16, [](unsigned char v) { return v != 0; })) {
                std::memcpy(table[count], values, 16);
                std::memset(key[count], 16 * w, 16);
                ++count;
            }
        }
    }
};

// A window's shuffle sees (c XOR key) + 0x70 with saturation: bit 7, which makes the shuffle
// give 0, is clear exactly for the 16 characters of that window.
constexpr char kOutsideWindow = 0x70;

// v0 v1 v2 v3 -> v0:v1 and v2:v3 (12 bits each) -> v0:v1:v2:v3 (24 bits), by multiplies that
// add neighbouring lanes.
constexpr int kJoinFields = 0x01400140;
constexpr int kJoinPairs = 0x00011000;

// The 24 bits of each 32-bit lane, high byte first, to the front of each 128-bit half.
#define QUORVEL_GATHER_GROUPS 2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1

// 8 groups (32 characters into 24 bytes) a step, while none holds the pad character among
// its characters 2 to 4; returns the number of groups decoded. Stores only the 24 bytes.
QUORVEL_TARGET_AVX2 size_t DecodeRunAvx2(const unsigned char* in, size_t groups,
                                         const DecodeTables& tables, const ValueWindows& windows,
                                         unsigned char* out) {
    const __m256i pad = _mm256_set1_epi8(static_cast<char>(tables.pad));
    // Characters 2 to 4 of each group.
    constexpr uint32_t kCanEnd = 0xEEEEEEEE;
    const __m256i gather = _mm256_setr_epi8(QUORVEL_GATHER_GROUPS, QUORVEL_GATHER_GROUPS);
    // The two halves' 12 bytes together.
    const __m256i joinHalves = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    size_t g = 0;
    for (; groups - g >= 8; g += 8, in += 32, out += 24) {
        const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        if (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(chars, pad))) & kCanEnd) {
            break;
        }
        __m256i values = _mm256_setzero_si256();
        for (int w = 0; w < windows.count; ++w) {
            const __m256i key = _mm256_broadcastsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(windows.key[w])));
            const __m256i table = _mm256_broadcastsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(windows.table[w])));
            const __m256i index =
                _mm256_adds_epu8(_mm256_xor_si256(chars, key), _mm256_set1_epi8(kOutsideWindow));
            values = _mm256_or_si256(values, _mm256_shuffle_epi8(table, index));
        }
        const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(kJoinFields));
        const __m256i groupBits = _mm256_madd_epi16(pairs, _mm256_set1_epi32(kJoinPairs));
        const __m256i bytes =
            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(groupBits, gather), joinHalves);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(bytes, 1));
    }
    return g;
}

// The 24 bits of each group's 32-bit lane, high byte first, to the front: output byte i is
// byte 2 - i % 3 of lane i / 3.
constexpr auto kGatherGroupBytes = [] {
    std::array<signed char, 64> index{};
    for (int i = 0; i < 48; ++i) {
        index[i] = static_cast<signed char>(i / 3 * 4 + 2 - i % 3);
    }
    return index;
}();

// 16 groups (64 characters into 48 bytes) a step, while none holds the pad character among
// its characters 2 to 4; returns the number of groups decoded. Stores only the 48 bytes.
QUORVEL_TARGET_AVX512VBMI size_t DecodeRunAvx512(const unsigned char* in, size_t groups,
                                                 const DecodeTables& tables, unsigned char* out) {
    // Two-table permutes look up the low 7 bits: one in the values of 00-7F, one in those of
    // 80-FF; bit 7 of the character picks between them.
    const __m512i values00 = _mm512_loadu_si512(tables.value);
    const __m512i values40 = _mm512_loadu_si512(tables.value + 64);
    const __m512i values80 = _mm512_loadu_si512(tables.value + 128);
    const __m512i valuesC0 = _mm512_loadu_si512(tables.value + 192);
    const __m512i pad = _mm512_set1_epi8(static_cast<char>(tables.pad));
    // Characters 2 to 4 of each group.
    constexpr uint64_t kCanEnd = 0xEEEEEEEEEEEEEEEE;
    const __m512i gather = _mm512_loadu_si512(kGatherGroupBytes.data());
    const __mmask64 all = ~__mmask64{0};
    const __mmask64 first48 = (__mmask64{1} << 48) - 1;
    size_t g = 0;
    for (; groups - g >= 16; g += 16, in += 64, out += 48) {
        const __m512i chars = _mm512_loadu_si512(in);
        if (_mm512_cmpeq_epi8_mask(chars, pad) & kCanEnd) {
            break;
        }
        const __m512i values = _mm512_mask_blend_epi8(
            _mm512_movepi8_mask(chars), _mm512_permutex2var_epi8(values00, chars, values40),
            _mm512_permutex2var_epi8(values80, chars, valuesC0));
        const __m512i pairs = _mm512_maddubs_epi16(values, _mm512_set1_epi32(kJoinFields));
        const __m512i groupBits = _mm512_madd_epi16(pairs, _mm512_set1_epi32(kJoinPairs));
        _mm512_mask_storeu_epi8(out, first48,
                                _mm512_maskz_permutexvar_epi8(all, gather, groupBits));
    }
    return g;
}
#endif

// Longest text whose size query still fits the 32-bit result (only a 64-bit build can hold
// more); characters beyond it are ignored by both calls alike.
constexpr uint64_t kMaxTextLength = uint64_t{UINT32_MAX} / 3 * 4;

}  // namespace

std::string Base64Encode(const unsigned char* data, uint32_t length, const char* alphabet,
                         CodecPath path) {
    std::string text;
    Base64Encode(data, length, alphabet, text, path);
    return text;
}

void Base64Encode(const unsigned char* data, uint32_t length, const char* alphabet,
                  std::string& text, CodecPath path) {
    const uint64_t size = (uint64_t{length} + 2) / 3 * 4;
    if (size > text.max_size()) {
        throw std::length_error("Base64Encode: input too long");
    }
    text.resize(static_cast<size_t>(size));
    if (length == 0) {
        return;
    }
    // The pair table pays off only where no vector path does the bulk of the work.
    std::optional<DigitPairs> pairs;
    if (path < CodecPath::Sse41) {
        pairs.emplace(alphabet);
    }
    char* const out = &text[0];
    const size_t encoded =
        EncodeGroups(data, length, alphabet, pairs ? &*pairs : nullptr, out, path);
    if (encoded < length) {
        EncodeTail(data + encoded, length - encoded, alphabet, out + encoded / 3 * 4);
    }
}

uint32_t Base64Decode(unsigned char* out, std::string_view text, const char* alphabet,
                      [[maybe_unused]] CodecPath path) {
    // The text counts as padded with pad characters to a multiple of 4; the last, partial
    // group is padded in a copy of its own instead of the whole text.
    const size_t length = static_cast<size_t>(std::min<uint64_t>(text.size(), kMaxTextLength));
    const size_t groups = (length + 3) / 4;
    if (out == nullptr) {
        return static_cast<uint32_t>(groups * 3);
    }
    const DecodeTables tables(alphabet);
#ifdef QUORVEL_VECTOR
    const ValueWindows windows(tables);
#endif
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text.data());
    const size_t wholeGroups = length / 4;
    uint32_t count = 0;
    // Fast runs, each ended by a group that holds the pad character or by the last group;
    // those the exact rules decode. Each faster path leaves a tail for the next.
    for (size_t g = 0; g < wholeGroups; ++g) {
        size_t run = 0;
#ifdef QUORVEL_VECTOR
        if (path >= CodecPath::Avx512) {
            run = DecodeRunAvx512(in + 4 * g, wholeGroups - 1 - g, tables, out + count);
        }
        if (path >= CodecPath::Avx2) {
            run += DecodeRunAvx2(in + 4 * (g + run), wholeGroups - 1 - g - run, tables, windows,
                                 out + count + 3 * run);
        }
#endif
        run += DecodeRunScalar(in + 4 * (g + run), wholeGroups - 1 - g - run, tables,
                               out + count + 3 * run);
        g += run;
        count += static_cast<uint32_t>(3 * run);
        if (!DecodeGroup(in + 4 * g, tables, out, count)) {
            return count;
        }
    }
    if (wholeGroups < groups) {
        unsigned char last[4];
        std::memset(last, tables.pad, sizeof last);
        std::memcpy(last, in + 4 * wholeGroups, length % 4);
        DecodeGroup(last, tables, out, count);
    }
    return count;
}
