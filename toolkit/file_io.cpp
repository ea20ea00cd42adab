#include "toolkit/file_io.h"

#include <windows.h>

#include <cwchar>
#include <new>
#include <vector>

#include "toolkit/file_lock.h"
#include "toolkit/file_placement.h"
#include "toolkit/handles.h"

namespace {

using FileHandle = tk::UniqueHandle;
using tk::FileSearch;

// Records why an operation failed, for the caller to tell; the failure's result.
bool Fail(uint32_t* error, DWORD code) {
    if (error != nullptr) {
        *error = code;
    }
    return false;
}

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
// us; its path is in `path`. The extension is "tmp" or "bak".
HANDLE CreateScratchFile(const std::wstring& folder, std::wstring* path,
                         const wchar_t* extension = L"tmp") {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[48];
        ::wsprintfW(name, L"~qv%lx-%x.%s", ::GetCurrentProcessId(), ++counter, extension);
        *path = LongPath(folder + name);
        const HANDLE file = ::CreateFileW(path->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// A name for the old file's backup that no file has: a file made under it and removed
// again. The old file lies there only for the moment of the replacement, and nothing else
// may be lost to it or taken back from it. It is no scratch file's name: should the old
// file have to stay there, no later save removes it.
bool FindFreeBackupName(const std::wstring& folder, std::wstring* path) {
    if (!FileHandle(CreateScratchFile(folder, path, L"bak")).IsValid()) {
        return false;
    }
    return ::DeleteFileW(path->c_str()) != FALSE;
}

// The process id in a scratch file's name, "~qv" PID "-" N ".tmp" in hex; 0 for any other
// name.
DWORD ScratchOwner(const wchar_t* name) {
    if (::CompareStringOrdinal(name, 3, L"~qv", 3, TRUE) != CSTR_EQUAL) {
        return 0;
    }
    wchar_t* end = nullptr;
    const unsigned long owner = std::wcstoul(name + 3, &end, 16);
    if (end == name + 3 || *end != L'-') {
        return 0;
    }
    const wchar_t* counter = end + 1;
    std::wcstoul(counter, &end, 16);
    return end != counter && ::lstrcmpiW(end, L".tmp") == 0 ? static_cast<DWORD>(owner) : 0;
}

// A process that cannot be looked at (another user's) counts as running.
bool ProcessIsRunning(DWORD id) {
    const FileHandle process(::OpenProcess(SYNCHRONIZE, FALSE, id));
    if (!process.IsValid()) {
        return ::GetLastError() != ERROR_INVALID_PARAMETER;
    }
    return ::WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

// A scratch file of a process that has ended was left by a save cut short (the process
// killed, the machine down); nobody will use it, and it may be as large as a whole output.
// A running process's scratch file is its save in progress and stays.
void RemoveScratchOfEndedProcesses(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    const FileSearch search(LongPath(folder + L"~qv*.tmp"), &found);
    if (!search.IsOpen()) {
        return;
    }
    do {
        const DWORD owner = ScratchOwner(found.cFileName);
        if (owner != 0 && owner != ::GetCurrentProcessId() && !ProcessIsRunning(owner)) {
            ::DeleteFileW(LongPath(folder + found.cFileName).c_str());
        }
    } while (search.Next(&found));
}

// The part of a path after its last backslash or slash.
std::wstring LastName(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The name the opened file has on the disk; empty when the platform cannot tell.
std::wstring OpenedName(HANDLE file) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            file, buffer.data(), static_cast<DWORD>(buffer.size()), VOLUME_NAME_NONE);
        if (length == 0) {
            return std::wstring();
        }
        if (length < buffer.size()) {
            return LastName(std::wstring(buffer.data(), length));
        }
        buffer.resize(length + 1);
    }
    return std::wstring();
}

// The folder holds an entry of exactly this name, or of this short (8.3) name.
bool FolderListsName(const std::wstring& fullPath) {
    WIN32_FIND_DATAW found;
    const FileSearch search(LongPath(fullPath), &found);
    if (!search.IsOpen()) {
        return false;
    }
    const std::wstring name = LastName(fullPath);
    return SameName(found.cFileName, name) || SameName(found.cAlternateFileName, name);
}

// Whether the opened file is the one the full path names. A platform layer may shorten a
// name too long for the file system and so reach another file (Wine cuts a name at 255
// bytes of UTF-8); the opened file's own name then differs from the one asked for. A link
// resolves to its target's name, and a short (8.3) name to the long one: the folder's own
// entry of the name asked for stands for those. Where the platform cannot tell the opened
// file's name it does not shorten names either.
bool IsOpenedAsNamed(HANDLE file, const std::wstring& fullPath) {
    const std::wstring opened = OpenedName(file);
    return opened.empty() || SameName(opened, LastName(fullPath)) || FolderListsName(fullPath);
}

// A new file of this name would have exactly this name: created to find out, and gone
// again when the handle closes. False also when the name cannot be created at all.
bool NewFileKeepsName(const std::wstring& fullPath, uint32_t* error) {
    const FileHandle probe(
        ::CreateFileW(LongPath(fullPath).c_str(), GENERIC_READ | DELETE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!probe.IsValid()) {
        return Fail(error, ::GetLastError());
    }
    const std::wstring opened = OpenedName(probe.Get());
    return opened.empty() || SameName(opened, LastName(fullPath)) ||
           Fail(error, ERROR_FILENAME_EXCED_RANGE);
}

// The target is one that the save may replace: an existing file must be one we may write
// and rename over now. `attributes` is INVALID_FILE_ATTRIBUTES for a new file.
bool MayReplace(const std::wstring& target, DWORD* attributes, uint32_t* error) {
    *attributes = ::GetFileAttributesW(target.c_str());
    if (*attributes == INVALID_FILE_ATTRIBUTES) {
        // The rename that makes the new file must not land on a shortened name.
        return NewFileKeepsName(target, error);
    }
    if ((*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Fail(error, ERROR_DIRECTORY);
    }
    if ((*attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return Fail(error, ERROR_ACCESS_DENIED);
    }
    // A file locked against writing, or against being replaced (held open without delete
    // sharing), or one we may not write, stays as it is. Checked before anything is
    // written: Wine's ReplaceFileW leaves the target's moved-aside copy (rf*.tmp) behind
    // when the replacement then fails.
    const FileHandle file(::CreateFileW(target.c_str(), GENERIC_WRITE | DELETE, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        return Fail(error, ::GetLastError());
    }
    // A name the platform shortened reaches another file.
    return IsOpenedAsNamed(file.Get(), target) || Fail(error, ERROR_FILENAME_EXCED_RANGE);
}

// Why a path could not be opened for reading: a folder cannot be opened as a file, and the
// system calls that access denied.
DWORD ErrorOpeningToRead(const std::wstring& path) {
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(LongPath(path).c_str());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return folder ? ERROR_DIRECTORY : error;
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

// A file that an indexer or a virus scanner holds for a moment is tried again, for about
// a second in all, as editors do.
constexpr int kRetries = 10;
constexpr DWORD kRetryDelayMs = 100;

bool HeldForAMoment(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// Runs the step until it succeeds, fails for another reason or has been tried often
// enough; GetLastError then tells why it failed.
template <typename Step>
bool WithRetries(const FilePlacementSteps& steps, Step step) {
    for (int attempt = 0;; ++attempt) {
        if (step()) {
            return true;
        }
        const DWORD error = ::GetLastError();
        if (!HeldForAMoment(error) || attempt == kRetries) {
            ::SetLastError(error);
            return false;
        }
        steps.wait(kRetryDelayMs);
    }
}

bool Move(const FilePlacementSteps& steps, const std::wstring& from, const std::wstring& to,
          DWORD flags) {
    return WithRetries(steps, [&] {
        return steps.moveFile(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH) != FALSE;
    });
}

bool Delete(const FilePlacementSteps& steps, const std::wstring& path) {
    return WithRetries(steps, [&] { return ::DeleteFileW(path.c_str()) != FALSE; });
}

// A save that failed removes its written file; the caller learns the failure's own error,
// taken before the clean-up sets its own.
bool FailRemovingScratch(const FilePlacementSteps& steps, FileHandle* file,
                         const std::wstring& scratch, uint32_t* error) {
    const DWORD why = ::GetLastError();
    file->Close();
    Delete(steps, scratch);
    return Fail(error, why);
}

// After a replacement that failed part-way, the old file is brought back under the
// target's name from the backup, which is removed once the target is there. False while
// the target is missing: the old file then stays under the backup's name.
bool BringBackOldFile(const FilePlacementSteps& steps, const std::wstring& target,
                      const std::wstring& backup) {
    if (::GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES &&
        !Move(steps, backup, target, 0)) {
        return false;
    }
    ::DeleteFileW(backup.c_str());
    return true;
}

// The written file takes the existing target's place. ReplaceFileW keeps the target's
// security and creation time; with a backup name it changes nothing when it cannot move
// the written file (ERROR_UNABLE_TO_MOVE_REPLACEMENT), and leaves the old file under the
// backup's name when it moved that but not the written one
// (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2). Any other failure changed nothing; where the
// platform cannot replace at all (a file system without the support), a rename is the
// way. False when the target is not the written file: it is then the old file, or, when
// even that could not be brought back, the old file lies under the backup's name.
bool ReplaceExisting(const FilePlacementSteps& steps, const std::wstring& written,
                     const std::wstring& target, const std::wstring& backup, bool* oldFileInPlace) {
    *oldFileInPlace = true;
    if (WithRetries(steps, [&] {
            return steps.replaceFile(target.c_str(), written.c_str(), backup.c_str(),
                                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != FALSE;
        })) {
        Delete(steps, backup);
        return true;
    }
    const DWORD error = ::GetLastError();
    *oldFileInPlace = BringBackOldFile(steps, target, backup);
    if (!*oldFileInPlace || HeldForAMoment(error) || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        ::SetLastError(error);  // the replacement's failure, not the clean-up's
        return false;
    }
    return Move(steps, written, target, MOVEFILE_REPLACE_EXISTING);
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

bool ReadWholeFile(const std::wstring& path, uint32_t maxSize, ByteBuffer* bytes, uint32_t* error) {
    const FileHandle file(::CreateFileW(LongPath(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!file.IsValid()) {
        return Fail(error, ErrorOpeningToRead(path));
    }
    if (!IsOpenedAsNamed(file.Get(), FullPath(path))) {
        return Fail(error, ERROR_FILENAME_EXCED_RANGE);
    }
    if (!::GetFileSizeEx(file.Get(), &size)) {
        return Fail(error, ::GetLastError());
    }
    if (size.QuadPart < 0 || static_cast<uint64_t>(size.QuadPart) > maxSize) {
        return Fail(error, ERROR_FILE_TOO_LARGE);
    }
    const auto count = static_cast<uint32_t>(size.QuadPart);
    try {
        ByteBuffer read = ByteBuffer::Zeroed(static_cast<size_t>(count) + 1, count);
        if (!ReadExactly(file.Get(), read.data(), count)) {
            return Fail(error, ::GetLastError());
        }
        *bytes = std::move(read);
        return true;
    } catch (const std::bad_alloc&) {
        return Fail(error, ERROR_NOT_ENOUGH_MEMORY);
    }
}

const FilePlacementSteps& PlatformFilePlacementSteps() {
    static const FilePlacementSteps steps{&::ReplaceFileW, &::MoveFileExW, &::Sleep};
    return steps;
}

bool ReachesAnotherFile(const std::wstring& path) {
    const FileHandle file(::CreateFileW(LongPath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsValid() && !IsOpenedAsNamed(file.Get(), FullPath(path));
}

std::wstring WriteScratchBeside(const std::wstring& path, const void* data, size_t size) {
    std::wstring scratch;
    FileHandle file(CreateScratchFile(FolderOf(LongPath(FullPath(path))), &scratch));
    if (!file.IsValid()) {
        return std::wstring();
    }
    if (WriteExactly(file.Get(), data, size) && file.Close()) {
        return scratch;
    }
    file.Close();
    ::DeleteFileW(scratch.c_str());
    return std::wstring();
}

bool ReplaceFileContents(const std::wstring& path, const void* data, size_t size, uint32_t* error) {
    return ReplaceFileContents(path, data, size, PlatformFilePlacementSteps(), error);
}

bool ReplaceFileContents(const std::wstring& path, const void* data, size_t size,
                         const FilePlacementSteps& steps, uint32_t* error) {
    if (path.empty()) {
        return Fail(error, ERROR_PATH_NOT_FOUND);
    }
    const std::wstring target = LongPath(FullPath(path));
    // Copies of the program saving to one file take turns: the platform's replace step does
    // not expect a second one on the same target (Wine's then leaves its rf*.tmp behind).
    const FileLock lock(target);
    if (!lock.IsHeld()) {
        return Fail(error, ERROR_SHARING_VIOLATION);
    }
    RemoveScratchOfEndedProcesses(FolderOf(target));
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    if (!MayReplace(target, &attributes, error)) {
        return false;
    }
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    std::wstring scratch;
    FileHandle file(CreateScratchFile(FolderOf(target), &scratch));
    if (!file.IsValid()) {
        return Fail(error, ::GetLastError());
    }
    // The bytes must be on the disk before the name moves: a crash then leaves the old
    // file or the whole new one, never a cut-off one.
    const bool written =
        WriteExactly(file.Get(), data, size) && ::FlushFileBuffers(file.Get()) && file.Close();
    if (!written) {
        return FailRemovingScratch(steps, &file, scratch, error);
    }
    if (!exists) {
        return Move(steps, scratch, target, 0) || FailRemovingScratch(steps, &file, scratch, error);
    }
    TakeAttributes(scratch, attributes);
    std::wstring backup;
    if (!FindFreeBackupName(FolderOf(target), &backup)) {
        return FailRemovingScratch(steps, &file, scratch, error);
    }
    bool oldFileInPlace = true;
    if (ReplaceExisting(steps, scratch, target, backup, &oldFileInPlace)) {
        return true;
    }
    if (!oldFileInPlace) {
        // The written file stays beside the old one's backup: nothing is lost.
        return Fail(error, ::GetLastError());
    }
    return FailRemovingScratch(steps, &file, scratch, error);
}
