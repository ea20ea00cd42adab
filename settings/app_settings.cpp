#include "settings/app_settings.h"

#include <charconv>
#include <optional>

#include "settings/ini_file.h"

namespace {

constexpr char kSection[] = "app";
constexpr int32_t kDefaultNewline = 0;
constexpr int32_t kDefaultSpace = 76;
constexpr int32_t kDefaultMode = 0;

// The INI file beside the executable, named after it. None when the executable's path
// is unknown: a guessed location could overwrite another program's file.
std::optional<IniFile> OpenIniBesideExecutable() {
    const std::string directory = GetExeDirectory();
    if (directory.empty()) {
        return std::nullopt;
    }
    return IniFile(GetExeBaseName() + ".ini", directory);
}

// Plain digits with a leading "-": independent of the global locale, which may group.
std::string ToDecimal(int32_t value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

AppSettings::AppSettings() {
    Load();
}

void AppSettings::Load() {
    newline = kDefaultNewline;
    space = kDefaultSpace;
    chars = kDefaultAlphabet;
    mode = kDefaultMode;
    const std::optional<IniFile> ini = OpenIniBesideExecutable();
    if (!ini) {
        return;
    }
    newline = ini->GetInt(kSection, "newline", kDefaultNewline);
    if (newline < 0 || newline > 2) {
        newline = kDefaultNewline;
    }
    space = ini->GetInt(kSection, "space", kDefaultSpace);
    if (space < 0) {
        space = kDefaultSpace;
    }
    chars = ini->GetString(kSection, "chars", "");
    mode = ini->GetInt(kSection, "mode", kDefaultMode);
    if (chars.size() != kAlphabetLength) {
        chars = kDefaultAlphabet;
    }
}

void AppSettings::Save() const {
    const std::optional<IniFile> ini = OpenIniBesideExecutable();
    if (!ini) {
        return;
    }
    // A failed write leaves the file as it was; there is nobody to tell.
    ini->SetString(kSection, "newline", ToDecimal(newline).c_str());
    ini->SetString(kSection, "space", ToDecimal(space).c_str());
    ini->SetString(kSection, "chars", chars.c_str());
    ini->SetString(kSection, "mode", ToDecimal(mode).c_str());
}
