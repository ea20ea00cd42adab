// Start-up commands that cannot do their work, one real start per case: the exit code
// says so, the output file keeps its bytes, the clipboard its text, and the folder holds
// no file that was not there before. Cases that work keep working, names included that
// the ANSI code page cannot spell.
#include "tests/gui/other_clipboard.h"
#include "tests/gui/quorvel_driver.h"
#include "tests/gui/wide_files.h"

#include "core/base64.h"
#include "res/resource.h"
#include "tests/support/hex.h"
#include "tests/support/reference_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using gui::ClipboardText;
using gui::PutClipboardTextToStay;
using gui::ReplaceClipboardText;
using gui::WideFolder;

// ---- The clipboard, as another program uses it ----------------------------------------

const char kUntouched[] = "untouched by the program";

// Holds the clipboard open, as a busy program does, for as long as it lives. It is opened
// by a window: Wine lets OpenClipboard(NULL) succeed while another thread holds the
// clipboard open with no window too (it compares the windows only), where Windows refuses.
class ClipboardHold {
public:
    ClipboardHold()
        : window_(CreateWindowExA(0, "STATIC", "clipboard holder", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, nullptr, nullptr)),
          held_(window_ != nullptr && OpenClipboard(window_)) {}
    ~ClipboardHold() {
        if (held_) {
            CloseClipboard();
        }
        if (window_ != nullptr) {
            DestroyWindow(window_);
        }
    }
    ClipboardHold(const ClipboardHold&) = delete;
    ClipboardHold& operator=(const ClipboardHold&) = delete;
    bool Held() const { return held_; }

private:
    HWND window_;
    bool held_;
};

// ---- A folder as a user leaves it --------------------------------------------------------

std::string Encoded(const std::string& bytes) {
    return reference::Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<uint32_t>(bytes.size()), kDefaultAlphabet);
}

std::wstring Quoted(const std::wstring& path) {
    return L"\"" + path + L"\"";
}

const char kExisting[] = "the user's data, which a failed run must leave alone\r\n";
const char kNamesake[] = "the look-alike's data\r\n";
const char kInput[] = "hello world\r\n";

// The folder a case runs in: existing.txt (the usual target), cafe.txt (the look-alike of
// café.txt, which the ANSI code page spells cafe.txt) and in.txt (an input that works).
// Files that a case holds open stay held until the case is over.
class Scene {
public:
    Scene() {
        EXPECT_TRUE(folder_.Made());
        Write(L"existing.txt", kExisting);
        Write(L"cafe.txt", kNamesake);
        Write(L"in.txt", kInput);
    }

