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
#include "ui/clipboard.h"
#include "ui/main_dlg.h"

namespace {

std::string Ansi(const std::wstring& text) {
    return ToMultiByte(text, kAnsiCodePage);
}

}  // namespace

bool CMainDlg::HandleCommandLine() {
    const std::string& commandLine = m_settings->commandLine;
    // As given first, then without its quotes: a quoted path with spaces is found too.
    const std::string unquoted = boost::erase_all_copy(commandLine, "\"");
    for (const std::string* path : {&commandLine, &unquoted}) {
        if (::PathFileExistsA(path->c_str())) {
            LoadFile(*path);
            return false;
        }
    }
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
        m_inputBoxUnseen = false;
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
    // then would cost far more than the conversion itself. The input box is read when a
    // text or the clipboard is the input, which fill it themselves; c reads the output box.
    m_inputBoxUnseen = options.quit;
    m_outputBoxUnseen = options.quit && !options.copyOutput;

    // A non-empty text hides the clipboard and the file, the clipboard hides the file.
    if (!options.text.empty()) {
        m_inputFromFile = false;
        SetInputText(Ansi(options.text).c_str());
    } else if (options.clipboardInput) {
        m_inputFromFile = false;
        SetInputText(GetClipboardText().c_str());
    } else if (!options.inputPath.empty()) {
        // Set first: a missing file leaves an empty input, and the box is not read.
        m_inputFromFile = true;
        LoadFile(Ansi(options.inputPath));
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

    // Failures to save or to copy are silent; what follows still runs.
    if (!options.outputPath.empty()) {
        SaveOutput(Ansi(options.outputPath));
    }
    if (options.copyOutput) {
        std::string text = GetControlText(GetDlgItem(IDC_EDIT_OUTPUT));
        ConvertNewlines(text, m_settings->newline);
        SetClipboardText(text);
    }

    if (options.quit) {
        DestroyWindow();  // writes the settings; window creation then yields no window
    }
}
