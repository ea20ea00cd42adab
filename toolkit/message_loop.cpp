#include "toolkit/message_loop.h"

#include <algorithm>

namespace tk {
namespace {

constexpr UINT kSystemTimer = 0x0118;  // WM_SYSTIMER: blinks the caret

template <class T>
bool AddOnce(std::vector<T*>& list, T* item) {
    if (item == nullptr || std::find(list.begin(), list.end(), item) != list.end()) {
        return false;
    }
    list.push_back(item);
    return true;
}

template <class T>
bool Remove(std::vector<T*>& list, T* item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

template <class T>
bool Contains(const std::vector<T*>& list, T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

bool CMessageLoop::AddMessageFilter(CMessageFilter* filter) {
    return AddOnce(m_filters, filter);
}

bool CMessageLoop::RemoveMessageFilter(CMessageFilter* filter) {
    return Remove(m_filters, filter);
}

bool CMessageLoop::AddIdleHandler(CIdleHandler* handler) {
    return AddOnce(m_idleHandlers, handler);
}

bool CMessageLoop::RemoveIdleHandler(CIdleHandler* handler) {
    return Remove(m_idleHandlers, handler);
}

int CMessageLoop::Run() {
    bool idleDue = true;
    for (;;) {
        if (idleDue && !::PeekMessageA(&m_msg, nullptr, 0, 0, PM_NOREMOVE)) {
            OnIdle();
            idleDue = false;
        }
        const BOOL got = ::GetMessageA(&m_msg, nullptr, 0, 0);
        if (got == -1) {
            continue;
        }
        if (!got) {
            return static_cast<int>(m_msg.wParam);
        }
        if (!PreTranslateMessage(&m_msg)) {
            ::TranslateMessage(&m_msg);
            ::DispatchMessageA(&m_msg);
        }
        if (IsIdleMessage(m_msg)) {
            idleDue = true;
        }
    }
}

// Both walks go over a snapshot, because a call may change the lists (a dialog that
// closes removes itself); an entry removed meanwhile is skipped, one added is not
// called until the next walk.
bool CMessageLoop::PreTranslateMessage(MSG* msg) {
    const std::vector<CMessageFilter*> snapshot = m_filters;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (Contains(m_filters, *it) && (*it)->PreTranslateMessage(msg)) {
            return true;
        }
    }
    return false;
}

void CMessageLoop::OnIdle() {
    const std::vector<CIdleHandler*> snapshot = m_idleHandlers;
    for (CIdleHandler* handler : snapshot) {
        if (Contains(m_idleHandlers, handler)) {
            handler->OnIdle();
        }
    }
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