    std::wstring Path(const std::wstring& name) const { return folder_.FilePath(name); }
    std::wstring Arg(const std::wstring& name) const { return Quoted(Path(name)); }
    void Write(const std::wstring& name, const std::string& bytes) {
        EXPECT_TRUE(gui::WriteWide(Path(name), bytes));
    }
    // Holds the file open without sharing it, as a program that locks it does.
    void Lock(const std::wstring& name) {
        HANDLE file = CreateFileW(Path(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        locks_.emplace_back(file);
    }
    void Unlock() { locks_.clear(); }
    // A file the size given without writing its bytes.
    void Sized(const std::wstring& name, LONGLONG size) {
        HANDLE file = CreateFileW(Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        end.QuadPart = size;
        EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
        CloseHandle(file);
    }
    std::string Read(const std::wstring& name) const {
        std::string bytes;
        return gui::ReadWide(Path(name), &bytes) ? bytes : "(no file)";
    }
    std::set<std::wstring> Names() const { return gui::Listing(folder_.Path()); }
    // A file in a subfolder that must hold these bytes afterwards, beside one other file.
    void ExpectDeep(const std::wstring& name, const std::string& bytes) {
        deepFiles_.emplace_back(name, bytes);
    }
    const std::vector<std::pair<std::wstring, std::string>>& DeepFiles() const {
        return deepFiles_;
    }
    const std::wstring& Folder() const { return folder_.Path(); }

private:
    WideFolder folder_;
    std::vector<testing_support::UniqueHandle> locks_;
    std::vector<std::pair<std::wstring, std::string>> deepFiles_;
};

// A path of exactly `bytes` bytes in the ANSI code page, in a folder of the scene: two
// Japanese folders (two bytes a character) holding the file, made by the case. Each name
// stays under 255 bytes in UTF-8: Wine cuts a longer Unix name short without a word.
std::wstring LongName(const Scene& scene, size_t bytes, const std::wstring& fileName) {
    const int folderBytes =
        WideCharToMultiByte(CP_ACP, 0, scene.Folder().c_str(), -1, nullptr, 0, nullptr, nullptr) -
        1;
    // folder \ 長…長 \ 長…長 \ fileName (ASCII)
    const size_t rest = bytes - static_cast<size_t>(folderBytes) - 3 - fileName.size();
    const size_t first = rest / 4;
    const size_t second = rest / 2 - first;
    return std::wstring(first, L'長') + L"\\" + std::wstring(second, L'長') +
           (rest % 2 != 0 ? L"x" : L"") + L"\\" + fileName;
}

// Makes the folders of a path relative to the scene.
void MakeFolders(const Scene& scene, const std::wstring& name) {
    for (size_t slash = name.find(L'\\'); slash != std::wstring::npos;
         slash = name.find(L'\\', slash + 1)) {
        CreateDirectoryW(gui::Extended(scene.Path(name.substr(0, slash))).c_str(), nullptr);
    }
}

// For failure messages.
std::string Utf8(const std::wstring& text) {
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &bytes[0], length, nullptr, nullptr);
    bytes.resize(bytes.empty() ? 0 : bytes.size() - 1);
    return bytes;
}

// ---- The cases ------------------------------------------------------------------------------

constexpr DWORD kDone = 0;
constexpr DWORD kFailed = 3;

struct RunCase {
    const char* name;
    // Prepares the scene and gives the command-line tail.
    std::function<std::wstring(Scene&)> prepare;
    DWORD exitCode;
    // What the folder holds afterwards: each named file's bytes; any other name is stray.
    std::vector<std::pair<std::wstring, std::string>> files;
    const char* clipboardBefore = kUntouched;
    const char* clipboardAfter = nullptr;  // null: as before
    bool holdClipboard = false;            // the clipboard is busy while the program runs
};

// Every file of the scene, each as it was, plus the ones named.
std::vector<std::pair<std::wstring, std::string>> Untouched(
    std::vector<std::pair<std::wstring, std::string>> more = {}) {
    std::vector<std::pair<std::wstring, std::string>> files = {
        {L"existing.txt", kExisting}, {L"cafe.txt", kNamesake}, {L"in.txt", kInput}};
    for (auto& file : more) {
        bool replaced = false;
        for (auto& known : files) {
            if (known.first == file.first) {
                known.second = file.second;
                replaced = true;
            }
        }
        if (!replaced) {
            files.push_back(file);
        }
    }
    return files;
}

const std::string kBigPastLimit = "(100 MiB)";

// 90 × "あ" is 270 bytes of UTF-8, more than a Unix file name holds: Wine cuts it to
// 85 × "あ", the namesake's name.
const std::wstring kTooLong(90, L'あ');
const std::wstring kCutName(85, L'あ');
const char kNamesakes[] = "the namesake's data";

bool PlatformCutsTooLongNames() {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    return !gui::KeepsNameWhole(gui::WideFolder(temp).Path(), kTooLong);
}

// Names the platform would cut reach no other file, are not made under the cut name and
// count as missing or unwritable files.
std::vector<RunCase> TooLongNameCases() {
    if (!PlatformCutsTooLongNames()) {
        return {};
    }
    return {
        {"an input named too long for the file system, beside its namesake",
         [](Scene& s) {
             s.Write(kCutName, kNamesakes);
             return L"-e -i:" + s.Arg(kTooLong) + L" -o:" + s.Arg(L"existing.txt") + L" -q";
         },
         kFailed, Untouched({{kCutName, kNamesakes}})},
        {"an output named too long for the file system, beside its namesake",
         [](Scene& s) {
             s.Write(kCutName, kNamesakes);
             return L"-t:QUJD -o:" + s.Arg(kTooLong) + L" -q";
         },
         kFailed, Untouched({{kCutName, kNamesakes}})},
        {"an output named too long for the file system, alone",
         [](Scene& s) { return L"-e -i:" + s.Arg(L"in.txt") + L" -o:" + s.Arg(kTooLong) + L" -q"; },
         kFailed, Untouched()},
    };
}

std::vector<RunCase> Cases() {
    std::vector<RunCase> cases = {
        // Inputs that cannot be had: nothing is written.
        {"a missing input file",
         [](Scene& s) {
             return L"-e -i:" + s.Arg(L"missing.bin") + L" -o:" + s.Arg(L"existing.txt") + L" -q";
         },
         kFailed, Untouched()},
        {"an input that is a folder",
         [](Scene& s) {
             CreateDirectoryW(s.Path(L"a folder").c_str(), nullptr);
             return L"-e -i:" + s.Arg(L"a folder") + L" -o:" + s.Arg(L"existing.txt") + L" -q";
         },
         kFailed, Untouched({{L"a folder", "(folder)"}})},
        {"a locked input file",
         [](Scene& s) {
             s.Write(L"locked.bin", "secret");
             s.Lock(L"locked.bin");
             return L"-e -i:" + s.Arg(L"locked.bin") + L" -o:" + s.Arg(L"existing.txt") + L" -q";
         },
         kFailed, Untouched({{L"locked.bin", "(locked)"}})},
        {"an input over the 64 MiB limit",
         [](Scene& s) {
             s.Sized(L"large.bin", 100LL << 20);
             return L"-e -i:" + s.Arg(L"large.bin") + L" -o:" + s.Arg(L"existing.txt") + L" -q";
         },
         kFailed, Untouched({{L"large.bin", kBigPastLimit}})},
        {"a missing input named by a 300-byte path",
         [](Scene& s) {
             const std::wstring name = LongName(s, 300, L"missing.bin");
             MakeFolders(s, name);
             return L"-e -i:" + s.Arg(name) + L" -o:" + s.Arg(L"existing.txt") + L" -q";
         },
         kFailed, Untouched({{L"(long folder)", "(folder)"}})},
        {"the clipboard as input holds no text",
         [](Scene& s) { return L"-p -e -o:" + s.Arg(L"existing.txt") + L" -q"; }, kFailed,
         Untouched(), ""},
        {"the clipboard as input is busy",
         [](Scene& s) { return L"-p -e -o:" + s.Arg(L"existing.txt") + L" -c -q"; }, kFailed,
         Untouched(), kUntouched, nullptr, true},
        {"a missing input leaves the clipboard too",
         [](Scene& s) { return L"-e -i:" + s.Arg(L"missing.bin") + L" -c -q"; }, kFailed,
         Untouched()},
        // Outputs that cannot be written whole.
        {"an output that is a folder",
         [](Scene& s) {
             CreateDirectoryW(s.Path(L"a folder").c_str(), nullptr);
             return L"-t:QUJD -o:" + s.Arg(L"a folder") + L" -q";
         },
         kFailed, Untouched({{L"a folder", "(folder)"}})},
        {"a locked output file",
         [](Scene& s) {
             s.Lock(L"existing.txt");
             return L"-t:QUJD -o:" + s.Arg(L"existing.txt") + L" -q";
         },
         kFailed, Untouched()},
        {"a read-only output file",
         [](Scene& s) {
             SetFileAttributesW(s.Path(L"existing.txt").c_str(), FILE_ATTRIBUTE_READONLY);
             return L"-t:QUJD -o:" + s.Arg(L"existing.txt") + L" -q";
         },
         kFailed, Untouched()},
        {"an output in a missing folder",
         [](Scene& s) { return L"-t:QUJD -o:" + s.Arg(L"no folder\\out.bin") + L" -q"; }, kFailed,
         Untouched()},
        {"a busy clipboard as output", [](Scene&) { return std::wstring(L"-e -t:QUJD -c -q"); },
         kFailed, Untouched(), kUntouched, nullptr, true},
        {"an empty output for the clipboard", [](Scene&) { return std::wstring(L"-e -c -q"); },
         kFailed, Untouched()},
        {"the output file written, the clipboard busy",
         [](Scene& s) { return L"-t:QUJD -o:" + s.Arg(L"existing.txt") + L" -c -q"; }, kFailed,
         Untouched({{L"existing.txt", "ABC"}}), kUntouched, nullptr, true},
        // Runs that do their work.
        {"a file encoded over an existing file",
         [](Scene& s) {
             return L"-e -i:" + s.Arg(L"in.txt") + L" -o:" + s.Arg(L"existing.txt") + L" -q";
         },
         kDone, Untouched({{L"existing.txt", Encoded(kInput)}})},
        {"a text decoded into a new file and copied",
         [](Scene& s) { return L"-t:QUJD -o:" + s.Arg(L"new.bin") + L" -c -q"; }, kDone,
         Untouched({{L"new.bin", "ABC"}}), kUntouched, "ABC"},
        {"the clipboard encoded back onto it", [](Scene&) { return std::wstring(L"-p -e -c -q"); },
         kDone, Untouched(), "ABC", "QUJD"},
        {"an empty output written to a file",
         [](Scene& s) { return L"-o:" + s.Arg(L"existing.txt") + L" -q"; }, kDone,
         Untouched({{L"existing.txt", ""}})},
        {"names the code page cannot spell, beside the look-alike",
         [](Scene& s) {
             s.Write(L"café.txt", "accented");
             return L"-e -i:" + s.Arg(L"café.txt") + L" -o:" + s.Arg(L"outé 😀 한.txt") + L" -q";
         },
         kDone, Untouched({{L"café.txt", "accented"}, {L"outé 😀 한.txt", Encoded("accented")}})},
        {"an output named like the look-alike's namesake",
         [](Scene& s) { return L"-t:QUJD -o:" + s.Arg(L"cafè.txt") + L" -q"; }, kDone,
         Untouched({{L"cafè.txt", "ABC"}})},
        {"an input named by a 300-byte path",
         [](Scene& s) {
             const std::wstring name = LongName(s, 300, L"in.bin");
             MakeFolders(s, name);
             s.Write(name, "long way");
             return L"-e -i:" + s.Arg(name) + L" -o:" + s.Arg(L"existing.txt") + L" -q";
         },
         kDone,
         Untouched({{L"existing.txt", Encoded("long way")}, {L"(long folder)", "(folder)"}})},
        {"paths of more than MAX_PATH characters, in and out",
         [](Scene& s) {
             std::wstring name;
             while (s.Path(name).size() < MAX_PATH + 20) {
                 name += std::wstring(60, L'd') + L"\\";
             }
             MakeFolders(s, name + L"in.txt");
             s.Write(name + L"in.txt", "deep");
             s.Write(name + L"out.txt", "old");
             s.ExpectDeep(name + L"out.txt", Encoded("deep"));
             return L"-e -i:" + s.Arg(name + L"in.txt") + L" -o:" + s.Arg(name + L"out.txt") +
                    L" -q";
         },
         kDone, Untouched({{L"(long folder)", "(folder)"}})},
    };
    for (RunCase& c : TooLongNameCases()) {
        cases.push_back(std::move(c));
    }
    return cases;
}

// Files whose bytes are not compared: the folder listing shows them.
bool Unread(const std::string& expected) {
    return !expected.empty() && expected[0] == '(';
}

void RunOneCase(const RunCase& c) {
    Scene scene;
    ASSERT_NO_FATAL_FAILURE(PutClipboardTextToStay(c.clipboardBefore));
    gui::LaunchOptions options;
    options.wideArguments = c.prepare(scene);
    const std::set<std::wstring> namesBefore = scene.Names();
    DWORD exitCode = 99;
    {
        std::unique_ptr<ClipboardHold> hold;
        if (c.holdClipboard) {
            hold = std::make_unique<ClipboardHold>();
            ASSERT_TRUE(hold->Held());
        }
        gui::QuorvelProcess app(options);
        ASSERT_TRUE(app.Started()) << "cannot start " << gui::QuorvelExePath();
        ASSERT_TRUE(app.WaitForExit(&exitCode)) << "the program did not end by itself";
    }
    scene.Unlock();
    EXPECT_EQ(exitCode, c.exitCode);

    std::set<std::wstring> expectedNames;
    for (const auto& file : c.files) {
        if (file.first == L"(long folder)") {
            for (const std::wstring& name : namesBefore) {
                if (name.size() > 50) {
                    expectedNames.insert(name);
                }
            }
            continue;
        }
        expectedNames.insert(file.first);
        if (!Unread(file.second)) {
            const std::string bytes = scene.Read(file.first);
            EXPECT_EQ(bytes, file.second) << "in " << Utf8(file.first) << ": " << Hex(bytes);
        }
    }
    EXPECT_EQ(scene.Names(), expectedNames) << "a file missing or a stray one";
    for (const auto& deep : scene.DeepFiles()) {
        EXPECT_EQ(scene.Read(deep.first), deep.second);
        const std::wstring folder = deep.first.substr(0, deep.first.rfind(L'\\'));
        EXPECT_EQ(gui::Listing(scene.Path(folder)).size(), 2u) << "a stray file";
    }
    const std::string clipboard = ClipboardText();
    EXPECT_EQ(clipboard, c.clipboardAfter != nullptr ? c.clipboardAfter : c.clipboardBefore)
        << Hex(clipboard);
}

TEST(StartupFailures, EachRunReportsWhatItCouldNotDoAndChangesNothingItFailedAt) {
    for (const RunCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        RunOneCase(c);
    }
}

// ---- A clipboard text past every limit ----------------------------------------------------

// 100 MiB of text on the clipboard, more than any input may be: with q the run ends with
// exit code 3 and writes nothing; with the window the text is refused whole, as the Paste
// button refuses it, and the window opens usable with an empty input. Neither crashes.
TEST(StartupFailures, AClipboardTextPastEveryLimitIsRefusedWhole) {
    ASSERT_NO_FATAL_FAILURE(PutClipboardTextToStay(std::string(100u << 20, 'A')));
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "with q" : "with the window");
        Scene scene;
        gui::LaunchOptions options;
        options.wideArguments = L"-d -p -o:" + scene.Arg(L"existing.txt") + (quit ? L" -q" : L"");
        gui::QuorvelProcess app(options);
        DWORD exitCode = 99;
        if (!quit) {
            ASSERT_TRUE(app.WaitUntilShown(60000)) << "no window";
            EXPECT_EQ(gui::GetText(app.Control(IDC_EDIT_INPUT)), "");
            EXPECT_EQ(gui::GetText(app.Control(IDC_EDIT_OUTPUT)), "");
            gui::TypeBytes(app.Control(IDC_EDIT_INPUT), "QUJD");
            EXPECT_EQ(gui::GetText(app.Control(IDC_EDIT_OUTPUT)), "ABC")
                << "the window is not usable";
            PostMessageA(app.Dialog(), WM_COMMAND, IDCANCEL, 0);
        }
        ASSERT_TRUE(app.WaitForExit(&exitCode, 60000)) << "the program did not end";
        EXPECT_EQ(exitCode, quit ? kFailed : 2u);
        EXPECT_EQ(scene.Read(L"existing.txt"), kExisting);
        EXPECT_EQ(scene.Names().size(), 3u) << "a stray file";
    }
}

