#include "ui/input_box.h"

#include <commctrl.h>

#include <cwchar>

namespace {

// Characters of the clipboard's text, as the edit box would paste them.
size_t ClipboardTextLength() {
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT) || !::OpenClipboard(nullptr)) {
        return 0;
    }
    size_t length = 0;
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(::GlobalLock(data))) {
            length = ::wcsnlen(text, ::GlobalSize(data) / sizeof(wchar_t));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return length;
}

bool PasteFits(HWND box) {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    const size_t kept = static_cast<size_t>(::GetWindowTextLengthW(box)) - (end - start);
    const size_t limit = static_cast<size_t>(::SendMessageW(box, EM_GETLIMITTEXT, 0, 0));
    return kept + ClipboardTextLength() <= limit;
}

LRESULT CALLBACK PasteFilter(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                             DWORD_PTR /*data*/) {
    if (message == WM_PASTE && !PasteFits(box)) {
        ::MessageBeep(MB_ICONWARNING);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(box, PasteFilter, 0);
    }
    return ::DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace

void RefuseOversizedPastes(HWND box) {
    ::SetWindowSubclass(box, PasteFilter, 0, 0);
}
