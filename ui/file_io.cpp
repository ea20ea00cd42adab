/*
 * Reads and writes whole files named by ANSI code-page paths. Each opens its file through
 * OpenShared, which lets others keep reading and writing it, and a FileHandle closes it on every
 * return; bytes move in pieces of at most kChunk.
 */
#include "ui/file_io.h"

#include <windows.h>

#include <new>

namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle() {
        if (IsOpen()) {
            ::CloseHandle(m_handle);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // CreateFileA reports failure as INVALID_HANDLE_VALUE; nullptr counts as no file too, so the
    // destructor never passes either to CloseHandle.
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

FileHandle OpenShared(const std::string& path, DWORD access, DWORD disposition) {
    return FileHandle(::CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// ReadFile and WriteFile move at most this much per call.
constexpr DWORD kChunk = 1u << 20;

bool ReadExactly(HANDLE file, unsigned char* bytes, uint32_t size) {
    uint32_t done = 0;
    while (done < size) {
        // For a file of 2.5 MiB the reads ask for 1 MiB, 1 MiB, then 0.5 MiB; a short read just
        // leaves more to ask for.
        const DWORD wanted = size - done < kChunk ? size - done : kChunk;
        DWORD got = 0;
        if (!::ReadFile(file, bytes + done, wanted, &got, nullptr) || got == 0) {
            return false;  // an error, or the file shrank while it was read
        }
        done += got;
    }
    return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, uint32_t maxSize, ByteBuffer* bytes) {
    const FileHandle file = OpenShared(path, GENERIC_READ, OPEN_EXISTING);
    LARGE_INTEGER size = {};
    // Checked before anything is allocated, so an oversized file costs no memory; since maxSize is
    // a uint32_t, a size that passes also fits count.
    if (!file.IsOpen() || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
        static_cast<uint64_t>(size.QuadPart) > maxSize) {
        return false;
    }
    const auto count = static_cast<uint32_t>(size.QuadPart);
    try {
        // Filled locally and moved into *bytes only after the whole read, so any failure leaves
        // the caller's buffer untouched.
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

bool WriteWholeFile(const std::string& path, const void* data, size_t size) {
    const FileHandle file = OpenShared(path, GENERIC_WRITE, CREATE_ALWAYS);
    if (!file.IsOpen()) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t done = 0; done < size;) {
        const DWORD wanted = size - done < kChunk ? static_cast<DWORD>(size - done) : kChunk;
        DWORD written = 0;
        if (!::WriteFile(file.Get(), bytes + done, wanted, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}
