#pragma once

#include <windows.h>

#include <vector>

namespace tk {

// Sees each message before it is translated and dispatched; returns true when it has
// handled the message, which then goes no further.
class CMessageFilter {
public:
    virtual bool PreTranslateMessage(MSG* msg) = 0;

protected:
    ~CMessageFilter() = default;  // the loop never owns its filters
};

// Called once each time the message queue runs empty after real input.
class CIdleHandler {
public:
    // Whether more idle work is wanted; the loop runs one idle pass either way.
    virtual bool OnIdle() = 0;

protected:
    ~CIdleHandler() = default;
};

// The message loop of one thread. Filters and idle handlers are held by pointer and
// owned by whoever registers them; they may unregister themselves (or others) while
// the loop calls them.
class CMessageLoop {
public:
    CMessageLoop() = default;
    CMessageLoop(const CMessageLoop&) = delete;
    CMessageLoop& operator=(const CMessageLoop&) = delete;

    // Each returns false when there was nothing to do (already present, not found).
    bool AddMessageFilter(CMessageFilter* filter);
    bool RemoveMessageFilter(CMessageFilter* filter);
    bool AddIdleHandler(CIdleHandler* handler);
    bool RemoveIdleHandler(CIdleHandler* handler);

    // Runs until WM_QUIT and returns its wParam.
    int Run();

    // Offers a message to the filters, most recently added first, until one handles it.
    bool PreTranslateMessage(MSG* msg);
    // Calls every idle handler in the order of registration.
    void OnIdle();

    // False for the messages that arrive without anything having changed (mouse
    // movement, painting, the caret's blink timer): they do not start a new idle pass.
    static bool IsIdleMessage(const MSG& msg);

private:
    MSG m_msg{};
    std::vector<CMessageFilter*> m_filters;
    std::vector<CIdleHandler*> m_idleHandlers;
};

}  // namespace tk
