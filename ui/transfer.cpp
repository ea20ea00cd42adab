// The main dialog's transfers: files loaded as input or saved as output, dropped files,
// and text through the clipboard.
#include <windows.h>

#include <shellapi.h>

#include <new>

#include "core/hexdump.h"
#include "core/input_limits.h"
#include "core/preview.h"
#include "settings/codepage.h"
#include "toolkit/clipboard.h"
#include "toolkit/file_dialog.h"
#include "toolkit/file_io.h"
#include "toolkit/wait_cursor.h"
#include "toolkit/window_text.h"
#include "ui/failure_box.h"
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
CMainDlg::LoadOutcome CMainDlg::LoadInputFile(const std::wstring& path, FileFailure* failure) {
    const tk::CWaitCursor wait;
    failure->limit = 0;
    if (!FileExists(path)) {
        m_model.DropInput();
        failure->error = ERROR_FILE_NOT_FOUND;
        return LoadOutcome::kMissing;
    }
    ByteBuffer bytes;
    if (!ReadWholeFile(path, kMaxLoadedFile, &bytes, &failure->error)) {
        failure->limit = kMaxLoadedFile;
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
        failure->error = ERROR_NOT_ENOUGH_MEMORY;
        return LoadOutcome::kRefused;
    }
    SetTitle(title);
    if (shown) {
        SetInputText(view.text.c_str(), view.preview);
    }
    m_model.TakeFile(std::move(bytes));  // only now: setting the box must not end the file input
    return LoadOutcome::kLoaded;
}

// The window is an ANSI one: text sent to it as a message would pass through the ANSI
// code page and lose what it cannot spell. The default handler stores the title as it is.
void CMainDlg::SetTitle(const std::wstring& title) {
    ::DefWindowProcW(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

bool CMainDlg::LoadFile(const std::wstring& path, FileFailure* failure) {
    FileFailure ignored;
    return LoadInputFile(path, failure != nullptr ? failure : &ignored) == LoadOutcome::kLoaded;
}

// A missing file still empties the input buffer, and the conversion shows that.
void CMainDlg::LoadFileAndConvert(const std::wstring& path) {
    FileFailure failure;
    const LoadOutcome outcome = LoadInputFile(path, &failure);
    if (outcome != LoadOutcome::kRefused) {
        ConvertLoadedInput();
    }
    if (outcome != LoadOutcome::kLoaded) {
        ShowFailure(m_hWnd, FileFailureText(FileAction::kLoad, path, failure, false));
    }
}

// A large file's conversion takes a message of its own, the command of the mode's radio
// button: the window answers and draws the input in between, and the user's input, which
// comes after posted messages, finds the conversion done.
void CMainDlg::ConvertLoadedInput() {
    if (m_inputPreviewed) {
        const WORD radio = m_model.GetMode() == Mode::kDecode ? IDC_RADIO_DECODE : IDC_RADIO_ENCODE;
        PostMessageA(WM_COMMAND, MAKEWPARAM(radio, 0), 0);
        return;
    }
    ConvertInput();
}

bool CMainDlg::SaveOutput(const std::wstring& path, uint32_t* error) {
    const tk::CWaitCursor wait;
    const std::string_view result = m_model.Result();
    return ReplaceFileContents(path, result.data(), result.size(), error);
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
    if (dialog.DoModal(::GetActiveWindow()) != IDOK) {
        return 0;
    }
    const std::wstring path = dialog.FileName();
    uint32_t error = 0;
    if (!SaveOutput(path, &error)) {
        ShowFailure(m_hWnd, SaveFailureText(path, error));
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
    if (const auto refusal = TakeClipboardText(kMaxInputText, &text)) {
        ShowFailure(m_hWnd, *refusal);
        return 0;
    }
    // A preview is no text of the user's to go on with: the file stays the input.
    if (text.empty() && m_inputPreviewed) {
        ShowFailure(m_hWnd, PasteFailureText(ERROR_NO_DATA));
        return 0;
    }
    m_model.EndFileInput();
    if (!text.empty()) {
        SetInputText(text.c_str());
    }
    ConvertInput();
    return 0;
}

LRESULT CMainDlg::OnCopyOutput(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    const tk::CWaitCursor wait;
    // An empty output leaves the clipboard's text in place, as nothing was asked for.
    uint32_t error = 0;
    try {
        // The whole output from memory: the box may show only its beginning.
        const std::string text = WholeOutputText();
        if (text.empty() || SetClipboardText(text, m_hWnd, &error)) {
            return 0;
        }
    } catch (const std::bad_alloc&) {
        error = ERROR_NOT_ENOUGH_MEMORY;  // the clipboard keeps what it held
    }
    ShowFailure(m_hWnd, CopyFailureText(error));
    return 0;
}
