#include "toolkit/dialog.h"

#include "toolkit/app_module.h"

namespace tk {
namespace {

// The few messages whose result a dialog procedure returns itself instead of
// storing it in DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
    switch (message) {
        case WM_INITDIALOG:
        case WM_CHARTOITEM:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_QUERYDRAGICON:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return true;
        default:
            return false;
    }
}

}  // namespace

HWND CDialogImplBase::CreateModeless(int templateId, HWND parent, LPARAM initParam) {
    if (m_hWnd != nullptr) {
        return nullptr;  // one window per object
    }
    m_initParam = initParam;
    ::CreateDialogParamA(g_module.GetResourceInstance(), MAKEINTRESOURCEA(templateId), parent,
                         GetDialogProc(), reinterpret_cast<LPARAM>(this));
    // Null also when the window was destroyed during WM_INITDIALOG: Detach ran then.
    return m_hWnd;
}

INT_PTR CDialogImplBase::RunModal(int templateId, HWND parent, LPARAM initParam) {
    if (m_hWnd != nullptr) {
        return -1;
    }
    m_initParam = initParam;
    return ::DialogBoxParamA(g_module.GetResourceInstance(), MAKEINTRESOURCEA(templateId), parent,
                             GetDialogProc(), reinterpret_cast<LPARAM>(this));
}

CDialogImplBase* CDialogImplBase::Attach(HWND window, LPARAM createParam) {
    auto* self = reinterpret_cast<CDialogImplBase*>(createParam);
    self->m_hWnd = window;
    ::SetWindowLongPtrA(window, DWLP_USER, createParam);
    return self;
}

void CDialogImplBase::Detach(HWND window) {
    ::SetWindowLongPtrA(window, DWLP_USER, 0);
    m_hWnd = nullptr;
    OnFinalMessage(window);
}

INT_PTR CALLBACK CDialogImplBase::DialogProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    CDialogImplBase* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = Attach(window, lParam);
        lParam = self->m_initParam;
    } else {
        self = reinterpret_cast<CDialogImplBase*>(::GetWindowLongPtrA(window, DWLP_USER));
    }
    if (self == nullptr) {
        return FALSE;
    }

    LRESULT result = 0;
    bool handled = false;
    try {
        handled = self->ProcessWindowMessage(window, message, wParam, lParam, result);
    } catch (...) {
        // Nothing may unwind into the system's code; the message counts as unhandled. The
        // handlers catch what they expect (no memory) themselves, so this is a fault, and
        // it is not passed over in silence.
        ::MessageBeep(MB_ICONERROR);
        handled = false;
    }
    if (message == WM_NCDESTROY) {
        self->Detach(window);
    }

    if (!handled) {
        return FALSE;
    }
    if (ReturnsResultDirectly(message)) {
        return static_cast<INT_PTR>(result);
    }
    ::SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace tk
