/*
 * Sets an ANSI window's text from code page 932 bytes; text ending in a lone lead byte goes
 * through WithLoneLeadByteShown first.
 */
#include "ui/window_text.h"

#include <string>

#include "core/text_change.h"

void SetWindowText932(HWND window, const char* text) {
    // Null sets an empty text.
    const std::string_view bytes(text != nullptr ? text : "");
    if (EndsInLoneLeadByte932(bytes)) {
        ::SetWindowTextA(window, WithLoneLeadByteShown(bytes).c_str());
    } else {
        ::SetWindowTextA(window, bytes.data());
    }
}
