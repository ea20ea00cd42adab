#include "settings/ini_file.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace {

// The longest path that Windows knows, 32,767 UTF-16 units, takes at most twice as many
// bytes in code page 932.
constexpr DWORD kLongestModulePath = 2 * 32767;

// The running executable's full path, or empty when it cannot be obtained: a truncated
// path would put the INI file into another folder under another name. The buffer grows
// until the whole path fits, however deep the folder.
std::string GetModulePath() {
    for (DWORD size = MAX_PATH; size <= 2 * kLongestModulePath; size *= 2) {
        std::string buffer(size, '\0');
        const DWORD length = GetModuleFileNameA(nullptr, &buffer[0], size);
        if (length == 0) {
            return std::string();
        }
        // A path that fills the buffer has been cut. Wine may also cut it short of the end,
        // before a double-byte character that did not fit, and report no error: only a
        // path with two bytes to spare is surely whole.
        if (length + 2 < size) {
            buffer.resize(length);
            return buffer;
        }
    }
    return std::string();
}

// The position just after the last backslash. Walks by characters, not bytes: the trail
// byte of a double-byte character such as 0x95 0x5C can equal a backslash.
size_t FileNameStart(const std::string& path) {
    size_t start = 0;
    for (const char* p = path.c_str(); *p != 0; p = CharNextA(p)) {
        if (*p == '\\') {
            start = static_cast<size_t>(p - path.c_str()) + 1;
        }
    }
    return start;
}

bool IsExistingDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Walks by characters, not bytes: the trail byte of a double-byte character such as
// 0x95 0x5C can equal a backslash.
bool EndsWithBackslash(const std::string& path) {
    const char* last = nullptr;
    for (const char* p = path.c_str(); *p != 0; p = CharNextA(p)) {
        last = p;
    }
    return last != nullptr && *last == '\\';
}

}  // namespace

IniFile::IniFile(const std::string& fileName, const std::string& directory)
    : m_path(directory.empty() ? GetExeDirectory() : directory), m_bufferSize(1024) {
    // '/' is never a trail byte in code page 932, so a byte-wise replacement is safe.
    std::replace(m_path.begin(), m_path.end(), '/', '\\');
    if (IsExistingDirectory(m_path) && !EndsWithBackslash(m_path)) {
        m_path += '\\';
    }
    m_path += fileName;
}

std::string IniFile::GetString(const char* section, const char* key,
                               const char* defaultValue) const {
    const auto buffer = std::make_unique<char[]>(m_bufferSize + 1);
    GetPrivateProfileStringA(section, key, defaultValue, buffer.get(), m_bufferSize,
                             m_path.c_str());
    return std::string(buffer.get());
}

int32_t IniFile::GetInt(const char* section, const char* key, int32_t defaultValue) const {
    return static_cast<int32_t>(GetPrivateProfileIntA(section, key, defaultValue, m_path.c_str()));
}

bool IniFile::SetString(const char* section, const char* key, const char* value) const {
    return WritePrivateProfileStringA(section, key, value, m_path.c_str()) != FALSE;
}

std::string GetExeDirectory() {
    const std::string modulePath = GetModulePath();
    return modulePath.substr(0, FileNameStart(modulePath));
}

std::string GetExeBaseName() {
    const std::string modulePath = GetModulePath();
    if (modulePath.empty()) {
        return std::string();
    }
    const std::string fileName = modulePath.substr(FileNameStart(modulePath));
    // '.' is never a trail byte in code page 932. A name without a dot is all base name.
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}
