#pragma once

#include <windows.h>

#include <vector>

#include "toolkit/window.h"

namespace tk {

constexpr int kAnyCode = -1;

// One entry of a dialog class's message map: a window message, or a WM_COMMAND from
// one control (with any notification code or one code only), and the member that
// handles it. Whatever the handler returns is the message result.
template <class T>
struct MessageMapEntry {
    using MessageHandler = LRESULT (T::*)(WPARAM wParam, LPARAM lParam);
    using CommandHandler = LRESULT (T::*)(WORD code, WORD id, HWND control);

    UINT message;
    int id;    // WM_COMMAND entries: the control id
    int code;  // WM_COMMAND entries: the notification code, or kAnyCode
    MessageHandler onMessage;
    CommandHandler onCommand;

    bool Matches(UINT msg, WPARAM wParam) const {
        if (msg != message) {
            return false;
        }
        if (onCommand == nullptr) {
            return true;
        }
        return LOWORD(wParam) == id && (code == kAnyCode || HIWORD(wParam) == code);
    }
};

// The map is tested in order; the first matching entry handles the message.
template <class T>
using MessageMap = std::vector<MessageMapEntry<T>>;

template <class T>
MessageMapEntry<T> MessageEntry(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
    return {message, 0, kAnyCode, handler, nullptr};
}

template <class T>
MessageMapEntry<T> CommandEntry(WORD id, LRESULT (T::*handler)(WORD, WORD, HWND)) {
    return {WM_COMMAND, id, kAnyCode, nullptr, handler};
}

template <class T>
MessageMapEntry<T> CommandCodeEntry(WORD id, WORD code, LRESULT (T::*handler)(WORD, WORD, HWND)) {
    return {WM_COMMAND, id, code, nullptr, handler};
}

// The part of a dialog that does not depend on the class: creation, the dialog
// procedure and the attachment of the object to its window.
//
// The object is attached at WM_INITDIALOG (through DWLP_USER) and detached at
// WM_NCDESTROY; messages before and after go to the default processing. The object
// is owned by its creator and outlives its window: nothing here deletes it.
class CDialogImplBase : public CWindow {
public:
    // Routes one message; true when the map handled it, with its result in `result`.
    virtual bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result) = 0;
    virtual DLGPROC GetDialogProc() { return DialogProc; }
    // Called after the window is gone (WM_NCDESTROY); the object may then be reused.
    virtual void OnFinalMessage(HWND /*window*/) {}

    bool EndDialog(int result) const { return ::EndDialog(m_hWnd, result) != FALSE; }

protected:
    CDialogImplBase() = default;
    // An object that goes before its window leaves the window without a map to call.
    ~CDialogImplBase() {
        if (m_hWnd != nullptr) {
            ::SetWindowLongPtrA(m_hWnd, DWLP_USER, 0);
        }
    }

    HWND CreateModeless(int templateId, HWND parent, LPARAM initParam);
    INT_PTR RunModal(int templateId, HWND parent, LPARAM initParam);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static CDialogImplBase* Attach(HWND window, LPARAM createParam);
    void Detach(HWND window);

    LPARAM m_initParam = 0;  // handed to WM_INITDIALOG in place of the object pointer
};

// A dialog built from the template T::IDD whose messages reach T's message map, a
// static member `const MessageMap<T>& GetMessageMap()`.
template <class T>
class CDialogImpl : public CDialogImplBase {
public:
    // Modeless: the new window, or null when it could not be created or was destroyed
    // while it initialised.
    HWND Create(HWND parent, LPARAM initParam = 0) {
        return CreateModeless(T::IDD, parent, initParam);
    }
    // Modal: the value given to EndDialog, or -1 when the dialog could not be created.
    INT_PTR DoModal(HWND parent = ::GetActiveWindow(), LPARAM initParam = 0) {
        return RunModal(T::IDD, parent, initParam);
    }

    bool ProcessWindowMessage(HWND /*window*/, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override {
        T* self = static_cast<T*>(this);
        for (const MessageMapEntry<T>& entry : T::GetMessageMap()) {
            if (!entry.Matches(message, wParam)) {
                continue;
            }
            if (entry.onCommand != nullptr) {
                result = (self->*entry.onCommand)(HIWORD(wParam), LOWORD(wParam),
                                                  reinterpret_cast<HWND>(lParam));
            } else {
                result = (self->*entry.onMessage)(wParam, lParam);
            }
            return true;
        }
        return false;
    }

protected:
    CDialogImpl() = default;
    ~CDialogImpl() = default;
};

}  // namespace tk
