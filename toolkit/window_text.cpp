#include "toolkit/window_text.h"

#include <cstring>
#include <string>

#include "core/text_change.h"

void SetWindowText932(HWND window, const char* text) {
    std::string shown;
    // Either view ends at a zero: the caller's text or the copy's own terminator.
    ::SetWindowTextA(window, TextToShow932(text != nullptr ? text : "", shown).data());
}

std::string GetControlText(HWND window) {
    const int length = ::GetWindowTextLengthA(window);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = ::GetWindowTextA(window, &text[0], length + 1);
    text.resize(::strnlen(text.c_str(), static_cast<size_t>(copied > 0 ? copied : 0)));
    return text;
}
