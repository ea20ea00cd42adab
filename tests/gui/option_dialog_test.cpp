// The options dialog of the real program: opened with the Settings button, driven
// through its controls and keys, and checked through what the program shows afterwards:
// the dialog opened again, the next conversion and the INI file written at exit.
#include "tests/gui/quorvel_driver.h"

#include "res/resource.h"
#include "tests/support/hex.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using gui::GetText;

constexpr char kStandardAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr wchar_t kStandardAlphabetW[] =
    L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr wchar_t kAlphabetError[] = L"使用する文字は65文字にしてください。";
constexpr wchar_t kAlphabetByteError[] =
    L"使用する文字に改行 (CR, LF) やNUL文字は使えません。"
    L"デコードでは改行が読み飛ばされ、設定ファイルにも保存できないためです。";
constexpr wchar_t kLineLengthError[] = L"改行する間隔は0から2147483647までの数にしてください。";

bool PollUntil(const std::function<bool()>& done, DWORD timeoutMs = gui::kDefaultTimeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() >= deadline) {
            return false;
        }
        Sleep(5);
    }
    return true;
}

// A visible dialog of the thread that `owner` owns, or null.
HWND OwnedDialog(DWORD threadId, HWND owner) {
    return gui::OwnedWindow(threadId, owner, "#32770");
}

// A click that returns at once: the handler behind it may run a modal loop.
void PostClick(HWND button) {
    PostMessageA(button, BM_CLICK, 0, 0);
}

// What a message box shows: its caption, its text and whether it carries an icon.
struct MessageBoxContent {
    std::wstring caption;
    std::wstring text;
    bool hasIcon = false;
};

BOOL CALLBACK ReadMessageBoxChild(HWND child, LPARAM param) {
    auto* content = reinterpret_cast<MessageBoxContent*>(param);
    if (gui::ClassName(child) != "Static") {
        return TRUE;
    }
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    if ((style & SS_TYPEMASK) == SS_ICON) {
        content->hasIcon = gui::Send(child, STM_GETICON, 0, 0) != 0;
    } else if (!gui::GetTextW(child).empty()) {
        content->text = gui::GetTextW(child);
    }
    return TRUE;
}

MessageBoxContent ReadMessageBox(HWND box) {
    MessageBoxContent content;
    content.caption = gui::GetTextW(box);
    EnumChildWindows(box, ReadMessageBoxChild, reinterpret_cast<LPARAM>(&content));
    return content;
}

using gui::Joined;
using gui::Lines;

std::string IniText(int newline, int space, const std::string& chars, int mode) {
    return Joined({"[app]", "newline=" + std::to_string(newline), "space=" + std::to_string(space),
                   "chars=" + chars, "mode=" + std::to_string(mode)});
}

class OptionDialogTest : public ::testing::Test {
protected:
    void Start(const gui::LaunchOptions& options = {}) {
        app_ = std::make_unique<gui::QuorvelProcess>(options);
        ASSERT_TRUE(app_->Started()) << "cannot start " << gui::QuorvelExePath();
        ASSERT_TRUE(app_->WaitUntilReady()) << "the main dialog did not come up";
    }
    void TearDown() override { app_.reset(); }

    // Clicks Settings and waits for the dialog.
    void Open() {
        PostClick(app_->Control(IDC_BUTTON_OPTIONS));
        ASSERT_TRUE(PollUntil([this] {
            options_ = OwnedDialog(app_->ThreadId(), app_->Dialog());
            return options_ != nullptr && GetDlgItem(options_, IDC_COMBO_NEWLINE) != nullptr;
        })) << "the options dialog did not open";
        ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
    }
    void ExpectClosed() {
        EXPECT_TRUE(PollUntil([this] { return !IsWindow(options_); }))
            << "the options dialog is still open";
        ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
        EXPECT_TRUE(IsWindowEnabled(app_->Dialog())) << "the main window stays disabled";
    }
    // Presses OK and expects the error box with `text`; closes it. The dialog stays.
    void ExpectErrorOnOk(const wchar_t* text) {
        PostClick(Item(IDOK));
        HWND box = nullptr;
        ASSERT_TRUE(PollUntil([&] { return (box = OwnedDialog(app_->ThreadId(), options_)); }))
            << "no error box";
        const MessageBoxContent content = ReadMessageBox(box);
        EXPECT_EQ(content.caption, L"エラー");
        EXPECT_EQ(content.text, text);
        EXPECT_TRUE(content.hasIcon);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(PollUntil([&] { return !IsWindow(box); })) << "the error box stays";
        ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
        EXPECT_TRUE(IsWindowVisible(options_)) << "the options dialog closed";
    }

