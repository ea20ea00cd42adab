// Load and Save through the system's file dialogs, driven from outside as a user would:
// the dialog is found, the path entered and confirmed, and the save dialog's create and
// overwrite questions answered.
#include "tests/gui/quorvel_driver.h"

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

}  // namespace
