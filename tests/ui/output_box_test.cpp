// The output box against a twin: an edit box of the same style beside it that is given
// every text whole. After each change the two must hold the same bytes and show the same
// view: selection, first line, horizontal scroll, modify flag and undo.
#include "ui/output_box.h"

#include <windows.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base64.h"
#include "core/hexdump.h"
#include "core/preview.h"
#include "tests/support/clipboard_text.h"
#include "tests/ui/message_pump.h"
#include "tests/support/hex.h"
#include "tests/support/reference_codec.h"
#include "tests/support/same_bytes.h"
#include "settings/codepage.h"
#include "settings/ini_file.h"
#include "toolkit/app_module.h"
#include "ui/main_dlg.h"

namespace {

constexpr DWORD kOutputStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | ES_READONLY |
                               ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

std::string BoxText(HWND box) {
    const int length = ::GetWindowTextLengthA(box);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(box, &text[0], length + 1)));
    return text;
}

struct View {
    DWORD selStart = 0, selEnd = 0;
    LRESULT firstLine = 0;
    int horizontal = 0;
    bool modified = false;
    bool canUndo = false;
};

View ViewOf(HWND box) {
    View view;
    ::SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&view.selStart),
                   reinterpret_cast<LPARAM>(&view.selEnd));
    view.firstLine = ::SendMessageA(box, EM_GETFIRSTVISIBLELINE, 0, 0);
    view.horizontal = ::GetScrollPos(box, SB_HORZ);
    view.modified = ::SendMessageA(box, EM_GETMODIFY, 0, 0) != 0;
    view.canUndo = ::SendMessageA(box, EM_CANUNDO, 0, 0) != 0;
    return view;
}

// What a user may do to the output box between conversions: select, scroll down and right.
void DisturbView(HWND box, std::mt19937& random) {
    const LRESULT length = ::GetWindowTextLengthA(box);
    const WPARAM a = length > 0 ? random() % (length + 1) : 0;
    ::SendMessageA(box, EM_SETSEL, a, a + random() % 40);
    ::SendMessageA(box, EM_SCROLLCARET, 0, 0);
    ::SendMessageA(box, EM_LINESCROLL, random() % 30, random() % 200);
}

// A lead byte without its trail at the end makes Wine read past the text; the output box
// shows "・" for it, as Wine's conversion of such a byte gives.
std::string Displayable(std::string text) {
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    size_t leads = 0;
    while (leads < text.size() &&
           IsLeadByte932(static_cast<unsigned char>(text[text.size() - 1 - leads]))) {
        ++leads;
    }
    if (leads % 2 == 1) {
        text.back() = '\x81';
        text += '\x45';
    }
    return text;
}

::testing::AssertionResult SameView(const View& expected, const View& actual) {
    if (actual.selStart != expected.selStart || actual.selEnd != expected.selEnd ||
        actual.firstLine != expected.firstLine || actual.horizontal != expected.horizontal ||
        actual.modified != expected.modified || actual.canUndo != expected.canUndo) {
        return ::testing::AssertionFailure()
               << "view: selection " << actual.selStart << "-" << actual.selEnd << " (expected "
               << expected.selStart << "-" << expected.selEnd << "), first line "
               << actual.firstLine << " (" << expected.firstLine << "), horizontal "
               << actual.horizontal << " (" << expected.horizontal << "), modified "
               << actual.modified << " (" << expected.modified << "), undo " << actual.canUndo
               << " (" << expected.canUndo << ")";
    }
    return ::testing::AssertionSuccess();
}

// Sets the twin whole and compares both boxes; the view only where the box was set.
::testing::AssertionResult LikeWholeSet(HWND box, HWND twin, const std::string& text,
                                        bool wasSet = true) {
    ::SetWindowTextA(twin, Displayable(text).c_str());
    const ::testing::AssertionResult same = SameBytes(BoxText(twin), BoxText(box));
    if (!same || !wasSet) {
        return same;
    }
    return SameView(ViewOf(twin), ViewOf(box));
}

// The boxes' parent counts their EN_CHANGE notes: a replacement sends one, a whole text
// set by the program does not, so the count tells which way a text went in.
int g_changes = 0;
WNDPROC g_staticProc = nullptr;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        ++g_changes;
    }
    return ::CallWindowProcA(g_staticProc, window, message, wParam, lParam);
}

