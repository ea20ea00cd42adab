// The main dialog's transfers: files loaded as input or saved as output, dropped files,
// and text through the clipboard.
#include <windows.h>

#include <shellapi.h>

#include <new>

#include "core/hexdump.h"
#include "core/preview.h"
#include "settings/codepage.h"
#include "toolkit/file_dialog.h"
#include "toolkit/wait_cursor.h"
#include "ui/clipboard.h"
#include "ui/file_io.h"
#include "ui/input_limits.h"
#include "ui/main_dlg.h"

namespace {

// One filter entry: description and pattern, each ended by a zero, then the list's end.
const wchar_t kAllFilesFilter[] = L"すべてのファイル (*.*)\0*.*\0";

// Frees the drop handle however the handler ends.
class DropHandle {
public:
    explicit DropHandle(HDROP drop) : m_drop(drop) {}
    ~DropHandle() { ::DragFinish(m_drop); }
    DropHandle(const DropHandle&) = delete;
    DropHandle& operator=(const DropHandle&) = delete;

    // Whole however long, and wide: a cut path or one in the ANSI code page could name
    // another file.
    std::wstring FirstFile() const {
        const UINT length = ::DragQueryFileW(m_drop, 0, nullptr, 0);
        std::wstring name(length + 1, L'\0');
        name.resize(::DragQueryFileW(m_drop, 0, &name[0], length + 1));
        return name;
    }

private:
    HDROP m_drop;
};

}  // namespace

// The file and its shown text are prepared whole before the dialog changes, so a file
// that cannot be read or held leaves everything as it was.
CMainDlg::LoadOutcome CMainDlg::LoadInputFile(const std::wstring& path) {
    const tk::CWaitCursor wait;
    if (!FileExists(path)) {
        m_input.Release();
        return LoadOutcome::kMissing;
    }
    ByteBuffer bytes;
    if (!ReadWholeFile(path, kMaxLoadedFile, &bytes)) {
        return LoadOutcome::kRefused;
    }
    // An input box that nobody will see takes neither text nor dump.
    const bool shown = !m_inputBoxUnseen;
    std::wstring title;
    BoxView view;
    try {
        title = path + L" - " + ToWide(g_appTitle, kAnsiCodePage);
        if (shown) {
            // A text file shows up to its first zero byte, which ends the bytes in any case.
            view = IsBinary(bytes.data(), bytes.size())
                       ? DumpView(bytes.data(), bytes.size(), PreviewKind::kInputFile)
                       : TextView(bytes.data(), bytes.size(), PreviewKind::kInputFile);
        }
    } catch (const std::bad_alloc&) {
        return LoadOutcome::kRefused;
    }
    SetTitle(title);
    if (shown) {
        SetInputText(view.text.c_str(), view.preview);
    }
    m_input = std::move(bytes);
    m_inputFromFile = true;  // only now: setting the box must not end the file input
    return LoadOutcome::kLoaded;
}

// The window is an ANSI one: text sent to it as a message would pass through the ANSI
// code page and lose what it cannot spell. The default handler stores the title as it is.
void CMainDlg::SetTitle(const std::wstring& title) {
    ::DefWindowProcW(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

bool CMainDlg::LoadFile(const std::wstring& path) {
    return LoadInputFile(path) == LoadOutcome::kLoaded;
}

void CMainDlg::LoadFileAndConvert(const std::wstring& path) {
    if (LoadInputFile(path) == LoadOutcome::kRefused) {
        ::MessageBeep(MB_ICONWARNING);
        return;
    }
    // A large file's conversion takes a message of its own, the command of the mode's
    // radio button: the window answers and draws the input in between, and the user's
    // input, which comes after posted messages, finds the conversion done.
    if (m_inputPreviewed) {
        const WORD radio = m_settings->mode != 0 ? IDC_RADIO_DECODE : IDC_RADIO_ENCODE;
        PostMessageA(WM_COMMAND, MAKEWPARAM(radio, 0), 0);
        return;
    }
    ConvertInput();
}

bool CMainDlg::SaveOutput(const std::wstring& path) {
    const tk::CWaitCursor wait;
    if (m_settings->mode != 0) {
        return ReplaceFileContents(path, m_decoded.data(), m_decoded.size());
    }
    return ReplaceFileContents(path, m_output.data(), m_output.size());
}

LRESULT CMainDlg::OnLoad(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    tk::CFileDialog dialog(
        true, L"*", L"",
        OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING,
        kAllFilesFilter);
    if (dialog.DoModal(::GetActiveWindow()) == IDOK) {
        LoadFileAndConvert(dialog.FileName());
    }
    return 0;
}

LRESULT CMainDlg::OnSave(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    tk::CFileDialog dialog(
        false, nullptr, L"",
        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_CREATEPROMPT | OFN_ENABLESIZING,
        kAllFilesFilter);
    if (dialog.DoModal(::GetActiveWindow()) == IDOK && !SaveOutput(dialog.FileName())) {
        ::MessageBeep(MB_ICONWARNING);
    }
    return 0;
}

LRESULT CMainDlg::OnDropFiles(WPARAM drop, LPARAM /*lParam*/) {
    std::wstring path;
    {
        const DropHandle files(reinterpret_cast<HDROP>(drop));
        path = files.FirstFile();
    }
    LoadFileAndConvert(path);
    return 0;
}

LRESULT CMainDlg::OnPasteInput(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    const tk::CWaitCursor wait;
    // More than the box takes from the user is refused whole, as the box refuses it, and
    // is not even copied.
    std::string text;
    try {
        if (!GetClipboardTextUpTo(kMaxInputText, &text)) {
            ::MessageBeep(MB_ICONWARNING);
            return 0;
        }
    } catch (const std::bad_alloc&) {
        ::MessageBeep(MB_ICONWARNING);
        return 0;
    }
    // A preview is no text of the user's to go on with: the file stays the input.
    if (text.empty() && m_inputPreviewed) {
        ::MessageBeep(MB_ICONWARNING);
        return 0;
    }
    m_inputFromFile = false;
    if (!text.empty()) {
        SetInputText(text.c_str());
    }
    ConvertInput();
    return 0;
}

LRESULT CMainDlg::OnCopyOutput(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    const tk::CWaitCursor wait;
    try {
        // The whole output from memory: the box may show only its beginning.
        SetClipboardText(WholeOutputText(), m_hWnd);
    } catch (const std::bad_alloc&) {
        ::MessageBeep(MB_ICONWARNING);  // the clipboard keeps what it held
    }
    return 0;
}
