#include "toolkit/file_dialog.h"

namespace tk {

CFileDialog::CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName,
                         DWORD flags, const char* filter)
    : m_openFileDialog(openFileDialog),
      m_defaultExtension(defaultExtension != nullptr ? defaultExtension : "") {
    if (fileName != nullptr) {
        ::lstrcpynA(m_szFileName, fileName, sizeof m_szFileName);
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFilter = filter;
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.lpstrDefExt = defaultExtension != nullptr ? m_defaultExtension.c_str() : nullptr;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK;
    m_ofn.lpfnHook = HookProc;
}

INT_PTR CFileDialog::DoModal(HWND owner) {
    m_ofn.hwndOwner = owner;
    const BOOL chosen = m_openFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

// Returning 0 leaves every message to the dialog's own processing.
UINT_PTR CALLBACK CFileDialog::HookProc(HWND /*dialog*/, UINT /*message*/, WPARAM /*wParam*/,
                                        LPARAM /*lParam*/) {
    return 0;
}

}  // namespace tk
