// The start-up decision of the main dialog and its start-up commands: the command line
// names a file to load, holds options to run, or is text for the input box.
#include <windows.h>

#include <exception>
#include <new>
#include <string>

#include <boost/algorithm/string/erase.hpp>

#include "cmdline/command_line_parser.h"
#include "cmdline/startup_options.h"
#include "core/conversion.h"
#include "settings/codepage.h"
#include "ui/clipboard.h"
#include "ui/file_io.h"
#include "ui/input_limits.h"
#include "ui/main_dlg.h"

namespace {

std::string Ansi(const std::wstring& text) {
    return ToMultiByte(text, kAnsiCodePage);
}

}  // namespace

bool CMainDlg::HandleCommandLine() {
    if (LoadCommandLineFile()) {
        return false;
    }
    const std::string& commandLine = m_settings->commandLine;
    if (HoldsStartupTrigger(commandLine)) {
        RunStartupCommands();
        return true;
    }
    SetInputText(commandLine.c_str());
    return false;
}

// The command line names a file, as given or without its quotes (a quoted path with
// spaces): loaded, or refused with a beep. The wide tail holds the name itself. The ANSI
// tail spells a character that its code page lacks as a look-alike, so a file that only
// the ANSI tail names is another file than the one the user named: it stays untouched.
// True when the command line named a file either way.
bool CMainDlg::LoadCommandLineFile() {
    const std::wstring& wide = m_wideCommandLine;
    const std::wstring wideUnquoted = boost::erase_all_copy(wide, L"\"");
    for (const std::wstring* path : {&wide, &wideUnquoted}) {
        if (FileExists(*path)) {
            if (!LoadFile(*path)) {
                ::MessageBeep(MB_ICONWARNING);
            }
            return true;
        }
    }
    const std::string& ansi = m_settings->commandLine;
    const std::string ansiUnquoted = boost::erase_all_copy(ansi, "\"");
    for (const std::string* path : {&ansi, &ansiUnquoted}) {
        if (FileExists(ToWide(*path, kAnsiCodePage))) {
            ::MessageBeep(MB_ICONWARNING);
            return true;
        }
    }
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
        m_startupCommandFailed = true;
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
    // then would cost far more than the conversion itself, and an output of some tens of
    // MiB (a hex dump is 4.4 characters a byte) more memory than the platform's text
    // layout finds. The input box is read when a text or the clipboard is the input, which
    // fill it themselves; c takes the whole output from memory.
    m_inputBoxUnseen = options.quit;
    m_outputBoxUnseen = options.quit;

    const bool inputHad = TakeStartupInput(options);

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

    // An input that could not be had gives no output: the output file and the clipboard
    // keep what they hold, not an empty result that would pass for the conversion's.
    if (!inputHad || !WriteStartupOutputs(options)) {
        m_startupCommandFailed = true;
        if (!options.quit) {
            ::MessageBeep(MB_ICONWARNING);  // as a failed Save does
        }
    }

    if (options.quit) {
        m_closedByStartupCommands = true;
        DestroyWindow();  // writes the settings; window creation then yields no window
    }
}

// A non-empty text hides the clipboard and the file, the clipboard hides the file. False
// when the input asked for cannot be had: the clipboard holds no text or cannot be opened,
// the file is missing or cannot be read whole. The input is then empty.
bool CMainDlg::TakeStartupInput(const StartupOptions& options) {
    if (!options.text.empty()) {
        m_inputFromFile = false;
        SetInputText(Ansi(options.text).c_str());
        return true;
    }
    if (options.clipboardInput) {
        m_inputFromFile = false;
        // The limits of every other input: the input box's, refused whole as a paste is;
        // or, for a window nobody sees, the one of a file that no box shows.
        std::string text;
        if (!GetClipboardTextUpTo(m_inputBoxUnseen ? kMaxLoadedFile : kMaxInputText, &text)) {
            return false;
        }
        SetInputText(text.c_str());
        return !text.empty();
    }
    if (!options.inputPath.empty()) {
        // Set first: the conversion reads the file's bytes, and no box, even when none came.
        m_inputFromFile = true;
        if (LoadFile(options.inputPath)) {
            return true;
        }
        m_input.Release();
        return false;
    }
    return true;
}

// Writes the output file and the clipboard that were asked for; false when either could
// not be written. An empty output cannot be put on the clipboard, which would then still
// hold an earlier text: that copy counts as not done.
bool CMainDlg::WriteStartupOutputs(const StartupOptions& options) {
    bool done = true;
    if (!options.outputPath.empty()) {
        done = SaveOutput(options.outputPath) && done;
    }
    if (options.copyOutput) {
        done = CopyWholeOutput() && done;
    }
    return done;
}

// The whole output, as the output box would show it without a preview, its line breaks of
// the configured kind, onto the clipboard. A text too large to be held twice is not copied.
bool CMainDlg::CopyWholeOutput() {
    try {
        std::string text = WholeOutputText();
        ConvertNewlines(text, m_settings->newline);
        return SetClipboardText(text, m_hWnd);
    } catch (const std::bad_alloc&) {
        return false;
    }
}
