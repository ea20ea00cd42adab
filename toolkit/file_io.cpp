#include "toolkit/file_io.h"

#include <windows.h>

#include <new>
#include <vector>

#include "toolkit/handles.h"

namespace {

using FileHandle = tk::UniqueHandle;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// ReadFile and WriteFile move at most this much per call.
constexpr DWORD kChunk = 1u << 20;

bool ReadExactly(HANDLE file, unsigned char* bytes, uint32_t size) {
    uint32_t done = 0;
    while (done < size) {
        const DWORD wanted = size - done < kChunk ? size - done : kChunk;
        DWORD got = 0;
        if (!::ReadFile(file, bytes + done, wanted, &got, nullptr) || got == 0) {
            return false;  // an error, or the file shrank while it was read
        }
        done += got;
    }
    return true;
}

bool WriteExactly(HANDLE file, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t done = 0; done < size;) {
        const DWORD wanted = size - done < kChunk ? static_cast<DWORD>(size - done) : kChunk;
        DWORD written = 0;
        if (!::WriteFile(file, bytes + done, wanted, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

std::wstring FullPath(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return path;
    }
    std::vector<wchar_t> full(needed + 1, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed + 1, full.data(), nullptr);
    return length == 0 || length > needed ? path : std::wstring(full.data(), length);
}

// The folder part of a full path, with its final backslash.
std::wstring FolderOf(const std::wstring& fullPath) {
    const size_t slash = fullPath.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : fullPath.substr(0, slash + 1);
}

// A new, empty file in the folder whose name nobody else uses, opened for writing only by
// us; its path is in `path`.
HANDLE CreateScratchFile(const std::wstring& folder, std::wstring* path) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[48];
        ::wsprintfW(name, L"~qv%lx-%x.tmp", ::GetCurrentProcessId(), ++counter);
        *path = LongPath(folder + name);
        const HANDLE file = ::CreateFileW(path->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// The target is one that the save may replace: an existing file must be one we may write
// and rename over now. `attributes` is INVALID_FILE_ATTRIBUTES for a new file.
bool MayReplace(const std::wstring& target, DWORD* attributes) {
    *attributes = ::GetFileAttributesW(target.c_str());
    if (*attributes == INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    if ((*attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return false;
    }
    // A file locked against writing, or against being replaced (held open without delete
    // sharing), or one we may not write, stays as it is. Checked before anything is
    // written: Wine's ReplaceFileW leaves the target's moved-aside copy (rf*.tmp) behind
    // when the replacement then fails.
    const FileHandle file(::CreateFileW(target.c_str(), GENERIC_WRITE | DELETE, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsValid();
}

// The attributes a user gave the target, carried by the new file: ReplaceFileW keeps them
// on Windows, a rename (and Wine's ReplaceFileW) does not.
void TakeAttributes(const std::wstring& written, DWORD targetAttributes) {
    const DWORD kept =
        targetAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept != 0) {
        ::SetFileAttributesW(written.c_str(), kept);
    }
}

// The written file takes the target's name. ReplaceFileW keeps the target's security and
// creation time where the platform supports it; a rename is the fallback and the way for
// a new file. Wine's ReplaceFileW works on paths shorter than MAX_PATH only.
bool PutInPlace(const std::wstring& written, const std::wstring& target, bool targetExists) {
    if (targetExists && target.size() < MAX_PATH &&
        ::ReplaceFileW(target.c_str(), written.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                       nullptr, nullptr)) {
        return true;
    }
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (targetExists ? MOVEFILE_REPLACE_EXISTING : 0);
    return ::MoveFileExW(written.c_str(), target.c_str(), flags) != FALSE;
}

}  // namespace

std::wstring LongPath(const std::wstring& path) {
    if (path.size() < MAX_PATH || path.compare(0, 4, L"\\\\?\\") == 0) {
        return path;
    }
    // The \\?\ form is taken literally: it must be full, with backslashes only.
    const std::wstring full = FullPath(path);
    if (full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0) {
        return full;
    }
    if (full.compare(0, 2, L"\\\\") == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

bool FileExists(const std::wstring& path) {
    return !path.empty() && ::GetFileAttributesW(LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadWholeFile(const std::wstring& path, uint32_t maxSize, ByteBuffer* bytes) {
    const FileHandle file(::CreateFileW(LongPath(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!file.IsValid() || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
        static_cast<uint64_t>(size.QuadPart) > maxSize) {
        return false;
    }
    const auto count = static_cast<uint32_t>(size.QuadPart);
    try {
        ByteBuffer read = ByteBuffer::Zeroed(static_cast<size_t>(count) + 1, count);
        if (!ReadExactly(file.Get(), read.data(), count)) {
            return false;
        }
        *bytes = std::move(read);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool ReplaceFileContents(const std::wstring& path, const void* data, size_t size) {
    if (path.empty()) {
        return false;
    }
    const std::wstring target = LongPath(FullPath(path));
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    if (!MayReplace(target, &attributes)) {
        return false;
    }
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    std::wstring scratch;
    FileHandle file(CreateScratchFile(FolderOf(target), &scratch));
    if (!file.IsValid()) {
        return false;
    }
    // The bytes must be on the disk before the name moves: a crash then leaves the old
    // file or the whole new one, never a cut-off one.
    const bool written =
        WriteExactly(file.Get(), data, size) && ::FlushFileBuffers(file.Get()) && file.Close();
    if (written && exists) {
        TakeAttributes(scratch, attributes);
    }
    if (written && PutInPlace(scratch, target, exists)) {
        return true;
    }
    file.Close();
    ::DeleteFileW(scratch.c_str());
    return false;
}
