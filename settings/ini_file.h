#pragma once

#include <cstdint>
#include <string>

// Reads and writes single keys of one INI file through the Win32 profile functions.
// Text is byte text in the ANSI code page.
class IniFile {
public:
    // An empty directory stands for the executable's directory. Should that be unknown
    // too, path is the bare file name, which the profile functions look for in the
    // Windows folder; AppSettings never builds an IniFile then.
    explicit IniFile(const std::string& fileName, const std::string& directory = std::string());

    // The key's text, or defaultValue when the key or the file is missing.
    std::string GetString(const char* section, const char* key, const char* defaultValue) const;
    // The key's value read as a decimal integer, or defaultValue when missing.
    int32_t GetInt(const char* section, const char* key, int32_t defaultValue) const;
    // Creates file, section or key as needed; true on success.
    bool SetString(const char* section, const char* key, const char* value) const;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int32_t m_bufferSize;
};

// Directory of the running executable with a trailing backslash; empty if the
// executable's path cannot be obtained in full.
std::string GetExeDirectory();
// The executable's file name without its last extension; empty if the executable's
// path cannot be obtained in full.
std::string GetExeBaseName();
