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
        EXPECT_EQ(
            m_app.TakeErrorBox(),
            "貼り付けできませんでした。\r\n\r\nテキストが大きすぎます (上限 4,194,304 文字)。")
            << way.name;
        SetForegroundWindow(m_app.Dialog());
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

namespace {

// Wide text alone on the clipboard, as a browser or a modern editor offers it; the system
// makes CF_TEXT of it only when asked, with look-alikes and "?".
::testing::AssertionResult PutClipboardUnicode(const std::wstring& text) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (!OpenClipboardSoon()) {
            return ::testing::AssertionFailure() << "the clipboard stays open";
        }
        EmptyClipboard();
        const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
            GlobalFree(memory);
        }
        CloseClipboard();
        bool there = false;
        if (OpenClipboardSoon()) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                there = std::wstring(static_cast<const wchar_t*>(GlobalLock(data))) == text;
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        if (there) {
            return ::testing::AssertionSuccess();
        }
        Sleep(100);
    }
    return ::testing::AssertionFailure() << "the clipboard does not keep a text";
}

std::string Encoded(const std::string& bytes) {
    return reference::Base64Encode(
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=");
}

std::string UnheldPasteMessage(const char* codePoint) {
    return std::string("貼り付けできませんでした。\r\n\r\n文字 ") + codePoint +
           " は日本語の文字コード (Shift_JIS) で表せません。\r\n"
           "このようなテキストはファイルに保存して「読み込む」で開いてください。"
           "ファイルはバイトのまま変換されます。";
}

// Texts with characters that code page 932 lacks, and the first of them: accented
// Latin, a symbol, an emoji (a surrogate pair), Hangul, and a best-fit look-alike ("ç"
// would become "c"; "〜" would become the full-width tilde).
const struct {
    const wchar_t* text;
    const char* firstUnheld;
} kUnheldTexts[] = {
    {L"caf\u00e9 \u2603 \U0001F600", "U+00E9"}, {L"\ud55c\uad6d\uc5b4", "U+D55C"},
    {L"\u03a9\u2248\u00e7\u221a", "U+2248"},    {L"ab\u301c", "U+301C"},
    {L"\u65e5\u672c \U0001F600", "U+1F600"},
};

// Text that code page 932 holds, its own "?" and "・" included, with its bytes there.
const wchar_t kHeldText[] = L"\u65e5\u672c\u8a9e\u30c6\u30ad\u30b9\u30c8 ?\u30fb\uff5e";
const char kHeldBytes[] =
    "\x93\xfa\x96\x7b\x8c\xea\x83\x65\x83\x4c\x83\x58\x83\x67 ?\x81\x45\x81\x60";

TEST_F(PasteTest, UnicodeTextIsPastedOnlyWhenCodePage932HoldsItExactly) {
    std::vector<PasteWay> ways(std::begin(kKeyboardWays), std::end(kKeyboardWays));
    static HWND input = nullptr;
    static HWND button = nullptr;
    input = Input();
    button = m_app.Control(IDC_BUTTON_PASTE);
    ways.push_back({"WM_PASTE", [] { gui::Send(input, WM_PASTE, 0, 0); }});
    ways.push_back({"the Paste button",
                    [] { PostMessageA(GetParent(button), WM_COMMAND, IDC_BUTTON_PASTE, 0); }});
    // Each way pastes two of the texts, and each text is pasted two ways.
    const size_t texts = std::size(kUnheldTexts);
    for (size_t w = 0; w < ways.size(); ++w) {
        const PasteWay& way = ways[w];
        for (const auto& unheld : {kUnheldTexts[w % texts], kUnheldTexts[(w + 1) % texts]}) {
            ASSERT_NO_FATAL_FAILURE(FocusEmptyInput());
            ASSERT_TRUE(PutClipboardUnicode(unheld.text));
            way.paste();
            EXPECT_EQ(m_app.TakeErrorBox(), UnheldPasteMessage(unheld.firstUnheld))
                << way.name << " " << unheld.firstUnheld;
            SetForegroundWindow(m_app.Dialog());
            EXPECT_EQ(TextAfterKeys(), "") << way.name << ": the box took part of the paste";
            EXPECT_EQ(OutputText(), "eA==\r\n") << way.name << ": only the marker is converted";
        }
        ASSERT_NO_FATAL_FAILURE(FocusEmptyInput());
        ASSERT_TRUE(PutClipboardUnicode(kHeldText));
        way.paste();
        ASSERT_TRUE(gui::WaitUntilIdle(m_app.Dialog()));
        PressKey({VK_CONTROL}, VK_END);  // the Paste button leaves the caret at the start
        const std::string pasted = TextAfterKeys();
        EXPECT_EQ(Hex(pasted), Hex(kHeldBytes)) << way.name;
        EXPECT_EQ(gui::GetTextW(Input()), std::wstring(kHeldText) + L"x") << way.name;
        EXPECT_EQ(OutputText(), Encoded(std::string(kHeldBytes) + "x") + "\r\n") << way.name;
        EXPECT_EQ(m_app.TakeErrorBox(0), std::nullopt) << way.name;
    }
}

// A character typed or sent by an input method arrives whole: posted as ANSI with its
// double-byte code, or sent as Unicode. One that code page 932 lacks is refused, and
// typing goes on.
TEST_F(PasteTest, TypedJapaneseArrivesWholeAndCharactersTheCodePageLacksAreRefused) {
    ASSERT_NO_FATAL_FAILURE(FocusEmptyInput());
    const HWND box = Input();
    // An input method sends one character at a time; the box turns WM_IME_CHAR into a
    // WM_CHAR that it posts itself.
    PostMessageA(box, WM_IME_CHAR, 0x8365, 1);  // テ
    ASSERT_TRUE(gui::WaitUntilIdle(m_app.Dialog()));
    PostMessageW(box, WM_IME_CHAR, 0x00E9, 1);  // é: refused
    ASSERT_TRUE(gui::WaitUntilIdle(m_app.Dialog()));
    PostMessageW(box, WM_CHAR, 0x30B9, 1);  // ス
    PostMessageW(box, WM_CHAR, 0xD83D, 1);  // 😀, both halves refused
    PostMessageW(box, WM_CHAR, 0xDE00, 1);
    ASSERT_TRUE(gui::WaitUntilIdle(m_app.Dialog()));
    SendMessageW(box, WM_IME_CHAR, 0x30C8, 1);  // ト
    ASSERT_TRUE(gui::WaitUntilIdle(m_app.Dialog()));
    SendMessageW(box, WM_CHAR, 0x00E7, 1);  // ç: refused
    PostMessageA(box, WM_CHAR, 0x93, 1);    // 日, as two ANSI bytes
    PostMessageA(box, WM_CHAR, 0xFA, 1);
    ASSERT_TRUE(gui::WaitUntilIdle(m_app.Dialog()));
    EXPECT_EQ(Hex(InputText()), Hex("\x83\x65\x83\x58\x83\x67\x93\xfa"));
    EXPECT_EQ(gui::GetTextW(box), L"\u30c6\u30b9\u30c8\u65e5");
    EXPECT_EQ(OutputText(), Encoded("\x83\x65\x83\x58\x83\x67\x93\xfa") + "\r\n");
}

TEST_F(PasteTest, TheAlphabetBoxTakesTypedJapaneseWholeAndRefusesWhatTheCodePageLacks) {
    PostMessageA(m_app.Dialog(), WM_COMMAND, IDC_BUTTON_OPTIONS, 0);
    HWND options = nullptr;
    for (int i = 0; i < 3000 && options == nullptr; ++i) {
        options = gui::OwnedWindow(m_app.ThreadId(), m_app.Dialog(), "#32770");
        Sleep(options == nullptr ? 5 : 0);
    }
    ASSERT_NE(options, nullptr) << "no options dialog";
    const HWND chars = GetDlgItem(options, IDC_EDIT_CHARS);
    gui::SetText(chars, "");
    // The dialog's modal loop runs on the main dialog's thread.
    PostMessageA(chars, WM_IME_CHAR, 0x8365, 1);  // テ
    ASSERT_TRUE(gui::WaitUntilIdle(m_app.Dialog()));
    PostMessageW(chars, WM_CHAR, 0x00E9, 1);      // é: refused
    SendMessageW(chars, WM_IME_CHAR, 0x30C8, 1);  // ト
    ASSERT_TRUE(gui::WaitUntilIdle(m_app.Dialog()));
    EXPECT_EQ(Hex(gui::GetText(chars)), Hex("\x83\x65\x83\x67"));

    ASSERT_TRUE(PutClipboardUnicode(L"caf\u00e9"));
    PostMessageA(chars, WM_PASTE, 0, 0);
    EXPECT_EQ(m_app.TakeErrorBox(), UnheldPasteMessage("U+00E9"));
    EXPECT_EQ(Hex(gui::GetText(chars)), Hex("\x83\x65\x83\x67")) << "the paste is refused whole";
    PostMessageA(options, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace
