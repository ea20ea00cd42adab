#include "toolkit/file_dialog.h"

namespace tk {

namespace {

using FileDialogFunction = BOOL(WINAPI*)(LPOPENFILENAMEW);

// The file dialogs' DLL is loaded when a dialog is first shown, not with the program: its
// own imports (under Wine winspool.drv and compstui) would then be looked for in the
// program's folder before start-up could restrict where DLLs come from. Once loaded it
// stays, as an imported DLL would. Null when the DLL or the function cannot be had.
FileDialogFunction CommonDialog(const char* name) {
    static const HMODULE comdlg32 = ::LoadLibraryW(L"comdlg32.dll");
    if (comdlg32 == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<FileDialogFunction>(
        reinterpret_cast<void (*)()>(::GetProcAddress(comdlg32, name)));
}

}  // namespace

CFileDialog::CFileDialog(bool openFileDialog, const wchar_t* defaultExtension,
                         const wchar_t* fileName, DWORD flags, const wchar_t* filter)
    : m_openFileDialog(openFileDialog),
      m_defaultExtension(defaultExtension != nullptr ? defaultExtension : L"") {
    if (fileName != nullptr) {
        ::lstrcpynW(m_fileName.data(), fileName, static_cast<int>(m_fileName.size()));
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFilter = filter;
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_fileName.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_fileName.size());
    m_ofn.lpstrFileTitle = m_fileTitle.data();
    m_ofn.nMaxFileTitle = static_cast<DWORD>(m_fileTitle.size());
    m_ofn.lpstrDefExt = defaultExtension != nullptr ? m_defaultExtension.c_str() : nullptr;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK;
    m_ofn.lpfnHook = HookProc;
}

INT_PTR CFileDialog::DoModal(HWND owner) {
    m_ofn.hwndOwner = owner;
    const FileDialogFunction show =
        CommonDialog(m_openFileDialog ? "GetOpenFileNameW" : "GetSaveFileNameW");
    return show != nullptr && show(&m_ofn) ? IDOK : IDCANCEL;
}

// The hook is there for the dialog it selects, not for what it does: given a hook, Windows
// Vista and later show the Explorer-style dialog of earlier Windows, the one the program's
// flags were chosen for, instead of their newer common item dialog. Returning 0 leaves
// every message to the dialog's own processing.
UINT_PTR CALLBACK CFileDialog::HookProc(HWND /*dialog*/, UINT /*message*/, WPARAM /*wParam*/,
                                        LPARAM /*lParam*/) {
    return 0;
}

}  // namespace tk
