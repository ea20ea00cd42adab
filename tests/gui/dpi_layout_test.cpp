// The main window at the system DPI that QUORVEL_DPI names (dpi_layout_test.sh sets it in
// the Wine prefix and runs this once per DPI): the program declares itself DPI aware, so
// its dialog is laid out at that DPI; every control lies inside the client area and every
// label fits its control. A screenshot of the window goes to QUORVEL_SCREENSHOT (BMP).
//
// This test program carries the program's own resources, manifest included, so it is DPI
// aware in the same way, and a hidden copy of the main dialog made here from the same
// template has the same layout and fonts: the texts are measured on that copy.
#include "tests/gui/quorvel_driver.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "res/resource.h"

namespace {

int ExpectedDpi() {
    const char* dpi = std::getenv("QUORVEL_DPI");
    return dpi != nullptr ? std::atoi(dpi) : 96;
}

template <typename Function>
Function User32Function(const char* name) {
    // Through void*: a cast between unrelated function types would draw a warning.
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), name)));
}

INT_PTR CALLBACK HiddenDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The main dialog's template made into a hidden dialog of this process.
class HiddenMainDialog {
public:
    HiddenMainDialog()
        : window_(::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MAINDLG),
                                       nullptr, HiddenDialogProc, 0)) {}
    HiddenMainDialog(const HiddenMainDialog&) = delete;
    HiddenMainDialog& operator=(const HiddenMainDialog&) = delete;
    ~HiddenMainDialog() {
        if (window_ != nullptr) {
            ::DestroyWindow(window_);
        }
    }
    HWND Window() const { return window_; }

private:
    HWND window_;
};

std::wstring Text(HWND window) {
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

// The width the control needs for its text: a push button, check box or radio button
// reports it (text, margins, box); a label's text in the label's font.
LONG NeededWidth(HWND control) {
    wchar_t className[32] = {};
    ::GetClassNameW(control, className, 32);
    if (_wcsicmp(className, L"Button") == 0) {
        SIZE ideal = {0, 0};
        ::SendMessageW(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
        return ideal.cx;
    }
    const std::wstring text = Text(control);
    HDC dc = ::GetDC(control);
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return r.right - r.left;
}

// The window as the screen shows it, as a 24-bit BMP file.
bool SaveScreenshot(HWND window, const std::string& path) {
    RECT r;
    ::GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    ::SelectObject(memory, old);

    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    std::vector<char> pixels(static_cast<size_t>(stride) * height);
    const int rows = ::GetDIBits(memory, bitmap, 0, height, pixels.data(),
                                 reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    if (rows != height) {
        return false;
    }
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    bytes.append(pixels.data(), pixels.size());
    return gui::WriteFileBytes(path, bytes);
}

class DpiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Started());
        ASSERT_TRUE(app_.WaitUntilReady());
        ASSERT_NE(copy_.Window(), nullptr);
        children_ = gui::ChildrenInOrder(app_.Dialog());
        copyChildren_ = gui::ChildrenInOrder(copy_.Window());
        ASSERT_EQ(children_.size(), 12u);
        ASSERT_EQ(copyChildren_.size(), children_.size());
    }

    gui::QuorvelProcess app_;
    HiddenMainDialog copy_;
    std::vector<HWND> children_;
    std::vector<HWND> copyChildren_;
};

TEST_F(DpiLayoutTest, SystemRunsAtTheChosenDpiAndTheProgramIsDpiAware) {
    HDC screen = ::GetDC(nullptr);
    EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), ExpectedDpi());
    ::ReleaseDC(nullptr, screen);

    using GetWindowContext = HANDLE(WINAPI*)(HWND);
    using GetAwareness = int(WINAPI*)(HANDLE);
    using GetWindowDpi = UINT(WINAPI*)(HWND);
    const auto context = User32Function<GetWindowContext>("GetWindowDpiAwarenessContext");
    const auto awareness = User32Function<GetAwareness>("GetAwarenessFromDpiAwarenessContext");
    const auto windowDpi = User32Function<GetWindowDpi>("GetDpiForWindow");
    ASSERT_NE(context, nullptr);
    ASSERT_NE(awareness, nullptr);
    ASSERT_NE(windowDpi, nullptr);
    // Windows makes it system aware as its manifest asks; Wine makes every process aware
    // per monitor. Either way the window is not stretched as a bitmap.
    const int unaware = 0;
    EXPECT_NE(awareness(context(app_.Dialog())), unaware);
    EXPECT_EQ(static_cast<int>(windowDpi(app_.Dialog())), ExpectedDpi());
}

// The dialog font of 9 points is 12 pixels high at 96 DPI and 18 at 144; the dialog units
// follow the font, so the program's window has the size of the copy made here.
TEST_F(DpiLayoutTest, FontAndWindowFollowTheDpi) {
    HDC dc = ::GetDC(copy_.Window());
    const HGDIOBJ old = ::SelectObject(
        dc, reinterpret_cast<HFONT>(::SendMessageW(copy_.Window(), WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(copy_.Window(), dc);
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, ::MulDiv(9, ExpectedDpi(), 72));

    RECT program, copy;
    ::GetClientRect(app_.Dialog(), &program);
    ::GetClientRect(copy_.Window(), &copy);
    EXPECT_TRUE(gui::SameRect(program, copy))
        << "program " << gui::DescribeRect(program) << ", copy " << gui::DescribeRect(copy);
}

TEST_F(DpiLayoutTest, EveryControlLiesInsideTheClientArea) {
    RECT client;
    ::GetClientRect(app_.Dialog(), &client);
    for (size_t i = 0; i < children_.size(); ++i) {
        const RECT r = gui::RectInDialogClient(children_[i], app_.Dialog());
        RECT inside;
        ::IntersectRect(&inside, &r, &client);
        EXPECT_TRUE(gui::SameRect(inside, r))
            << "control #" << i + 1 << " at " << gui::DescribeRect(r) << ", client area "
            << gui::DescribeRect(client);
    }
}

TEST_F(DpiLayoutTest, NoLabelIsWiderThanItsControl) {
    for (size_t i = 0; i < children_.size(); ++i) {
        // The copy stands in for the program's control only where both have one place.
        const RECT program = gui::RectInDialogClient(children_[i], app_.Dialog());
        const RECT copy = gui::RectInDialogClient(copyChildren_[i], copy_.Window());
        ASSERT_TRUE(gui::SameRect(program, copy))
            << "control #" << i + 1 << ": program " << gui::DescribeRect(program) << ", copy "
            << gui::DescribeRect(copy);
        if (Text(copyChildren_[i]).empty()) {
            continue;
        }
        const LONG needed = NeededWidth(copyChildren_[i]);
        EXPECT_GT(needed, 0) << "control #" << i + 1;
        EXPECT_LE(needed, program.right - program.left)
            << "control #" << i + 1 << " (id " << ::GetDlgCtrlID(children_[i]) << ") needs "
            << needed << " pixels for its text";
    }
}

TEST_F(DpiLayoutTest, ScreenshotIsKept) {
    const char* path = std::getenv("QUORVEL_SCREENSHOT");
    if (path == nullptr || *path == '\0') {
        GTEST_SKIP() << "QUORVEL_SCREENSHOT names no file";
    }
    ASSERT_TRUE(gui::WaitUntilIdle(app_.Dialog()));
    EXPECT_TRUE(SaveScreenshot(app_.Dialog(), gui::DosPathFromHost(path))) << path;
}

}  // namespace
