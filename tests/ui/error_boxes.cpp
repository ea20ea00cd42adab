/*
 * Reads and closes the program's message boxes from a thread timer. The constructor starts a 10 ms
 * timer on the current thread and publishes the object in g_current; each tick goes through the
 * thread's top-level windows. Timer callbacks run from any message loop of the thread, including
 * the modal loop of a box.
 */
#include "tests/ui/error_boxes.h"

namespace testing_support {
namespace {

// The static callbacks reach the current object's list only through this pointer.
ErrorBoxes* g_current = nullptr;

// The box's message: its static text that is no icon.
BOOL CALLBACK ReadMessage(HWND child, LPARAM text) {
    char className[16] = {};
    ::GetClassNameA(child, className, sizeof className);
    // Icon statics are skipped so that the text found is the message.
    const bool icon = (::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    if (::lstrcmpiA(className, "Static") == 0 && !icon) {
        char message[4096] = {};
        if (::GetWindowTextA(child, message, sizeof message) > 0) {
            *reinterpret_cast<std::string*>(text) = message;
        }
    }
    return TRUE;
}

}  // namespace

ErrorBoxes::ErrorBoxes() {
    g_current = this;
    m_timer = ::SetTimer(nullptr, 0, 10, Tick);
}

ErrorBoxes::~ErrorBoxes() {
    ::KillTimer(nullptr, m_timer);
    g_current = nullptr;
}

std::vector<std::string> ErrorBoxes::Take() {
    std::vector<std::string> texts;
    // The swap leaves m_texts empty, so each box's text is returned once.
    texts.swap(m_texts);
    return texts;
}

void CALLBACK ErrorBoxes::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_current != nullptr) {
        ::EnumThreadWindows(::GetCurrentThreadId(), CloseIfErrorBox, 0);
    }
}

BOOL CALLBACK ErrorBoxes::CloseIfErrorBox(HWND window, LPARAM) {
    char caption[16] = {};
    ::GetWindowTextA(window, caption, sizeof caption);
    // Visibility is tested because a box already read is hidden but stays open until its posted
    // IDOK is handled.
    if (::IsWindowVisible(window) && std::string(caption) == "Quorvel") {
        std::string text;
        ::EnumChildWindows(window, ReadMessage, reinterpret_cast<LPARAM>(&text));
        g_current->m_texts.push_back(text);
        ::ShowWindow(window, SW_HIDE);  // read once
        ::PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

}  // namespace testing_support
