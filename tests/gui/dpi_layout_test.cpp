// The program's two dialogs at the system DPI that QUORVEL_DPI names (dpi_layout_test.sh
// sets it in the Wine prefix and runs this once per DPI): the program declares itself DPI
// aware, so its dialogs are laid out at that DPI; every control lies inside the client
// area and every label fits its control. Screenshots of both dialogs go to the BMP files
// QUORVEL_SCREENSHOTS-main.bmp and QUORVEL_SCREENSHOTS-options.bmp.
//
// This test program carries the program's own resources, manifest included, so it is DPI
// aware in the same way, and a copy of a dialog made here from the same template has the
// same layout and fonts: the texts are measured on that copy.
#include "tests/gui/quorvel_driver.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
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

// One of the program's dialog templates made into a hidden dialog of this process.
class DialogCopy {
public:
    explicit DialogCopy(int templateId)
        : window_(::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId),
                                       nullptr, HiddenDialogProc, 0)) {
        if (window_ != nullptr) {
            ::ShowWindow(window_, SW_HIDE);  // the options dialog's template is visible
        }
    }
    DialogCopy(const DialogCopy&) = delete;
    DialogCopy& operator=(const DialogCopy&) = delete;
    ~DialogCopy() {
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

// The window as the screen shows it: a 24-bit bottom-up BMP file's bytes, or empty.
std::string Grab(HWND window) {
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
        return std::string();
    }
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    bytes.append(pixels.data(), pixels.size());
    return bytes;
}