    HWND Item(int id) const { return GetDlgItem(options_, id); }
    std::string Chars() const { return GetText(Item(IDC_EDIT_CHARS)); }
    std::string Space() const { return GetText(Item(IDC_EDIT_SPACE)); }
    LRESULT Newline() const { return gui::Send(Item(IDC_COMBO_NEWLINE), CB_GETCURSEL, 0, 0); }
    void SelectNewline(int index) {
        gui::Send(Item(IDC_COMBO_NEWLINE), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    // Replaces the box's text with typed characters.
    void TypeInto(int id, const std::string& bytes) {
        gui::Send(Item(id), EM_SETSEL, 0, -1);
        gui::TypeBytes(Item(id), bytes);
    }
    void Ok() {
        PostClick(Item(IDOK));
        ExpectClosed();
    }
    void Cancel() {
        PostClick(Item(IDCANCEL));
        ExpectClosed();
    }
    // The line-length box's up arrow, clicked with the mouse.
    void ClickUpArrow() {
        HWND spin = Item(IDC_SPIN_SPACE);
        RECT client;
        GetClientRect(spin, &client);
        const LPARAM point = MAKELPARAM(client.right / 2, client.bottom / 4);
        PostMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, point);
        PostMessageA(spin, WM_LBUTTONUP, 0, point);
        ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
    }

    std::string Output() const { return GetText(app_->Control(IDC_EDIT_OUTPUT)); }
    void TypeInput(const std::string& bytes) {
        gui::TypeBytes(app_->Control(IDC_EDIT_INPUT), bytes);
    }

    // Closes the program with Esc and returns the INI file it wrote.
    std::string IniAtExit() {
        gui::PostKey(app_->Control(IDC_EDIT_INPUT), VK_ESCAPE);
        DWORD code = 0;
        EXPECT_TRUE(app_->WaitForExit(&code));
        EXPECT_EQ(code, 2u);
        std::string ini;
        EXPECT_TRUE(gui::ReadFileBytes(app_->IniPath(), &ini));
        return Joined(Lines(ini));
    }

    std::unique_ptr<gui::QuorvelProcess> app_;
    HWND options_ = nullptr;
};

// ---- Opening and closing -----------------------------------------------------------

TEST_F(OptionDialogTest, OpensModallyOverTheMainWindowWithTheDefaults) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(gui::GetTextW(options_), L"設定");
    EXPECT_EQ(GetWindow(options_, GW_OWNER), app_->Dialog());
    EXPECT_FALSE(IsWindowEnabled(app_->Dialog())) << "the owner takes input while it is shown";
    EXPECT_EQ(gui::FocusedWindow(app_->ThreadId()), Item(IDOK));

    EXPECT_EQ(Newline(), 0);
    EXPECT_EQ(Chars(), kStandardAlphabet);
    EXPECT_EQ(Space(), "76");
    // The entries in the order of the line-break kinds.
    ASSERT_EQ(gui::Send(Item(IDC_COMBO_NEWLINE), CB_GETCOUNT, 0, 0), 3);
    const wchar_t* names[] = {L"CRLF", L"CR", L"LF"};
    for (int i = 0; i < 3; ++i) {
        wchar_t name[16] = {};
        DWORD_PTR length = 0;
        SendMessageTimeoutW(Item(IDC_COMBO_NEWLINE), CB_GETLBTEXT, i,
                            reinterpret_cast<LPARAM>(name), SMTO_NORMAL, gui::kDefaultTimeoutMs,
                            &length);
        EXPECT_STREQ(name, names[i]) << "entry " << i;
    }
    EXPECT_EQ(gui::Send(Item(IDC_SPIN_SPACE), UDM_GETBUDDY, 0, 0),
              reinterpret_cast<LRESULT>(Item(IDC_EDIT_SPACE)));
    EXPECT_EQ(gui::Send(Item(IDC_SPIN_SPACE), UDM_GETRANGE, 0, 0), MAKELONG(10000, 0));

