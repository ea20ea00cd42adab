// The main dialog's conversion actions: they move bytes between the dialog's boxes and
// the portable codec, hex dump and text helpers.
#include <windows.h>

#include <algorithm>
#include <utility>

#include "core/base64.h"
#include "core/conversion.h"
#include "core/hexdump.h"
#include "toolkit/wait_cursor.h"
#include "ui/main_dlg.h"

// A multi-line edit box sends no EN_UPDATE for text set by the program; the flag keeps
// it that way should one ever arrive.
void CMainDlg::SetInputText(const char* text) {
    m_writingInput = true;
    SetDlgItemTextA(IDC_EDIT_INPUT, text);
    m_writingInput = false;
}

void CMainDlg::ReadInputBox() {
    if (m_inputFromFile) {
        return;
    }
    m_input.Release();  // before the new one: a large input is not held twice

    const HWND box = GetDlgItem(IDC_EDIT_INPUT);
    const int length = std::max(::GetWindowTextLengthA(box), 0);
    // Two zero bytes of room: the copy's terminator and the one the buffer always ends in.
    m_input = ByteBuffer::Zeroed(static_cast<size_t>(length) + 2, static_cast<uint32_t>(length));
    ::GetWindowTextA(box, reinterpret_cast<char*>(m_input.data()), length + 2);
}

// The codec reads 65 characters; an alphabet of any other length would make it read
// past the string, so the standard one stands in for it.
const char* CMainDlg::Alphabet() const {
    return m_settings->chars.size() == kAlphabetLength ? m_settings->chars.c_str()
                                                       : kDefaultAlphabet;
}

void CMainDlg::EncodeInput() {
    const tk::CWaitCursor wait;
    ReadInputBox();
    m_output = Base64Encode(m_input.data(), m_input.size(), Alphabet());
    // A line length of 0 or less means no wrapping, and no copy of a long text.
    if (m_settings->space > 0) {
        m_output = WrapLines(m_output, m_settings->space);
    }
    ShowEncoded();
    CheckDlgButton(IDC_CHECK_BINARY, BST_UNCHECKED);
    EnableDlgItem(IDC_CHECK_BINARY, false);
}

void CMainDlg::DecodeInput() {
    const tk::CWaitCursor wait;
    ReadInputBox();
    std::string text = TextUpToZero(m_input.data(), m_input.size());
    RemoveLineBreaks(text);

    const uint32_t size = Base64Decode(nullptr, text, Alphabet());
    m_decoded.Release();
    m_decoded = ByteBuffer::Zeroed(size, 0);
    m_decoded.SetSize(Base64Decode(m_decoded.data(), text, Alphabet()));

    EnableDlgItem(IDC_CHECK_BINARY, true);
    const bool binary = IsBinary(m_decoded.data(), m_decoded.size());
    CheckDlgButton(IDC_CHECK_BINARY, binary ? BST_CHECKED : BST_UNCHECKED);
    ShowDecoded(binary);
}

void CMainDlg::ShowEncoded() {
    if (!m_outputBoxUnseen) {
        m_outputBox.SetText(m_output);
    }
}

void CMainDlg::ShowDecoded(bool asHexDump) {
    if (m_outputBoxUnseen) {
        return;
    }
    const tk::CWaitCursor wait;
    m_outputBox.SetText(asHexDump ? HexDump(m_decoded.data(), m_decoded.size())
                                  : TextUpToZero(m_decoded.data(), m_decoded.size()));
}

void CMainDlg::ConvertInput() {
    if (m_settings->mode != 0) {
        DecodeInput();
    } else {
        EncodeInput();
    }
}

LRESULT CMainDlg::OnEncodeRadio(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    CheckDlgButton(IDC_RADIO_ENCODE, BST_CHECKED);
    CheckDlgButton(IDC_RADIO_DECODE, BST_UNCHECKED);
    m_settings->mode = 0;
    EncodeInput();
    return 0;
}

LRESULT CMainDlg::OnDecodeRadio(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    CheckDlgButton(IDC_RADIO_DECODE, BST_CHECKED);
    CheckDlgButton(IDC_RADIO_ENCODE, BST_UNCHECKED);
    m_settings->mode = 1;
    DecodeInput();
    return 0;
}

LRESULT CMainDlg::OnBinaryCheck(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    ShowDecoded(IsDlgButtonChecked(IDC_CHECK_BINARY) == BST_CHECKED);
    return 0;
}

LRESULT CMainDlg::OnInputUpdate(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    if (m_writingInput) {
        return 0;
    }
    if (m_inputFromFile) {
        SetWindowTextA(g_appTitle.c_str());
        m_inputFromFile = false;
    }
    ConvertInput();
    return 0;
}
