/*
 * Tests window centring in two layers. tk::CenteredOrigin computes a window's top-left corner from
 * a reference rectangle, a bounding area and a size, and is checked against a table.
 * tk::CWindow::CenterWindow moves a real hidden dialog built from the test template; the result is
 * compared with the work area, or with a reference window's rectangle. The table shows the rule:
 * centre by integer halves truncated toward zero, then keep the window inside the area, with the
 * near edge winning when it cannot fit. The fixture makes the dialog and reads the work area in
 * SetUp, and destroys the dialog and any reference window in TearDown.
 */
#include "toolkit/window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/ui/test_dialogs.h"
#include "toolkit/app_module.h"

namespace {

struct CentreCase {
    const char* name;
    RECT reference;
    RECT area;
    int width, height;
    POINT expected;
};

// Traced: (0+1000)/2 − 200/2 = 400 and (0+800)/2 − 100/2 = 350. In the negative case, (−301+0)/2 =
// −150 and −150 − 50 = −200, while −101/2 = −50 and −50 − 50 = −100. Past the right edge the
// centred 900 is clamped to 1000 − 200 = 800.
const CentreCase kCentreCases[] = {
    {"centred in the area", {0, 0, 1000, 800}, {0, 0, 1000, 800}, 200, 100, {400, 350}},
    {"odd sizes: halves truncated", {0, 0, 1001, 801}, {0, 0, 1001, 801}, 201, 101, {400, 350}},
    {"area with an offset", {100, 50, 1100, 850}, {100, 50, 1100, 850}, 200, 100, {500, 400}},
    {"negative centre rounds toward zero",
     {-301, -101, 0, 0},
     {-1000, -1000, 1000, 1000},
     100,
     100,
     {-200, -100}},
    {"centred on a reference inside the area",
     {200, 200, 400, 300},
     {0, 0, 1000, 800},
     100,
     50,
     {250, 225}},
    {"past the left and top edges", {-400, -300, 0, 0}, {0, 0, 1000, 800}, 200, 100, {0, 0}},
    {"past the right and bottom edges",
     {900, 700, 1100, 900},
     {0, 0, 1000, 800},
     200,
     100,
     {800, 700}},
    {"wider and taller than the area: the near edge wins",
     {0, 0, 100, 100},
     {0, 0, 100, 100},
     300,
     500,
     {0, 0}},
};

TEST(CenteredOrigin, Cases) {
    for (const CentreCase& c : kCentreCases) {
        const POINT actual = tk::CenteredOrigin(c.reference, c.area, c.width, c.height);
        EXPECT_EQ(actual.x, c.expected.x) << c.name;
        EXPECT_EQ(actual.y, c.expected.y) << c.name;
    }
}

// The real placement of a hidden dialog made from the test template.
class CenterWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = ::CreateDialogParamA(tk::g_module.GetResourceInstance(),
                                        MAKEINTRESOURCEA(IDD_TEST_ROUTING), nullptr, Procedure, 0);
        ASSERT_NE(m_window, nullptr);
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_area, 0);
    }
    void TearDown() override {
        ::DestroyWindow(m_window);
        if (m_owner != nullptr) {
            ::DestroyWindow(m_owner);
        }
    }
    // Returns TRUE only for WM_INITDIALOG, so the dialog sets its default focus; every other
    // message falls through to default handling.
    static INT_PTR CALLBACK Procedure(HWND, UINT message, WPARAM, LPARAM) {
        return message == WM_INITDIALOG;
    }
    RECT WindowRect(HWND window) const {
        RECT rect{};
        ::GetWindowRect(window, &rect);
        return rect;
    }

    HWND m_window = nullptr;
    HWND m_owner = nullptr;
    RECT m_area{};
};

TEST_F(CenterWindowTest, WithoutOwnerCentresOnTheWorkArea) {
    const RECT before = WindowRect(m_window);
    ASSERT_TRUE(tk::CWindow(m_window).CenterWindow());
    const RECT after = WindowRect(m_window);
    const LONG width = before.right - before.left, height = before.bottom - before.top;
    EXPECT_EQ(after.right - after.left, width) << "the size stays";
    EXPECT_EQ(after.bottom - after.top, height);
    // Expected position: the work area's centre minus half the width, with the same truncated
    // halves as CenteredOrigin.
    EXPECT_EQ(after.left, (m_area.left + m_area.right) / 2 - width / 2);
    EXPECT_EQ(after.top, (m_area.top + m_area.bottom) / 2 - height / 2);
}

TEST_F(CenterWindowTest, AVisibleReferenceIsCentredOn) {
    m_owner = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, m_area.left + 10,
                                m_area.top + 20, 600, 400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_owner, nullptr);
    const RECT owner = WindowRect(m_owner);
    const RECT before = WindowRect(m_window);
    const LONG width = before.right - before.left, height = before.bottom - before.top;

    // A visible reference replaces the work area as the rectangle to centre on.
    ASSERT_TRUE(tk::CWindow(m_window).CenterWindow(m_owner));
    const RECT after = WindowRect(m_window);
    EXPECT_EQ(after.left, (owner.left + owner.right) / 2 - width / 2);
    EXPECT_EQ(after.top, (owner.top + owner.bottom) / 2 - height / 2);
}

// An owner created without WS_VISIBLE is ignored, so the dialog lands where the no-owner case puts
// it.
TEST_F(CenterWindowTest, AHiddenReferenceCountsAsNone) {
    m_owner = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, m_area.left + 10, m_area.top + 20, 600,
                                400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_owner, nullptr);
    const RECT before = WindowRect(m_window);
    const LONG width = before.right - before.left;

    ASSERT_TRUE(tk::CWindow(m_window).CenterWindow(m_owner));
    EXPECT_EQ(WindowRect(m_window).left, (m_area.left + m_area.right) / 2 - width / 2);
}

}  // namespace
