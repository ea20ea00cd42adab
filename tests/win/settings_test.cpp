// The settings record and its INI file, on the real profile and path functions. The
// record always uses the INI file beside the running executable, so each case copies
// settings_probe.exe into a temporary folder under the name it needs and runs it there.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "settings/app_settings.h"
#include "toolkit/file_lock.h"
#include "settings/ini_file.h"
#include "tests/support/hex.h"
#include "tests/support/win_handle.h"
#include "tests/support/win_process.h"

namespace fs = std::filesystem;

namespace {

// ---- Text helpers -----------------------------------------------------------------

// Paths in the ANSI code page, converted by the platform itself.
std::string Ansi(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size : 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

// ---- Files and processes ----------------------------------------------------------

using Handle = testing_support::UniqueHandle;

// Some folders here are deeper than MAX_PATH allows without the "\\?\" prefix.
std::wstring Extended(const fs::path& path) {
    return L"\\\\?\\" + path.wstring();
}

void CreateFolders(const fs::path& folder) {
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (partial.has_relative_path()) {
            CreateDirectoryW(Extended(partial).c_str(), nullptr);
        }
    }
}

// Calls visit(path, isFolder) for everything below folder, children before parents.
template <typename Visit>
void VisitTree(const fs::path& folder, Visit visit) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(Extended(folder / L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder) {
            VisitTree(folder / name, visit);
        }
        visit(folder / name, isFolder);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void RemoveTree(const fs::path& root) {
    VisitTree(root, [](const fs::path& path, bool isFolder) {
        SetFileAttributesW(Extended(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        if (isFolder) {
            RemoveDirectoryW(Extended(path).c_str());
        } else {
            DeleteFileW(Extended(path).c_str());
        }
    });
    RemoveDirectoryW(Extended(root).c_str());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    const Handle file(CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.IsValid()) << path.string();
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
}

std::string ReadBytes(const fs::path& path) {
    const Handle file(CreateFileW(Extended(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid()) {
        return "<missing>";
    }
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    return bytes;
}

fs::path ThisExecutable() {
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), buffer.size());
    buffer.resize(length);
    return fs::path(buffer);
}

struct ProbeResult {
    DWORD exitCode = 0;
    std::string output;
    std::map<std::string, std::string> fields;

    std::string operator[](const std::string& key) const {
        const auto found = fields.find(key);
        return found != fields.end() ? found->second : "<absent>";
    }
};

// Runs the probe copy with its standard output on a pipe; the working folder is
// another one, so that nothing is found relative to it by accident.
ProbeResult RunProbe(const fs::path& exe, const std::wstring& arguments,
                     const fs::path& workingFolder) {
    // Beyond MAX_PATH only the "\\?\" form starts the program.
    const std::wstring program = exe.wstring().size() < MAX_PATH ? exe.wstring() : Extended(exe);
    const testing_support::CapturedRun run = testing_support::RunCapturingOutput(
        program, L"\"" + program + L"\" " + arguments, workingFolder.c_str());
    ProbeResult result;
    result.exitCode = run.exitCode;
    result.output = run.output;
    for (const std::string& line : SplitLines(result.output)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            result.fields[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return result;
}

// ---- Expected values --------------------------------------------------------------

const std::string kStandard = kDefaultAlphabet;
const std::string kRepeated = std::string(64, 'x') + "=";
// 61 single bytes and two double-byte characters (日本): 65 bytes.
const std::string kWithKanji = kStandard.substr(0, 61) + "\x93\xFA\x96\x7B";

struct Record {
    int newline;
    int space;
    std::string chars;
    int mode;
};

const Record kDefaults = {0, 76, kStandard, 0};

// Compares the probe's printed record; the alphabet in hex.
void ExpectRecord(const ProbeResult& probe, const Record& expected, const std::string& context) {
    EXPECT_EQ(probe.exitCode, 0u) << context << "\n" << probe.output;
    EXPECT_EQ(probe["newline"], std::to_string(expected.newline)) << context;
    EXPECT_EQ(probe["space"], std::to_string(expected.space)) << context;
    EXPECT_EQ(probe["chars"], Hex(expected.chars, "")) << context;
    EXPECT_EQ(probe["mode"], std::to_string(expected.mode)) << context;
}

std::wstring SaveArguments(const Record& record) {
    const std::string text = "save " + std::to_string(record.newline) + " " +
                             std::to_string(record.space) + " " + Hex(record.chars, "") + " " +
                             std::to_string(record.mode);
    return std::wstring(text.begin(), text.end());
}

std::vector<std::string> SavedLines(const Record& record) {
    return {"[app]", "newline=" + std::to_string(record.newline),
            "space=" + std::to_string(record.space), "chars=" + record.chars,
            "mode=" + std::to_string(record.mode)};
}

// The names of the files in a folder.
std::set<std::wstring> FilesIn(const fs::path& folder) {
    std::set<std::wstring> names;
    VisitTree(folder, [&](const fs::path& path, bool isFolder) {
        if (!isFolder && path.parent_path() == folder) {
            names.insert(path.filename().wstring());
        }
    });
    return names;
}

// ---- Fixture ----------------------------------------------------------------------

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        m_root = fs::temp_directory_path() /
                 (L"quorvel-settings-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(++counter));
        RemoveTree(m_root);
        CreateFolders(m_root / L"work");
    }
    void TearDown() override { RemoveTree(m_root); }

    // Copies the probe into folder (created as needed) under the given file name.
    fs::path InstallProbe(const fs::path& folder, const std::wstring& fileName) {
        CreateFolders(folder);
        const fs::path probe = ThisExecutable().parent_path() / L"settings_probe.exe";
        const fs::path copy = folder / fileName;
        EXPECT_TRUE(CopyFileW(probe.c_str(), Extended(copy).c_str(), FALSE))
            << probe.string() << " -> " << copy.string();
        return copy;
    }

    ProbeResult Run(const fs::path& exe, const std::wstring& arguments) {
        return RunProbe(exe, arguments, m_root / L"work");
    }

    // Every INI file below the root, relative to it.
    std::set<std::wstring> IniFilesBelowRoot() const {
        std::set<std::wstring> found;
        VisitTree(m_root, [&](const fs::path& path, bool isFolder) {
            if (!isFolder && path.extension() == L".ini") {
                found.insert(path.lexically_relative(m_root).wstring());
            }
        });
        return found;
    }

    fs::path m_root;
};

// ---- The record through its INI file -----------------------------------------------

TEST_F(SettingsTest, WithoutIniLoadsDefaultsAndSaveCreatesTheFourKeysInOrder) {
    const fs::path exe = InstallProbe(m_root / L"tool", L"my.tool.exe");

    ExpectRecord(Run(exe, L"load"), kDefaults, "no INI file");
    EXPECT_TRUE(IniFilesBelowRoot().empty()) << "loading must not create the file";

    ExpectRecord(Run(exe, SaveArguments(kDefaults)), kDefaults, "save");
    EXPECT_EQ(IniFilesBelowRoot(), std::set<std::wstring>{L"tool\\my.tool.ini"});
    EXPECT_EQ(SplitLines(ReadBytes(m_root / L"tool" / L"my.tool.ini")), SavedLines(kDefaults));
}

struct LoadCase {
    const char* name;
    std::string ini;
    Record expected;
};

const LoadCase kLoadCases[] = {
    {"newline 3", "[app]\r\nnewline=3\r\n", {0, 76, kStandard, 0}},
    {"newline -1", "[app]\r\nnewline=-1\r\n", {0, 76, kStandard, 0}},
    {"newline 2", "[app]\r\nnewline=2\r\n", {2, 76, kStandard, 0}},
    {"space -5", "[app]\r\nspace=-5\r\n", {0, 76, kStandard, 0}},
    {"space 0", "[app]\r\nspace=0\r\n", {0, 0, kStandard, 0}},
    {"space 1000", "[app]\r\nspace=1000\r\n", {0, 1000, kStandard, 0}},
    {"mode 7", "[app]\r\nmode=7\r\n", {0, 76, kStandard, 7}},
    {"chars of 64", "[app]\r\nchars=" + kStandard.substr(0, 64) + "\r\n", kDefaults},
    {"chars of 66", "[app]\r\nchars=" + kStandard + "A\r\n", kDefaults},
    {"chars of 65 with repeats", "[app]\r\nchars=" + kRepeated + "\r\n", {0, 76, kRepeated, 0}},
    {"chars with kanji", "[app]\r\nchars=" + kWithKanji + "\r\n", {0, 76, kWithKanji, 0}},
    // 65 bytes in the file, 63 after the profile functions strip the blanks or quotes.
    {"chars between blanks", "[app]\r\nchars= " + kRepeated.substr(2) + " \r\n", kDefaults},
    {"chars in quotes", "[app]\r\nchars=\"" + kRepeated.substr(2) + "\"\r\n", kDefaults},
    // 65 bytes once stripped.
    {"65 chars between blanks", "[app]\r\nchars=  " + kRepeated + "  \r\n", {0, 76, kRepeated, 0}},
    {"65 chars in quotes", "[app]\r\nchars=\"" + kRepeated + "\"\r\n", {0, 76, kRepeated, 0}},
    // No stored alphabet can hold a line break or a zero: a lone CR or LF ends the line,
    // a zero ends the value.
    {"a lone CR after chars",
     "[app]\r\nchars=" + kRepeated + "\rmode=1\r\n",
     {0, 76, kRepeated, 1}},
    {"a lone LF after chars", "[app]\nchars=" + kRepeated + "\nmode=1\n", {0, 76, kRepeated, 1}},
    {"a lone CR inside chars",
     "[app]\r\nchars=" + kRepeated.substr(0, 30) + "\r" + kRepeated.substr(31) + "\r\n", kDefaults},
    {"a zero after chars",
     "[app]\r\nchars=" + kRepeated + std::string(1, '\0') + "x\r\n",
     {0, 76, kRepeated, 0}},
    {"all keys",
     "[app]\r\nnewline=1\r\nspace=12\r\nchars=" + kRepeated + "\r\nmode=1\r\n",
     {1, 12, kRepeated, 1}},
    {"keys of another section", "[other]\r\nnewline=2\r\nspace=5\r\nmode=1\r\n", kDefaults},
};

TEST_F(SettingsTest, LoadAppliesDefaultsAndChecks) {
    const fs::path folder = m_root / L"tool";
    const fs::path exe = InstallProbe(folder, L"my.tool.exe");
    for (const LoadCase& c : kLoadCases) {
        WriteBytes(folder / L"my.tool.ini", c.ini);
        ExpectRecord(Run(exe, L"load"), c.expected,
                     std::string(c.name) + ": INI " + Hex(c.ini, ""));
    }
}

const Record kSaveCases[] = {
    {2, 1000, kRepeated, -7},
    {1, 0, kWithKanji, 1},
    {0, 2147483647, kStandard, -2147483647 - 1},
};

TEST_F(SettingsTest, SaveWritesPlainDecimalsThatLoadReadsBack) {
    const fs::path folder = m_root / L"tool";
    const fs::path exe = InstallProbe(folder, L"my.tool.exe");
    for (const Record& record : kSaveCases) {
        const std::string context = Hex(Ansi(SaveArguments(record)), "");
        DeleteFileW((folder / L"my.tool.ini").c_str());

        const ProbeResult saved = Run(exe, SaveArguments(record));
        ASSERT_EQ(saved["locale_sample"], "1,000") << "the probe's locale must group digits";
        ExpectRecord(saved, record, context);
        EXPECT_EQ(SplitLines(ReadBytes(folder / L"my.tool.ini")), SavedLines(record)) << context;
        ExpectRecord(Run(exe, L"load"), record, context + " read back");
    }
}

TEST_F(SettingsTest, SaveKeepsOtherSectionsKeysAndLines) {
    const fs::path folder = m_root / L"tool";
    const fs::path exe = InstallProbe(folder, L"my.tool.exe");
    WriteBytes(folder / L"my.tool.ini",
               "; kept\r\n[other]\r\nkey=value\r\n[app]\r\nnewline=1\r\nextra=kept\r\n");

    const ProbeResult saved = Run(exe, SaveArguments({2, 60, kRepeated, 1}));
    ExpectRecord(saved, {2, 60, kRepeated, 1}, "save");
    EXPECT_EQ(saved["saved"], "1");

    const std::vector<std::string> lines = SplitLines(ReadBytes(folder / L"my.tool.ini"));
    for (const char* kept : {"; kept", "[other]", "key=value", "extra=kept", "newline=2"}) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), kept), 1) << kept;
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "newline=1"), 0);
    EXPECT_EQ(FilesIn(folder), (std::set<std::wstring>{L"my.tool.exe", L"my.tool.ini"}))
        << "a scratch file stayed";
}

