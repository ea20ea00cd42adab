/*
 * Centres a window on a reference rectangle and keeps it inside the desktop work area.
 * CenterWindow gathers the rectangles (the given window, the owner, or the work area itself) and
 * moves the window; CenteredOrigin does the arithmetic on each axis apart.
 */
#include "toolkit/window.h"

namespace tk {
namespace {

// Integer division truncates toward zero, as the placement rule wants.
LONG CentredStart(LONG low, LONG high, int size) {
    // For example, low 0, high 1000 and size 301 give 500 - 150 = 350.
    return (low + high) / 2 - size / 2;
}

LONG ClampedStart(LONG start, LONG low, LONG high, int size) {
    if (start < low) {
        return low;
    }
    // For example, start 900, size 200 and high 1000 give 800.
    if (start + size > high) {
        return high - size;
    }
    return start;
}

bool UsableReference(HWND reference) {
    if (reference == nullptr) {
        return false;
    }
    const LONG style = ::GetWindowLongA(reference, GWL_STYLE);
    return (style & WS_VISIBLE) != 0 && (style & WS_MINIMIZE) == 0;
}

}  // namespace

POINT CenteredOrigin(const RECT& reference, const RECT& area, int width, int height) {
    const LONG left = CentredStart(reference.left, reference.right, width);
    const LONG top = CentredStart(reference.top, reference.bottom, height);
    return POINT{ClampedStart(left, area.left, area.right, width),
                 ClampedStart(top, area.top, area.bottom, height)};
}

bool CWindow::CenterWindow(HWND reference) const {
    if (reference == nullptr) {
        reference = ::GetWindow(m_hWnd, GW_OWNER);
    }
    RECT area{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // Stays the work area when the reference is unusable, so the window is centred on the area.
    RECT referenceRect = area;
    if (UsableReference(reference)) {
        ::GetWindowRect(reference, &referenceRect);
    }
    RECT own{};
    if (!::GetWindowRect(m_hWnd, &own)) {
        return false;
    }
    const POINT origin =
        CenteredOrigin(referenceRect, area, own.right - own.left, own.bottom - own.top);
    // The -1 sizes are ignored under SWP_NOSIZE.
    return ::SetWindowPos(m_hWnd, nullptr, origin.x, origin.y, -1, -1,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

}  // namespace tk