// Between the input box's limit (4 MiB) and the limit of a window nobody sees (64 MiB):
// taken with q, refused whole with the window.
TEST(StartupFailures, AClipboardTextPastTheInputBoxIsTakenOnlyByAWindowNobodySees) {
    const std::string text(5u << 20, 'a');
    ASSERT_NO_FATAL_FAILURE(PutClipboardTextToStay(text));
    Scene scene;
    gui::LaunchOptions options;
    options.wideArguments = L"-e -p -o:" + scene.Arg(L"existing.txt") + L" -q";
    {
        gui::QuorvelProcess app(options);
        DWORD exitCode = 99;
        ASSERT_TRUE(app.WaitForExit(&exitCode, 120000)) << "the program did not end";
        EXPECT_EQ(exitCode, kDone);
        const std::string saved = scene.Read(L"existing.txt");
        EXPECT_TRUE(saved == Encoded(text)) << "an output of " << saved.size() << " bytes";
    }
    ASSERT_TRUE(gui::WriteWide(scene.Path(L"existing.txt"), kExisting));
    options.wideArguments = L"-e -p -o:" + scene.Arg(L"existing.txt");
    gui::QuorvelProcess app(options);
    ASSERT_TRUE(app.WaitUntilShown(60000)) << "no window";
    EXPECT_EQ(gui::GetText(app.Control(IDC_EDIT_INPUT)), "");
    PostMessageA(app.Dialog(), WM_COMMAND, IDCANCEL, 0);
    DWORD exitCode = 99;
    ASSERT_TRUE(app.WaitForExit(&exitCode)) << "the program did not end";
    EXPECT_EQ(scene.Read(L"existing.txt"), kExisting);
}

