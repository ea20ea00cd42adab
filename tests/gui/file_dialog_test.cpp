// Load and Save through the system's file dialogs, driven from outside as a user would:
// the dialog is found, the path entered and confirmed, and the save dialog's create and
// overwrite questions answered.
#include "tests/gui/quorvel_driver.h"
#include "tests/gui/wide_files.h"

#include "res/resource.h"
#include "tests/support/hex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr int kFileNameBox = 0x47C;  // cmb13: the Explorer-style dialog's file name box

// A visible dialog of the thread other than those excepted.
HWND OtherDialog(DWORD threadId, std::initializer_list<HWND> except) {
    return gui::FindThreadWindow(threadId, [&](HWND window) {
        return std::find(except.begin(), except.end(), window) == except.end() &&
               IsWindowVisible(window) && gui::ClassName(window) == "#32770";
    });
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

}  // namespace
