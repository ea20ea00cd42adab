// Load and Save through the system's file dialogs, driven from outside as a user would:
// the dialog is found, the path entered and confirmed, and the save dialog's create and
// overwrite questions answered.
#include "tests/gui/quorvel_driver.h"
#include "tests/gui/other_clipboard.h"
#include "tests/gui/wide_files.h"

#include "res/resource.h"
#include "tests/support/binary_bytes.h"
#include "tests/support/hex.h"
#include "tests/support/reference_codec.h"
#include "tests/support/same_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr const char* kStandardAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
// A box never shows much more than this at once (the beginning and a note).
constexpr size_t kMostShown = (64 << 10) + 400;
// A window that does not answer for this long has frozen; without previews, files of
// these sizes froze it for ten seconds and more.
constexpr DWORD kAnswerPatienceMs = 5000;

constexpr int kFileNameBox = 0x47C;  // cmb13: the Explorer-style dialog's file name box

// A visible dialog of the thread other than those excepted.
HWND OtherDialog(DWORD threadId, std::initializer_list<HWND> except) {
    return gui::FindThreadWindow(threadId, [&](HWND window) {
        return std::find(except.begin(), except.end(), window) == except.end() &&
               IsWindowVisible(window) && gui::ClassName(window) == "#32770";
    });
}

// Numbered lines of ASCII text.
std::string TextLines(size_t size) {
    std::string text;
    text.reserve(size + 80);
    for (size_t line = 0; text.size() < size; ++line) {
        text += "line " + std::to_string(line) + " of a large text file, long enough to wrap\r\n";
    }
    text.resize(size);
    return text;
}

// Base64 by the reference codec, cut every 76 characters with CR LF as the program does.
std::string Reference76(const std::string& bytes) {
    const std::string text =
        reference::Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<uint32_t>(bytes.size()), kStandardAlphabet);
    std::string wrapped;
    wrapped.reserve(text.size() + text.size() / 38 + 2);
    for (size_t at = 0; at < text.size(); at += 76) {
        wrapped.append(text, at, 76);
        wrapped += "\r\n";
    }
    return wrapped;
}

std::string ReferenceDump(const std::string& bytes) {
    return reference::HexDump(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()));
}

bool IsReadOnly(HWND box) {
    return (GetWindowLongA(box, GWL_STYLE) & ES_READONLY) != 0;
}

// The hexadecimal pairs of a dump's lines: the character column's bytes from 80 on pair
// up in code page 932 and come back from the box as other characters.
std::string HexColumns(const std::string& dump, size_t lines) {
    std::string pairs;
    for (size_t line = 0; line < lines && line * 70 + 48 <= dump.size(); ++line) {
        pairs += dump.substr(line * 70, 48) + "\n";
    }
    return pairs;
}

