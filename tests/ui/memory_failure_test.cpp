// Memory that runs out in the middle of a change of the output box or of a conversion:
// the box must not trust a held text it could not bring up to date, and the main dialog
// must end with an output that belongs to no stale input, and convert again afterwards.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "core/preview.h"
#include "settings/ini_file.h"
#include "tests/support/clipboard_text.h"
#include "tests/support/hex.h"
#include "tests/support/reference_codec.h"
#include "tests/support/same_bytes.h"
#include "tests/support/win_handle.h"
#include "tests/ui/error_boxes.h"
#include "tests/ui/failing_allocation.h"
#include "tests/ui/message_pump.h"
#include "toolkit/app_module.h"
#include "ui/main_dlg.h"
#include "ui/output_box.h"

namespace {

using testing_support::WindowText;

constexpr DWORD kOutputStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | ES_READONLY |
                               ES_WANTRETURN | WS_VSCROLL | WS_BORDER;

std::string Lines(size_t count, const std::string& line) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += line + "\r\n";
    }
    return text;
}

// The held text grows in a replacement after the box has taken it, and its storage
// cannot grow: the box and the held text differ, with the same number of characters
// ("ab" gave way to "X日"). A next text that differs from the stale one only in the
// middle must still end as the box's whole text.
TEST(OutputBoxMemory, AHeldTextLeftStaleByAFailureIsNotTrusted) {
    const HWND parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600, 400, nullptr,
                                          nullptr, nullptr, nullptr);
    const HWND box = ::CreateWindowExA(0, "EDIT", "", kOutputStyle, 0, 0, 560, 380, parent, nullptr,
                                       ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(box, nullptr);
    COutputBox output;
    output.Attach(box);

    const std::string first = Lines(2000, "\x93\xFA\x96\x7B\x8C\xEA") + "ab";  // 日本語
    output.SetText(first);
    std::string second = first;
    second.replace(second.size() - 2, 2, "X\x93\xFA");
    {
        const FailLargeAllocations noMemory(first.size() + 1);
        EXPECT_THROW(output.SetText(second), std::bad_alloc);
    }
    ASSERT_EQ(WindowText(box), second) << "the box took the change before the failure";

    std::string third = first;
    third[first.size() / 2] = 'Z';
    third[first.size() / 2 + 1] = 'Z';
    output.SetText(third);
    EXPECT_TRUE(SameBytes(third, WindowText(box)));
    EXPECT_EQ(output.Text(), third);
    ::DestroyWindow(parent);
}

class MainDlgMemoryTest : public ::testing::Test {
public:  // the steps of a table reach the fixture through a reference
    void SetUp() override {
        m_dialog.m_settings = &m_settings;
        ASSERT_NE(m_dialog.Create(nullptr, 0), nullptr);
        DeliverWaitingMessages(m_loop);
    }
    void TearDown() override {
        if (m_dialog.m_hWnd != nullptr) {
            m_dialog.DestroyWindow();
        }
        DeliverWaitingMessages(m_loop);
        ::DeleteFileA((GetExeDirectory() + GetExeBaseName() + ".ini").c_str());
    }
    HWND Item(int id) const { return m_dialog.GetDlgItem(id); }
    std::string Output() const { return WindowText(Item(IDC_EDIT_OUTPUT)); }
    void Click(int id) { ::SendMessageA(Item(id), BM_CLICK, 0, 0); }
    void Type(char c) {
        ::SendMessageA(Item(IDC_EDIT_INPUT), WM_CHAR, static_cast<unsigned char>(c), 1);
    }

