#include "core/hexdump.h"

#include <cstring>
#include <stdexcept>

#include "core/cpu.h"
#include "core/zero_scan.h"

namespace {

constexpr size_t kBytesPerLine = 16;
constexpr size_t kLineLength = 70;
constexpr size_t kCharColumn = 51;
constexpr size_t kLineBreakColumn = 68;

// Hexadecimal pair of each byte: one blank between pairs, two between the eighth and ninth.
constexpr size_t kPairColumn[kBytesPerLine] = {0,  3,  6,  9,  12, 15, 18, 21,
                                               25, 28, 31, 34, 37, 40, 43, 46};

// "00" to "FF": the pair of byte b at 2 * b.
struct HexPairs {
    char digits[512];

    constexpr HexPairs() : digits() {
        const char hex[] = "0123456789ABCDEF";
        for (int b = 0; b < 256; ++b) {
            digits[2 * b] = hex[b >> 4];
            digits[2 * b + 1] = hex[b & 15];
        }
    }
};
constexpr HexPairs kHexPairs;

// Control characters (below 20 hexadecimal) would break the layout; all other bytes,
// 7F to FF included, are shown as they are.
inline char Shown(unsigned char byte) {
    return byte >= 0x20 ? static_cast<char>(byte) : '.';
}

// `line` is blank; `count` is 16 for every line but the last.
inline void WriteLine(const unsigned char* bytes, size_t count, char* line) {
    for (size_t p = 0; p < count; ++p) {
        std::memcpy(line + kPairColumn[p], &kHexPairs.digits[2 * bytes[p]], 2);
        line[kCharColumn + p] = Shown(bytes[p]);
    }
    line[kLineBreakColumn] = '\r';
    line[kLineBreakColumn + 1] = '\n';
}

#ifdef QUORVEL_VECTOR
// For the 48 columns of the hexadecimal pairs, in three 16-column parts: where each column
// takes its digit from, as a shuffle index into the digits of pairs 0 to 7 ("first") and of
// pairs 8 to 15 ("second"); -1 gives 0, to which `blank` adds a blank. Derived from
// kPairColumn, so the vector path cannot lay out a line differently.
struct PairLayout {
    signed char first[3][16] = {};
    signed char second[3][16] = {};
    char blank[3][16] = {};

    constexpr PairLayout() {
        for (int column = 0; column < 48; ++column) {
            first[column / 16][column % 16] = -1;
            second[column / 16][column % 16] = -1;
            blank[column / 16][column % 16] = ' ';
        }
        for (int p = 0; p < 16; ++p) {
            for (int digit = 0; digit < 2; ++digit) {
                const size_t column = kPairColumn[p] + digit;
                signed char(&from)[3][16] = p < 8 ? first : second;
                from[column / 16][column % 16] = static_cast<signed char>(2 * (p % 8) + digit);
                blank[column / 16][column % 16] = 0;
            }
        }
    }
};
constexpr PairLayout kPairLayout;

// Full lines 16 bytes at a time into blank lines: the digits come from shuffles of the
// bytes' nibbles, the characters from one comparison. Compiled into two functions below.
QUORVEL_TARGET_SSE41 inline __attribute__((always_inline)) void WriteFullLinesVector(
    const unsigned char* data, size_t lines, char* out) {
    const __m128i hexDigits = _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A',
                                            'B', 'C', 'D', 'E', 'F');
    const __m128i lowNibble = _mm_set1_epi8(0x0F);
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i dot = _mm_set1_epi8('.');
    __m128i first[3], second[3], blank[3];
    for (int part = 0; part < 3; ++part) {
        first[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPairLayout.first[part]));
        second[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPairLayout.second[part]));
        blank[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPairLayout.blank[part]));
    }
    for (size_t i = 0; i < lines; ++i, data += kBytesPerLine, out += kLineLength) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
        const __m128i high =
            _mm_shuffle_epi8(hexDigits, _mm_and_si128(_mm_srli_epi16(bytes, 4), lowNibble));
        const __m128i low = _mm_shuffle_epi8(hexDigits, _mm_and_si128(bytes, lowNibble));
        const __m128i digits0to7 = _mm_unpacklo_epi8(high, low);
        const __m128i digits8to15 = _mm_unpackhi_epi8(high, low);
        for (int part = 0; part < 3; ++part) {
            const __m128i columns =
                _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(digits0to7, first[part]),
                                          _mm_shuffle_epi8(digits8to15, second[part])),
                             blank[part]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * part), columns);
        }
        // Bytes of 20 hexadecimal or more are those where the unsigned maximum with 20 is the
        // byte itself.
        const __m128i printable = _mm_cmpeq_epi8(_mm_max_epu8(bytes, space), bytes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kCharColumn),
                         _mm_blendv_epi8(dot, bytes, printable));
        out[kLineBreakColumn] = '\r';
        out[kLineBreakColumn + 1] = '\n';
    }
}

QUORVEL_TARGET_SSE41 void WriteFullLinesSse41(const unsigned char* data, size_t lines, char* out) {
    WriteFullLinesVector(data, lines, out);
}

// The same code in the AVX encoding, which the AVX2 and AVX-512 paths run faster than the
// older one.
QUORVEL_TARGET_AVX2 void WriteFullLinesAvx2(const unsigned char* data, size_t lines, char* out) {
    WriteFullLinesVector(data, lines, out);
}
#endif

void WriteFullLines(const unsigned char* data, size_t lines, char* out,
                    [[maybe_unused]] CodecPath path) {
#ifdef QUORVEL_VECTOR
    if (path >= CodecPath::Avx2) {
        WriteFullLinesAvx2(data, lines, out);
        return;
    }
    if (path >= CodecPath::Sse41) {
        WriteFullLinesSse41(data, lines, out);
        return;
    }
#endif
    for (size_t i = 0; i < lines; ++i) {
        WriteLine(data + i * kBytesPerLine, kBytesPerLine, out + i * kLineLength);
    }
}

}  // namespace

bool IsBinary(const unsigned char* data, uint32_t length, CodecPath path) {
    return length > 1 && FindZeroByte(data, length - 1, path) < length - 1;
}

std::string HexDump(const unsigned char* data, uint32_t length, CodecPath path) {
    std::string text;
    HexDump(data, length, text, path);
    return text;
}

void HexDump(const unsigned char* data, uint32_t length, std::string& text, CodecPath path) {
    const uint64_t lines = uint64_t{length} / kBytesPerLine + 1;
    if (lines * kLineLength + 1 > text.max_size()) {
        throw std::length_error("HexDump: input too long");
    }
    // Every line but the last is full; the last holds the 0 to 15 remaining bytes and is
    // followed by one more blank.
    text.assign(static_cast<size_t>(lines * kLineLength + 1), ' ');
    const size_t fullLines = length / kBytesPerLine;
    WriteFullLines(data, fullLines, &text[0], path);
    WriteLine(data + fullLines * kBytesPerLine, length % kBytesPerLine,
              &text[fullLines * kLineLength]);
}
