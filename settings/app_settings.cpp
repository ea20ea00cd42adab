#include "settings/app_settings.h"

#include <optional>

#include "settings/decimal_text.h"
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

}  // namespace

AppSettings::AppSettings(const char* arguments)
    : newline(kDefaultNewline),
      space(kDefaultSpace),
      chars(),
      mode(kDefaultMode),
      commandLine(arguments != nullptr ? arguments : "") {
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
    ini->SetString(kSection, "newline", PlainDecimal(newline).c_str());
    ini->SetString(kSection, "space", PlainDecimal(space).c_str());
    ini->SetString(kSection, "chars", chars.c_str());
    ini->SetString(kSection, "mode", PlainDecimal(mode).c_str());
}