class Boxes {
public:
    Boxes() {
        m_parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1200, 500, nullptr, nullptr,
                                     nullptr, nullptr);
        g_staticProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
        m_box = MakeEdit(10, 1);
        m_twin = MakeEdit(600, 2);
        m_output.Attach(m_box);
    }
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;
    ~Boxes() { ::DestroyWindow(m_parent); }

    // Sets the text through the output box; true when it went in as a replacement.
    bool Set(const std::string& text) {
        const int before = g_changes;
        m_output.SetText(text);
        return g_changes != before;
    }

    HWND m_parent = nullptr, m_box = nullptr, m_twin = nullptr;
    COutputBox m_output;

private:
    HWND MakeEdit(int x, int id) const {
        return ::CreateWindowExA(0, "EDIT", "", kOutputStyle, x, 10, 560, 400, m_parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 ::GetModuleHandleA(nullptr), nullptr);
    }
};

std::string Lines(size_t count, const std::string& line) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += line + "\r\n";
    }
    return text;
}

TEST(OutputBox, EachTextEndsAsIfSetWholeWhicheverWayItWentIn) {
    const std::string base64 = Lines(420, std::string(76, 'Q'));  // beyond the default limit
    const std::string japanese = Lines(300, "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6");
    const struct {
        const char* name;
        std::vector<std::string> texts;
        std::vector<bool> replaced;  // the way each text went in
    } cases[] = {
        {"typing at the end of Base64",
         {base64, base64 + "QQ==\r\n", base64 + "QUI=\r\n", base64 + "QUJD\r\n", base64},
         {false, true, true, true, true}},
        {"a change at the start keeps the end",
         {base64, "R" + base64.substr(1), "RR" + base64.substr(2)},
         {false, true, true}},
        {"Japanese text growing and shrinking",
         {japanese, japanese + "\x93\xFA", japanese + "\x93\xFA\x96\x7B", japanese + "a", japanese},
         {false, true, true, true, true}},
        {"a trail byte changes under the same lead",
         {japanese + "\x82\xA0" + japanese, japanese + "\x82\xA1" + japanese},
         {false, true}},
        {"stray lead bytes take the byte after them",
         {japanese + "ab\x81x", japanese + "ab\x81\x81", japanese + "ab\x81", japanese + "ab",
          japanese + "ab\x81\x81\x81", japanese + "ab\x81\x81\x81x"},
         {false, true, true, true, true, true}},
        {"lead bytes and the dump's full stops",
         {Lines(400, "41 42  \x81.\x82.\x83"), Lines(400, "41 42  \x81.\x82.\x83") + "\x81.",
          Lines(399, "41 42  \x81.\x82.\x83") + "\x81\x82\r\n"},
         {false, true, true}},
        {"line breaks cut apart",
         {base64 + "ab\r\ncd", base64 + "ab\rXcd", base64 + "ab\r\n\r\ncd", base64 + "ab\ncd"},
         {false, true, true, true}},
        // Nothing changes: nothing is sent but the view goes back to the start.
        {"a zero byte ends the text",
         {base64, base64 + std::string("x\0yz", 4), base64 + "x"},
         {false, true, false}},
        {"the same text again", {base64, base64}, {false, false}},
        {"too little in common",
         {base64, Lines(420, std::string(76, 'R')), "", "x", base64 + "x"},
         {false, false, false, false, false}},
    };
    std::mt19937 random(7);
    for (const auto& c : cases) {
        Boxes boxes;
        ASSERT_NE(boxes.m_box, nullptr);
        ASSERT_NE(boxes.m_twin, nullptr);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            DisturbView(boxes.m_box, random);
            const std::string shown = Displayable(c.texts[i]);
            EXPECT_EQ(boxes.Set(c.texts[i]), c.replaced[i]) << c.name << ", text " << i;
            EXPECT_TRUE(LikeWholeSet(boxes.m_box, boxes.m_twin, shown)) << c.name << ", text " << i;
            EXPECT_EQ(boxes.m_output.Text(), shown) << c.name << ", text " << i;
        }
    }
}

