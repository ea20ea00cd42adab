#pragma once

#include <windows.h>

namespace tk {

// Where a window of the given size goes when centred on `reference` and kept inside
// `area`: each edge is clamped to the area's near side first, then to its far side.
POINT CenteredOrigin(const RECT& reference, const RECT& area, int width, int height);

// A thin view of a window handle; it never destroys the window on its own. Dialog
// classes derive from it, and a copy of a dialog would be a second object answering
// for the same window, so it cannot be copied.
class CWindow {
public:
    CWindow() = default;
    explicit CWindow(HWND window) : m_hWnd(window) {}
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    operator HWND() const { return m_hWnd; }
    bool IsWindow() const { return ::IsWindow(m_hWnd) != FALSE; }

    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    LRESULT SendMessageA(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    bool PostMessageA(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageA(m_hWnd, message, wParam, lParam) != FALSE;
    }
    bool SetWindowTextA(const char* text) const { return ::SetWindowTextA(m_hWnd, text) != FALSE; }
    bool SetDlgItemTextA(int id, const char* text) const {
        return ::SetDlgItemTextA(m_hWnd, id, text) != FALSE;
    }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    bool CheckDlgButton(int id, UINT state) const {
        return ::CheckDlgButton(m_hWnd, id, state) != FALSE;
    }
    bool EnableDlgItem(int id, bool enable) const {
        return ::EnableWindow(GetDlgItem(id), enable ? TRUE : FALSE) != FALSE;
    }
    bool ShowWindow(int showCommand) const { return ::ShowWindow(m_hWnd, showCommand) != FALSE; }
    bool DestroyWindow() const { return ::DestroyWindow(m_hWnd) != FALSE; }
    HICON SetIcon(HICON icon, bool big) const {
        return reinterpret_cast<HICON>(
            SendMessageA(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    }

    // Centres the window on `reference`, or on its owner when none is given, within the
    // desktop work area. A reference that is hidden or minimised counts as none, and
    // then the work area itself is the reference. Size, Z order and activation stay.
    bool CenterWindow(HWND reference = nullptr) const;

    HWND m_hWnd = nullptr;
};

}  // namespace tk