    // Centred over the main window, which is the larger of the two.
    RECT owner, dialog;
    GetWindowRect(app_->Dialog(), &owner);
    GetWindowRect(options_, &dialog);
    EXPECT_EQ(dialog.left, (owner.left + owner.right) / 2 - (dialog.right - dialog.left) / 2);
    EXPECT_EQ(dialog.top, (owner.top + owner.bottom) / 2 - (dialog.bottom - dialog.top) / 2);

    Cancel();
    EXPECT_EQ(IniAtExit(), IniText(0, 76, kStandardAlphabet, 0));
}

TEST_F(OptionDialogTest, EnterPressesOkAndEscCancels) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    SelectNewline(1);
    TypeInto(IDC_EDIT_SPACE, "40");
    gui::PostKey(Item(IDOK), VK_ESCAPE);
    ExpectClosed();

    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Newline(), 0) << "Esc stored the line-break kind";
    EXPECT_EQ(Space(), "76") << "Esc stored the line length";
    SelectNewline(2);
    TypeInto(IDC_EDIT_SPACE, "40");
    gui::PostMouseClick(Item(IDC_EDIT_SPACE));
    ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
    ASSERT_EQ(gui::FocusedWindow(app_->ThreadId()), Item(IDC_EDIT_SPACE));
    // Enter in the single-line box is the default button's.
    gui::PostKey(Item(IDC_EDIT_SPACE), VK_RETURN);
    ExpectClosed();

    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Newline(), 2);
    EXPECT_EQ(Space(), "40");
    Cancel();
    EXPECT_EQ(IniAtExit(), IniText(2, 40, kStandardAlphabet, 0));
}

// ---- The template, read back from the running dialog ---------------------------------

using ExpectedControl = gui::TemplateControl;

const ExpectedControl kControls[] = {
    {IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, L"OK", {213, 59, 50, 14}},
    {IDCANCEL, "Button", BS_PUSHBUTTON | WS_TABSTOP, L"キャンセル", {265, 59, 50, 14}},
    {-1, "Static", SS_LEFT | WS_GROUP, L"使用する文字:", {7, 10, 54, 8}},
    {-1, "Static", SS_LEFT | WS_GROUP, L"改行する間隔:", {7, 31, 54, 8}},
    {IDC_EDIT_CHARS,
     "Edit",
     ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
     kStandardAlphabetW,
     {63, 7, 252, 14}},
    {IDC_EDIT_SPACE,
     "Edit",
     ES_LEFT | ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
     L"76",
     {63, 27, 40, 14}},
    {IDC_SPIN_SPACE,
     "msctls_updown32",
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS,
     L"",
     {91, 27, 12, 14}},
    {-1, "Static", SS_LEFT | WS_GROUP, L"文字 (0で無改行)", {108, 31, 68, 8}},
    {-1, "Static", SS_LEFT | WS_GROUP, L"改行コード:", {7, 48, 54, 8}},
    {IDC_COMBO_NEWLINE, "ComboBox", CBS_DROPDOWNLIST | CBS_HASSTRINGS, L"CRLF", {63, 46, 48, 30}},
};

constexpr DWORD kDialogStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS | DS_3DLOOK;
constexpr SIZE kDialogSize = {322, 83};

// The table built as a hidden dialog in this process, with the same font: it gives the
// size of a dialog unit and what the platform makes of each style and rectangle (the
// up-down control moves itself to its buddy's right edge and narrows the buddy; a
// drop-down list is as high as its selection field).
gui::DialogTemplate ProbeTemplate() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    gui::DialogTemplate t;
    t.Dword(kDialogStyle);
    t.Dword(0);
    t.Word(static_cast<WORD>(std::size(kControls)));
    t.Word(0);
    t.Word(0);
    t.Word(static_cast<WORD>(kDialogSize.cx));
    t.Word(static_cast<WORD>(kDialogSize.cy));
    t.Word(0);  // menu
    t.Word(0);  // class
    t.Text(L"設定");
    t.Word(8);
    t.Text(L"Ms Shell Dlg");
    for (const ExpectedControl& c : kControls) {
        t.Control(c, L"");
    }
    return t;
}