// UTF-16 text, with its byte-order mark, as the profile functions write a Unicode INI file.
std::string Utf16(const std::wstring& text) {
    std::string bytes = "\xFF\xFE";
    for (const wchar_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::wstring FromUtf16(const std::string& bytes) {
    std::wstring text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return text;
}

// A Unicode INI file stays one, with what the code page cannot spell in its other keys.
TEST_F(SettingsTest, SaveKeepsAUnicodeFileUnicode) {
    const fs::path folder = m_root / L"tool";
    const fs::path exe = InstallProbe(folder, L"my.tool.exe");
    const std::wstring other = L"[other]\r\nkey=caf\u00E9 \uD55C\r\n";
    WriteBytes(folder / L"my.tool.ini", Utf16(other + L"[app]\r\nnewline=1\r\n"));

    EXPECT_EQ(Run(exe, SaveArguments({2, 60, kRepeated, 1}))["saved"], "1");

    const std::string bytes = ReadBytes(folder / L"my.tool.ini");
    ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE") << Hex(bytes, " ");
    const std::wstring text = FromUtf16(bytes);
    EXPECT_EQ(text.find(other), 0u) << Hex(bytes, " ");
    EXPECT_NE(text.find(L"newline=2\r\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"chars=" + std::wstring(kRepeated.begin(), kRepeated.end())),
              std::wstring::npos);
    ExpectRecord(Run(exe, L"load"), {2, 60, kRepeated, 1}, "read back");
}

// Under Wine run by root the read-only attribute does not stop writers; a file that
// another process holds open without write sharing fails the write everywhere.
bool WritesAreRefused(const fs::path& path) {
    const Handle writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
    return !writer.IsValid();
}

Handle HoldWithoutWriteSharing(const fs::path& path) {
    return Handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr));
}

const std::string kUnwritableIni = "[app]\r\nnewline=1\r\nspace=10\r\n";
const Record kWanted = {2, 1000, kRepeated, 1};

// Where the read-only attribute does not stop this process (Wine run by root, as CI runs
// it), the file is also held open without write sharing, which stops root too: the case
// runs everywhere, and on Windows it is the attribute alone that refuses the save.
TEST_F(SettingsTest, SaveToReadOnlyFileFailsSilentlyAndKeepsMemory) {
    const fs::path folder = m_root / L"tool";
    const fs::path exe = InstallProbe(folder, L"my.tool.exe");
    const fs::path ini = folder / L"my.tool.ini";
    WriteBytes(ini, kUnwritableIni);
    ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    Handle held;
    if (!WritesAreRefused(ini)) {
        held = HoldWithoutWriteSharing(ini);
        ASSERT_TRUE(held.IsValid());
        ASSERT_TRUE(WritesAreRefused(ini));
    }

    const ProbeResult saved = Run(exe, SaveArguments(kWanted));
    ExpectRecord(saved, kWanted, "save to a read-only file");
    EXPECT_EQ(saved["saved"], "0");
    EXPECT_EQ(Hex(ReadBytes(ini), ""), Hex(kUnwritableIni, ""));
    EXPECT_NE(GetFileAttributesW(ini.c_str()) & FILE_ATTRIBUTE_READONLY, 0u)
        << "the file lost its read-only attribute";
}

TEST_F(SettingsTest, SaveToFileHeldByAnotherProcessFailsSilentlyAndKeepsMemory) {
    const fs::path folder = m_root / L"tool";
    const fs::path exe = InstallProbe(folder, L"my.tool.exe");
    const fs::path ini = folder / L"my.tool.ini";
    WriteBytes(ini, kUnwritableIni);
    const Handle held = HoldWithoutWriteSharing(ini);
    ASSERT_TRUE(held.IsValid());
    ASSERT_TRUE(WritesAreRefused(ini));

    const ProbeResult saved = Run(exe, SaveArguments(kWanted));
    ExpectRecord(saved, kWanted, "save to a held file");
    EXPECT_EQ(saved["saved"], "0");
    EXPECT_EQ(Hex(ReadBytes(ini), ""), Hex(kUnwritableIni, ""));
    EXPECT_EQ(FilesIn(folder), (std::set<std::wstring>{L"my.tool.exe", L"my.tool.ini"}))
        << "a scratch file stayed";
}

// The name a new file of this name gets, made and removed again to find out: under Wine a
// name cut at 255 bytes of UTF-8; empty where the platform refuses the name (Windows).
std::wstring NameMadeOf(const fs::path& folder, const std::wstring& name) {
    const fs::path trial = folder / L"trial";
    CreateFolders(trial);
    Handle(CreateFileW((trial / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    std::wstring madeName;
    VisitTree(trial, [&](const fs::path& path, bool) { madeName = path.filename().wstring(); });
    RemoveTree(trial);
    return madeName;
}

// An executable without an extension, 253 bytes of UTF-8 long: its INI file's name is 257
// bytes, more than a Unix file name may hold. The file that the cut name names belongs to
// somebody else: not read, not written, and no file is made under that name.
TEST_F(SettingsTest, AnIniNameTooLongForTheFileSystemReachesNoOtherFile) {
    const fs::path folder = m_root / L"tool";
    const std::wstring base = std::wstring(84, L'\u3042') + L"x";
    const fs::path exe = InstallProbe(folder, base);
    const std::wstring namesake = NameMadeOf(m_root, base + L".ini");
    const std::string theirs = "[app]\r\nnewline=2\r\nspace=5\r\n";
    if (namesake == base + L".ini") {
        GTEST_SKIP() << "this platform keeps such names whole: no other file to reach";
    }
    if (!namesake.empty()) {
        WriteBytes(folder / namesake, theirs);
    }
    const std::set<std::wstring> before = FilesIn(folder);

    ExpectRecord(Run(exe, L"load"), kDefaults, "load");
    const ProbeResult saved = Run(exe, SaveArguments(kWanted));
    ExpectRecord(saved, kWanted, "save");
    EXPECT_EQ(saved["saved"], "0");
    EXPECT_EQ(FilesIn(folder), before) << "a file made or lost";
    if (!namesake.empty()) {
        EXPECT_EQ(ReadBytes(folder / namesake), theirs);
    }
}

// ---- Where the INI file is ----------------------------------------------------------

TEST_F(SettingsTest, JapaneseFolderWhoseLastByteIsABackslashTrailByte) {
    // 設定表: the last character, 0x95 0x5C, ends in the byte of a backslash.
    const std::wstring name = L"\u8A2D\u5B9A\u8868";
    ASSERT_EQ(Hex(Ansi(name), ""), "90DD92E8955C");
    const fs::path folder = m_root / name;
    const fs::path exe = InstallProbe(folder, L"my.tool.exe");

    const ProbeResult where = Run(exe, L"where");
    EXPECT_EQ(where["directory"], Hex(Ansi(folder.wstring()) + "\\", "")) << where.output;
    EXPECT_EQ(where["base"], Hex("my.tool", ""));

    WriteBytes(folder / L"my.tool.ini", "[app]\r\nnewline=2\r\n");
    ExpectRecord(Run(exe, L"load"), {2, 76, kStandard, 0}, "load");

    DeleteFileW((folder / L"my.tool.ini").c_str());
    ExpectRecord(Run(exe, SaveArguments({1, 8, kWithKanji, 1})), {1, 8, kWithKanji, 1}, "save");
    EXPECT_EQ(IniFilesBelowRoot(), std::set<std::wstring>{name + L"\\my.tool.ini"});
}

TEST_F(SettingsTest, ExecutableWithoutDotInDottedFolderUsesWholeFileName) {
    const fs::path folder = m_root / L"v1.2";
    const fs::path exe = InstallProbe(folder, L"mytool");

    const ProbeResult where = Run(exe, L"where");
    EXPECT_EQ(where["base"], Hex("mytool", "")) << where.output;

    ExpectRecord(Run(exe, SaveArguments(kDefaults)), kDefaults, "save");
    EXPECT_EQ(IniFilesBelowRoot(), std::set<std::wstring>{L"v1.2\\mytool.ini"});
}

// A folder below root such that folder\my.tool.exe is exactly length bytes long in the
// ANSI code page. Its names are kanji of two bytes each, so that the wide path stays
// short enough for CreateProcessW while the ANSI path outgrows a MAX_PATH buffer.
fs::path FolderForExePath(const fs::path& root, size_t length) {
    // 80 kanji: 160 bytes in code page 932, 240 in the UTF-8 of the Unix file name.
    constexpr size_t kKanjiPerName = 80;
    const std::wstring kanji = L"\u8868";
    const size_t fixed = Ansi(root.wstring()).size() + std::string("\\my.tool.exe").size();
    size_t remaining = length - fixed;  // bytes of folder names and their backslashes
    fs::path folder = root;
    while (remaining > 2 * kKanjiPerName + 2) {  // leaves at least one byte for the last name
        std::wstring name;
        for (size_t i = 0; i < kKanjiPerName; ++i) {
            name += kanji;
        }
        folder /= name;
        remaining -= 2 * kKanjiPerName + 1;
    }
    std::wstring last = (remaining - 1) % 2 != 0 ? L"e" : L"";
    for (size_t i = 0; i < (remaining - 1) / 2; ++i) {
        last += kanji;
    }
    return folder / last;
}

// The old MAX_PATH buffer cut paths of 260 bytes and more; Wine may also cut a path short
// of the buffer's end, before a double-byte character. Each length runs below two roots
// of different parity, so that the kanji fall on both sides of any cut. Kanji count two
// bytes each, so 420 bytes stay within what Wine can start (below MAX_PATH units).
TEST_F(SettingsTest, ExecutablePathsBeyondMaxPathBytesKeepTheirSettings) {
    for (const std::wstring parity : {L"", L"x"}) {
        for (const size_t length : {259, 260, 300, 420}) {
            const std::string context = "executable path of " + std::to_string(length) +
                                        " bytes, root parity " + std::to_string(parity.size());
            const fs::path caseRoot = m_root / (std::to_wstring(length) + parity);
            const fs::path folder = FolderForExePath(caseRoot, length);
            const fs::path exe = InstallProbe(folder, L"my.tool.exe");
            ASSERT_EQ(Ansi(exe.wstring()).size(), length);
            WriteBytes(folder / L"my.tool.ini", "[app]\r\nnewline=2\r\n");

            const ProbeResult where = Run(exe, L"where");
            EXPECT_EQ(where["directory"], Hex(Ansi(folder.wstring()) + "\\", "")) << context;
            EXPECT_EQ(where["base"], Hex("my.tool", "")) << context;
            ExpectRecord(Run(exe, L"load"), {2, 76, kStandard, 0}, context);
            const Record saved = {1, 8, kRepeated, 1};
            Run(exe, SaveArguments(saved));
            ExpectRecord(Run(exe, L"load"), saved, context + ", read back");
            RemoveTree(caseRoot);
        }
    }
}

// ---- The lock that copies of the program take turns under --------------------------

TEST(FileLock, EverySpellingOfOnePathSharesOneMutexThatKeepsOtherThreadsOut) {
    EXPECT_EQ(FileLock::MutexName(L"C:\\Tools\\Quorvel.ini"),
              FileLock::MutexName(L"c:\\tools\\QUORVEL.INI"));
    EXPECT_EQ(FileLock::MutexName(L"C:\\Tools\\a.ini"),
              FileLock::MutexName(L"\\\\?\\C:\\Tools\\a.ini"));
    EXPECT_NE(FileLock::MutexName(L"C:\\Tools\\a.ini"), FileLock::MutexName(L"C:\\Tools\\b.ini"));

    const FileLock lock(L"C:\\Tools\\a.ini");
    ASSERT_TRUE(lock.IsHeld());
    EXPECT_TRUE(FileLock(L"c:\\tools\\A.INI").IsHeld()) << "the holder may take it again";
    const std::wstring name = FileLock::MutexName(L"C:\\Tools\\a.ini");
    DWORD waited = WAIT_FAILED;
    std::thread other([&] {
        const Handle mutex(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str()));
        waited = mutex.IsValid() ? WaitForSingleObject(mutex.Get(), 0) : WAIT_FAILED;
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            ReleaseMutex(mutex.Get());
        }
    });
    other.join();
    EXPECT_EQ(waited, static_cast<DWORD>(WAIT_TIMEOUT)) << "another thread got the lock";
}

// ---- IniFile and the executable's place, in this process ------------------------

TEST(ExecutablePlace, IsTheFolderAndNameOfThisProcess) {
    const fs::path self = ThisExecutable();
    EXPECT_EQ(GetExeDirectory(), Ansi(self.parent_path().wstring()) + "\\");
    EXPECT_EQ(GetExeBaseName(), Ansi(self.stem().wstring()));
}

class IniFileTest : public SettingsTest {};

TEST_F(IniFileTest, PathJoinsDirectoryAndFileName) {
    const std::wstring kanjiName = L"\u8A2D\u5B9A\u8868";
    CreateFolders(m_root / kanjiName);
    const std::string root = Ansi(m_root.wstring());
    std::string slashed = root;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');

    struct Case {
        std::string directory;
        std::string expected;
    };
    const Case cases[] = {
        {root, root + "\\a.ini"},
        {root + "\\", root + "\\a.ini"},
        {slashed + "/work", root + "\\work\\a.ini"},
        {root + "\\" + Ansi(kanjiName), root + "\\" + Ansi(kanjiName) + "\\a.ini"},
        // A folder that does not exist gets no separator of its own.
        {root + "\\missing", root + "\\missinga.ini"},
        {"", GetExeDirectory() + "a.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(IniFile("a.ini", c.directory).Path(), ""), Hex(c.expected, ""))
            << c.directory;
    }
}

TEST_F(IniFileTest, ReadsAndWritesSingleKeys) {
    const IniFile ini("a.ini", Ansi(m_root.wstring()));
    EXPECT_EQ(ini.GetString("app", "chars", "fallback"), "fallback");
    EXPECT_EQ(ini.GetInt("app", "space", -3), -3);

    EXPECT_TRUE(ini.SetString("app", "space", "-12"));
    EXPECT_TRUE(ini.SetString("app", "chars", "abc"));
    EXPECT_EQ(ini.GetInt("app", "space", 0), -12);
    EXPECT_EQ(ini.GetString("app", "chars", ""), "abc");
    EXPECT_EQ(ini.GetString("app", "missing", "fallback"), "fallback");
    EXPECT_EQ(ini.GetInt("other", "space", 5), 5);
}

TEST_F(IniFileTest, LongValueArrivesCutTo1023Bytes) {
    const IniFile ini("a.ini", Ansi(m_root.wstring()));
    std::string value;
    for (int i = 0; i < 1500; ++i) {
        value += static_cast<char>('a' + i % 26);
    }
    WriteBytes(m_root / L"a.ini", "[app]\r\nchars=" + value + "\r\n");
    EXPECT_EQ(ini.GetString("app", "chars", ""), value.substr(0, 1023));
}

TEST_F(IniFileTest, RefusedWriteReportsFailure) {
    const fs::path path = m_root / L"a.ini";
    WriteBytes(path, kUnwritableIni);
    const Handle held = HoldWithoutWriteSharing(path);
    ASSERT_TRUE(held.IsValid());
    const IniFile ini("a.ini", Ansi(m_root.wstring()));
    EXPECT_FALSE(ini.SetString("app", "space", "2"));
    EXPECT_EQ(ini.GetInt("app", "space", 0), 10);
}

}  // namespace
