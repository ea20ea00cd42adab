// The main dialog's conversion actions: they move bytes between the dialog's boxes and
// the portable codec, hex dump and text helpers.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "core/base64.h"
#include "core/conversion.h"
#include "core/hexdump.h"
#include "core/preview.h"
#include "core/text_change.h"
#include "toolkit/wait_cursor.h"
#include "ui/main_dlg.h"
#include "ui/window_text.h"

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
    m_inputFromFile = false;
    SetInputText("");
}

void CMainDlg::ReadInputBox() {
    if (m_inputFromFile) {
        return;
    }
    const std::string& text = m_inputBox.ReadText();
    // Each keystroke reads the box again, into the same buffer where it can. Two zeros
    // follow the text; a loaded file has one, and nothing reads past the first.
    m_input.MakeRoom(text.size() + 2);
    std::memcpy(m_input.data(), text.data(), text.size());
    m_input.data()[text.size()] = 0;
    m_input.data()[text.size() + 1] = 0;
    m_input.SetSize(static_cast<uint32_t>(text.size()));
}

// The codec reads 65 characters; an alphabet of any other length would make it read
// past the string, so the standard one stands in for it.
const char* CMainDlg::Alphabet() const {
    return m_settings->chars.size() == kAlphabetLength ? m_settings->chars.c_str()
                                                       : kDefaultAlphabet;
}

void CMainDlg::EncodeInput() {
    ReadInputBox();
    // Into the last output's storage: each keystroke encodes the input again.
    Base64Encode(m_input.data(), m_input.size(), Alphabet(), m_output);
    // A line length of 0 or less (possible from the command line) means no wrapping.
    WrapLinesInPlace(m_output, m_settings->space);
    ShowEncoded();
    CheckDlgButton(IDC_CHECK_BINARY, BST_UNCHECKED);
    EnableDlgItem(IDC_CHECK_BINARY, false);
}

void CMainDlg::DecodeInput() {
    ReadInputBox();
    // Into the last decoding's storage: each keystroke of the decode mode decodes again.
    TextWithoutLineBreaks(m_input.data(), m_input.size(), m_decodeText);
    m_decoded.MakeRoom(Base64Decode(nullptr, m_decodeText, Alphabet()));
    m_decoded.SetSize(Base64Decode(m_decoded.data(), m_decodeText, Alphabet()));

    EnableDlgItem(IDC_CHECK_BINARY, true);
    const bool binary = IsBinary(m_decoded.data(), m_decoded.size());
    CheckDlgButton(IDC_CHECK_BINARY, binary ? BST_CHECKED : BST_UNCHECKED);
    ShowDecoded(binary);
}

void CMainDlg::ShowEncoded() {
    if (!m_outputBoxUnseen) {
        m_outputBox.SetText(TextView(m_output, PreviewKind::kOutput).text);
    }
}

void CMainDlg::ShowDecoded(bool asHexDump) {
    if (m_outputBoxUnseen) {
        return;
    }
    // The box shows the bytes up to the first zero.
    const BoxView view = asHexDump
                             ? DumpView(m_decoded.data(), m_decoded.size(), PreviewKind::kHexDump)
                             : TextView(m_decoded.data(), m_decoded.size(), PreviewKind::kOutput);
    m_outputBox.SetText(view.text);
}

std::string CMainDlg::WholeOutputText() {
    std::string text;
    if (m_settings->mode == 0) {
        text = m_output;
    } else if (IsDlgButtonChecked(IDC_CHECK_BINARY) == BST_CHECKED) {
        text = HexDump(m_decoded.data(), m_decoded.size());
    } else {
        text = TextUpToZero(m_decoded.data(), m_decoded.size());
    }
    // As the box would show it: a lone lead byte at the end would take the zero with it.
    return EndsInLoneLeadByte932(text) ? WithLoneLeadByteShown(text) : text;
}

// Every conversion the user starts comes through here (the start-up commands have their
// own ending). One that runs out of memory part-way leaves no output rather than the last
// one beside an input it does not belong to.
void CMainDlg::ConvertInput() {
    // A loaded file of more than a box shows takes a noticeable moment (a third of a
    // second at 64 MiB); typing does not set the cursor on every key.
    std::optional<tk::CWaitCursor> wait;
    if (m_inputFromFile && m_input.size() > kPreviewBound) {
        wait.emplace();
    }
    try {
        if (m_settings->mode != 0) {
            DecodeInput();
        } else {
            EncodeInput();
        }
    } catch (const std::bad_alloc&) {
        ShowNoOutput();
    }
}

// Empties the output box and what Save and Copy would take, with a beep; allocates nothing.
void CMainDlg::ShowNoOutput() {
    m_output.clear();
    m_decoded.SetSize(0);
    CheckDlgButton(IDC_CHECK_BINARY, BST_UNCHECKED);
    if (!m_outputBoxUnseen) {
        m_outputBox.SetText("");
    }
    ::MessageBeep(MB_ICONWARNING);
}

LRESULT CMainDlg::OnEncodeRadio(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    CheckDlgButton(IDC_RADIO_ENCODE, BST_CHECKED);
    CheckDlgButton(IDC_RADIO_DECODE, BST_UNCHECKED);
    m_settings->mode = 0;
    ConvertInput();
    return 0;
}

LRESULT CMainDlg::OnDecodeRadio(WORD /*code*/, WORD /*id*/, HWND /*control*/) {
    CheckDlgButton(IDC_RADIO_DECODE, BST_CHECKED);
    CheckDlgButton(IDC_RADIO_ENCODE, BST_UNCHECKED);
    m_settings->mode = 1;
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
    if (m_inputFromFile) {
        SetWindowTextA(g_appTitle.c_str());
        m_inputFromFile = false;
    }
    ConvertInput();
    return 0;
}
