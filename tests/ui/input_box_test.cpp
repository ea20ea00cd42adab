// The input box's reading: after every edit the text it reads during the box's EN_UPDATE
// must be the box's whole text, whether it read one line or all of them.
#include "ui/input_box.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/clipboard_text.h"
#include "tests/support/hex.h"
#include "tests/support/same_bytes.h"
#include "tests/ui/error_boxes.h"

namespace {

constexpr DWORD kInputStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL |
                              ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

std::string BoxText(HWND box) {
    const int length = ::GetWindowTextLengthA(box);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(box, &text[0], length + 1)));
    return text;
}

// Keys held down in this thread's keyboard state, which the edit box reads with
// GetKeyState; released again on destruction.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<int> keys) {
        ::GetKeyboardState(m_before);
        BYTE state[256];
        std::copy(std::begin(m_before), std::end(m_before), std::begin(state));
        for (const int key : keys) {
            state[key] = 0x80;
        }
        ::SetKeyboardState(state);
    }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
    ~HeldKeys() { ::SetKeyboardState(m_before); }

private:
    BYTE m_before[256] = {};
};

// A parent window that reads the box on each of its EN_UPDATE notifications, as the main
// dialog does.
class InputBoxTest : public ::testing::Test {
public:  // the steps of a table reach the fixture through a reference
    void SetUp() override {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = HostProc;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "QuorvelInputBoxHost";
        ::RegisterClassA(&windowClass);
        m_host = ::CreateWindowExA(0, "QuorvelInputBoxHost", "", WS_OVERLAPPEDWINDOW, 0, 0, 600,
                                   200, nullptr, nullptr, ::GetModuleHandleA(nullptr), this);
        ASSERT_NE(nullptr, m_host);
        m_box = ::CreateWindowExA(0, "EDIT", "", kInputStyle, 10, 10, 500, 60, m_host,
                                  reinterpret_cast<HMENU>(1), ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, m_box);
        ::SendMessageA(m_box, EM_SETLIMITTEXT, 4 << 20, 0);
        m_input.Attach(m_box);
        ::SetWindowSubclass(m_box, WatchReads, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    void TearDown() override { ::DestroyWindow(m_host); }

    // What the box is asked while the input box reads it: a read that fetched a line
    // (EM_GETLINE) and not the whole text (WM_GETTEXT) took that one line only.
    static LRESULT CALLBACK WatchReads(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR /*id*/, DWORD_PTR self) {
        auto* test = reinterpret_cast<InputBoxTest*>(self);
        if (message == EM_GETLINE) {
            test->m_fetchedLine = true;
        } else if (message == WM_GETTEXT) {
            test->m_fetchedWhole = true;
        } else if (message == WM_NCDESTROY) {
            ::RemoveWindowSubclass(box, WatchReads, 0);
        }
        return ::DefSubclassProc(box, message, wParam, lParam);
    }
    void Read() {
        m_fetchedLine = false;
        m_fetchedWhole = false;
        m_read = m_input.ReadText();
        if (m_fetchedLine && !m_fetchedWhole) {
            ++m_lineReads;
        }
    }
    size_t LineReads() const { return m_lineReads; }

    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            ::SetWindowLongPtrA(window, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<InputBoxTest*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == WM_COMMAND && HIWORD(wParam) == EN_UPDATE && self != nullptr) {
            self->Read();
            ++self->m_updates;
        }
        return ::DefWindowProcA(window, message, wParam, lParam);
    }

    void Select(size_t start, size_t end) { ::SendMessageA(m_box, EM_SETSEL, start, end); }
    void Type(const std::string& chars) {
        for (const char c : chars) {
            ::SendMessageA(m_box, WM_CHAR, static_cast<unsigned char>(c), 1);
        }
    }
    void Key(WPARAM key) { ::SendMessageA(m_box, WM_KEYDOWN, key, 1); }
    // The key pressed while the others are held, as the box gets it from the keyboard.
    void KeyWith(std::initializer_list<int> held, WPARAM key) {
        const HeldKeys keys(held);
        Key(key);
    }
    // Shift+Insert: Wine's box pastes within its key handling, without WM_PASTE.
    void ShiftInsert(const std::string& text) {
        ASSERT_TRUE(testing_support::PutClipboardText(text));
        KeyWith({VK_SHIFT}, VK_INSERT);
    }
    // Ctrl+A selects everything (the box announces it as a change), then a character.
    void SelectAllAndType(char c) {
        {
            const HeldKeys keys({VK_CONTROL});
            Key('A');
            ::SendMessageA(m_box, WM_CHAR, 0x01, 1);  // what Ctrl+A translates to
        }
        Type(std::string(1, c));
    }
    void Paste(const std::string& text) {
        ASSERT_TRUE(testing_support::PutClipboardText(text));
        ::SendMessageA(m_box, WM_PASTE, 0, 0);
    }
    void SetBoxText(const std::string& text) { ::SetWindowTextA(m_box, text.c_str()); }
    size_t Length() const { return static_cast<size_t>(::GetWindowTextLengthW(m_box)); }

    HWND m_host = nullptr;
    HWND m_box = nullptr;
    CInputBox m_input;
    std::string m_read;
    int m_updates = 0;
    bool m_fetchedLine = false;
    bool m_fetchedWhole = false;
    size_t m_lineReads = 0;  // reads that took one line only
};

// Base64 in lines of 76 characters, as it is usually pasted.
std::string WrappedBase64(size_t lines) {
    std::string text;
    for (size_t line = 0; line < lines; ++line) {
        for (int i = 0; i < 76; ++i) {
            text +=
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[(line * 7 + i) %
                                                                                   64];
        }
        text += "\r\n";
    }
    return text;
}

TEST_F(InputBoxTest, EditsWithinALineReadThatLineAndOthersReadEverything) {
    const size_t line = 78;  // 76 characters and CR LF
    SetBoxText(WrappedBase64(200));
    const struct {
        const char* name;
        std::function<void(InputBoxTest&)> edit;
        bool oneLine;
    } steps[] = {
        {"the first edit after a text set whole", [](InputBoxTest& t) { t.Type("Q"); }, false},
        {"typed at the end",
         [](InputBoxTest& t) {
             t.Select(t.Length(), t.Length());
             t.Type("Q");
         },
         true},
        {"typed at a line's start",
         [&](InputBoxTest& t) {
             t.Select(5 * line, 5 * line);
             t.Type("R");
         },
         true},
        {"typed over a selection",
         [&](InputBoxTest& t) {
             t.Select(7 * line + 3, 7 * line + 9);
             t.Type("S");
         },
         true},
        {"Backspace in a line",
         [&](InputBoxTest& t) {
             t.Select(9 * line + 4, 9 * line + 4);
             t.Type("\b");
         },
         true},
        {"Backspace after a line's first character",
         [&](InputBoxTest& t) {
             t.Select(11 * line + 1, 11 * line + 1);
             t.Type("\b");
         },
         true},
        {"Backspace at a line's start joins two lines",
         [&](InputBoxTest& t) {
             t.Select(13 * line, 13 * line);
             t.Type("\b");
         },
         true},
        {"Delete in a line",
         [&](InputBoxTest& t) {
             t.Select(20 * line + 10, 20 * line + 10);
             t.Key(VK_DELETE);
         },
         true},
        {"Delete at a line's end joins two lines",
         [&](InputBoxTest& t) {
             t.Select(30 * line + 76, 30 * line + 76);
             t.Key(VK_DELETE);
         },
         true},
        {"a paste within a line",
         [&](InputBoxTest& t) {
             t.Select(40 * line + 2, 40 * line + 5);
             t.Paste("QUJD");
         },
         true},
        {"a replacement by the program",
         [&](InputBoxTest& t) {
             t.Select(41 * line + 2, 41 * line + 2);
             ::SendMessageA(t.m_box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("xyz"));
         },
         true},
        {"Enter makes a new line",
         [&](InputBoxTest& t) {
             t.Select(50 * line + 30, 50 * line + 30);
             t.Type("\r");
         },
         false},
        {"a paste of several lines",
         [&](InputBoxTest& t) {
             t.Select(60 * line, 60 * line);
             t.Paste("QUJD\r\nRA==\r\n");
         },
         false},
        {"undo (Ctrl+Z)", [](InputBoxTest& t) { t.Type("\x1A"); }, false},
        {"typed after an undo", [](InputBoxTest& t) { t.Type("T"); }, true},
        {"a Japanese character",
         [](InputBoxTest& t) {
             t.Select(t.Length(), t.Length());
             t.Type("\x93\xFA");
         },
         false},
        {"typed in a text that is not ASCII", [](InputBoxTest& t) { t.Type("U"); }, false},
        {"the Japanese character deleted",
         [&](InputBoxTest& t) {
             t.Select(t.Length() - 2, t.Length() - 1);
             t.Type("\b");
         },
         false},
        {"typed in ASCII again", [](InputBoxTest& t) { t.Type("V"); }, true},
        {"a text set behind the reader's back, then typed",
         [&](InputBoxTest& t) {
             std::string other = BoxText(t.m_box);
             other[0] = other[0] == 'x' ? 'y' : 'x';
             t.SetBoxText(other);
             t.Type("W");
         },
         false},
        {"a cut of everything",
         [](InputBoxTest& t) {
             t.Select(0, -1);
             ::SendMessageA(t.m_box, WM_CUT, 0, 0);
         },
         true},
        {"typed into the empty box", [](InputBoxTest& t) { t.Type("A"); }, true},
    };
    for (const auto& step : steps) {
        const size_t lineReads = LineReads();
        const int updates = m_updates;
        step.edit(*this);
        ASSERT_GT(m_updates, updates) << step.name;
        EXPECT_TRUE(SameBytes(BoxText(m_box), m_read)) << step.name;
        EXPECT_EQ(lineReads + (step.oneLine ? 1 : 0), LineReads()) << step.name;
    }
}

// A line longer than one message can fetch is read whole.
TEST_F(InputBoxTest, ALineTooLongToFetchIsReadWhole) {
    SetBoxText(std::string(70000, 'A'));
    Type("B");
    Type("C");
    EXPECT_TRUE(SameBytes(BoxText(m_box), m_read));
    EXPECT_EQ(0u, LineReads());
}

// Every kind of edit the box takes at the selection, from every way it arrives: typing,
// Backspace, Delete with and without Shift or Ctrl, pastes (WM_PASTE and Shift+Insert) of
// texts with every kind of line break (CR LF, a lone LF, a lone CR, the soft break
// CR CR LF), cut, clear, Ctrl+A and typing, undo.
TEST_F(InputBoxTest, RandomEditsReadTheWholeText) {
    constexpr uint32_t kSeed = 1213;
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 random(kSeed);
    SetBoxText(WrappedBase64(40));
    m_read = m_input.ReadText();
    const char* pastes[] = {"QUJD", "",   "a\r\nb", "\r\n", "\x82\xA0", "xyz 123",
                            "\n",   "\r", "a\nb",   "x\ry", "\r\r\n",   "p\r\r\nq"};
    for (int step = 0; step < 700; ++step) {
        if (step % 50 == 49) {
            SetBoxText(WrappedBase64(1 + random() % 40));  // also clears any Japanese
            m_read = m_input.ReadText();
        }
        const size_t length = Length();
        const size_t at = random() % 3 == 0 ? length : random() % (length + 1);
        const size_t to = std::min(length, at + (random() % 3 == 0 ? random() % 8 : 0));
        Select(at, to);
        const int action = random() % 16;
        const char* paste = pastes[random() % std::size(pastes)];
        std::string log;
        if (action < 4) {
            const std::string typed(1, "QUJD=\r\b\x1A+/"[random() % 10]);
            Type(typed);
            log = "typed " + Hex(typed);
        } else if (action < 5) {
            Key(VK_DELETE);
            log = "Delete";
        } else if (action < 6) {
            KeyWith({VK_SHIFT}, VK_DELETE);  // the character before the caret, or a cut
            log = "Shift+Delete";
        } else if (action < 7) {
            KeyWith({VK_CONTROL}, VK_DELETE);  // to the line's end
            log = "Ctrl+Delete";
        } else if (action < 9) {
            Paste(paste);
            log = "pasted " + Hex(paste);
        } else if (action < 11) {
            ShiftInsert(paste);
            log = "Shift+Insert of " + Hex(paste);
        } else if (action < 12) {
            ::SendMessageA(m_box, WM_CUT, 0, 0);
            log = "cut";
        } else if (action < 13) {
            ::SendMessageA(m_box, WM_CLEAR, 0, 0);
            log = "clear";
        } else if (action < 14) {
            SelectAllAndType("QUJD"[random() % 4]);
            log = "Ctrl+A and typed";
        } else {
            ::SendMessageA(m_box, EM_UNDO, 0, 0);
            log = "undo";
        }
        ASSERT_TRUE(SameBytes(BoxText(m_box), m_read))
            << "step " << step << ": " << log << " at " << at << "-" << to << " of " << length;
    }
    // Most edits kept to one line of ASCII text.
    EXPECT_GT(LineReads(), 150u);
}

// Shift+Insert reaches the box as a key, not as WM_PASTE: a text that does not fit in the
// room the limit leaves is refused whole, as WM_PASTE's is; one that fits is pasted.
TEST_F(InputBoxTest, AnOversizedPasteIsRefusedWholeWhicheverWayItComes) {
    testing_support::ErrorBoxes errorBoxes;
    ::SendMessageA(m_box, EM_SETLIMITTEXT, 1000, 0);
    const struct {
        const char* way;
        void (*paste)(InputBoxTest&);
    } ways[] = {
        {"WM_PASTE", [](InputBoxTest& t) { ::SendMessageA(t.m_box, WM_PASTE, 0, 0); }},
        {"Ctrl+V", [](InputBoxTest& t) { t.Type("\x16"); }},
        {"Shift+Insert", [](InputBoxTest& t) { t.KeyWith({VK_SHIFT}, VK_INSERT); }},
        {"Ctrl+Shift+Insert",
         [](InputBoxTest& t) {
             t.KeyWith({VK_CONTROL, VK_SHIFT}, VK_INSERT);
         }},
    };
    for (const auto& way : ways) {
        SetBoxText("QUJD");
        Select(4, 4);
        const int updates = m_updates;
        ASSERT_TRUE(testing_support::PutClipboardText(std::string(997, 'R')));
        way.paste(*this);
        EXPECT_EQ(BoxText(m_box), "QUJD") << way.way;
        EXPECT_EQ(m_updates, updates) << way.way << ": the box changed";
        EXPECT_EQ(errorBoxes.Take(),
                  std::vector<std::string>{"貼り付けできませんでした。\r\n\r\n"
                                           "テキストが大きすぎます (上限 1,000 文字)。"})
            << way.way;

        ASSERT_TRUE(testing_support::PutClipboardText(std::string(996, 'R')));
        way.paste(*this);
        EXPECT_EQ(BoxText(m_box), "QUJD" + std::string(996, 'R')) << way.way;
        EXPECT_EQ(m_read, BoxText(m_box)) << way.way;
    }
}

}  // namespace
