#include "ui/output_box.h"

#include <optional>

#include "core/zero_scan.h"
#include "toolkit/wait_cursor.h"

namespace {

// Hides the box from painting while a change takes its steps; on release it repaints the
// whole box, its scroll bars included, once. Clearing WS_VISIBLE is what WM_SETREDRAW
// does on Windows; Wine's WM_SETREDRAW leaves it set, and there every step that moves
// the box's scroll bar (each selection out of view, each replacement) paints the scroll
// bar at once, a few milliseconds each. A box without WS_VISIBLE is left alone.
class HiddenWhileChanging {
public:
    explicit HiddenWhileChanging(HWND box)
        : m_box(box), m_visible((::GetWindowLongA(box, GWL_STYLE) & WS_VISIBLE) != 0) {
        if (m_visible) {
            SetVisibleStyle(false);
        }
    }
    HiddenWhileChanging(const HiddenWhileChanging&) = delete;
    HiddenWhileChanging& operator=(const HiddenWhileChanging&) = delete;
    ~HiddenWhileChanging() {
        if (m_visible) {
            SetVisibleStyle(true);
            ::RedrawWindow(m_box, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
        }
    }

private:
    void SetVisibleStyle(bool visible) const {
        const LONG style = ::GetWindowLongA(m_box, GWL_STYLE);
        ::SetWindowLongA(m_box, GWL_STYLE, visible ? style | WS_VISIBLE : style & ~WS_VISIBLE);
    }

    HWND m_box;
    bool m_visible;
};

}  // namespace

void COutputBox::Attach(HWND box) {
    m_box = box;
    m_text.clear();
    m_characters = 0;
    m_known = false;
    m_units = Positions::Unknown;
    // A replacement, unlike a whole text, is held to the box's limit (about 30,000
    // characters by default).
    ::SendMessageA(m_box, EM_SETLIMITTEXT, 0, 0);
}

void COutputBox::SetText(std::string_view text) {
    text = text.substr(
        0, FindZeroByte(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    std::string shown;
    Show(TextToShow932(text, shown));
}

void COutputBox::Show(std::string_view text) {
    if (m_known) {
        const TextChange change = FindTextChange(m_text, text);
        if (ReplacementPays(change, m_text.size(), text.size()) && Replace(change, text)) {
            return;
        }
    }
    SetWhole(text);
}

void COutputBox::SetWhole(std::string_view text) {
    m_known = false;  // until the box and the held text agree again
    m_text.assign(text.data(), text.size());
    SetHeldTextWhole();
}

void COutputBox::SetHeldTextWhole() {
    // A whole text takes the box about a second a megabyte under Wine; from this size on
    // that is a pause to show. The rest of a conversion takes milliseconds.
    constexpr size_t kNoticeableText = size_t{64} << 10;
    std::optional<tk::CWaitCursor> wait;
    if (m_text.size() >= kNoticeableText) {
        wait.emplace();
    }
    // Not the result of SetWindowTextA: Wine's edit box answers FALSE though it took the
    // text. A box that did not take it fails the length test of the next replacement.
    m_known = false;
    ::SetWindowTextA(m_box, m_text.c_str());
    m_characters = CountCharacters932(m_text, 0, m_text.size());
    m_known = true;
}

// The box counts positions in characters where it keeps wide text (Wine, version 6 of the
// common controls) and in bytes where it keeps the ANSI bytes. Both count alike while the
// held text has no double-byte character; the first text that has one tells them apart,
// by the length of the box in its own positions, and the box is known from then on.
COutputBox::Positions COutputBox::PositionsOfBox() {
    if (m_units == Positions::Unknown && m_characters != m_text.size()) {
        const size_t length = LengthByLines();
        m_units = length == m_characters    ? Positions::Characters
                  : length == m_text.size() ? Positions::Bytes
                                            : Positions::Unknown;
        return m_units;  // unknown: the box does not hold the held text
    }
    if (!HoldsHeldText()) {
        return Positions::Unknown;
    }
    return m_units == Positions::Bytes ? Positions::Bytes : Positions::Characters;
}

// Whether the box's length is the held text's: a box whose text changed behind this object
// is not trusted. A box of wide text has its length at hand; the line walk of
// LengthByLines takes a few hundred microseconds on a large text.
bool COutputBox::HoldsHeldText() const {
    if (m_units == Positions::Bytes) {
        return LengthByLines() == m_text.size();
    }
    return static_cast<size_t>(::SendMessageW(m_box, WM_GETTEXTLENGTH, 0, 0)) == m_characters;
}

size_t COutputBox::Position(Positions positions, size_t offset) const {
    if (positions == Positions::Bytes) {
        return offset;
    }
    // Counted from the nearer end; both ends start a character, and so does `offset`.
    return offset <= m_text.size() / 2
               ? CountCharacters932(m_text, 0, offset)
               : m_characters - CountCharacters932(m_text, offset, m_text.size());
}

// False, with nothing changed, for a box that does not hold the held text: the caller
// sets it whole.
bool COutputBox::Replace(const TextChange& change, std::string_view text) {
    const Positions positions = PositionsOfBox();
    if (positions == Positions::Unknown) {
        m_known = false;
        return false;
    }
    const size_t start = Position(positions, change.start);
    const size_t oldEnd = start + (positions == Positions::Bytes
                                       ? change.oldEnd - change.start
                                       : CountCharacters932(m_text, change.start, change.oldEnd));
    const std::string inserted(text.substr(change.start, change.newEnd - change.start));
    const size_t characters = m_characters -
                              CountCharacters932(m_text, change.start, change.oldEnd) +
                              CountCharacters932(inserted, 0, inserted.size());
    // From the first change of the box until the held text is its text again, a failure
    // (no memory for the held text) must leave it untrusted: a replacement on a stale
    // base would edit the wrong part of the box.
    m_known = false;
    {
        HiddenWhileChanging hidden(m_box);
        if (start != oldEnd || !inserted.empty()) {
            ::SendMessageA(m_box, EM_SETSEL, start, oldEnd);
            ::SendMessageA(m_box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(inserted.c_str()));
        }
        ResetView();
    }
    m_text.replace(change.start, change.oldEnd - change.start, inserted);
    m_characters = characters;
    // A box that took less than it was given (no memory) gets the whole text instead.
    if (!HoldsHeldText()) {
        SetHeldTextWhole();
    }
    m_known = true;
    return true;
}

// As setting the whole text leaves the box: the caret at the start, the first line and
// column in view, the text not modified, nothing to undo.
void COutputBox::ResetView() const {
    ::SendMessageA(m_box, EM_SETSEL, 0, 0);
    ::SendMessageA(m_box, EM_SCROLLCARET, 0, 0);
    ::SendMessageA(m_box, EM_SETMODIFY, FALSE, 0);
    ::SendMessageA(m_box, EM_EMPTYUNDOBUFFER, 0, 0);
}

// In the box's own positions: where its last line starts plus that line's length.
size_t COutputBox::LengthByLines() const {
    const LRESULT lines = ::SendMessageA(m_box, EM_GETLINECOUNT, 0, 0);
    const LRESULT lastLine = ::SendMessageA(m_box, EM_LINEINDEX, lines > 0 ? lines - 1 : 0, 0);
    const LRESULT lastLength = ::SendMessageA(m_box, EM_LINELENGTH, lastLine, 0);
    return lastLine < 0 || lastLength < 0 ? 0 : static_cast<size_t>(lastLine + lastLength);
}
