// The main dialog's layout as the running program shows it: every control's id, class,
// style, text, tab order and rectangle. A probe dialog built here from the same table, with
// the same font, gives the size of a dialog unit and what the platform makes of each style.
#include "tests/gui/quorvel_driver.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ExpectedControl = gui::TemplateControl;

const ExpectedControl kControls[] = {
    {IDC_EDIT_INPUT,
     "Edit",
     ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER |
         WS_TABSTOP,
     L"",
     {7, 40, 353, 44}},
    {IDC_EDIT_OUTPUT,
     "Edit",
     ES_MULTILINE | ES_AUTOHSCROLL | ES_READONLY | ES_WANTRETURN | WS_VSCROLL | WS_BORDER |
         WS_TABSTOP,
     L"",
     {7, 96, 353, 237}},
    {IDC_BUTTON_LOAD, "Button", BS_PUSHBUTTON | WS_TABSTOP, L"読み込む(&F)...", {7, 7, 65, 14}},
    {IDC_BUTTON_COPY,
     "Button",
     BS_PUSHBUTTON | WS_TABSTOP,
     L"出力をコピーする(&C)",
     {139, 7, 85, 14}},
    {IDC_BUTTON_PASTE,
     "Button",
     BS_PUSHBUTTON | WS_TABSTOP,
     L"入力に貼り付ける(&P)",
     {225, 7, 85, 14}},
    {IDC_BUTTON_OPTIONS, "Button", BS_PUSHBUTTON | WS_TABSTOP, L"設定(&O)...", {311, 7, 49, 14}},
    {-1, "Static", SS_LEFT | WS_GROUP, L"入力:", {7, 32, 21, 8}},
    {-1, "Static", SS_LEFT | WS_GROUP, L"出力:", {7, 87, 21, 8}},
    {IDC_RADIO_ENCODE, "Button", BS_AUTORADIOBUTTON, L"エンコード(&E)", {234, 23, 66, 8}},
    {IDC_RADIO_DECODE, "Button", BS_AUTORADIOBUTTON, L"デコード(&D)", {302, 23, 58, 8}},
    {IDC_BUTTON_SAVE, "Button", BS_PUSHBUTTON | WS_TABSTOP, L"保存する(&S)...", {73, 7, 65, 14}},
    {IDC_CHECK_BINARY, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, L"バイナリ", {33, 87, 48, 8}},
};

constexpr SIZE kDialogSize = {367, 341};

// ---- A probe: the table built as a dialog in this process --------------------------------

// A classic (non-extended) template with the table's font, size and controls, hidden.
gui::DialogTemplate ProbeTemplate() {
    gui::DialogTemplate t;
    t.Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT);
    t.Dword(0);  // extended style
    t.Word(static_cast<WORD>(std::size(kControls)));
    t.Word(0);  // x
    t.Word(0);  // y
    t.Word(static_cast<WORD>(kDialogSize.cx));
    t.Word(static_cast<WORD>(kDialogSize.cy));
    t.Word(0);  // menu
    t.Word(0);  // class
    t.Word(0);  // caption
    t.Word(9);  // point size
    t.Text(L"ＭＳ ゴシック");
    for (const ExpectedControl& c : kControls) {
        t.Control(c, c.text);
    }
    return t;
}

std::string Describe(RECT r, const char* unit) {
    return gui::DescribeRect(r) + " (" + unit + ")";
}

using gui::ChildrenInOrder;
using gui::RectInDialogClient;
using gui::SameRect;

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Started());
        ASSERT_TRUE(app_.WaitUntilReady());
        ASSERT_NE(probe_.Window(), nullptr);
        children_ = ChildrenInOrder(app_.Dialog());
        probeChildren_ = ChildrenInOrder(probe_.Window());
        ASSERT_EQ(probeChildren_.size(), std::size(kControls));
        ASSERT_EQ(children_.size(), std::size(kControls));
    }

    gui::QuorvelProcess app_;
    gui::ProbeDialog probe_{ProbeTemplate()};
    std::vector<HWND> children_;
    std::vector<HWND> probeChildren_;
};

std::string Trace(size_t i) {
    return "control #" + std::to_string(i + 1) + ", id " + std::to_string(kControls[i].id);
}

