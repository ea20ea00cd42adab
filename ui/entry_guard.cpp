#include "ui/entry_guard.h"

#include <commctrl.h>

#include <new>
#include <optional>
#include <string>

#include "toolkit/clipboard.h"
#include "toolkit/exact_text.h"
#include "ui/failure_box.h"

namespace {

bool KeyIsDown(int key) {
    return (::GetKeyState(key) & 0x8000) != 0;
}

// Shift+Insert: Wine's edit box pastes on it within its own key handling, without
// WM_PASTE (Windows sends WM_PASTE); Alt held makes the box ignore the key.
bool IsPasteKey(UINT message, WPARAM wParam) {
    return message == WM_KEYDOWN && wParam == VK_INSERT && KeyIsDown(VK_SHIFT) &&
           !KeyIsDown(VK_MENU);
}

// Characters the box can still take in place of its selection, or of all its text.
size_t Room(HWND box, bool replacesAll) {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    const size_t kept =
        replacesAll ? 0 : static_cast<size_t>(::GetWindowTextLengthW(box)) - (end - start);
    const size_t limit = static_cast<size_t>(::SendMessageW(box, EM_GETLIMITTEXT, 0, 0));
    return limit > kept ? limit - kept : 0;
}

// Why the clipboard's text may not be pasted into the box, or nothing when it may. The
// box would paste the same wide text; it is looked at in place, as a paste of a large
// text must not need another copy of it.
std::optional<std::string> PasteRefusal(HWND box, bool replacesAll) {
    std::optional<char32_t> unheld;
    const auto look = [](std::wstring_view text, void* found) {
        *static_cast<std::optional<char32_t>*>(found) =
            FirstUnheldCharacter(text.data(), text.size());
    };
    switch (ReadClipboardWideText(Room(box, replacesAll), look, &unheld)) {
        case ClipboardRead::kBusy:
            return PasteFailureText(ERROR_ACCESS_DENIED);
        case ClipboardRead::kTooLong:
            return OversizedPasteText(
                static_cast<size_t>(::SendMessageW(box, EM_GETLIMITTEXT, 0, 0)));
        case ClipboardRead::kRead:
            break;
    }
    if (unheld) {
        return UnheldPasteText(*unheld);
    }
    return std::nullopt;
}

bool RefusesPaste(HWND box, bool replacesAll) {
    std::optional<std::string> refusal;
    try {
        refusal = PasteRefusal(box, replacesAll);
    } catch (const std::bad_alloc&) {
        refusal = PasteFailureText(ERROR_NOT_ENOUGH_MEMORY);
    }
    if (!refusal) {
        return false;
    }
    ShowFailure(box, *refusal);
    return true;
}

bool RefusesCharacter(WPARAM unit) {
    if (unit <= 0xFFFF && HoldsExactly(static_cast<wchar_t>(unit))) {
        return false;
    }
    // The second half of a refused pair is refused quietly: one beep a character.
    if (unit < 0xDC00 || unit > 0xDFFF) {
        ::MessageBeep(MB_OK);
    }
    return true;
}

LRESULT CALLBACK GuardProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                           DWORD_PTR /*data*/) {
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(box, GuardProc, 0);
    } else if (RefusesEntry(box, message, wParam)) {
        return 0;
    }
    return ::DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace

void GuardEntry(HWND box) {
    ::SetWindowSubclass(box, GuardProc, 0, 0);
}

bool IsPaste(UINT message, WPARAM wParam) {
    return message == WM_PASTE || IsPasteKey(message, wParam);
}

bool RefusesEntry(HWND box, UINT message, WPARAM wParam, bool replacesAll) {
    if (message == WM_CHAR || message == WM_IME_CHAR) {
        return RefusesCharacter(wParam);
    }
    return IsPaste(message, wParam) && RefusesPaste(box, replacesAll);
}
