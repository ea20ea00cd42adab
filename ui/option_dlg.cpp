#include "ui/option_dlg.h"

#include <commctrl.h>

#include <utility>

#include <boost/algorithm/string/replace.hpp>

#include "core/base64.h"
#include "core/decimal_text.h"
#include "toolkit/window_text.h"
#include "ui/entry_guard.h"

namespace {

constexpr int kSpinMaximum = 10000;
// In the order of the line-break kinds 0, 1, 2.
constexpr const char* kNewlineNames[] = {"CRLF", "CR", "LF"};

constexpr char kErrorCaption[] = "エラー";
constexpr char kAlphabetLengthError[] = "使用する文字は65文字にしてください。";
constexpr char kAlphabetByteError[] =
    "使用する文字に改行 (CR, LF) やNUL文字は使えません。"
    "デコードでは改行が読み飛ばされ、設定ファイルにも保存できないためです。";
constexpr char kLineLengthError[] = "改行する間隔は0から2147483647までの数にしてください。";

}  // namespace

std::optional<int32_t> ReadLineLength(std::string text, const std::string& upDownSeparator) {
    // Outside the Japanese user locale the up-down control groups with another
    // separator than the one the dialog wrote; both forms must read back.
    const std::string own(1, kThousandsSeparator);
    if (!upDownSeparator.empty() && upDownSeparator != own &&
        upDownSeparator.find_first_of("0123456789+-") == std::string::npos) {
        boost::algorithm::replace_all(text, upDownSeparator, own);
    }
    const std::optional<int32_t> value = ReadInteger(text);
    // The wrapping takes 0 or more, and the INI file turns a negative length into 76.
    if (!value || *value < 0) {
        return std::nullopt;
    }
    return value;
}

const char* AlphabetError(std::string_view chars) {
    // A line break would end the INI file's line early and could never be decoded, since
    // decoding drops line breaks first; a zero byte ends the stored text. No trail byte
    // of code page 932 is one of these, so a byte-wise search finds only real ones.
    if (chars.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        return kAlphabetByteError;
    }
    if (chars.size() != kAlphabetLength) {
        return kAlphabetLengthError;
    }
    return nullptr;
}

std::string UpDownThousandsSeparator() {
    char separator[16] = {};
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND | LOCALE_USE_CP_ACP, separator,
                         sizeof separator) <= 1) {
        return ",";
    }
    return separator;
}

// Tested in order; everything else gets the dialog's default processing.
const tk::MessageMap<COptionDlg>& COptionDlg::GetMessageMap() {
    static const tk::MessageMap<COptionDlg> map = {
        tk::MessageEntry(WM_INITDIALOG, &COptionDlg::OnInitDialog),
        tk::CommandEntry(IDOK, &COptionDlg::OnOK),
        tk::CommandEntry(IDCANCEL, &COptionDlg::OnCancel),
    };
    return map;
}

LRESULT COptionDlg::OnInitDialog(WPARAM /*focusWindow*/, LPARAM /*initParam*/) {
    const HWND newline = GetDlgItem(IDC_COMBO_NEWLINE);
    for (const char* name : kNewlineNames) {
        ::SendMessageA(newline, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    ::SendMessageA(newline, CB_SETCURSEL, static_cast<WPARAM>(m_settings->newline), 0);
    SetWindowText932(GetDlgItem(IDC_EDIT_CHARS), m_settings->chars.c_str());
    GuardEntry(GetDlgItem(IDC_EDIT_CHARS));
    SetDlgItemTextA(IDC_EDIT_SPACE, GroupedDecimal(m_settings->space).c_str());
    ::SendDlgItemMessageA(m_hWnd, IDC_SPIN_SPACE, UDM_SETRANGE, 0, MAKELPARAM(kSpinMaximum, 0));
    CenterWindow(::GetParent(m_hWnd));
    return TRUE;  // the dialog manager focuses the first tab stop, the OK button
}

// The line-break kind and the line length are stored before the alphabet is checked,
// and stay stored when a check fails, also if the user then cancels.
LRESULT COptionDlg::OnOK(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    m_settings->newline =
        static_cast<int32_t>(::SendDlgItemMessageA(m_hWnd, IDC_COMBO_NEWLINE, CB_GETCURSEL, 0, 0));

    const std::optional<int32_t> space =
        ReadLineLength(ItemText(IDC_EDIT_SPACE), UpDownThousandsSeparator());
    if (!space) {
        ShowError(kLineLengthError);
        // Focus and select the box, so that the user can type the number over it.
        SendMessageA(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(IDC_EDIT_SPACE)), TRUE);
        return 0;
    }
    m_settings->space = *space;

    // What was read is tested, not a length asked for beforehand: the codec reads
    // exactly 65 bytes.
    std::string chars = ItemText(IDC_EDIT_CHARS);
    if (const char* error = AlphabetError(chars)) {
        ShowError(error);
        return 0;
    }
    m_settings->chars = std::move(chars);
    EndDialog(IDOK);
    return 0;
}

LRESULT COptionDlg::OnCancel(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    EndDialog(IDCANCEL);
    return 0;
}

// The whole text: a line length cut short could read as another number.
std::string COptionDlg::ItemText(int id) const {
    return GetControlText(GetDlgItem(id));
}

void COptionDlg::ShowError(const char* text) const {
    ::MessageBoxA(m_hWnd, text, kErrorCaption, MB_ICONERROR | MB_OK);
}
