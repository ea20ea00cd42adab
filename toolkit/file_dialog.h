#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

namespace tk {

// The system's open-file or save-file dialog, in wide text, so that the chosen name is
// the file's own and not a look-alike in the ANSI code page. Whatever flags the caller
// gives, the dialog is Explorer-style and hooked (OFN_EXPLORER | OFN_ENABLEHOOK): the hook
// selects that dialog on every Windows and otherwise only lets it run. The filter is pairs of
// description and pattern, each ended by a zero, the list ended by one more.
class CFileDialog {
public:
    CFileDialog(bool openFileDialog, const wchar_t* defaultExtension, const wchar_t* fileName,
                DWORD flags, const wchar_t* filter);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK once the user has chosen a file, else IDCANCEL (the dialog failed to open too).
    INT_PTR DoModal(HWND owner = ::GetActiveWindow());

    // The chosen path, and its name without the folder.
    const wchar_t* FileName() const { return m_fileName.data(); }
    const wchar_t* FileTitle() const { return m_fileTitle.data(); }

    OPENFILENAMEW m_ofn = {};

private:
    static UINT_PTR CALLBACK HookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    bool m_openFileDialog;
    std::wstring m_defaultExtension;
    // Room for the longest path the system takes, so that no chosen name is too long for
    // it; a name is at most 255 characters.
    std::vector<wchar_t> m_fileName = std::vector<wchar_t>(32768, L'\0');
    std::vector<wchar_t> m_fileTitle = std::vector<wchar_t>(256, L'\0');
};

}  // namespace tk