using gui::ChildrenInOrder;
using gui::DescribeRect;
using gui::RectInDialogClient;
using gui::SameRect;

TEST_F(OptionDialogTest, RunningDialogHasTheTemplateControlsInOrder) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    const gui::ProbeDialog probe(ProbeTemplate());
    ASSERT_NE(probe.Window(), nullptr);
    const std::vector<HWND> children = ChildrenInOrder(options_);
    const std::vector<HWND> probeChildren = ChildrenInOrder(probe.Window());
    ASSERT_EQ(children.size(), std::size(kControls));
    ASSERT_EQ(probeChildren.size(), std::size(kControls));

    for (size_t i = 0; i < children.size(); ++i) {
        const ExpectedControl& expected = kControls[i];
        SCOPED_TRACE("control #" + std::to_string(i + 1) + ", id " + std::to_string(expected.id));
        HWND control = children[i];
        EXPECT_EQ(GetDlgCtrlID(control) & 0xFFFF, expected.id & 0xFFFF);
        EXPECT_STRCASEEQ(gui::ClassName(control).c_str(), expected.className);
        EXPECT_EQ(gui::GetTextW(control), expected.text);

        const DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
        const DWORD wanted = static_cast<DWORD>(GetWindowLongW(probeChildren[i], GWL_STYLE));
        EXPECT_EQ(style, wanted) << std::hex << "style " << style << " wanted " << wanted;
        EXPECT_EQ(GetWindowLongA(control, GWL_EXSTYLE),
                  GetWindowLongW(probeChildren[i], GWL_EXSTYLE));

        const RECT pixels = RectInDialogClient(control, options_);
        const RECT probePixels = RectInDialogClient(probeChildren[i], probe.Window());
        EXPECT_TRUE(SameRect(pixels, probePixels))
            << "pixels " << DescribeRect(pixels) << ", probe " << DescribeRect(probePixels);
        // Where the platform leaves the template's rectangle as it is.
        if (expected.id != IDC_EDIT_SPACE && expected.id != IDC_SPIN_SPACE &&
            expected.id != IDC_COMBO_NEWLINE) {
            const RECT units = probe.ToDialogUnits(pixels);
            EXPECT_TRUE(SameRect(units, expected.dialogUnits)) << "units " << DescribeRect(units);
        }
    }
    // The buddy keeps its place and height; together with the up-down control beside it,
    // it spans the template's width of the box.
    const RECT box = probe.ToDialogUnits(RectInDialogClient(Item(IDC_EDIT_SPACE), options_));
    EXPECT_EQ(box.left, 63);
    EXPECT_EQ(box.top, 27);
    EXPECT_EQ(box.bottom, 14);
    RECT spin;
    GetWindowRect(Item(IDC_SPIN_SPACE), &spin);
    RECT boxPixels;
    GetWindowRect(Item(IDC_EDIT_SPACE), &boxPixels);
    EXPECT_EQ(spin.top, boxPixels.top);
    EXPECT_EQ(spin.bottom, boxPixels.bottom);
    EXPECT_LE(spin.left, boxPixels.right);
    EXPECT_GT(spin.right, boxPixels.right);

    RECT client;
    GetClientRect(options_, &client);
    const RECT size = probe.ToDialogUnits(client);
    EXPECT_EQ(size.right, kDialogSize.cx);
    EXPECT_EQ(size.bottom, kDialogSize.cy);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(options_, GWL_STYLE));
    EXPECT_EQ(style & (kDialogStyle | WS_VISIBLE | DS_CENTER),
              kDialogStyle | WS_VISIBLE | DS_CENTER)
        << std::hex << style;
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CHILD), 0u)
        << std::hex << style;
    Cancel();
}

// ---- The line length ---------------------------------------------------------------