TEST_F(LayoutTest, ControlsComeInTemplateOrderWithTheirIdsClassesAndTexts) {
    for (size_t i = 0; i < children_.size(); ++i) {
        SCOPED_TRACE(Trace(i));
        const ExpectedControl& expected = kControls[i];
        EXPECT_EQ(GetDlgCtrlID(children_[i]) & 0xFFFF, expected.id & 0xFFFF);
        EXPECT_STRCASEEQ(gui::ClassName(children_[i]).c_str(), expected.className);
        EXPECT_EQ(gui::GetTextW(children_[i]), expected.text);
        // Encoding, the first conversion, disables the check box; all else stays enabled.
        EXPECT_EQ(IsWindowEnabled(children_[i]) != FALSE, expected.id != IDC_CHECK_BINARY);
    }
}

TEST_F(LayoutTest, ControlRectanglesInDialogUnitsAreThoseOfTheTemplate) {
    for (size_t i = 0; i < children_.size(); ++i) {
        SCOPED_TRACE(Trace(i));
        const RECT pixels = RectInDialogClient(children_[i], app_.Dialog());
        const RECT units = probe_.ToDialogUnits(pixels);
        EXPECT_TRUE(SameRect(units, kControls[i].dialogUnits))
            << "actual " << Describe(units, "x, y, width, height") << " from "
            << Describe(pixels, "pixels");
        const RECT probePixels = RectInDialogClient(probeChildren_[i], probe_.Window());
        EXPECT_TRUE(SameRect(pixels, probePixels)) << "actual " << Describe(pixels, "pixels")
                                                   << ", probe " << Describe(probePixels, "pixels");
    }
}

// The platform adjusts some styles (an edit box's border in a classic template becomes an
// extended style; a checked radio button gains WS_TABSTOP), so the probe, built from the
// table and given the same check and enabled states, says what each control must have.
TEST_F(LayoutTest, ControlStylesAreThoseOfTheTemplate) {
    for (size_t i = 0; i < children_.size(); ++i) {
        SCOPED_TRACE(Trace(i));
        HWND control = children_[i];
        HWND probe = probeChildren_[i];
        if (std::strcmp(kControls[i].className, "Button") == 0) {
            SendMessageW(probe, BM_SETCHECK, gui::IsChecked(control) ? BST_CHECKED : 0, 0);
        }
        EnableWindow(probe, IsWindowEnabled(control));
        const DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE));
        const DWORD wantedStyle = static_cast<DWORD>(GetWindowLongW(probe, GWL_STYLE));
        const DWORD wantedExStyle = static_cast<DWORD>(GetWindowLongW(probe, GWL_EXSTYLE));
        char text[128];
        std::snprintf(text, sizeof text, "style %08lX wanted %08lX; extended %08lX wanted %08lX",
                      style, wantedStyle, exStyle, wantedExStyle);
        EXPECT_EQ(style, wantedStyle) << text;
        EXPECT_EQ(exStyle, wantedExStyle) << text;
    }
}

TEST_F(LayoutTest, DialogHasTheTemplateSizeAndFrame) {
    RECT client;
    GetClientRect(app_.Dialog(), &client);
    const RECT units = probe_.ToDialogUnits(client);
    EXPECT_EQ(units.right, kDialogSize.cx) << Describe(client, "pixels");
    EXPECT_EQ(units.bottom, kDialogSize.cy) << Describe(client, "pixels");

    const DWORD style = static_cast<DWORD>(GetWindowLongA(app_.Dialog(), GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT),
              static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT))
        << std::hex << style;
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CHILD | WS_DISABLED), 0u)
        << std::hex << style;
    EXPECT_STREQ(gui::ClassName(app_.Dialog()).c_str(), "#32770");
}

TEST_F(LayoutTest, DialogIsCentredInTheWorkArea) {
    RECT area, window;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(app_.Dialog(), &window);
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    EXPECT_EQ(window.left, std::max(area.left, (area.left + area.right) / 2 - width / 2));
    EXPECT_EQ(window.top, std::max(area.top, (area.top + area.bottom) / 2 - height / 2));
}

TEST_F(LayoutTest, InputBoxHasTheFocusAtStart) {
    EXPECT_EQ(gui::FocusedWindow(app_.ThreadId()), app_.Control(IDC_EDIT_INPUT));
}

}  // namespace
