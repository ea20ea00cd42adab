#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "core/text_change.h"

// A read-only multi-line edit box and the text the program last gave it. Setting a text
// replaces only the part that differs from the held one where that is cheaper (a box
// takes a whole text slowly: about a second per megabyte under Wine); either way the box
// ends as setting its whole text leaves it: the same text, the selection at the start,
// scrolled to the top, not modified, nothing to undo.
class COutputBox {
public:
    COutputBox() = default;
    COutputBox(const COutputBox&) = delete;
    COutputBox& operator=(const COutputBox&) = delete;

    // A new box's text is unknown until the first SetText.
    void Attach(HWND box);
    // The text up to its first zero byte, as a window shows it; a lead byte left without
    // its trail at the end shows as "・". Throws std::bad_alloc when memory runs out; the
    // box's text is then not trusted, and the next text is set whole.
    void SetText(std::string_view text);
    const std::string& Text() const { return m_text; }

private:
    enum class Positions { Unknown, Characters, Bytes };

    void Show(std::string_view text);
    void SetWhole(std::string_view text);
    void SetHeldTextWhole();
    bool Replace(const TextChange& change, std::string_view text);
    Positions PositionsOfBox();
    bool HoldsHeldText() const;
    size_t Position(Positions positions, size_t offset) const;
    size_t LengthByLines() const;
    void ResetView() const;

    HWND m_box = nullptr;
    std::string m_text;                      // what the box was last given, up to its first zero
    size_t m_characters = 0;                 // m_text's characters of code page 932
    bool m_known = false;                    // the box holds m_text; false while either changes
    Positions m_units = Positions::Unknown;  // what the box counts positions in, once seen
};