TEST(OutputBox, ALeadByteWithoutItsTrailAtTheEndShowsAsTheMiddleDot) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"ab\x81", "ab\x81\x45"}, {"\x81\x81\x81", "\x81\x81\x81\x45"},
        {"\x81\x81", "\x81\x81"},  // one character
        {"\xFC", "\x81\x45"},     {std::string("a\x81\0b", 4), "a\x81\x45"},
    };
    for (const auto& c : cases) {
        Boxes boxes;
        boxes.Set(c.text);
        EXPECT_TRUE(SameBytes(c.shown, BoxText(boxes.m_box))) << Hex(c.text);
        EXPECT_EQ(boxes.m_output.Text(), c.shown) << Hex(c.text);
    }
}

TEST(OutputBox, ABoxWhoseTextChangedBehindItsBackIsSetWhole) {
    const std::string text = Lines(100, std::string(76, 'Q'));
    Boxes boxes;
    boxes.Set(text);
    ::SetWindowTextA(boxes.m_box, "something else");
    EXPECT_FALSE(boxes.Set(text + "QQ==\r\n"));
    EXPECT_TRUE(LikeWholeSet(boxes.m_box, boxes.m_twin, text + "QQ==\r\n"));
    EXPECT_TRUE(boxes.Set(text)) << "trusted again once set whole";
    EXPECT_TRUE(LikeWholeSet(boxes.m_box, boxes.m_twin, text));

    boxes.m_output.Attach(boxes.m_box);  // a new box: its text is not known
    EXPECT_FALSE(boxes.Set(text + "x"));
    EXPECT_TRUE(LikeWholeSet(boxes.m_box, boxes.m_twin, text + "x"));
}

// ---- The main dialog under random edits ------------------------------------------------

class OutputBoxDifferentialTest : public ::testing::Test {
protected:
    void SetUp() override { m_dialog.m_settings = &m_settings; }
    void TearDown() override {
        if (m_dialog.m_hWnd != nullptr) {
            m_dialog.DestroyWindow();
        }
        Pump();
        ::DeleteFileA((GetExeDirectory() + GetExeBaseName() + ".ini").c_str());
    }
    void Pump() { DeliverWaitingMessages(m_loop); }

    HWND Item(int id) const { return m_dialog.GetDlgItem(id); }
    HWND Input() const { return Item(IDC_EDIT_INPUT); }
    bool Checked(int id) const { return m_dialog.IsDlgButtonChecked(id) == BST_CHECKED; }
    void Click(int id) { ::SendMessageA(Item(id), BM_CLICK, 0, 0); }

