// The start-up decision of the main dialog and its start-up commands: the command line
// names a file to load, holds options to run, or is text for the input box.
#include <windows.h>

#include <shlwapi.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <new>
#include <string>

#include <boost/algorithm/string/erase.hpp>

#include "cmdline/command_line_parser.h"
#include "core/conversion.h"
#include "settings/codepage.h"
#include "ui/main_dlg.h"

// "d" is declared so that it parses; decoding is what happens whenever "e" is absent.
struct StartupOptions {
    bool encode = false;
    bool clipboardInput = false;
    bool copyOutput = false;
    bool quit = false;
    // Wide, as parsed: whether a text or path was given is decided on these.
    std::wstring text;
    std::wstring inputPath;
    std::wstring outputPath;
    int32_t space = 0;
    int32_t newline = 0;
};

namespace {

// Each option with either prefix. The options that take a text or a path count only
// with their colon: "-t abc" or "-t=abc" alone is plain text.
const char* const kTriggerStrings[] = {"-e", "/e",  "-d",  "/d",  "-t:", "/t:", "-p",
                                       "/p", "-i:", "/i:", "-o:", "/o:", "-c",  "/c",
                                       "-s", "/s",  "-n",  "/n",  "-q",  "/q"};

// A trigger begins with "-" or "/", which is never the second byte of a double-byte
// character, so a plain byte search cannot match inside a Japanese character.
bool HoldsTriggerString(const std::string& commandLine) {
    return std::any_of(std::begin(kTriggerStrings), std::end(kTriggerStrings),
                       [&commandLine](const char* trigger) {
                           return commandLine.find(trigger) != std::string::npos;
                       });
}

struct OptionDeclaration {
    const wchar_t* name;
    int32_t kind;
};

const OptionDeclaration kStartupOptions[] = {
    {L"e", kFlagOption},   {L"d", kFlagOption},   {L"t", kStringOption}, {L"p", kFlagOption},
    {L"i", kStringOption}, {L"o", kStringOption}, {L"c", kFlagOption},   {L"s", kIntOption},
    {L"n", kIntOption},    {L"q", kFlagOption},
};

StartupOptions ReadStartupOptions(const CommandLineParser& parser) {
    StartupOptions options;
    options.encode = parser.GetOptionFlag(L"e");
    options.text = parser.GetOptionString(L"t");
    options.clipboardInput = parser.GetOptionFlag(L"p");
    options.inputPath = parser.GetOptionString(L"i");
    options.outputPath = parser.GetOptionString(L"o");
    options.copyOutput = parser.GetOptionFlag(L"c");
    options.space = parser.GetOptionInt(L"s");
    options.newline = parser.GetOptionInt(L"n");
    options.quit = parser.GetOptionFlag(L"q");
    return options;
}

std::string Ansi(const std::wstring& text) {
    return ToMultiByte(text, kAnsiCodePage);
}

}  // namespace

bool CMainDlg::HandleCommandLine() {
    const std::string& commandLine = m_settings->commandLine;
    if (HoldsTriggerString(commandLine)) {
        RunStartupCommands();
        return true;
    }
    SetInputText(commandLine.c_str());
    return false;
}

void CMainDlg::RunStartupCommands() {
    try {
        CommandLineParser parser;
        for (const OptionDeclaration& option : kStartupOptions) {
            parser.AddOption(option.name, option.kind);
        }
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