TEST_F(OptionDialogTest, LineLengthShowsAndReadsThousandsGrouping) {
    gui::LaunchOptions options;
    options.iniText = "[app]\r\nnewline=0\r\nspace=2000\r\n";
    ASSERT_NO_FATAL_FAILURE(Start(options));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Space(), "2,000");
    Ok();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Space(), "2,000");

    // The up-down control writes the grouping of the user's locale.
    gui::SetText(Item(IDC_EDIT_SPACE), "999");
    ASSERT_NO_FATAL_FAILURE(ClickUpArrow());
    EXPECT_EQ(Space(), "1,000");
    gui::SetText(Item(IDC_EDIT_SPACE), "9,999");
    ASSERT_NO_FATAL_FAILURE(ClickUpArrow());
    EXPECT_EQ(Space(), "10,000");
    ASSERT_NO_FATAL_FAILURE(ClickUpArrow());
    EXPECT_EQ(Space(), "10,000") << "beyond the up-down control's range";
    gui::SetText(Item(IDC_EDIT_SPACE), "1,233");
    gui::PostKey(Item(IDC_EDIT_SPACE), VK_UP);
    ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
    EXPECT_EQ(Space(), "1,234") << "the arrow key";
    Ok();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Space(), "1,234");

    // Typed digits beyond the up-down control's range are kept.
    TypeInto(IDC_EDIT_SPACE, "12000");
    EXPECT_EQ(Space(), "12000");
    Ok();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Space(), "12,000");
    Cancel();
    EXPECT_EQ(IniAtExit(), IniText(0, 12000, kStandardAlphabet, 0));
}

// Text that is no line length of 0 or more: OK refuses it with a message and leaves the
// box focused and selected for the correction. The line-break kind is stored already.
TEST_F(OptionDialogTest, LineLengthThatIsNoNumberIsRefusedWithAMessage) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    SelectNewline(1);
    TypeInto(IDC_EDIT_CHARS, std::string(64, 'A'));  // never reached: one error at a time
    for (const char* text : {"", "abc", "12a", "2147483648", "99999999999", "-5", "1,00"}) {
        SCOPED_TRACE(std::string("line length \"") + text + "\"");
        gui::SetText(Item(IDC_EDIT_SPACE), text);
        ASSERT_NO_FATAL_FAILURE(ExpectErrorOnOk(kLineLengthError));
        EXPECT_EQ(gui::FocusedWindow(app_->ThreadId()), Item(IDC_EDIT_SPACE));
        const LRESULT selection = gui::Send(Item(IDC_EDIT_SPACE), EM_GETSEL, 0, 0);
        EXPECT_EQ(LOWORD(selection), 0);
        EXPECT_EQ(HIWORD(selection), std::string(text).size());
    }
    Cancel();

    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Newline(), 1);
    EXPECT_EQ(Space(), "76");
    EXPECT_EQ(Chars(), kStandardAlphabet);
    // The largest 32-bit length is a number all the same.
    TypeInto(IDC_EDIT_SPACE, "2147483647");
    Ok();
    EXPECT_EQ(IniAtExit(), IniText(1, 2147483647, kStandardAlphabet, 0));
}

// ---- The alphabet ------------------------------------------------------------------

TEST_F(OptionDialogTest, AlphabetOfAnotherLengthIsRefusedAfterTheOtherFieldsAreStored) {
    ASSERT_NO_FATAL_FAILURE(Start());
    TypeInput("Hello");
    ASSERT_NO_FATAL_FAILURE(Open());
    SelectNewline(2);
    TypeInto(IDC_EDIT_SPACE, "4");
    const std::string shorter = std::string(kStandardAlphabet).substr(1);
    const std::string longer = std::string(kStandardAlphabet) + "*";
    for (const std::string& chars : {shorter, longer}) {
        SCOPED_TRACE(std::to_string(chars.size()) + " characters");
        TypeInto(IDC_EDIT_CHARS, chars);
        ASSERT_NO_FATAL_FAILURE(ExpectErrorOnOk(kAlphabetError));
        EXPECT_EQ(Chars(), chars) << "the box keeps the text for its correction";
    }
    Cancel();

    // The line length is in use, the alphabet is the old one.
    EXPECT_EQ(Output(), "SGVsbG8=\r\n") << "the output changed when the dialog closed";
    TypeInput("!");
    EXPECT_EQ(Output(), "SGVs\r\nbG8h\r\n") << Hex(Output());  // printf 'Hello!' | base64 -w 4

    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Newline(), 2);
    EXPECT_EQ(Space(), "4");
    EXPECT_EQ(Chars(), kStandardAlphabet);
    Cancel();
    EXPECT_EQ(IniAtExit(), IniText(2, 4, kStandardAlphabet, 0));
}

