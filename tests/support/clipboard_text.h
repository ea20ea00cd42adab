#pragma once

// The clipboard as another program fills it, for the tests that paste.
#include <windows.h>

#include <cstring>
#include <string>

namespace testing_support {

// Puts raw bytes on the clipboard as CF_TEXT, without adding a terminator.
inline bool PutClipboardBytes(const std::string& bytes) {
    if (!::OpenClipboard(nullptr)) {
        return false;
    }
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(memory), bytes.data(), bytes.size());
    ::GlobalUnlock(memory);
    ::EmptyClipboard();
    const bool placed = ::SetClipboardData(CF_TEXT, memory) != nullptr;
    if (!placed) {
        ::GlobalFree(memory);
    }
    ::CloseClipboard();
    return placed;
}

inline bool PutClipboardText(const std::string& text) {
    return PutClipboardBytes(text + '\0');
}

}  // namespace testing_support
