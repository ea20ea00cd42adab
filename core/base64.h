#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/codec_path.h"

// An alphabet is 65 characters: the digits of the 6-bit values 0 to 63, then the pad character.
inline constexpr size_t kAlphabetLength = 65;

// Standard Base64 with "=" as pad character.
inline constexpr char kDefaultAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
static_assert(sizeof kDefaultAlphabet == kAlphabetLength + 1);

// Base64 text of `length` bytes; `data` may be null when `length` is 0.
std::string Base64Encode(const unsigned char* data, uint32_t length, const char* alphabet,
                         CodecPath path = FastestCodecPath());
// The same into `text`, whose storage is reused where it is large enough.
void Base64Encode(const unsigned char* data, uint32_t length, const char* alphabet,
                  std::string& text, CodecPath path = FastestCodecPath());

// With `out` null: the buffer size that the filling call needs for this text.
// Otherwise: decodes into `out` (at least that size) and returns the number of bytes decoded.
// The text is only read, never copied whole: the size query costs no copy of a large text.
// Lenient: every text decodes; the data ends only at a zero byte whose second source
// character is the pad character.
uint32_t Base64Decode(unsigned char* out, std::string_view text, const char* alphabet,
                      CodecPath path = FastestCodecPath());
