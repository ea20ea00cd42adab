#include "toolkit/file_lock.h"

#include <cstdint>

namespace {

// A rewrite holds the lock for as long as writing the file takes; one held longer than
// this belongs to a copy that hangs, and waiting on would hang this one too.
constexpr DWORD kLongestWait = 30 * 1000;

std::wstring WithoutLongPrefix(const std::wstring& path) {
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        return L"\\\\" + path.substr(8);
    }
    if (path.compare(0, 4, L"\\\\?\\") == 0) {
        return path.substr(4);
    }
    return path;
}

// FNV-1a over the UTF-16 units: a path may be far longer than a mutex's name may be.
uint64_t Fingerprint(const std::wstring& text) {
    uint64_t hash = 14695981039346656037ull;
    for (const wchar_t unit : text) {
        hash = (hash ^ static_cast<uint16_t>(unit)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::wstring FileLock::MutexName(const std::wstring& path) {
    std::wstring name = WithoutLongPrefix(path);
    // File names compare without regard to case; the mutex names must too.
    if (!name.empty()) {
        ::CharUpperBuffW(&name[0], static_cast<DWORD>(name.size()));
    }
    wchar_t text[40];
    const uint64_t hash = Fingerprint(name);
    ::wsprintfW(text, L"Quorvel.FileLock.%08lx%08lx", static_cast<unsigned long>(hash >> 32),
                static_cast<unsigned long>(hash & 0xFFFFFFFFu));
    return text;
}

FileLock::FileLock(const std::wstring& path)
    : m_mutex(::CreateMutexW(nullptr, FALSE, MutexName(path).c_str())) {
    if (!m_mutex.IsValid()) {
        return;
    }
    // An abandoned mutex is ours now; the file it guarded was replaced whole or not at all.
    const DWORD waited = ::WaitForSingleObject(m_mutex.Get(), kLongestWait);
    m_held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

FileLock::~FileLock() {
    if (m_held) {
        ::ReleaseMutex(m_mutex.Get());
    }
}
