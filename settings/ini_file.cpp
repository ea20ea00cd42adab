#include "settings/ini_file.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <memory>

namespace {

// The buffer for the module file name; the ANSI path functions handle no longer path.
constexpr DWORD kModulePathSize = MAX_PATH;

// The running executable's full path, or empty when it does not fit the buffer: a
// truncated path would put the INI file into another folder under another name.
std::string GetModulePath() {
    char buffer[kModulePathSize] = {};
    // A path that fills the whole buffer has been cut.
    const DWORD length = GetModuleFileNameA(nullptr, buffer, kModulePathSize);
    if (length == 0 || length >= kModulePathSize) {
        return std::string();
    }
    return std::string(buffer, length);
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
    : path(directory.empty() ? GetExeDirectory() : directory), bufferSize(1024) {
    // '/' is never a trail byte in code page 932, so a byte-wise replacement is safe.
    std::replace(path.begin(), path.end(), '/', '\\');
    if (IsExistingDirectory(path) && !EndsWithBackslash(path)) {
        path += '\\';
    }
    path += fileName;
}

std::string IniFile::GetString(const char* section, const char* key,
                               const char* defaultValue) const {
    const auto buffer = std::make_unique<char[]>(bufferSize + 1);
    GetPrivateProfileStringA(section, key, defaultValue, buffer.get(), bufferSize, path.c_str());
    return std::string(buffer.get());
}

int32_t IniFile::GetInt(const char* section, const char* key, int32_t defaultValue) const {
    return static_cast<int32_t>(GetPrivateProfileIntA(section, key, defaultValue, path.c_str()));
}

bool IniFile::SetString(const char* section, const char* key, const char* value) const {
    return WritePrivateProfileStringA(section, key, value, path.c_str()) != FALSE;
}

std::string GetExeDirectory() {
    std::string modulePath = GetModulePath();
    if (modulePath.empty()) {
        return std::string();
    }
    // The directory is shorter than the module path, so the added backslash fits.
    char buffer[kModulePathSize] = {};
    modulePath.copy(buffer, modulePath.size());
    PathRemoveFileSpecA(buffer);
    PathAddBackslashA(buffer);
    return std::string(buffer);
}

std::string GetExeBaseName() {
    const std::string modulePath = GetModulePath();
    if (modulePath.empty()) {
        return std::string();
    }
    const std::string fileName = PathFindFileNameA(modulePath.c_str());
    // '.' is never a trail byte in code page 932. A name without a dot is all base name.
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}
