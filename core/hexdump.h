#pragma once

#include <cstdint>
#include <string>

#include "core/codec_path.h"

// True when a zero byte stands before the last byte; the last byte is never examined.
bool IsBinary(const unsigned char* data, uint32_t length, CodecPath path = FastestCodecPath());

// Fixed-width dump: 16 bytes a line, 70 characters a line with CR LF, hexadecimal pairs
// then the bytes as characters; one line more than the full lines of data, and a blank
// after the final CR LF.
std::string HexDump(const unsigned char* data, uint32_t length,
                    CodecPath path = FastestCodecPath());
// The same into `text`, whose storage is reused where it is large enough.
void HexDump(const unsigned char* data, uint32_t length, std::string& text,
             CodecPath path = FastestCodecPath());
