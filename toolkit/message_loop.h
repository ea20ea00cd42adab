#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace tk {

// Sees each message before it is translated and dispatched; returns true when it has
// handled the message, which then goes no further. The loop takes messages as Unicode:
// a character message carries a UTF-16 unit, so a filter hands it on with the "W"
// functions (IsDialogMessageW).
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

// Pointers registered with a loop. Walks go over the list in place: an entry removed while
// a walk runs is left as a hole that the walk skips and that is closed once the last walk
// ends; an entry added meanwhile is not reached until the next walk.
template <class T>
class HandlerList {
public:
    bool Add(T* item) {
        if (item == nullptr || Find(item) != m_items.end()) {
            return false;
        }
        m_items.push_back(item);
        return true;
    }

    bool Remove(T* item) {
        const auto found = Find(item);
        if (item == nullptr || found == m_items.end()) {
            return false;
        }
        if (m_walks > 0) {
            *found = nullptr;
            m_holes = true;
        } else {
            m_items.erase(found);
        }
        return true;
    }

    // Calls `visit` for each entry, most recently added first, until it returns true.
    template <class F>
    bool AnyNewestFirst(F visit) {
        const Walk walk(*this);
        for (size_t i = m_items.size(); i-- > 0;) {
            if (m_items[i] != nullptr && visit(m_items[i])) {
                return true;
            }
        }
        return false;
    }

    // Calls `visit` for each entry in the order of registration.
    template <class F>
    void EachOldestFirst(F visit) {
        const Walk walk(*this);
        const size_t count = m_items.size();
        for (size_t i = 0; i < count; ++i) {
            if (m_items[i] != nullptr) {
                visit(m_items[i]);
            }
        }
    }

private:
    class Walk {
    public:
        explicit Walk(HandlerList& list) : m_list(list) { ++m_list.m_walks; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk() {
            if (--m_list.m_walks == 0 && m_list.m_holes) {
                auto& items = m_list.m_items;
                items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
                m_list.m_holes = false;
            }
        }

    private:
        HandlerList& m_list;
    };

    typename std::vector<T*>::iterator Find(T* item) {
        return std::find(m_items.begin(), m_items.end(), item);
    }

    std::vector<T*> m_items;
    int m_walks = 0;
    bool m_holes = false;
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
    HandlerList<CMessageFilter> m_filters;
    HandlerList<CIdleHandler> m_idleHandlers;
};

}  // namespace tk