// The program paints on its own thread and Wine copies the painting to the X server
// after that, so the window is painted at once and grabbed until two grabs agree. The
// main dialog shows when the program's thread is idle.
std::string GrabWhenPainted(HWND window, HWND mainDialog) {
    ::RedrawWindow(window, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::string previous;
    for (int attempt = 0; attempt < 50; ++attempt) {
        gui::WaitUntilIdle(mainDialog);
        std::string current = Grab(window);
        if (!current.empty() && current == previous) {
            return current;
        }
        previous = std::move(current);
        ::Sleep(100);  // polling the screen: the X server says nothing when it is done
    }
    return std::string();
}

void ExpectControlsInsideTheClientArea(HWND dialog) {
    RECT client;
    ::GetClientRect(dialog, &client);
    int count = 0;
    for (HWND control : gui::ChildrenInOrder(dialog)) {
        ++count;
        const RECT r = gui::RectInDialogClient(control, dialog);
        RECT inside;
        ::IntersectRect(&inside, &r, &client);
        EXPECT_TRUE(gui::SameRect(inside, r))
            << "control #" << count << " at " << gui::DescribeRect(r) << ", client area "
            << gui::DescribeRect(client);
    }
    EXPECT_GT(count, 0);
}

// The copy stands in for the program's dialog where both have the same client area and
// every control in the same place.
void ExpectLabelsFitTheirControls(HWND dialog, HWND copy) {
    RECT programClient, copyClient;
    ::GetClientRect(dialog, &programClient);
    ::GetClientRect(copy, &copyClient);
    ASSERT_TRUE(gui::SameRect(programClient, copyClient))
        << "program " << gui::DescribeRect(programClient) << ", copy "
        << gui::DescribeRect(copyClient);
    const std::vector<HWND> controls = gui::ChildrenInOrder(dialog);
    const std::vector<HWND> copies = gui::ChildrenInOrder(copy);
    ASSERT_EQ(controls.size(), copies.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        const RECT program = gui::RectInDialogClient(controls[i], dialog);
        ASSERT_TRUE(gui::SameRect(program, gui::RectInDialogClient(copies[i], copy)))
            << "control #" << i + 1 << " is elsewhere in the copy";
        if (Text(copies[i]).empty()) {
            continue;
        }
        const LONG needed = NeededWidth(copies[i]);
        EXPECT_GT(needed, 0) << "control #" << i + 1;
        EXPECT_LE(needed, program.right - program.left)
            << "control #" << i + 1 << " (id " << ::GetDlgCtrlID(controls[i]) << ", \""
            << gui::GetText(controls[i]) << "\") needs " << needed << " pixels for its text";
    }
}

// The screenshots' file name for one dialog, or empty when none is asked for.
std::string ScreenshotPath(const char* dialog) {
    const char* prefix = std::getenv("QUORVEL_SCREENSHOTS");
    if (prefix == nullptr || *prefix == '\0') {
        return std::string();
    }
    return gui::DosPathFromHost(std::string(prefix) + "-" + dialog + ".bmp");
}

void KeepScreenshot(HWND window, HWND mainDialog, const char* dialog) {
    const std::string path = ScreenshotPath(dialog);
    if (path.empty()) {
        GTEST_SKIP() << "QUORVEL_SCREENSHOTS names no files";
    }
    const std::string bmp = GrabWhenPainted(window, mainDialog);
    ASSERT_FALSE(bmp.empty()) << "the window's picture did not settle";
    EXPECT_TRUE(gui::WriteFileBytes(path, bmp)) << path;
}

class DpiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Started());
        ASSERT_TRUE(app_.WaitUntilReady());
    }

    // Clicks Settings (posted: the handler runs a modal loop) and waits for the dialog.
    HWND OpenOptions() {
        ::PostMessageA(app_.Control(IDC_BUTTON_OPTIONS), BM_CLICK, 0, 0);
        for (int attempt = 0; attempt < 300; ++attempt) {
            HWND options = gui::OwnedWindow(app_.ThreadId(), app_.Dialog(), "#32770");
            if (options != nullptr && ::GetDlgItem(options, IDC_COMBO_NEWLINE) != nullptr) {
                gui::WaitUntilIdle(app_.Dialog());
                return options;
            }
            ::Sleep(10);
        }
        return nullptr;
    }

    gui::QuorvelProcess app_;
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
// follow the font.
TEST_F(DpiLayoutTest, MainDialogFontFollowsTheDpi) {
    const DialogCopy copy(IDD_MAINDLG);
    ASSERT_NE(copy.Window(), nullptr);
    HDC dc = ::GetDC(copy.Window());
    const HGDIOBJ old = ::SelectObject(
        dc, reinterpret_cast<HFONT>(::SendMessageW(copy.Window(), WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(copy.Window(), dc);
    // The em height, give or take the rounding of the font's own metrics.
    EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, ::MulDiv(9, ExpectedDpi(), 72), 1);
}

TEST_F(DpiLayoutTest, MainDialogControlsLieInsideTheClientArea) {
    ExpectControlsInsideTheClientArea(app_.Dialog());
}

TEST_F(DpiLayoutTest, MainDialogLabelsFitTheirControls) {
    const DialogCopy copy(IDD_MAINDLG);
    ASSERT_NE(copy.Window(), nullptr);
    ExpectLabelsFitTheirControls(app_.Dialog(), copy.Window());
}

TEST_F(DpiLayoutTest, OptionsDialogControlsLieInsideTheClientArea) {
    HWND options = OpenOptions();
    ASSERT_NE(options, nullptr) << "the options dialog did not open";
    ExpectControlsInsideTheClientArea(options);
}

TEST_F(DpiLayoutTest, OptionsDialogLabelsFitTheirControls) {
    const DialogCopy copy(IDD_OPTION);
    ASSERT_NE(copy.Window(), nullptr);
    HWND options = OpenOptions();
    ASSERT_NE(options, nullptr) << "the options dialog did not open";
    ExpectLabelsFitTheirControls(options, copy.Window());
}

TEST_F(DpiLayoutTest, ScreenshotsAreKept) {
    KeepScreenshot(app_.Dialog(), app_.Dialog(), "main");
    HWND options = OpenOptions();
    ASSERT_NE(options, nullptr) << "the options dialog did not open";
    KeepScreenshot(options, app_.Dialog(), "options");
}

}  // namespace
