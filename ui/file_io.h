#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/byte_buffer.h"

// Files as raw bytes, named by wide paths so that no name stands for another file.
// Paths of any length: a long absolute path is handed to the system in its \\?\ form.

// The path as the file functions take it at any length.
std::wstring LongPath(const std::wstring& path);

// True for an existing file or folder.
bool FileExists(const std::wstring& path);

// The whole file, followed by one zero byte. False, with `bytes` untouched, when the
// file cannot be opened or read whole (a folder, a file locked or without permission),
// when it holds more than `maxSize` bytes, or when memory for it cannot be had. Others
// may keep reading and writing the file meanwhile.
bool ReadWholeFile(const std::wstring& path, uint32_t maxSize, ByteBuffer* bytes);

// Puts the bytes in the file's place: they are written to a new file beside it and
// flushed to the disk, and only then does that file take the target's name, in one step
// that keeps an existing target's security and creation time where the platform can. A
// target that someone holds for a moment is tried again for about a second. False when
// any of it fails; the target is then exactly as it was and no other file is left
// behind, but for one case: when the platform moved the old file aside and then could
// neither finish the replacement nor move it back, the old file and the written one are
// both kept beside the target under names of the form ~qv*.tmp. A folder, a read-only file and a
// file that cannot be opened for writing are refused as targets. A folder that cannot take a second
// file (no room, no right to create one) refuses the save too: writing the target in place could
// leave it cut off.
bool ReplaceFileContents(const std::wstring& path, const void* data, size_t size);

// The same for paths in the ANSI code page (tools that are handed such paths).
bool ReadWholeFile(const std::string& path, uint32_t maxSize, ByteBuffer* bytes);
bool WriteWholeFile(const std::string& path, const void* data, size_t size);