// A box's text is the beginning of `whole` (at least `atLeast` bytes of it; of a dump, the
// pairs of that many bytes' lines), no more than a box shows at once, and a note after it.
::testing::AssertionResult ShowsTheBeginningOf(const std::string& shown, const std::string& whole,
                                               size_t atLeast, bool dump = false) {
    if (shown.size() > kMostShown || shown.size() < atLeast) {
        return ::testing::AssertionFailure() << "shows " << shown.size() << " bytes";
    }
    const bool same = dump ? HexColumns(shown, atLeast / 70) == HexColumns(whole, atLeast / 70)
                           : shown.compare(0, atLeast, whole, 0, atLeast) == 0;
    if (!same) {
        return ::testing::AssertionFailure() << "not the beginning: " << Hex(shown.substr(0, 80));
    }
    if (shown.find("\r\n---- ", atLeast - 2) == std::string::npos) {
        return ::testing::AssertionFailure() << "no note after the beginning";
    }
    return ::testing::AssertionSuccess();
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<gui::QuorvelProcess>();
        ASSERT_TRUE(app_->WaitUntilReady());
    }

    // A visible dialog of the program other than the main one and `except`.
    HWND WaitForDialog(HWND except = nullptr) {
        HWND found = nullptr;
        for (int i = 0; i < 3000 && found == nullptr; ++i) {
            found = OtherDialog(app_->ThreadId(), {app_->Dialog(), except});
            if (found == nullptr) {
                Sleep(5);
            }
        }
        return found;
    }
    bool WaitUntilGone(HWND window) {
        for (int i = 0; i < 3000; ++i) {
            if (!IsWindow(window) || !IsWindowVisible(window)) {
                return true;
            }
            Sleep(5);
        }
        return false;
    }
    void Press(HWND dialog, int id) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    // Clicks the main dialog's button without waiting: its handler runs the modal dialog.
    HWND OpenFileDialog(int button) {
        PostMessageA(app_->Dialog(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(app_->Control(button)));
        return WaitForDialog();
    }
    void EnterPath(HWND dialog, const std::wstring& path) {
        HWND box = GetDlgItem(dialog, kFileNameBox);
        ASSERT_NE(box, nullptr);
        gui::SetTextW(box, path);
        Press(dialog, IDOK);
    }
    // Loads the file through the open dialog.
    void LoadThroughDialog(const std::wstring& path) {
        HWND dialog = OpenFileDialog(IDC_BUTTON_LOAD);
        ASSERT_NE(dialog, nullptr) << "no open dialog";
        ASSERT_NO_FATAL_FAILURE(EnterPath(dialog, path));
        ASSERT_TRUE(WaitUntilGone(dialog));
        ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
    }
    // Chooses the file in the open dialog, which may refuse the name itself with a message
    // of its own: the message is closed and the dialog cancelled then.
    void TryLoadThroughDialog(const std::wstring& path) {
        HWND dialog = OpenFileDialog(IDC_BUTTON_LOAD);
        ASSERT_NE(dialog, nullptr) << "no open dialog";
        ASSERT_NO_FATAL_FAILURE(EnterPath(dialog, path));
        for (int i = 0; i < 3000 && IsWindowVisible(dialog); ++i) {
            if (HWND message = OtherDialog(app_->ThreadId(), {app_->Dialog(), dialog})) {
                Press(message, IDOK);
                ASSERT_TRUE(WaitUntilGone(message));
                Press(dialog, IDCANCEL);
            }
            Sleep(5);
        }
        ASSERT_TRUE(WaitUntilGone(dialog));
        ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
    }
    // Saves to the file through the save dialog, answering its questions with Yes.
    void SaveThroughDialog(const std::wstring& path) {
        HWND dialog = OpenFileDialog(IDC_BUTTON_SAVE);
        ASSERT_NE(dialog, nullptr) << "no save dialog";
        ASSERT_NO_FATAL_FAILURE(EnterPath(dialog, path));
        AnswerYesIfAsked(dialog);
        ASSERT_TRUE(WaitUntilGone(dialog));
        ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
    }
    void EnterPath(HWND dialog, const std::string& path) {
        HWND box = GetDlgItem(dialog, kFileNameBox);
        ASSERT_NE(box, nullptr);
        gui::SetText(box, path);
        Press(dialog, IDOK);
    }
    // Wine's save dialog does not ask before creating a file, as Windows' does; the
    // question is answered when it comes.
    void AnswerYesIfAsked(HWND fileDialog) {
        for (int i = 0; i < 3000 && IsWindowVisible(fileDialog); ++i) {
            if (HWND question = OtherDialog(app_->ThreadId(), {app_->Dialog(), fileDialog})) {
                Press(question, IDYES);
                return;
            }
            Sleep(5);
        }
    }
    // The question a file dialog asks before it closes: answered with Yes.
    void AnswerYes(HWND fileDialog) {
        HWND question = WaitForDialog(fileDialog);
        ASSERT_NE(question, nullptr) << "no question asked";
        ASSERT_NE(question, app_->Dialog());
        Press(question, IDYES);
        ASSERT_TRUE(WaitUntilGone(question));
    }

    // Runs the step while another thread asks the window for answers: it must answer
    // throughout, and has handled what the step started when this returns.
    void AnsweringThroughout(const char* what, const std::function<void()>& step) {
        gui::AnswerWatch watch(app_->Dialog(), kAnswerPatienceMs);
        step();
        EXPECT_TRUE(gui::WaitUntilIdle(app_->Dialog(), 120000)) << what;
        const double longest = watch.Stop();
        EXPECT_FALSE(watch.MissedAnAnswer()) << what << ": no answer for " << longest << " ms";
    }
    // Copy output, and what the clipboard then holds.
    std::string CopiedOutput() {
        gui::PutClipboardTextToStay("before");
        gui::Click(app_->Control(IDC_BUTTON_COPY));
        EXPECT_TRUE(gui::WaitUntilIdle(app_->Dialog(), 120000));
        return gui::ClipboardText();
    }
    std::string SavedOutput(const std::string& name) {
        const std::string path = folder_.FilePath(name);
        SaveThroughDialog(std::wstring(path.begin(), path.end()));
        std::string saved;
        EXPECT_TRUE(gui::ReadFileBytes(path, &saved)) << "nothing saved";
        DeleteFileA(path.c_str());
        return saved;
    }

    // Ends after the program: a file dialog makes the chosen folder the program's current
    // one, which cannot be removed while the program runs.
    gui::WideFolder wideFolder_;
    std::unique_ptr<gui::QuorvelProcess> app_;
    gui::TempFolder folder_;
};

