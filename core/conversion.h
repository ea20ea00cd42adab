#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/codec_path.h"

// Cuts text every `space` characters and ends every piece with CR LF; space <= 0 leaves it
// unchanged; empty stays empty.
std::string WrapLines(std::string text, int space);
// The same in place, in the string's own storage where it is large enough.
void WrapLinesInPlace(std::string& text, int space);

// Removes every CR, then every LF.
void RemoveLineBreaks(std::string& text, CodecPath path = FastestCodecPath());
// The bytes of `data` up to its first zero byte or `length`, whichever comes first,
// without CR and LF, into `text`, whose storage is reused where it is large enough; null
// data gives "". The same as TextUpToZero then RemoveLineBreaks, in one pass.
void TextWithoutLineBreaks(const unsigned char* data, uint32_t length, std::string& text,
                           CodecPath path = FastestCodecPath());

// CR LF -> LF, lone CR -> LF, then kind 0: LF -> CR LF, 1: LF -> CR, else LF stays.
void ConvertNewlines(std::string& text, int kind);

// The bytes up to the first zero byte or the end of `length`, whichever comes first; null
// data gives "".
std::string TextUpToZero(const unsigned char* data, uint32_t length,
                         CodecPath path = FastestCodecPath());

// Copies text of UTF-16 units to bytes, one a unit, when every unit is ASCII, which every
// code page keeps as it is; false when one is not (`out` then holds a part of the copy).
// `out` has room for `length` bytes.
bool NarrowAscii(const char16_t* wide, size_t length, char* out);
