/*
 * Gives slow reference versions of Base64 encoding and decoding, a test for binary data and a hex
 * dump, each worked one byte or one character at a time. Encode and decode take a 65-character
 * alphabet whose last character is the padding.
 */
#include "tests/support/reference_codec.h"

#include <cstdio>
#include <cstring>

namespace reference {

std::string Base64Encode(const unsigned char* data, uint32_t length, const char* alphabet) {
    std::string result;
    result.reserve(static_cast<size_t>(length * 1.4));
    uint32_t accumulator = 0;
    int pending = 0;
    for (uint32_t i = 0; i < length; ++i) {
        // Bits gather in the accumulator, and each time six or more are pending the top six become
        // one character; older bits shift out and are masked away.
        accumulator = (accumulator << 8) | data[i];
        pending += 8;
        while (pending >= 6) {
            result += alphabet[(accumulator >> (pending - 6)) & 63];
            pending -= 6;
        }
    }
    // Two or four leftover bits are moved to the top of a final character, e.g. one byte leaves 2
    // bits, shifted by 4, then two padding characters make four.
    if (pending > 0) {
        result += alphabet[(accumulator << (6 - pending)) & 63];
    }
    if (result.size() % 4 != 0) {
        result.append(4 - result.size() % 4, alphabet[64]);
    }
    return result;
}

uint32_t Base64Decode(unsigned char* out, std::string text, const char* alphabet) {
    if (text.size() % 4 != 0) {
        text.append(4 - text.size() % 4, alphabet[64]);
    }
    // Every group of four characters can give three bytes, so a null out returns that count as the
    // buffer size needed.
    const uint32_t attempts = static_cast<uint32_t>(text.size() / 4 * 3);
    if (out == nullptr) {
        return attempts;
    }
    // Every byte value has an entry; characters outside the alphabet decode as 0.
    unsigned char table[256] = {};
    for (int i = 0; i <= 64; ++i) {
        // i % 64 makes the padding character decode as 0, like any character outside the alphabet.
        table[static_cast<unsigned char>(alphabet[i])] = i % 64;
    }
    auto value = [&](char c) { return unsigned{table[static_cast<unsigned char>(c)]}; };
    uint32_t k = 0;
    uint32_t b = 0;
    for (uint32_t attempt = 0; attempt < attempts; ++attempt) {
        // Byte k takes bits from characters pos and pos+1, and b is always 2k, so the shift s
        // cycles 2, 4, 6, e.g. byte 1 is the low 4 bits of character 1 then the top 4 of character
        // 2.
        const uint32_t pos = k + k / 3;
        const unsigned s = b % 6 + 2;
        const unsigned char byte =
            static_cast<unsigned char>((value(text[pos]) << s) | (value(text[pos + 1]) >> (6 - s)));
        out[k] = byte;
        // A zero byte made with a padding character is not counted: k stays, the remaining
        // attempts land on the same position, and the returned count leaves padding out.
        if (byte != 0 || text[pos + 1] != alphabet[64]) {
            ++k;
            b += 2;
        }
    }
    return k;
}

bool IsBinary(const unsigned char* data, uint32_t length) {
    // The last byte is not checked, so a single trailing zero, such as a terminator, does not make
    // data binary.
    for (uint32_t i = 0; i + 1 < length; ++i) {
        if (data[i] == 0) {
            return true;
        }
    }
    return false;
}

std::string HexDump(const unsigned char* data, uint32_t length) {
    static const int hexColumn[16] = {0, 3, 6, 9, 12, 15, 18, 21, 25, 28, 31, 34, 37, 40, 43, 46};
    // Each line is 70 characters, with hex pairs at hexColumn, a gap before the ninth pair,
    // printable characters from column 51 and a line break at 68; there is always one line more
    // than full lines, e.g. 16 bytes give two.
    const uint32_t lines = length / 16 + 1;
    std::string text(lines * 70, ' ');
    for (size_t start = 0; start < lines * 70; start += 70) {
        text.replace(start + 68, 3, "\r\n ");
    }
    for (uint32_t i = 0; i < length; ++i) {
        const size_t line = i / 16;
        const int p = i % 16;
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", data[i]);
        text.replace(line * 70 + hexColumn[p], 2, pair);
        text[line * 70 + 51 + p] = data[i] >= 0x20 ? static_cast<char>(data[i]) : '.';
    }
    return text;
}

}  // namespace reference
