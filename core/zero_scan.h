#pragma once

#include <cstddef>

// Offset of the first zero byte in data[0, length), or `length` when there is none.
size_t FindZeroByte(const unsigned char* data, size_t length);