// A line break in the alphabet would split its line in the INI file and could never be
// decoded. The box of a single line takes one from another program's WM_SETTEXT.
TEST_F(OptionDialogTest, AlphabetWithALineBreakIsRefusedWithAMessage) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    SelectNewline(1);
    const std::string standard = kStandardAlphabet;
    const std::string refused[] = {
        standard.substr(0, 30) + "\r\n" + standard.substr(32),  // 65 bytes
        "\r" + standard.substr(1),
        standard.substr(0, 64) + "\n",
        standard + "\r\n",
    };
    for (const std::string& chars : refused) {
        SCOPED_TRACE(Hex(chars));
        gui::SetText(Item(IDC_EDIT_CHARS), chars);
        ASSERT_EQ(Hex(Chars()), Hex(chars)) << "the box did not take the text";
        ASSERT_NO_FATAL_FAILURE(ExpectErrorOnOk(kAlphabetByteError));
        EXPECT_EQ(Hex(Chars()), Hex(chars)) << "the box keeps the text for its correction";
    }
    Cancel();

    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Chars(), kStandardAlphabet);
    // Other control characters and single-byte katakana are taken and kept.
    const std::string taken = standard.substr(0, 10) + "\t\x7f\xb1" + standard.substr(13);
    gui::SetText(Item(IDC_EDIT_CHARS), taken);
    Ok();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Hex(Chars()), Hex(taken));
    Cancel();
    EXPECT_EQ(IniAtExit(), IniText(1, 76, taken, 0));
}

// After OK the output stays as it was; the next conversion uses the new alphabet, whose
// characters may repeat, and the new line length.
TEST_F(OptionDialogTest, NewAlphabetAndLineLengthTakeEffectAtTheNextConversion) {
    ASSERT_NO_FATAL_FAILURE(Start());
    TypeInput("?\?>???");
    ASSERT_EQ(Output(), "Pz8+Pz8/\r\n");
    ASSERT_NO_FATAL_FAILURE(Open());
    // "-" and "_" for "+" and "/", "." as pad, and "B" twice in place of "A".
    const std::string chars = "BBCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.";
    TypeInto(IDC_EDIT_CHARS, chars);
    TypeInto(IDC_EDIT_SPACE, "4");
    Ok();
    EXPECT_EQ(Output(), "Pz8+Pz8/\r\n");

    TypeInput("a");  // printf "%s" "?\?>???a" | base64: Pz8+Pz8/YQ==
    EXPECT_EQ(Output(), "Pz8-\r\nPz8_\r\nYQ..\r\n") << Output();
    EXPECT_EQ(IniAtExit(), IniText(0, 4, chars, 0));
}

// The length is counted in bytes of the ANSI code page: a double-byte character counts two.
TEST_F(OptionDialogTest, AlphabetLengthCountsBytesOfDoubleByteCharacters) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    // "あ" is 82 A0 in code page 932.
    const std::string a = "\x82\xa0";
    const std::string sixtyFiveCharacters = a + std::string(64, 'x');  // 66 bytes
    TypeInto(IDC_EDIT_CHARS, sixtyFiveCharacters);
    ASSERT_NO_FATAL_FAILURE(ExpectErrorOnOk(kAlphabetError));

    std::string sixtyFiveBytes;
    for (int i = 0; i < 32; ++i) {
        sixtyFiveBytes += a;
    }
    sixtyFiveBytes += "=";
    TypeInto(IDC_EDIT_CHARS, sixtyFiveBytes);
    ASSERT_EQ(Chars(), sixtyFiveBytes);
    Ok();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Hex(Chars()), Hex(sixtyFiveBytes));
    Cancel();
}

}  // namespace