// ---- Without q the window opens ---------------------------------------------------------

TEST(StartupFailures, WithoutQTheWindowOpensAndTheWayItIsClosedGivesTheExitCode) {
    ASSERT_NO_FATAL_FAILURE(PutClipboardTextToStay(kUntouched));
    const struct {
        UINT command;
        DWORD exitCode;
    } kClosings[] = {{IDOK, 1}, {IDCANCEL, 2}};
    for (const auto& closing : kClosings) {
        Scene scene;
        gui::LaunchOptions options;
        options.wideArguments =
            L"-e -i:" + scene.Arg(L"missing.bin") + L" -o:" + scene.Arg(L"existing.txt") + L" -c";
        gui::QuorvelProcess app(options);
        ASSERT_TRUE(app.WaitUntilShown()) << "no window";
        EXPECT_EQ(gui::GetText(app.Control(IDC_EDIT_OUTPUT)), "");
        EXPECT_TRUE(gui::IsChecked(app.Control(IDC_RADIO_ENCODE)));
        EXPECT_EQ(gui::DrawnText(app.Dialog()), L"Quorvel v1.10");
        PostMessageA(app.Dialog(), WM_COMMAND, closing.command, 0);
        DWORD exitCode = 99;
        ASSERT_TRUE(app.WaitForExit(&exitCode));
        EXPECT_EQ(exitCode, closing.exitCode);
        EXPECT_EQ(scene.Read(L"existing.txt"), kExisting);
        EXPECT_EQ(ClipboardText(), kUntouched);
    }
}

