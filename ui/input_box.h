#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

// The input box: a multi-line edit box whose text the program reads on every change.
// What the user types or pastes must be text that the ANSI code page holds exactly, and a
// paste (Ctrl+V, Shift+Insert, its menu) must fit whole in the room its text limit leaves;
// the box on its own would take the part that fits. Anything else is refused
// (`RefusesEntry`), so the box shows exactly the bytes it is read as.
//
// Reading a large text whole takes milliseconds a megabyte, so the box keeps the text it
// last read. An edit that changes the text only at the selection (typing, Backspace,
// Delete, a paste, a cut) and keeps it within one line is read back from that line alone,
// while the box's change notification for that edit is being handled; every other change
// is read whole.
//
// While the box is read-only (it shows a preview of a loaded file), a typed character or a
// paste first calls the handler given to OnEditWhileReadOnly, which may make the box
// editable; the box then takes the character or the paste as usual.
class CInputBox {
public:
    CInputBox() = default;
    CInputBox(const CInputBox&) = delete;
    CInputBox& operator=(const CInputBox&) = delete;
    ~CInputBox();

    // Subclasses the box; its text is unknown until the first read.
    void Attach(HWND box);

    // The box's text in bytes of the ANSI code page. Called during the box's EN_UPDATE, it
    // may read only the line that the edit changed.
    const std::string& ReadText();

    void OnEditWhileReadOnly(std::function<void()> handler) {
        m_onEditWhileReadOnly = std::move(handler);
    }

private:
    // A message the box is handling: where its edit, if it edits at the selection only, can
    // start at the earliest, and the box's length when it came.
    struct Handling {
        bool editsAtSelection = false;
        bool read = false;  // its first change has been read
        size_t earliestStart = 0;
        size_t length = 0;
    };

    static LRESULT CALLBACK Subclass(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    Handling Begin(UINT message, WPARAM wParam) const;
    bool ReadEditedLine(const Handling& handling);
    void ReadWhole();

    HWND m_box = nullptr;
    Handling* m_handling = nullptr;  // the innermost message the box is handling
    std::string m_text;              // the text as last read
    bool m_textIsAscii = false;      // m_text is the box's text, all ASCII, positions alike
    std::u16string m_wide;           // the box's wide text, kept for the next whole read
    std::u16string m_line;           // the edited line, likewise
    std::function<void()> m_onEditWhileReadOnly;
};