TEST_F(FileDialogTest, LoadOpensTheChosenFileAndConvertsIt) {
    const std::string path = folder_.FilePath("chosen file.txt");
    ASSERT_TRUE(gui::WriteFileBytes(path, "Hello"));
    HWND dialog = OpenFileDialog(IDC_BUTTON_LOAD);
    ASSERT_NE(dialog, nullptr) << "no open dialog";
    EnterPath(dialog, path);
    ASSERT_TRUE(WaitUntilGone(dialog));
    ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
    EXPECT_EQ(gui::GetText(app_->Dialog()), path + " - Quorvel v1.10");
    EXPECT_EQ(gui::GetText(app_->Control(IDC_EDIT_INPUT)), "Hello");
    EXPECT_FALSE(IsReadOnly(app_->Control(IDC_EDIT_INPUT))) << "a small file's text is editable";
    EXPECT_EQ(gui::GetText(app_->Control(IDC_EDIT_OUTPUT)), "SGVsbG8=\r\n");
}

TEST_F(FileDialogTest, SaveAsksBeforeCreatingAndBeforeReplacing) {
    const std::string path = folder_.FilePath("saved output.txt");
    gui::TypeBytes(app_->Control(IDC_EDIT_INPUT), "first");
    HWND dialog = OpenFileDialog(IDC_BUTTON_SAVE);
    ASSERT_NE(dialog, nullptr) << "no save dialog";
    EnterPath(dialog, path);
    AnswerYesIfAsked(dialog);  // create a new file?
    ASSERT_TRUE(WaitUntilGone(dialog));
    ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
    std::string saved;
    ASSERT_TRUE(gui::ReadFileBytes(path, &saved));
    EXPECT_EQ(saved, "Zmlyc3Q=\r\n");

    gui::TypeBytes(app_->Control(IDC_EDIT_INPUT), " and second");
    dialog = OpenFileDialog(IDC_BUTTON_SAVE);
    ASSERT_NE(dialog, nullptr) << "no save dialog";
    EnterPath(dialog, path);
    ASSERT_NO_FATAL_FAILURE(AnswerYes(dialog));  // replace the existing file?
    ASSERT_TRUE(WaitUntilGone(dialog));
    ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
    ASSERT_TRUE(gui::ReadFileBytes(path, &saved));
    EXPECT_EQ(saved, "Zmlyc3QgYW5kIHNlY29uZA==\r\n") << Hex(saved);
}

// A drop from outside: the DROPFILES block placed in the program's process.
TEST_F(FileDialogTest, ADroppedFileWithAJapaneseNameIsLoaded) {
    const std::string path = folder_.FilePath("ドロップ 試験.txt");
    ASSERT_TRUE(gui::WriteFileBytes(path, "Hello"));
    ASSERT_TRUE(gui::DropFiles(app_->Dialog(), {path, folder_.FilePath("other.txt")}));
    EXPECT_EQ(gui::GetText(app_->Dialog()), path + " - Quorvel v1.10");
    EXPECT_EQ(gui::GetText(app_->Control(IDC_EDIT_OUTPUT)), "SGVsbG8=\r\n");
}

// Names the ANSI code page cannot spell, beside the look-alike that its spelling names.
const wchar_t kFarName[] = L"café 😀 한.txt";
const wchar_t kFarOutput[] = L"outé 😀 한.txt";
const wchar_t kFarDrop[] = L"dropé 한.txt";

