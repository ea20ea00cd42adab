#include "ui/input_box.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/conversion.h"
#include "core/text_change.h"
#include "toolkit/clipboard.h"
#include "ui/entry_guard.h"

namespace {

// A character that the box would insert (not Ctrl+A, Ctrl+C and other control keys), or
// a paste.
bool WouldInsert(UINT message, WPARAM wParam) {
    return (message == WM_CHAR && (wParam >= 0x20 || wParam == '\r' || wParam == '\t')) ||
           IsPaste(message, wParam);
}

bool IsReadOnly(HWND box) {
    return (::GetWindowLongA(box, GWL_STYLE) & ES_READONLY) != 0;
}

// Characters that a Backspace (or Shift+Delete) at the caret can take with it: one, or a
// line break of up to three ("\r\r\n") right before the caret.
size_t BackspaceReach(const std::string& text, size_t caret) {
    return caret > 0 && caret <= text.size() && text[caret - 1] == '\n' ? 3 : 1;
}

}  // namespace

CInputBox::~CInputBox() {
    if (m_box != nullptr && ::IsWindow(m_box)) {
        ::RemoveWindowSubclass(m_box, Subclass, 0);
    }
}

void CInputBox::Attach(HWND box) {
    m_box = box;
    m_textIsAscii = false;
    ::SetWindowSubclass(box, Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK CInputBox::Subclass(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR /*id*/, DWORD_PTR self) {
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(box, Subclass, 0);
        reinterpret_cast<CInputBox*>(self)->m_box = nullptr;
        return ::DefSubclassProc(box, message, wParam, lParam);
    }
    return reinterpret_cast<CInputBox*>(self)->Handle(message, wParam, lParam);
}

LRESULT CInputBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool paste = IsPaste(message, wParam);
    const bool overReadOnly =
        m_onEditWhileReadOnly && WouldInsert(message, wParam) && IsReadOnly(m_box);
    // Over a read-only text the paste replaces it all; one that is refused, or brings
    // nothing, leaves it as it is.
    if (RefusesEntry(m_box, message, wParam, overReadOnly)) {
        return 0;
    }
    if (overReadOnly && !(paste && ClipboardTextLength() == 0)) {
        m_onEditWhileReadOnly();
    }
    if (message == WM_SETTEXT || message == EM_SETHANDLE) {
        m_textIsAscii = false;  // a whole new text, which no change notification announces
    }
    Handling handling = Begin(message, wParam);
    Handling* const outer = m_handling;
    m_handling = &handling;
    const LRESULT result = ::DefSubclassProc(m_box, message, wParam, lParam);
    m_handling = outer;
    return result;
}

// The messages that edit at the selection only, each by one replacement: the box then
// notifies the change once, with the caret at the end of the new characters and the
// text after it as it was.
CInputBox::Handling CInputBox::Begin(UINT message, WPARAM wParam) const {
    bool backwards = false;  // Backspace and Shift+Delete take characters before the caret
    switch (message) {
        case WM_CHAR:
            if (wParam == VK_BACK) {
                backwards = true;
            } else if (wParam < 0x20 ? wParam != '\r' && wParam != '\t' : wParam == 0x7F) {
                return {};  // control characters: undo, select all, copy, and others
            }
            break;
        case WM_KEYDOWN:
            if (wParam == VK_DELETE) {
                backwards = true;
            } else if (wParam != VK_INSERT) {  // Shift+Insert pastes
                return {};
            }
            break;
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
        case EM_REPLACESEL:
            break;
        default:
            return {};
    }
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(m_box, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    Handling handling;
    handling.editsAtSelection = true;
    handling.length = static_cast<size_t>(::GetWindowTextLengthW(m_box));
    handling.earliestStart = std::min(start, end);
    if (backwards && start == end) {
        // Only the text last read can tell; where it is not the box's text, the edit is
        // read whole anyway.
        handling.earliestStart -=
            std::min(BackspaceReach(m_text, handling.earliestStart), handling.earliestStart);
    }
    return handling;
}

const std::string& CInputBox::ReadText() {
    Handling* const handling = m_handling;
    const bool firstOfEdit = handling != nullptr && handling->editsAtSelection && !handling->read;
    if (handling != nullptr) {
        handling->read = true;
    }
    const bool textKnown =
        m_textIsAscii && handling != nullptr && handling->length == m_text.size();
    // Until this read is complete: one cut short (no memory) leaves no text to trust.
    m_textIsAscii = false;
    if (firstOfEdit && textKnown && ReadEditedLine(*handling)) {
        m_textIsAscii = true;
    } else {
        ReadWhole();
    }
    return m_text;
}

bool CInputBox::ReadEditedLine(const Handling& handling) {
    DWORD start = 0;
    DWORD caret = 0;
    ::SendMessageW(m_box, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&caret));
    const LRESULT length = ::GetWindowTextLengthW(m_box);
    // Each of these walks the box's lines from the first: three walks, not five as with
    // EM_LINELENGTH, whose answer the copy's length gives.
    const LRESULT line = ::SendMessageW(m_box, EM_LINEFROMCHAR, handling.earliestStart, 0);
    const LRESULT lineStart = ::SendMessageW(m_box, EM_LINEINDEX, line, 0);
    // EM_GETLINE takes the room of its buffer, at most 65,535, in the buffer's first unit;
    // a line that fills it may go on beyond it.
    m_line.resize(0xFFFF);
    m_line[0] = static_cast<char16_t>(m_line.size());
    const LRESULT copied =
        ::SendMessageW(m_box, EM_GETLINE, line, reinterpret_cast<LPARAM>(m_line.data()));
    if (start != caret || length < 0 || lineStart < 0 || copied < 0 ||
        static_cast<size_t>(copied) >= m_line.size()) {
        return false;
    }
    EditedLine edit;
    edit.start = handling.earliestStart;
    edit.caret = caret;
    edit.length = static_cast<size_t>(length);
    edit.lineStart = static_cast<size_t>(lineStart);
    edit.line = std::u16string_view(m_line.data(), static_cast<size_t>(copied));
    if (!ApplyEditedLine(m_text, edit)) {
        return false;
    }
    return true;
}

void CInputBox::ReadWhole() {
    // The length in characters is at hand, the length in bytes takes a conversion pass
    // over the whole text (the box keeps wide text); no character takes more than two
    // bytes.
    const size_t characters = static_cast<size_t>(std::max(::GetWindowTextLengthW(m_box), 0));
    m_wide.resize(characters + 1);
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const int copied = ::GetWindowTextW(m_box, reinterpret_cast<wchar_t*>(m_wide.data()),
                                        static_cast<int>(m_wide.size()));
    const size_t length = std::min(static_cast<size_t>(std::max(copied, 0)), characters);
    // Where it is all ASCII the text is the same in bytes: much quicker than
    // GetWindowTextA, which converts every character by table.
    m_text.resize(length);
    if (NarrowAscii(m_wide.data(), length, m_text.data())) {
        m_textIsAscii = true;
        return;
    }
    m_text.resize(2 * characters + 1);
    const int bytes = ::GetWindowTextA(m_box, m_text.data(), static_cast<int>(m_text.size()));
    m_text.resize(std::min(static_cast<size_t>(std::max(bytes, 0)), m_text.size() - 1));
}
