#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>

namespace tk {

// The system's open-file or save-file dialog. Whatever flags the caller gives, the
// dialog is Explorer-style and hooked (OFN_EXPLORER | OFN_ENABLEHOOK); the hook only
// lets the dialog run. The filter is pairs of description and pattern, each ended by a
// zero byte, the list ended by one more.
class CFileDialog {
public:
    CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName,
                DWORD flags, const char* filter);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK once the user has chosen a file, else IDCANCEL (the dialog failed to open too).
    INT_PTR DoModal(HWND owner = ::GetActiveWindow());

    // The chosen path, and its name without the folder.
    const char* FileName() const { return m_szFileName; }
    const char* FileTitle() const { return m_szFileTitle; }

    OPENFILENAMEA m_ofn = {};
    char m_szFileName[MAX_PATH] = {};
    char m_szFileTitle[256] = {};

private:
    static UINT_PTR CALLBACK HookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    bool m_openFileDialog;
    std::string m_defaultExtension;
};

}  // namespace tk