    // What the output box shows for the input in the current mode, from scratch.
    std::string Converted(const std::string& input) const {
        if (m_settings.mode == 0) {
            const std::string encoded =
                reference::Base64Encode(reinterpret_cast<const unsigned char*>(input.data()),
                                        static_cast<uint32_t>(input.size()), kDefaultAlphabet);
            std::string wrapped;
            for (size_t pos = 0; pos < encoded.size(); pos += 76) {
                wrapped += encoded.substr(pos, 76) + "\r\n";
            }
            return wrapped;
        }
        std::string base64;
        for (const char c : input) {
            if (c != '\r' && c != '\n') {
                base64 += c;
            }
        }
        std::string decoded(reference::Base64Decode(nullptr, base64, kDefaultAlphabet), '\0');
        decoded.resize(reference::Base64Decode(reinterpret_cast<unsigned char*>(&decoded[0]),
                                               base64, kDefaultAlphabet));
        return decoded;  // no zero byte in these inputs' decoding
    }

    testing_support::ErrorBoxes m_errorBoxes;  // a box would otherwise wait for ever
    tk::CMessageLoop m_loop;
    tk::MessageLoopRegistration m_registration{tk::g_module, m_loop};
    AppSettings m_settings;
    CMainDlg m_dialog;
};

// Every way a conversion starts, made to run out of memory: the output box, the encoded
// text and the decoded bytes end empty, the check box clear; the next edit converts.
// Each case's input is larger than any before, so that the conversion needs new storage.
TEST_F(MainDlgMemoryTest, AConversionWithoutMemoryLeavesNoOutputAndTheNextOneWorks) {
    const struct {
        const char* name;
        int mode;             // the mode before the step
        bool convertedFirst;  // the large input converted before the step
        void (*step)(MainDlgMemoryTest&, const std::string& text);
    } cases[] = {
        {"the Encode button", 1, false,
         [](MainDlgMemoryTest& t, const std::string&) { t.Click(IDC_RADIO_ENCODE); }},
        {"the Decode button", 0, false,
         [](MainDlgMemoryTest& t, const std::string&) { t.Click(IDC_RADIO_DECODE); }},
        {"a paste into the box", 0, false,
         [](MainDlgMemoryTest& t, const std::string&) {
             ::SendMessageA(t.Item(IDC_EDIT_INPUT), EM_SETSEL, 0, -1);
             ::SendMessageA(t.Item(IDC_EDIT_INPUT), WM_PASTE, 0, 0);
         }},
        {"the Binary check box", 1, true,
         [](MainDlgMemoryTest& t, const std::string&) { t.Click(IDC_CHECK_BINARY); }},
    };
    size_t lines = 1000;
    for (const auto& c : cases) {
        lines *= 2;
        const std::string text = Lines(lines, std::string(64, 'Q'));
        const int radio = c.mode == 0 ? IDC_RADIO_ENCODE : IDC_RADIO_DECODE;
        m_dialog.SetInputText(c.convertedFirst ? text.c_str() : "QUJD");
        Click(radio);
        ASSERT_FALSE(Output().empty()) << c.name;
        m_dialog.SetInputText(text.c_str());
        ASSERT_TRUE(testing_support::PutClipboardText(text + "QUJD"));  // for the paste
        const size_t refused = FailLargeAllocations::Refused();
        {
            const FailLargeAllocations noMemory(64 << 10);
            c.step(*this, text);
        }
        EXPECT_GT(FailLargeAllocations::Refused(), refused) << c.name << ": nothing ran out";
        EXPECT_EQ(Output().size(), 0u) << c.name;
        EXPECT_EQ(m_dialog.Model().Output().size(), 0u) << c.name;
        EXPECT_EQ(m_dialog.Model().Decoded().size(), 0u) << c.name;
        EXPECT_FALSE(m_dialog.IsDlgButtonChecked(IDC_CHECK_BINARY)) << c.name;

        Type('Q');
        const std::string input = WindowText(Item(IDC_EDIT_INPUT));
        const std::string converted = Converted(input);
        EXPECT_TRUE(SameBytes(converted, m_dialog.WholeOutputText())) << c.name;
        EXPECT_TRUE(SameBytes(PreviewText(converted, PreviewKind::kOutput), Output())) << c.name;
        EXPECT_TRUE(m_errorBoxes.Take().empty()) << c.name << ": the paste itself was refused";
    }
}

}  // namespace
