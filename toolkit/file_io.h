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

// Where a function below fails, `error` (when given) receives why, as a Win32 error
// code: the system's own (ERROR_SHARING_VIOLATION, ERROR_DISK_FULL, ...), or
// ERROR_FILE_TOO_LARGE for a file over the size asked for, ERROR_DIRECTORY for a folder as
// file or target, ERROR_FILENAME_EXCED_RANGE for a path that reaches another file,
// ERROR_NOT_ENOUGH_MEMORY; 0 when no reason is known.

// True when the path reaches an existing file under another name than its own: a platform
// layer shortened a name too long for the file system. Such a path names no file, and
// every function here refuses it (reading, replacing, and creating a file by it).
bool ReachesAnotherFile(const std::wstring& path);

// The whole file, followed by one zero byte. False, with `bytes` untouched, when the
// file cannot be opened or read whole (a folder, a file locked or without permission),
// when it holds more than `maxSize` bytes, when memory for it cannot be had, or when the
// path reaches another file (see ReachesAnotherFile). Others may keep reading and writing
// the file meanwhile.
bool ReadWholeFile(const std::wstring& path, uint32_t maxSize, ByteBuffer* bytes,
                   uint32_t* error = nullptr);

// Puts the bytes in the file's place: they are written to a new file beside it and
// flushed to the disk, and only then does that file take the target's name, in one step
// that keeps an existing target's security and creation time where the platform can. A
// target that someone holds for a moment is tried again for about a second. False when
// any of it fails; the target is then exactly as it was and no other file is left
// behind, and no scratch file of a process that has ended stays in the folder. One
// failure alone leaves files behind, and loses none: when the platform moved the old file
// aside and then could neither finish the replacement nor move it back, the old file is
// kept beside the target as ~qv*.bak and the written one as ~qv*.tmp. A folder, a
// read-only file, a file that cannot be opened for writing and a path that reaches
// another file are refused as targets. A folder that cannot take a second file (no room,
// no right to create one) refuses the save too: writing the target in place could leave
// it cut off. Copies of the program that save to one file take turns (a FileLock on its
// path, which a caller may already hold).
bool ReplaceFileContents(const std::wstring& path, const void* data, size_t size,
                         uint32_t* error = nullptr);

// Writes the bytes to a new scratch file in the folder of `path`, named as the saves' own
// scratch files, so that one left by a process that died is removed by a later save there.
// Its path, or empty when it could not be written whole; the caller removes it.
std::wstring WriteScratchBeside(const std::wstring& path, const void* data, size_t size);