    // The input box's length in its own positions.
    DWORD InputLength() const {
        DWORD start = 0, end = 0;
        ::SendMessageA(Input(), EM_SETSEL, 0, -1);
        ::SendMessageA(Input(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        return end;
    }

    // What the output box shows after converting the input box's text from scratch.
    // The reference conversion of the input box's text as the output box shows it: whole,
    // or, where that is too large to draw at once, its beginning and a note; the whole
    // output then goes to `whole`, else that is left alone.
    std::string ShownConversion(std::string* whole) const {
        std::string full = FullConversion(whole);
        if (m_settings.mode != 0 && Checked(IDC_CHECK_BINARY)) {
            return full;
        }
        if (full.size() > kPreviewBound) {
            *whole = full;
            return PreviewText(full, PreviewKind::kOutput);
        }
        return full;
    }

    std::string FullConversion(std::string* wholeDump) const {
        const std::string input = BoxText(Input());
        const char* alphabet = m_settings.chars.c_str();
        if (m_settings.mode == 0) {
            const std::string encoded =
                reference::Base64Encode(reinterpret_cast<const unsigned char*>(input.data()),
                                        static_cast<uint32_t>(input.size()), alphabet);
            const int space = m_settings.space;
            std::string wrapped;
            for (size_t pos = 0; pos < encoded.size(); pos += space) {
                wrapped += encoded.substr(pos, space) + "\r\n";
            }
            return wrapped;
        }
        std::string text;
        std::copy_if(input.begin(), input.end(), std::back_inserter(text),
                     [](char c) { return c != '\r' && c != '\n'; });
        std::vector<unsigned char> decoded(reference::Base64Decode(nullptr, text, alphabet) + 1);
        const uint32_t size = reference::Base64Decode(decoded.data(), text, alphabet);
        if (Checked(IDC_CHECK_BINARY)) {
            const std::string dump = reference::HexDump(decoded.data(), size);
            if (dump.size() <= kPreviewBound) {
                return dump;
            }
            // Whole lines of the dump's beginning, then the note.
            const uint32_t shown = HexDumpPreviewBytes(kPreviewBound);
            *wholeDump = dump;
            return dump.substr(0, shown / 16 * 70) +
                   PreviewNote(PreviewKind::kHexDump, shown, size).substr(2);
        }
        return std::string(reinterpret_cast<const char*>(decoded.data()),
                           std::find(decoded.begin(), decoded.begin() + size, 0) - decoded.begin());
    }

    tk::CMessageLoop m_loop;
    tk::MessageLoopRegistration m_registration{tk::g_module, m_loop};
    AppSettings m_settings;
    CMainDlg m_dialog;
};

// Alphabets whose digits are high bytes: half-width katakana stand alone, lead bytes pair
// with the digit after them, so encoded text holds double-byte characters, valid or not.
std::string HighAlphabet(bool leadBytes) {
    std::string alphabet;
    for (int i = 0; i < 64; ++i) {
        alphabet +=
            static_cast<char>(leadBytes ? (i % 2 == 0 ? 0x81 + i / 2 : 'A' + i / 2) : 0xA1 + i);
    }
    return alphabet + "=";
}

// Contents to encode and paste for decoding: text with Japanese, stray lead bytes, line
// breaks, and sometimes zero bytes that make it binary.
std::string RandomContent(std::mt19937& random, size_t size, bool binary) {
    const char* pieces[] = {"abc",      "\x93\xFA\x96\x7B", "\x81", "\r\n", "\xB1\xB2",
                            "xyz 0123", "\x82\xA0\x82\xA2", "\xFC", "."};
    std::string content;
    while (content.size() < size) {
        content += pieces[random() % std::size(pieces)];
        if (binary && random() % 50 == 0) {
            content += '\0';
        }
    }
    return content;
}

TEST_F(OutputBoxDifferentialTest, RandomEditsLeaveTheOutputAsAFullConversionWould) {
    ASSERT_NE(m_dialog.Create(nullptr, 0), nullptr);
    Pump();  // the first conversion; the window stays hidden, which spares the painting
    const HWND output = Item(IDC_EDIT_OUTPUT);
    const HWND twin =
        ::CreateWindowExA(0, "EDIT", "", ::GetWindowLongA(output, GWL_STYLE), 0, 0, 100, 100,
                          m_dialog, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    RECT rect;
    ::GetWindowRect(output, &rect);
    ::MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&rect), 2);
    ::MoveWindow(twin, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    ::SendMessageA(twin, WM_SETFONT, ::SendMessageA(output, WM_GETFONT, 0, 0), FALSE);
    ::ShowWindow(twin, SW_HIDE);

    std::mt19937 random(1103);
    const std::string alphabets[] = {kDefaultAlphabet, HighAlphabet(false), HighAlphabet(true)};
    std::string log;
    for (int step = 0; step < 200; ++step) {
        const int action = random() % 100;
        const std::string inputBefore = BoxText(Input());
        if (action < 4) {
            m_settings.chars = alphabets[random() % std::size(alphabets)];
            m_settings.space = random() % 2 == 0 ? 76 : 1 + random() % 100;
            // They take effect at the next conversion; the check box alone would show the
            // bytes decoded before.
            Click(m_settings.mode == 0 ? IDC_RADIO_ENCODE : IDC_RADIO_DECODE);
            log = "alphabet and line length " + std::to_string(m_settings.space);
        } else if (action < 12) {
            // A paste over everything: sizes up to about 100 KiB, Base64 in decode mode.
            const size_t size =
                std::vector<size_t>{10, 900, 900, 8000, 8000, 8000, 30000, 100000}[random() % 8];
            std::string text = RandomContent(random, size, random() % 3 == 0);
            if (m_settings.mode != 0) {
                text = reference::Base64Encode(reinterpret_cast<const unsigned char*>(text.data()),
                                               static_cast<uint32_t>(text.size()),
                                               m_settings.chars.c_str());
                for (size_t pos = 76; pos < text.size(); pos += 78) {
                    text.insert(pos, "\r\n");
                }
            }
            ASSERT_TRUE(testing_support::PutClipboardText(text));
            ::SendMessageA(Input(), EM_SETSEL, 0, -1);
            ::SendMessageA(Input(), WM_PASTE, 0, 0);
            log = "paste of " + std::to_string(text.size()) + " bytes";
        } else if (action < 17) {
            Click(m_settings.mode == 0 ? IDC_RADIO_DECODE : IDC_RADIO_ENCODE);
            log = "mode switch";
        } else if (action < 22) {
            if (m_settings.mode != 0) {
                Click(IDC_CHECK_BINARY);
            }
            log = "binary check box";
        } else if (action < 70) {
            // Typing: at the end most often, else anywhere; Base64 digits, Japanese, lead bytes.
            const DWORD length = InputLength();
            const DWORD pos = random() % 2 == 0 ? length : random() % (length + 1);
            ::SendMessageA(Input(), EM_SETSEL, pos, pos);
            const std::string typed[] = {
                std::string(1, m_settings.chars[random() % 64]),
                "QUJD",
                "\x93\xFA",
                "\r\n",
                "=",
                std::string(1, m_settings.chars[random() % 64]) + m_settings.chars[random() % 64]};
            const std::string& chars = typed[random() % std::size(typed)];
            for (const char c : chars) {
                ::SendMessageA(Input(), WM_CHAR, static_cast<unsigned char>(c), 1);
            }
            log = "typed " + Hex(chars) + " at " + std::to_string(pos) + " of " +
                  std::to_string(length);
        } else if (action < 95) {
            // Backspace or Delete, on a selection or beside the caret.
            const DWORD length = InputLength();
            const DWORD from =
                random() % 2 == 0 ? (length > 4 ? length - 4 : 0) : random() % (length + 1);
            const DWORD to = std::min<DWORD>(length, from + random() % 6);
            ::SendMessageA(Input(), EM_SETSEL, from, to);
            if (random() % 2 == 0) {
                ::SendMessageA(Input(), WM_CHAR, VK_BACK, 1);
            } else {
                ::SendMessageA(Input(), WM_KEYDOWN, VK_DELETE, 1);
            }
            log = "deleted " + std::to_string(from) + "-" + std::to_string(to) + " of " +
                  std::to_string(length);
        } else {
            ::SendMessageA(Input(), WM_CHAR, 0x1A, 1);  // Ctrl+Z
            log = "undo";
        }
        std::string whole;
        const std::string expected = ShownConversion(&whole);
        // Copy output takes the whole output, which the box shows only the beginning of.
        ASSERT_TRUE(
            SameBytes(Displayable(whole.empty() ? expected : whole), m_dialog.WholeOutputText()))
            << "step " << step << ": " << log << ", mode " << m_settings.mode;
        // A lead byte typed alone waits for its trail, and a disabled check box takes no
        // click: nothing changed, nothing converted.
        const bool clicked = action < 17 || (action < 22 && m_settings.mode != 0);
        const bool converted = clicked || BoxText(Input()) != inputBefore;
        // A large text set whole takes long even in the twin; most steps compare the bytes
        // with the code page's own round trip, which is what a box does with them.
        if (expected.size() > 40000 && step % 6 != 0) {
            ASSERT_TRUE(
                SameBytes(ToMultiByte(ToWide(Displayable(expected), kAnsiCodePage), kAnsiCodePage),
                          BoxText(output)))
                << "step " << step << ": " << log << ", mode " << m_settings.mode;
            if (converted) {
                ASSERT_TRUE(SameView(View{}, ViewOf(output))) << "step " << step << ": " << log;
            }
            continue;
        }
        ASSERT_TRUE(LikeWholeSet(output, twin, expected, converted))
            << "step " << step << ": " << log << ", mode " << m_settings.mode;
        if (random() % 4 == 0) {
            DisturbView(output, random);
        }
    }
}

}  // namespace
