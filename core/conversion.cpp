#include "core/conversion.h"

#include <algorithm>
#include <cstring>

#include <boost/algorithm/string/replace.hpp>

#include "core/cpu.h"
#include "core/zero_scan.h"

namespace {

// Copies the bytes of in[from, to) that are not CR or LF to out[kept] on; returns the new
// kept count. `out` may be `in`: no byte is written before it is read.
size_t KeepNonBreaks(const char* in, size_t from, size_t to, char* out, size_t kept) {
    for (size_t i = from; i < to; ++i) {
        const char c = in[i];
        out[kept] = c;
        kept += c != '\r' && c != '\n';
    }
    return kept;
}

#ifdef QUORVEL_VECTOR
// Sixteen bytes a step while they hold no line break: this runs on every keystroke of the
// decode mode, usually on text with a line break every 78 characters or none at all.
// Handles the whole steps of `size`; returns how many bytes it looked at and sets `kept`.
QUORVEL_TARGET_SSE2 size_t KeepNonBreaksSse2(const char* in, size_t size, char* out, size_t& kept) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    size_t i = 0;
    for (; size - i >= 16; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf));
        if (_mm_movemask_epi8(breaks) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kept), chunk);
            kept += 16;
        } else {
            kept = KeepNonBreaks(in, i, i + 16, out, kept);
        }
    }
    return i;
}
#endif

// The bytes of in[0, size) that are not CR or LF, to `out`, which has room for `size`
// bytes and may be `in`; returns how many there are.
size_t CopyNonBreaks(const char* in, size_t size, char* out, [[maybe_unused]] CodecPath path) {
    size_t kept = 0;
    size_t done = 0;
#ifdef QUORVEL_VECTOR
    if (path >= CodecPath::Sse41) {
        done = KeepNonBreaksSse2(in, size, out, kept);
    }
#endif
    return KeepNonBreaks(in, done, size, out, kept);
}

}  // namespace

std::string WrapLines(std::string text, int space) {
    WrapLinesInPlace(text, space);
    return text;
}

void WrapLinesInPlace(std::string& text, int space) {
    if (space <= 0 || text.empty()) {
        return;
    }
    const size_t width = static_cast<size_t>(space);
    const size_t size = text.size();
    const size_t lines = size / width + (size % width != 0);
    text.resize(size + 2 * lines);
    // From the last line back: every line moves right, onto bytes already moved.
    size_t to = text.size();
    for (size_t line = lines; line-- > 0;) {
        const size_t from = line * width;
        const size_t length = std::min(width, size - from);
        to -= 2;
        text[to] = '\r';
        text[to + 1] = '\n';
        to -= length;
        std::memmove(&text[to], &text[from], length);
    }
}

void RemoveLineBreaks(std::string& text, CodecPath path) {
    text.resize(CopyNonBreaks(text.data(), text.size(), &text[0], path));
}

void TextWithoutLineBreaks(const unsigned char* data, uint32_t length, std::string& text,
                           CodecPath path) {
    const size_t size = data == nullptr ? 0 : FindZeroByte(data, length, path);
    text.resize(size);  // in the last text's storage where that is large enough
    if (size != 0) {
        text.resize(CopyNonBreaks(reinterpret_cast<const char*>(data), size, &text[0], path));
    }
}

void ConvertNewlines(std::string& text, int kind) {
    boost::replace_all(text, "\r\n", "\n");
    boost::replace_all(text, "\r", "\n");
    if (kind == 0) {
        boost::replace_all(text, "\n", "\r\n");
    } else if (kind == 1) {
        boost::replace_all(text, "\n", "\r");
    }
}

std::string TextUpToZero(const unsigned char* data, uint32_t length, CodecPath path) {
    if (data == nullptr) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(data), FindZeroByte(data, length, path));
}

bool NarrowAscii(const char16_t* wide, size_t length, char* out) {
    // One test per block keeps the loop simple enough for the compiler to vectorise.
    constexpr size_t kBlock = 64;
    for (size_t done = 0; done < length;) {
        const size_t end = std::min(length, done + kBlock);
        char16_t seen = 0;
        for (size_t i = done; i < end; ++i) {
            seen |= wide[i];
            out[i] = static_cast<char>(wide[i]);
        }
        if (seen >= 0x80) {
            return false;
        }
        done = end;
    }
    return true;
}
