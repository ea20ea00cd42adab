// Test helpers for Win32 handles and window text in this process.
#pragma once

#include <windows.h>

#include <string>

#include "toolkit/handles.h"

namespace testing_support {

using UniqueHandle = tk::UniqueHandle;

// A window's whole text as bytes of the ANSI code page.
inline std::string WindowText(HWND window) {
    const int length = ::GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(window, &text[0], length + 1)));
    return text;
}

}  // namespace testing_support
