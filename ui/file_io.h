#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/byte_buffer.h"

// Files as raw bytes, opened shared for reading and writing by others.

// The whole file, followed by one zero byte. False, with `bytes` untouched, when the
// file cannot be opened or read whole (a folder, a file locked or without permission),
// when it holds more than `maxSize` bytes, or when memory for it cannot be had.
bool ReadWholeFile(const std::string& path, uint32_t maxSize, ByteBuffer* bytes);

// Creates the file or truncates it and writes the bytes; false when it cannot be
// opened or a write fails.
bool WriteWholeFile(const std::string& path, const void* data, size_t size);
