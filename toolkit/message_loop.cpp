#include "toolkit/message_loop.h"

namespace tk {
namespace {

constexpr UINT kSystemTimer = 0x0118;  // WM_SYSTIMER: blinks the caret

}  // namespace

bool CMessageLoop::AddMessageFilter(CMessageFilter* filter) {
    return m_filters.Add(filter);
}

bool CMessageLoop::RemoveMessageFilter(CMessageFilter* filter) {
    return m_filters.Remove(filter);
}

bool CMessageLoop::AddIdleHandler(CIdleHandler* handler) {
    return m_idleHandlers.Add(handler);
}

bool CMessageLoop::RemoveIdleHandler(CIdleHandler* handler) {
    return m_idleHandlers.Remove(handler);
}

int CMessageLoop::Run() {
    bool idleDue = true;
    for (;;) {
        if (idleDue && !::PeekMessageW(&m_msg, nullptr, 0, 0, PM_NOREMOVE)) {
            OnIdle();
            idleDue = false;
        }
        // Taken and dispatched as Unicode: a character the keyboard or an input method
        // queues then reaches a window whole, also when it takes two bytes in the ANSI
        // code page (an ANSI window gets it converted as one character).
        const BOOL got = ::GetMessageW(&m_msg, nullptr, 0, 0);
        if (got == -1) {
            continue;
        }
        if (!got) {
            return static_cast<int>(m_msg.wParam);
        }
        if (!PreTranslateMessage(&m_msg)) {
            ::TranslateMessage(&m_msg);
            ::DispatchMessageW(&m_msg);
        }
        if (IsIdleMessage(m_msg)) {
            idleDue = true;
        }
    }
}

// A call may change the lists (a dialog that closes removes itself); the lists allow it.
bool CMessageLoop::PreTranslateMessage(MSG* msg) {
    return m_filters.AnyNewestFirst(
        [msg](CMessageFilter* filter) { return filter->PreTranslateMessage(msg); });
}

void CMessageLoop::OnIdle() {
    m_idleHandlers.EachOldestFirst([](CIdleHandler* handler) { handler->OnIdle(); });
}

bool CMessageLoop::IsIdleMessage(const MSG& msg) {
    switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
        case WM_PAINT:
        case kSystemTimer:
            return false;
        default:
            return true;
    }
}

}  // namespace tk
