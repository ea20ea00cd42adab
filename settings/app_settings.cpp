#include "settings/app_settings.h"

#include <windows.h>

#include <optional>

#include "settings/codepage.h"
#include "core/decimal_text.h"
#include "toolkit/file_lock.h"
#include "settings/ini_file.h"
#include "toolkit/file_io.h"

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

// An INI file beyond this is not one this program wrote; it is left alone.
constexpr uint32_t kLargestIni = 64u << 20;

// Removes a scratch file however the save ends.
struct ScratchRemoval {
    const std::wstring& path;
    ~ScratchRemoval() { ::DeleteFileW(path.c_str()); }
};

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
    // A name the platform would shorten reaches another program's file: none of ours.
    if (!ini || ReachesAnotherFile(ToWide(ini->Path(), kAnsiCodePage))) {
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

// The file's content with the record's four keys written in by the profile functions,
// which keep the file's other sections, keys and encoding as they always have. They
// rewrite the whole file at each key, so they work on a scratch copy; `content` is
// replaced only when all four keys went in.
bool AppSettings::WriteKeysInto(const IniFile& ini, ByteBuffer* content) const {
    const std::wstring path = ToWide(ini.Path(), kAnsiCodePage);
    const std::wstring scratch = WriteScratchBeside(path, content->data(), content->size());
    if (scratch.empty()) {
        return false;
    }
    const ScratchRemoval removal{scratch};
    const IniFile copy(ToMultiByte(scratch.substr(scratch.find_last_of(L'\\') + 1), kAnsiCodePage),
                       GetExeDirectory());
    return copy.SetString(kSection, "newline", PlainDecimal(newline).c_str()) &&
           copy.SetString(kSection, "space", PlainDecimal(space).c_str()) &&
           copy.SetString(kSection, "chars", chars.c_str()) &&
           copy.SetString(kSection, "mode", PlainDecimal(mode).c_str()) &&
           ReadWholeFile(ToWide(copy.Path(), kAnsiCodePage), kLargestIni, content);
}

// One step that leaves the old file or the whole new one, while no other copy of the
// program reads or writes it: two copies that end together would otherwise mix their keys
// or cut each other's file.
bool AppSettings::Save() const {
    const std::optional<IniFile> ini = OpenIniBesideExecutable();
    if (!ini) {
        return false;
    }
    const std::wstring path = ToWide(ini->Path(), kAnsiCodePage);
    const FileLock lock(path);
    if (!lock.IsHeld()) {
        return false;
    }
    // A name that reaches another file is refused by the reading and by the replacing.
    ByteBuffer content;
    if (FileExists(path) && !ReadWholeFile(path, kLargestIni, &content)) {
        return false;
    }
    return WriteKeysInto(*ini, &content) &&
           ReplaceFileContents(path, content.data(), content.size());
}
