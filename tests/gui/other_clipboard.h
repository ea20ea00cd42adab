#pragma once

// The clipboard as another program uses it, for the tests that start the real program,
// and Wine's desktop process, which keeps the clipboard in step with X.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tests/gui/quorvel_driver.h"

namespace gui {

// Another program may hold the clipboard open for a moment.
inline bool OpenClipboardSoon() {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (::OpenClipboard(nullptr)) {
            return true;
        }
        ::Sleep(10);
    }
    return false;
}

// Replaces the clipboard's content with the text as CF_TEXT; "" leaves it empty.
inline bool ReplaceClipboardText(const std::string& text) {
    if (!OpenClipboardSoon()) {
        return false;
    }
    ::EmptyClipboard();
    bool placed = true;
    if (!text.empty()) {
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(::GlobalLock(memory), text.c_str(), text.size() + 1);
        ::GlobalUnlock(memory);
        placed = ::SetClipboardData(CF_TEXT, memory) != nullptr;
        if (!placed) {
            ::GlobalFree(memory);
        }
    }
    ::CloseClipboard();
    return placed;
}

// The clipboard's CF_TEXT, never past its memory block.
inline std::string ClipboardText() {
    std::string text;
    if (OpenClipboardSoon()) {
        if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
            const char* bytes = static_cast<const char*>(::GlobalLock(data));
            text.assign(bytes, ::strnlen(bytes, ::GlobalSize(data)));
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
    }
    return text;
}

// Wine's clipboard manager takes the clipboard over once as it starts, and answers
// messages only after that. Windows has none: the wait then ends empty-handed.
inline void WaitForWineClipboardTakeover() {
    for (int attempt = 0; attempt < 500; ++attempt) {
        DWORD_PTR result = 0;
        const HWND manager =
            ::FindWindowExA(HWND_MESSAGE, nullptr, "__wine_clipboard_manager", nullptr);
        if (manager != nullptr &&
            ::SendMessageTimeoutA(manager, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result)) {
            return;
        }
        ::Sleep(10);
    }
}

// Wine's desktop process may start with the first window and then take the (empty) X
// clipboard over. A window of the program kept open for the whole run starts it before
// any test puts a text there.
inline void KeepWineDesktopUp() {
    static const auto keeper = [] {
        auto app = std::make_unique<QuorvelProcess>();
        EXPECT_TRUE(app->WaitUntilReady()) << "the keeper window did not come up";
        WaitForWineClipboardTakeover();
        return app;
    }();
}

// Puts the text on the clipboard once Wine's desktop is up, and sees it there.
inline void PutClipboardTextToStay(const std::string& text) {
    KeepWineDesktopUp();
    for (int attempt = 0; attempt < 20; ++attempt) {
        ASSERT_TRUE(ReplaceClipboardText(text));
        if (ClipboardText() == text) {
            return;
        }
        ::Sleep(100);
    }
    FAIL() << "the clipboard does not keep a text";
}

}  // namespace gui