// ---- A file named by the whole command line ----------------------------------------------

// The ANSI command line spells café.txt as cafe.txt: the wide one names the file.
// (Outside the test macros, which spell their arguments in the ANSI code page.)
const wchar_t kFarName[] = L"café 😀 한.txt";

TEST(CommandLineFile, ANameTheCodePageCannotSpellLoadsThatFileAndNotItsLookAlike) {
    Scene scene;
    scene.Write(kFarName, "accented");
    const std::wstring path = scene.Path(kFarName);
    for (const std::wstring& tail : {path, Quoted(path)}) {
        gui::LaunchOptions options;
        options.wideArguments = tail;
        gui::QuorvelProcess app(options);
        ASSERT_TRUE(app.WaitUntilReady()) << "no window";
        EXPECT_EQ(gui::GetText(app.Control(IDC_EDIT_INPUT)), "accented");
        EXPECT_EQ(gui::DrawnText(app.Dialog()), path + L" - Quorvel v1.10");
    }
}

// A missing cafè.txt is not the existing cafe.txt that its ANSI spelling names: refused.
TEST(CommandLineFile, ANameThatOnlyItsAnsiSpellingFindsIsRefused) {
    Scene scene;
    gui::LaunchOptions options;
    options.wideArguments = scene.Path(L"cafè.txt");
    gui::QuorvelProcess app(options);
    ASSERT_TRUE(app.WaitUntilReady()) << "no window";
    EXPECT_EQ(gui::GetText(app.Control(IDC_EDIT_INPUT)), "");
    EXPECT_EQ(gui::DrawnText(app.Dialog()), L"Quorvel v1.10");
    EXPECT_EQ(scene.Read(L"cafe.txt"), kNamesake);
}

}  // namespace
