// Texts that end in a lead byte without its trail, put into windows by the program: given
// such a byte, the platform takes the terminating zero as its trail and reads on past the
// text. Every way in shows it as "・" (81 45), and what is converted is what the input
// box then shows.
#include "toolkit/window_text.h"

#include <windows.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/base64.h"
#include "settings/codepage.h"
#include "settings/ini_file.h"
#include "tests/gui/quorvel_driver.h"
#include "tests/support/clipboard_text.h"
#include "tests/support/hex.h"
#include "tests/support/reference_codec.h"
#include "tests/support/win_handle.h"
#include "cmdline/startup_commands.h"
#include "tests/ui/message_pump.h"
#include "toolkit/app_module.h"
#include "ui/main_dlg.h"

namespace {

using testing_support::WindowText;

std::string Encoded76(const std::string& bytes) {
    const std::string encoded =
        reference::Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<uint32_t>(bytes.size()), kDefaultAlphabet);
    std::string wrapped;
    for (size_t pos = 0; pos < encoded.size(); pos += 76) {
        wrapped += encoded.substr(pos, 76) + "\r\n";
    }
    return wrapped;
}

class EditWindow {
public:
    EditWindow()
        : m_window(::CreateWindowExA(0, "EDIT", "", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 100, 20,
                                     nullptr, nullptr, nullptr, nullptr)) {}
    EditWindow(const EditWindow&) = delete;
    EditWindow& operator=(const EditWindow&) = delete;
    ~EditWindow() { ::DestroyWindow(m_window); }
    HWND Get() const { return m_window; }

private:
    HWND m_window;
};

TEST(SetWindowText932, ShowsALoneLeadByteAtTheEndAsTheMiddleDot) {
    const EditWindow edit;
    ASSERT_NE(edit.Get(), nullptr);
    const struct {
        std::string text, shown;
    } cases[] = {
        {"ABC\x82", "ABC\x81\x45"},
        {"x\x82", "x\x81\x45"},
        {"\x81\x81\x81", "\x81\x81\x81\x45"},
        {"\x93\xFA\x96\x7B", "\x93\xFA\x96\x7B"},  // 日本: whole characters stay
        {"ABC", "ABC"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SetWindowText932(edit.Get(), c.text.c_str());
        EXPECT_EQ(Hex(WindowText(edit.Get())), Hex(c.shown)) << Hex(c.text);
    }
}

class LoneLeadByteTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (m_dialog.m_hWnd != nullptr) {
            m_dialog.DestroyWindow();
        }
        DeliverWaitingMessages(m_loop);
        ::DeleteFileA((GetExeDirectory() + GetExeBaseName() + ".ini").c_str());
    }
    // The command line's tail, as ANSI text, as the program is started with it.
    void Open(AppSettings* settings, const std::string& tail = "") {
        m_dialog.m_settings = settings;
        m_startup = std::make_unique<StartupCommands>(
            m_dialog.Model(), m_dialog,
            ProcessCommandLine{L"quorvel.exe " + ToWide(tail, kAnsiCodePage),
                               ToWide(tail, kAnsiCodePage), tail});
        m_dialog.UseStartupCommands(m_startup.get());
        ASSERT_NE(m_dialog.Create(nullptr, 0), nullptr);
        DeliverWaitingMessages(m_loop);  // the first conversion
    }
    HWND Item(int id) const { return m_dialog.GetDlgItem(id); }
    std::string Input() const { return WindowText(Item(IDC_EDIT_INPUT)); }
    std::string Output() const { return WindowText(Item(IDC_EDIT_OUTPUT)); }
    std::string InputBytes() const {
        return std::string(reinterpret_cast<const char*>(m_dialog.Model().Input().data()),
                           m_dialog.Model().Input().size());
    }

    tk::CMessageLoop m_loop;
    tk::MessageLoopRegistration m_registration{tk::g_module, m_loop};
    CMainDlg m_dialog;
    std::unique_ptr<StartupCommands> m_startup;
};

TEST_F(LoneLeadByteTest, TheInputBoxShowsItAsTheMiddleDotAndThatIsConverted) {
    const struct {
        const char* way;
        std::string text, shown;
    } cases[] = {
        {"Paste button", "ABC\x82", "ABC\x81\x45"},
        {"Paste button", "x\x82", "x\x81\x45"},
        {"Paste button", "\x93\xFA\x81\x81\x81", "\x93\xFA\x81\x81\x81\x45"},
        {"Paste button", "ABC\x82\xA0", "ABC\x82\xA0"},  // あ: nothing to guard
        // Wine pastes its own Unicode form of the clipboard's text: whatever it makes of
        // the byte, the box and the input agree.
        {"Ctrl+V", "ABC\x82", ""},
    };
    AppSettings settings;
    Open(&settings);
    for (const auto& c : cases) {
        ASSERT_TRUE(testing_support::PutClipboardText(c.text));
        if (std::string(c.way) == "Ctrl+V") {
            m_dialog.SetInputText("");
            ::SendMessageA(Item(IDC_EDIT_INPUT), WM_CHAR, 0x16, 1);
        } else {
            m_dialog.SendMessageA(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_PASTE, BN_CLICKED), 0);
        }
        const std::string shown = Input();
        if (!c.shown.empty()) {
            EXPECT_EQ(Hex(shown), Hex(c.shown)) << c.way << " " << Hex(c.text);
        }
        EXPECT_EQ(Hex(InputBytes()), Hex(shown)) << c.way << " " << Hex(c.text);
        EXPECT_EQ(Output(), Encoded76(shown)) << c.way << " " << Hex(c.text);
    }
}

TEST_F(LoneLeadByteTest, FromTheCommandLine) {
    AppSettings settings;
    Open(&settings, "ABC\x82");
    EXPECT_EQ(Hex(Input()), Hex("ABC\x81\x45"));
    EXPECT_EQ(Output(), Encoded76("ABC\x81\x45"));
}

// A loaded file is converted by its bytes, whatever the box shows of them.
TEST_F(LoneLeadByteTest, FromAFileTheBoxShowsTheMiddleDotAndTheFileBytesAreConverted) {
    AppSettings settings;
    Open(&settings);
    gui::TempFolder folder;
    const std::string path = folder.FilePath("lead.txt");
    ASSERT_TRUE(gui::WriteFileBytes(path, "ABC\x82"));
    ASSERT_TRUE(m_dialog.LoadFile(ToWide(path, kAnsiCodePage)));
    EXPECT_EQ(Hex(Input()), Hex("ABC\x81\x45"));
    m_dialog.EncodeInput();
    EXPECT_EQ(Output(), Encoded76("ABC\x82"));
}

}  // namespace
