#pragma once

#include <cstddef>

#include "core/codec_path.h"

// Offset of the first zero byte in data[0, length), or `length` when there is none.
size_t FindZeroByte(const unsigned char* data, size_t length, CodecPath path = FastestCodecPath());