TEST_F(FileDialogTest, NamesTheCodePageCannotSpellAreLoadedSavedAndDroppedAsThemselves) {
    const gui::WideFolder& folder = wideFolder_;
    ASSERT_TRUE(folder.Made());
    ASSERT_TRUE(gui::WriteWide(folder.FilePath(L"cafe.txt"), "look-alike"));
    ASSERT_TRUE(gui::WriteWide(folder.FilePath(L"oute.txt"), "look-alike"));
    ASSERT_TRUE(gui::WriteWide(folder.FilePath(kFarName), "Hello"));
    ASSERT_TRUE(gui::WriteWide(folder.FilePath(kFarDrop), "Drop"));

    ASSERT_NO_FATAL_FAILURE(LoadThroughDialog(folder.FilePath(kFarName)));
    EXPECT_EQ(gui::GetText(app_->Control(IDC_EDIT_INPUT)), "Hello");
    EXPECT_EQ(gui::DrawnText(app_->Dialog()), folder.FilePath(kFarName) + L" - Quorvel v1.10");

    ASSERT_NO_FATAL_FAILURE(SaveThroughDialog(folder.FilePath(kFarOutput)));
    std::string saved;
    EXPECT_TRUE(gui::ReadWide(folder.FilePath(kFarOutput), &saved));
    EXPECT_EQ(saved, "SGVsbG8=\r\n");

    ASSERT_TRUE(
        gui::DropFiles(app_->Dialog(), std::vector<std::wstring>{folder.FilePath(kFarDrop)}));
    EXPECT_EQ(gui::GetText(app_->Control(IDC_EDIT_OUTPUT)), "RHJvcA==\r\n");
    EXPECT_EQ(gui::DrawnText(app_->Dialog()), folder.FilePath(kFarDrop) + L" - Quorvel v1.10");

    for (const wchar_t* lookAlike : {L"cafe.txt", L"oute.txt"}) {
        std::string bytes;
        EXPECT_TRUE(gui::ReadWide(folder.FilePath(lookAlike), &bytes));
        EXPECT_EQ(bytes, "look-alike");
    }
    EXPECT_EQ(gui::Listing(folder.Path()).size(), 5u) << "a stray file";
}

// 90 × "あ" is 270 bytes of UTF-8, which Wine cuts to 85 × "あ", the namesake: neither
// Load, Save nor a drop may reach it, and Save makes no file of the cut name either.
TEST_F(FileDialogTest, ANameTooLongForTheFileSystemNeverReachesItsShorterNamesake) {
    const gui::WideFolder& folder = wideFolder_;
    ASSERT_TRUE(folder.Made());
    const std::wstring tooLong = folder.FilePath(std::wstring(90, L'あ'));
    if (gui::KeepsNameWhole(folder.Path(), std::wstring(90, L'あ'))) {
        GTEST_SKIP() << "this platform keeps such names whole: no other file to reach";
    }
    const std::wstring namesake = folder.FilePath(std::wstring(85, L'あ'));
    gui::TypeBytes(app_->Control(IDC_EDIT_INPUT), "Hi");
    for (const bool namesakeThere : {true, false}) {
        SCOPED_TRACE(namesakeThere ? "beside its namesake" : "alone");
        if (namesakeThere) {
            ASSERT_TRUE(gui::WriteWide(namesake, "the namesake's"));
            ASSERT_NO_FATAL_FAILURE(TryLoadThroughDialog(tooLong));
            ASSERT_TRUE(gui::DropFiles(app_->Dialog(), std::vector<std::wstring>{tooLong}));
            EXPECT_EQ(gui::GetText(app_->Control(IDC_EDIT_INPUT)), "Hi");
            EXPECT_EQ(gui::GetText(app_->Dialog()), "Quorvel v1.10");
        }
        ASSERT_NO_FATAL_FAILURE(SaveThroughDialog(tooLong));
        std::string bytes;
        if (namesakeThere) {
            EXPECT_TRUE(gui::ReadWide(namesake, &bytes));
            EXPECT_EQ(bytes, "the namesake's");
            ASSERT_TRUE(DeleteFileW(namesake.c_str()));
        }
        EXPECT_TRUE(gui::Listing(folder.Path()).empty()) << "a file made under the cut name";
    }
    EXPECT_EQ(gui::GetText(app_->Control(IDC_EDIT_OUTPUT)), "SGk=\r\n");
}

// A path of 300 bytes in the ANSI code page: more than MAX_PATH bytes, fewer characters.
// Its folder and file names stay under 255 bytes in UTF-8, which Wine's Unix side takes.
TEST_F(FileDialogTest, ALongJapanesePathIsLoadedAndSavedThroughTheDialogs) {
    const gui::WideFolder& folder = wideFolder_;
    ASSERT_TRUE(folder.Made());
    const int folderBytes =
        WideCharToMultiByte(CP_ACP, 0, folder.Path().c_str(), -1, nullptr, 0, nullptr, nullptr) - 1;
    const std::wstring subfolder = folder.FilePath(std::wstring(60, L'漢'));
    ASSERT_TRUE(CreateDirectoryW(subfolder.c_str(), nullptr));
    // folder, "\", 60 characters, "\", the name, "i.txt"
    const size_t nameBytes = 300 - static_cast<size_t>(folderBytes) - 1 - 120 - 1 - 5;
    const std::wstring stem =
        subfolder + L"\\" + std::wstring(nameBytes / 2, L'字') + (nameBytes % 2 != 0 ? L"x" : L"");
    const std::wstring in = stem + L"i.txt";
    const std::wstring out = stem + L"o.txt";
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, in.c_str(), -1, nullptr, 0, nullptr, nullptr), 301);
    ASSERT_TRUE(gui::WriteWide(in, "Hello"));

    ASSERT_NO_FATAL_FAILURE(LoadThroughDialog(in));
    EXPECT_EQ(gui::GetText(app_->Control(IDC_EDIT_OUTPUT)), "SGVsbG8=\r\n");
    EXPECT_EQ(gui::DrawnText(app_->Dialog()), in + L" - Quorvel v1.10");
    ASSERT_NO_FATAL_FAILURE(SaveThroughDialog(out));
    std::string saved;
    EXPECT_TRUE(gui::ReadWide(out, &saved)) << "nothing saved";
    EXPECT_EQ(saved, "SGVsbG8=\r\n");
}

