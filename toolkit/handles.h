// Owners of Win32 kernel handles, for the program, its tools and its tests.
#pragma once

#include <windows.h>

#include <string>

namespace tk {

// Owns a kernel handle (file, process, thread, pipe end); closes it once. Null and
// INVALID_HANDLE_VALUE both mean none. Moving hands it over; copying is not possible.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : m_handle(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Reset(); }

    bool IsValid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    // For functions that hand a new handle back through a pointer.
    HANDLE* Receive() {
        Reset();
        return &m_handle;
    }
    HANDLE Release() {
        const HANDLE handle = m_handle;
        m_handle = nullptr;
        return handle;
    }
    void Reset(HANDLE handle = nullptr) {
        if (IsValid()) {
            ::CloseHandle(m_handle);
        }
        m_handle = handle;
    }
    // Closes now; false when the system reports that closing failed (for a file written
    // to, its last data may then not have reached the disk).
    bool Close() {
        const bool closed = !IsValid() || ::CloseHandle(m_handle) != FALSE;
        m_handle = nullptr;
        return closed;
    }

private:
    HANDLE m_handle = nullptr;
};

// Owns the process and thread handles that CreateProcess hands back.
class ProcessHandles {
public:
    ProcessHandles() = default;
    ProcessHandles(const ProcessHandles&) = delete;
    ProcessHandles& operator=(const ProcessHandles&) = delete;
    ~ProcessHandles() {
        UniqueHandle(m_info.hThread).Reset();
        UniqueHandle(m_info.hProcess).Reset();
    }

    PROCESS_INFORMATION* Receive() { return &m_info; }
    HANDLE Process() const { return m_info.hProcess; }
    DWORD Id() const { return m_info.dwProcessId; }

private:
    PROCESS_INFORMATION m_info{};
};

// Owns a directory search (FindFirstFileW's handle, which FindClose closes, not
// CloseHandle). The first entry lands in `found`; Next fetches the following ones.
class FileSearch {
public:
    FileSearch(const std::wstring& pattern, WIN32_FIND_DATAW* found)
        : m_search(::FindFirstFileW(pattern.c_str(), found)) {}
    ~FileSearch() {
        if (IsOpen()) {
            ::FindClose(m_search);
        }
    }
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;

    bool IsOpen() const { return m_search != INVALID_HANDLE_VALUE; }
    bool Next(WIN32_FIND_DATAW* found) const { return ::FindNextFileW(m_search, found) != FALSE; }

private:
    HANDLE m_search;
};

}  // namespace tk
