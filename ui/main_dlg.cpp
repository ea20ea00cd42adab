#include "ui/main_dlg.h"

#include <shellapi.h>

#include <new>

#include "quorvel_version.h"
#include "toolkit/app_module.h"
#include "ui/exit_codes.h"
#include "ui/input_limits.h"
#include "ui/option_dlg.h"

const std::string g_appTitle = "Quorvel v" QUORVEL_VERSION_TEXT;

// Tested in order. Messages without an entry, and the input box's other
// notifications, get the dialog's default processing.
const tk::MessageMap<CMainDlg>& CMainDlg::GetMessageMap() {
    static const tk::MessageMap<CMainDlg> map = {
        tk::MessageEntry(WM_INITDIALOG, &CMainDlg::OnInitDialog),
        tk::MessageEntry(WM_DESTROY, &CMainDlg::OnDestroy),
        tk::MessageEntry(WM_DROPFILES, &CMainDlg::OnDropFiles),
        tk::CommandEntry(IDC_BUTTON_OPTIONS, &CMainDlg::OnOptions),
        tk::CommandEntry(IDOK, &CMainDlg::OnCloseCmd),
        tk::CommandEntry(IDCANCEL, &CMainDlg::OnCloseCmd),
        tk::CommandEntry(IDC_BUTTON_LOAD, &CMainDlg::OnLoad),
        tk::CommandEntry(IDC_BUTTON_SAVE, &CMainDlg::OnSave),
        tk::CommandEntry(IDC_BUTTON_PASTE, &CMainDlg::OnPasteInput),
        tk::CommandEntry(IDC_BUTTON_COPY, &CMainDlg::OnCopyOutput),
        tk::CommandEntry(IDC_RADIO_ENCODE, &CMainDlg::OnEncodeRadio),
        tk::CommandEntry(IDC_RADIO_DECODE, &CMainDlg::OnDecodeRadio),
        tk::CommandEntry(IDC_CHECK_BINARY, &CMainDlg::OnBinaryCheck),
        tk::CommandCodeEntry(IDC_EDIT_INPUT, EN_UPDATE, &CMainDlg::OnInputUpdate),
    };
    return map;
}

bool CMainDlg::PreTranslateMessage(MSG* msg) {
    return ::IsDialogMessageA(m_hWnd, msg) != FALSE;
}

bool CMainDlg::OnIdle() {
    return false;
}

LRESULT CMainDlg::OnInitDialog(WPARAM /*focusWindow*/, LPARAM /*initParam*/) {
    CenterWindow();
    SetAppIcons();
    if (tk::CMessageLoop* loop = tk::g_module.GetMessageLoop()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
    }
    SetWindowTextA(g_appTitle.c_str());
    // The edit box's default limit of about 30,000 characters would cut pasted text;
    // the program's own limit keeps every conversion within seconds.
    ::SendDlgItemMessageA(m_hWnd, IDC_EDIT_INPUT, EM_SETLIMITTEXT, kMaxInputText, 0);
    m_inputBox.Attach(GetDlgItem(IDC_EDIT_INPUT));
    m_inputBox.OnEditWhileReadOnly([this] { EndInputPreview(); });
    m_outputBox.Attach(GetDlgItem(IDC_EDIT_OUTPUT));
    m_input.Release();
    m_decoded.Release();
    m_inputFromFile = false;
    ::DragAcceptFiles(m_hWnd, TRUE);

    const WORD radio = m_settings->mode != 0 ? IDC_RADIO_DECODE : IDC_RADIO_ENCODE;
    bool startupCommandsRan = false;
    try {
        startupCommandsRan = HandleCommandLine();
    } catch (const std::bad_alloc&) {
        // The command line could not be looked at; the window opens as without one.
    }
    // Start-up commands set the mode and the output themselves, and may have destroyed
    // the window. Otherwise the saved mode's radio command runs the first conversion
    // once the loop is running.
    if (!startupCommandsRan) {
        PostMessageA(WM_COMMAND, MAKEWPARAM(radio, 0), 0);
    }
    return TRUE;  // the dialog manager focuses the first tab stop, the input box
}

LRESULT CMainDlg::OnDestroy(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (tk::CMessageLoop* loop = tk::g_module.GetMessageLoop()) {
        loop->RemoveMessageFilter(this);
        loop->RemoveIdleHandler(this);
    }
    m_settingsSaved = m_settings->Save();
    m_input.Release();
    m_decoded.Release();
    return 0;
}

// The output is not recomputed: the new settings take effect at the next conversion.
LRESULT CMainDlg::OnOptions(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    COptionDlg dialog;
    dialog.m_settings = m_settings;
    dialog.DoModal(::GetActiveWindow(), 0);
    return 0;
}

LRESULT CMainDlg::OnCloseCmd(WORD /*code*/, WORD id, HWND /*control*/) {
    DestroyWindow();
    ::PostQuitMessage(id == IDOK ? exit_code::kClosedWithEnter : exit_code::kClosedWithCancel);
    return 0;
}

// The icons stay in use for the window's whole life and are left to the process's end.
void CMainDlg::SetAppIcons() const {
    const HINSTANCE instance = tk::g_module.GetResourceInstance();
    const auto load = [instance](int widthMetric, int heightMetric) {
        return static_cast<HICON>(::LoadImageA(instance, MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON,
                                               ::GetSystemMetrics(widthMetric),
                                               ::GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR));
    };
    SetIcon(load(SM_CXICON, SM_CYICON), true);
    SetIcon(load(SM_CXSMICON, SM_CYSMICON), false);
}