// ---- Large files -----------------------------------------------------------------------

// Far more than a box draws at once: the window answers throughout, the boxes show the
// beginning and a note, and Save and Copy output give the whole result.
TEST_F(FileDialogTest, LargeFilesDroppedInEncodeModeAreSavedAndCopiedWhole) {
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"photo 5 MiB.jpg", testing_support::BinaryBytes(size_t{5} << 20)},
        {"document 48 MiB.pdf", testing_support::BinaryBytes(size_t{48} << 20)},
        {"text 3 MiB.txt", TextLines(size_t{3} << 20)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = folder_.FilePath(file.name);
        ASSERT_TRUE(gui::WriteFileBytes(path, file.bytes));
        const std::string expected = Reference76(file.bytes);
        AnsweringThroughout("drop", [&] { EXPECT_TRUE(gui::DropFiles(app_->Dialog(), {path})); });
        EXPECT_EQ(gui::GetText(app_->Dialog()), path + " - Quorvel v1.10");
        const HWND input = app_->Control(IDC_EDIT_INPUT);
        EXPECT_TRUE(IsReadOnly(input));
        const bool binary = file.bytes.find('\0') != std::string::npos;
        const std::string beginning = file.bytes.substr(0, 16 * 256);
        EXPECT_TRUE(ShowsTheBeginningOf(
            gui::GetText(input), binary ? ReferenceDump(beginning) : beginning, 4096, binary));
        EXPECT_TRUE(
            ShowsTheBeginningOf(gui::GetText(app_->Control(IDC_EDIT_OUTPUT)), expected, 76 * 100));
        EXPECT_TRUE(SameBytes(expected, SavedOutput("saved.b64")));
        EXPECT_TRUE(SameBytes(expected, CopiedOutput()));
        DeleteFileA(path.c_str());
    }
}

TEST_F(FileDialogTest, TheBase64OfALargeBinaryFileLoadedInDecodeModeGivesItsExactBytes) {
    const std::string bytes = testing_support::BinaryBytes(size_t{20} << 20);
    const std::string path = folder_.FilePath("large.b64");
    ASSERT_TRUE(gui::WriteFileBytes(path, Reference76(bytes)));
    gui::Click(app_->Control(IDC_RADIO_DECODE));
    AnsweringThroughout("load", [&] {
        ASSERT_NO_FATAL_FAILURE(LoadThroughDialog(std::wstring(path.begin(), path.end())));
    });
    EXPECT_TRUE(gui::IsChecked(app_->Control(IDC_CHECK_BINARY)));
    const std::string dump = ReferenceDump(bytes);
    EXPECT_TRUE(
        ShowsTheBeginningOf(gui::GetText(app_->Control(IDC_EDIT_OUTPUT)), dump, 70 * 100, true));
    EXPECT_TRUE(SameBytes(bytes, SavedOutput("saved.bin")));
    EXPECT_TRUE(SameBytes(dump, CopiedOutput())) << "the whole dump";

    // The other view and the other mode convert the whole data again, answering throughout.
    AnsweringThroughout("text view", [&] { gui::Click(app_->Control(IDC_CHECK_BINARY)); });
    EXPECT_FALSE(gui::IsChecked(app_->Control(IDC_CHECK_BINARY)));
    AnsweringThroughout("encode mode", [&] { gui::Click(app_->Control(IDC_RADIO_ENCODE)); });
    AnsweringThroughout("decode mode", [&] { gui::Click(app_->Control(IDC_RADIO_DECODE)); });
    EXPECT_TRUE(SameBytes(bytes, SavedOutput("again.bin")));
}

}  // namespace
