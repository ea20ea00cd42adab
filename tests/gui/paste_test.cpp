// Pasting into the real program's input box every way a user or another program can:
// Ctrl+V, Shift+Insert and the box's context menu with real input (SendInput: the
// system's input queue and key state, the path the keyboard's own keys take), WM_PASTE
// sent from this process, and the Paste button. A text larger than the box takes is
// refused whole; text that ends in a lone lead byte arrives as the box then shows it.
#include "tests/gui/other_clipboard.h"
#include "tests/gui/quorvel_driver.h"

#include "res/resource.h"
#include "tests/support/hex.h"
#include "tests/support/reference_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using gui::OpenClipboardSoon;

size_t ClipboardTextSize() {
    size_t size = 0;
    if (OpenClipboardSoon()) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            size = strnlen(static_cast<const char*>(GlobalLock(data)), GlobalSize(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    return size;
}

// The bytes as CF_TEXT; seen there afterwards, since Wine's desktop process may still take
// an empty X clipboard over after a program's first window.
::testing::AssertionResult PutClipboardText(const std::string& text) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (!OpenClipboardSoon()) {
            return ::testing::AssertionFailure() << "the clipboard stays open";
        }
        EmptyClipboard();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        if (SetClipboardData(CF_TEXT, memory) == nullptr) {
            GlobalFree(memory);
        }
        CloseClipboard();
        if (ClipboardTextSize() == text.size()) {
            return ::testing::AssertionSuccess();
        }
        Sleep(100);
    }
    return ::testing::AssertionFailure() << "the clipboard does not keep a text";
}

// Key presses through the system's input queue, as the keyboard makes them: each key of
// `held` goes down, then `key` is pressed and released, then the held keys come up.
void PressKey(std::initializer_list<WORD> held, WORD key) {
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD virtualKey, bool up) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        if (virtualKey == VK_INSERT || virtualKey == VK_DELETE || virtualKey == VK_APPS) {
            input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        }
        inputs.push_back(input);
    };
    for (const WORD k : held) {
        add(k, false);
    }
    add(key, false);
    add(key, true);
    for (auto k = std::rbegin(held); k != std::rend(held); ++k) {
        add(*k, true);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Text that no paste of these tests holds: once it shows, the keys before it were handled.
constexpr char kMarker = 'x';

class PasteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_app.WaitUntilReady());
        SetForegroundWindow(m_app.Dialog());
    }

    HWND Input() const { return m_app.Control(IDC_EDIT_INPUT); }
    std::string InputText() const { return gui::GetText(Input()); }
    std::string OutputText() const { return gui::GetText(m_app.Control(IDC_EDIT_OUTPUT)); }

    // The input box emptied and focused by a real click, ready for keys.
    void FocusEmptyInput() {
        gui::SetText(Input(), "");
        gui::Click(m_app.Control(IDC_RADIO_ENCODE));  // converts the empty box
        SetForegroundWindow(m_app.Dialog());
        gui::PostMouseClick(Input());
        ASSERT_TRUE(gui::WaitUntilIdle(m_app.Dialog()));
    }

    // Types the marker with a real key and waits for it: every key sent before it has
    // been handled by then. The box's text without the marker.
    std::string TextAfterKeys() {
        PressKey({}, 'X');
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const std::string text = InputText();
            if (!text.empty() && text.back() == kMarker) {
                return text.substr(0, text.size() - 1);
            }
            Sleep(10);
        }
        ADD_FAILURE() << "the marker key did not arrive; the box holds " << InputText().size()
                      << " bytes";
        return InputText();
    }

    gui::QuorvelProcess m_app;
};

// Every way a user pastes with the keyboard or the box's menu. The menu item is reached
// with the arrow keys: Undo, Cut, Copy, Paste (separators and disabled items are skipped).
struct PasteWay {
    const char* name;
    void (*paste)();
};

const PasteWay kKeyboardWays[] = {
    {"Ctrl+V", [] { PressKey({VK_CONTROL}, 'V'); }},
    {"Shift+Insert", [] { PressKey({VK_SHIFT}, VK_INSERT); }},
    {"the context menu's Paste",
     [] {
         PressKey({VK_SHIFT}, VK_F10);
         PressKey({}, 'P');  // the item's mnemonic
     }},
};

TEST_F(PasteTest, AnOversizedPasteIsRefusedWholeWhicheverKeyOrMenuPastes) {
    const std::string fits = "QUJD";
    const std::string tooLarge(size_t{5} << 20, 'Q');  // more than the box's 4 MiB
    for (const PasteWay& way : kKeyboardWays) {
        ASSERT_NO_FATAL_FAILURE(FocusEmptyInput());
        ASSERT_TRUE(PutClipboardText(fits));
        way.paste();
        EXPECT_EQ(TextAfterKeys(), fits) << way.name << ": a text that fits is pasted";

        ASSERT_NO_FATAL_FAILURE(FocusEmptyInput());
        ASSERT_TRUE(PutClipboardText(tooLarge));
        way.paste();
        const std::string left = TextAfterKeys();
        EXPECT_EQ(left.size(), 0u) << way.name << ": the box kept part of the paste";
        const std::string output = OutputText();
        EXPECT_TRUE(output == "eA==\r\n")
            << way.name << ": only the marker is converted; the output holds " << output.size()
            << " bytes";
    }
}

TEST_F(PasteTest, WmPasteFromAnotherProgramRefusesAnOversizedTextWhole) {
    ASSERT_TRUE(PutClipboardText(std::string(size_t{5} << 20, 'Q')));
    gui::Send(Input(), WM_PASTE, 0, 0);
    EXPECT_EQ(InputText().size(), 0u);
    EXPECT_EQ(OutputText(), "");

    ASSERT_TRUE(PutClipboardText("QUJD"));
    gui::Send(Input(), WM_PASTE, 0, 0);
    EXPECT_EQ(InputText(), "QUJD");
    EXPECT_EQ(OutputText(), "UVVKRA==\r\n");
}

// The Paste button with text that ends in a lead byte without its trail: the box shows it
// as "・", and the bytes converted are the ones the box shows.
TEST_F(PasteTest, ALoneLeadByteAtTheEndIsPastedAsTheMiddleDot) {
    for (const std::string text : {"ABC\x82", "x\x82"}) {
        ASSERT_TRUE(PutClipboardText(text));
        gui::Click(m_app.Control(IDC_BUTTON_PASTE));
        const std::string shown = text.substr(0, text.size() - 1) + "\x81\x45";
        EXPECT_EQ(Hex(InputText()), Hex(shown)) << Hex(text);
        const std::string encoded = reference::Base64Encode(
            reinterpret_cast<const unsigned char*>(shown.data()),
            static_cast<uint32_t>(shown.size()),
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=");
        EXPECT_EQ(OutputText(), encoded + "\r\n") << Hex(text) << ": output " << OutputText();
    }
}

}  // namespace
