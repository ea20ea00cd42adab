#include "ui/main_dlg.h"

#include <shellapi.h>

#include <new>
#include <optional>

#include "cmdline/startup_commands.h"
#include "core/conversion.h"
#include "core/hexdump.h"
#include "core/input_limits.h"
#include "core/preview.h"
#include "core/text_change.h"
#include "quorvel_version.h"
#include "toolkit/app_module.h"
#include "toolkit/wait_cursor.h"
#include "toolkit/window_text.h"
#include "ui/exit_codes.h"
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

// The loop's messages are Unicode ones.
bool CMainDlg::PreTranslateMessage(MSG* msg) {
    return ::IsDialogMessageW(m_hWnd, msg) != FALSE;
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
    m_model.UseSettings(m_settings);
    m_model.Clear();
    ::DragAcceptFiles(m_hWnd, TRUE);

    const WORD radio = m_model.GetMode() == Mode::kDecode ? IDC_RADIO_DECODE : IDC_RADIO_ENCODE;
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
    m_model.Clear();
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

bool CMainDlg::HandleCommandLine() {
    return m_startup != nullptr && m_startup->HandleCommandLine();
}

// A multi-line edit box sends no EN_UPDATE for text set by the program; the flag keeps
// it that way should one ever arrive. A lone lead byte at the end shows as "・", and the
// box's text, not the bytes given, is what a conversion then reads.
void CMainDlg::SetInputText(const char* text, bool preview) {
    // Cleared however the setting ends: a flag left set would ignore every later edit.
    struct Writing {
        explicit Writing(bool& flag) : m_flag(flag) { m_flag = true; }
        ~Writing() { m_flag = false; }
        bool& m_flag;
    } writing(m_writingInput);
    const HWND box = GetDlgItem(IDC_EDIT_INPUT);
    SetWindowText932(box, text);
    if (preview != m_inputPreviewed) {
        // Grey, as a read-only box is drawn: the preview is no text to edit.
        ::SendMessageA(box, EM_SETREADONLY, preview, 0);
        m_inputPreviewed = preview;
    }
}

// The user types or pastes over a loaded file's preview: the box, emptied and editable,
// takes the edit, whose change notification then makes the box text the input.
void CMainDlg::EndInputPreview() {
    SetWindowTextA(g_appTitle.c_str());
    m_model.EndFileInput();
    SetInputText("");
}

void CMainDlg::ReadInputBox() {
    if (!m_model.InputFromFile()) {
        m_model.TakeBoxText(m_inputBox.ReadText());
    }
}

void CMainDlg::EncodeInput() {
    ReadInputBox();
    m_model.EncodeInput();
    ShowEncoded();
    CheckDlgButton(IDC_CHECK_BINARY, BST_UNCHECKED);
    EnableDlgItem(IDC_CHECK_BINARY, false);
}

void CMainDlg::DecodeInput() {
    ReadInputBox();
    m_model.DecodeInput();
    EnableDlgItem(IDC_CHECK_BINARY, true);
    const bool binary = m_model.DecodedIsBinary();
    CheckDlgButton(IDC_CHECK_BINARY, binary ? BST_CHECKED : BST_UNCHECKED);
    ShowDecoded(binary);
}

void CMainDlg::ShowEncoded() {
    if (!m_outputBoxUnseen) {
        m_outputBox.SetText(TextView(m_model.Output(), PreviewKind::kOutput).text);
    }
}

void CMainDlg::ShowDecoded(bool asHexDump) {
    if (m_outputBoxUnseen) {
        return;
    }
    // The box shows the bytes up to the first zero.
    const ByteBuffer& decoded = m_model.Decoded();
    const BoxView view = asHexDump ? DumpView(decoded.data(), decoded.size(), PreviewKind::kHexDump)
                                   : TextView(decoded.data(), decoded.size(), PreviewKind::kOutput);
    m_outputBox.SetText(view.text);
}

void CMainDlg::ConvertAndShow() {
    if (m_model.GetMode() == Mode::kDecode) {
        DecodeInput();
    } else {
        EncodeInput();
    }
}

// Every conversion the user starts comes through here (the start-up commands have their
// own ending). One that runs out of memory part-way leaves no output rather than the last
// one beside an input it does not belong to.
void CMainDlg::ConvertInput() {
    // A loaded file of more than a box shows takes a noticeable moment (a third of a
    // second at 64 MiB); typing does not set the cursor on every key.
    std::optional<tk::CWaitCursor> wait;
    if (m_model.InputFromFile() && m_model.Input().size() > kPreviewBound) {
        wait.emplace();
    }
    try {
        ConvertAndShow();
    } catch (const std::bad_alloc&) {
        ShowNoOutput();
    }
}

// Empties the output box and what Save and Copy would take, with a beep; allocates nothing.
void CMainDlg::ShowNoOutput() {
    m_model.DropResults();
    CheckDlgButton(IDC_CHECK_BINARY, BST_UNCHECKED);
    if (!m_outputBoxUnseen) {
        m_outputBox.SetText("");
    }
    ::MessageBeep(MB_ICONWARNING);
}

void CMainDlg::TickModeRadio(Mode mode) {
    const bool decode = mode == Mode::kDecode;
    CheckDlgButton(IDC_RADIO_ENCODE, decode ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_RADIO_DECODE, decode ? BST_CHECKED : BST_UNCHECKED);
}

LRESULT CMainDlg::OnEncodeRadio(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    TickModeRadio(Mode::kEncode);
    m_model.SetMode(Mode::kEncode);
    ConvertInput();
    return 0;
}

LRESULT CMainDlg::OnDecodeRadio(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    TickModeRadio(Mode::kDecode);
    m_model.SetMode(Mode::kDecode);
    ConvertInput();
    return 0;
}

LRESULT CMainDlg::OnBinaryCheck(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    try {
        ShowDecoded(IsDlgButtonChecked(IDC_CHECK_BINARY) == BST_CHECKED);
    } catch (const std::bad_alloc&) {
        ShowNoOutput();
    }
    return 0;
}

LRESULT CMainDlg::OnInputUpdate(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    // A read-only preview still notifies for Ctrl+A; its text is no input.
    if (m_writingInput || m_inputPreviewed) {
        return 0;
    }
    if (m_model.InputFromFile()) {
        SetWindowTextA(g_appTitle.c_str());
        m_model.EndFileInput();
    }
    ConvertInput();
    return 0;
}

// The start-up commands' conversion: its failure is theirs to handle.
void CMainDlg::ShowConversion() {
    ConvertAndShow();
    TickModeRadio(m_model.GetMode());
}

std::string CMainDlg::WholeOutputText() {
    std::string text;
    if (m_model.GetMode() == Mode::kEncode) {
        text = m_model.Output();
    } else if (IsDlgButtonChecked(IDC_CHECK_BINARY) == BST_CHECKED) {
        text = m_model.DecodedHexDump();
    } else {
        text = TextUpToZero(m_model.Decoded().data(), m_model.Decoded().size());
    }
    // As the box would show it: a lone lead byte at the end would take the zero with it.
    if (EndsInLoneLeadByte932(text)) {
        return WithLoneLeadByteShown(text);
    }
    return text;
}

void CMainDlg::SetBoxesUnseen(bool input, bool output) {
    m_inputBoxUnseen = input;
    m_outputBoxUnseen = output;
}
