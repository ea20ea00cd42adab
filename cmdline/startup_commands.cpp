// The start-up decision of the main dialog and its start-up commands: the command line
// names a file to load, holds options to run, or is text for the input box.
#include <windows.h>

#include <shlwapi.h>

#include <exception>
#include <new>
#include <string>

#include <boost/algorithm/string/erase.hpp>

#include "cmdline/command_line_parser.h"
#include "cmdline/startup_options.h"
#include "core/conversion.h"
#include "settings/codepage.h"
#include "ui/main_dlg.h"

namespace {

std::string Ansi(const std::wstring& text) {
    return ToMultiByte(text, kAnsiCodePage);
}

}  // namespace

bool CMainDlg::HandleCommandLine() {
    const std::string& commandLine = m_settings->commandLine;
    if (HoldsStartupTrigger(commandLine)) {
        RunStartupCommands();
        return true;
    }
    SetInputText(commandLine.c_str());
    return false;
}

void CMainDlg::RunStartupCommands() {
    try {
        CommandLineParser parser;
        DeclareStartupOptions(parser);
        try {
            parser.Parse();
        } catch (const std::exception& error) {
            ShowCommandLineError(error.what());
            return;
        }
        RunParsedCommands(ReadStartupOptions(parser));
    } catch (const std::bad_alloc&) {
        // Out of memory part-way. Saving, copying or closing now would pass off a result
        // that was never made, so the window opens as it stands.
        m_outputBoxUnseen = false;
        ::MessageBeep(MB_ICONWARNING);
    }
}

void CMainDlg::ShowCommandLineError(const char* what) {
    std::string text = "コマンドライン引数が間違っています。\r\n";
    text += what != nullptr ? what : "";
    ::MessageBoxA(m_hWnd, text.c_str(), "コマンドラインエラー", MB_OK | MB_ICONERROR);
}

void CMainDlg::RunParsedCommands(const StartupOptions& options) {
    // Absent options read as 0: no wrapping, CR LF.
    m_settings->space = options.space;
    m_settings->newline = options.newline;
    // A window that q destroys is never shown: filling a box that nothing reads before
    // then would cost far more than the conversion itself.
    m_outputBoxUnseen = options.quit && !options.copyOutput;

    if (!options.text.empty()) {
        m_inputFromFile = false;
        SetInputText(Ansi(options.text).c_str());
    }

    // Setting the input box above raised no input-change conversion: this is the only one.
    if (options.encode) {
        m_settings->mode = 0;
        EncodeInput();
        CheckDlgButton(IDC_RADIO_ENCODE, BST_CHECKED);
        CheckDlgButton(IDC_RADIO_DECODE, BST_UNCHECKED);
    } else {
        m_settings->mode = 1;
        DecodeInput();
        CheckDlgButton(IDC_RADIO_ENCODE, BST_UNCHECKED);
        CheckDlgButton(IDC_RADIO_DECODE, BST_CHECKED);
    }

    if (options.quit) {
        DestroyWindow();  // writes the settings; window creation then yields no window
    }
}
