#include "cmdline/startup_commands.h"

#include <windows.h>

#include <exception>
#include <new>
#include <string>

#include <boost/algorithm/string/erase.hpp>

#include "cmdline/command_line_parser.h"
#include "cmdline/failure_text.h"
#include "cmdline/startup_options.h"
#include "cmdline/startup_window.h"
#include "core/conversion.h"
#include "core/conversion_model.h"
#include "core/input_limits.h"
#include "settings/codepage.h"
#include "toolkit/clipboard.h"
#include "toolkit/file_io.h"
#include "toolkit/wait_cursor.h"

namespace {

std::string Ansi(const std::wstring& text) {
    return ToMultiByte(text, kAnsiCodePage);
}

}  // namespace

bool StartupCommands::HandleCommandLine() {
    if (LoadCommandLineFile()) {
        return false;
    }
    const std::string& commandLine = m_commandLine.ansiTail;
    if (HoldsStartupTrigger(commandLine)) {
        RunStartupCommands();
        return true;
    }
    m_window.SetInputText(commandLine.c_str());
    return false;
}

// The command line names a file, as given or without its quotes (a quoted path with
// spaces): loaded, or refused with a beep. The wide tail holds the name itself. The ANSI
// tail spells a character that its code page lacks as a look-alike, so a file that only
// the ANSI tail names is another file than the one the user named: it stays untouched.
// True when the command line named a file either way.
bool StartupCommands::LoadCommandLineFile() {
    const std::wstring& wide = m_commandLine.wideTail;
    const std::wstring wideUnquoted = boost::erase_all_copy(wide, L"\"");
    for (const std::wstring* path : {&wide, &wideUnquoted}) {
        if (FileExists(*path)) {
            if (!m_window.LoadFile(*path)) {
                ::MessageBeep(MB_ICONWARNING);
            }
            return true;
        }
    }
    const std::string& ansi = m_commandLine.ansiTail;
    const std::string ansiUnquoted = boost::erase_all_copy(ansi, "\"");
    for (const std::string* path : {&ansi, &ansiUnquoted}) {
        if (FileExists(ToWide(*path, kAnsiCodePage))) {
            ::MessageBeep(MB_ICONWARNING);
            return true;
        }
    }
    return false;
}

void StartupCommands::RunStartupCommands() {
    try {
        CommandLineParser parser(m_commandLine.whole);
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
        m_failed = true;
        m_window.SetBoxesUnseen(false, false);
        ::MessageBeep(MB_ICONWARNING);
    }
}

void StartupCommands::ShowCommandLineError(const char* what) {
    std::string text = "コマンドライン引数が間違っています。\r\n";
    text += what != nullptr ? what : "";
    ::MessageBoxA(m_window.Handle(), text.c_str(), "コマンドラインエラー", MB_OK | MB_ICONERROR);
}

void StartupCommands::RunParsedCommands(const StartupOptions& options) {
    // Absent options read as 0: no wrapping, CR LF.
    m_model.Settings().space = options.space;
    m_model.Settings().newline = options.newline;
    // A window that q destroys is never shown: filling a box that nothing reads before
    // then would cost far more than the conversion itself, and an output of some tens of
    // MiB (a hex dump is 4.4 characters a byte) more memory than the platform's text
    // layout finds. The input box is read when a text or the clipboard is the input, which
    // fill it themselves; c takes the whole output from memory.
    m_window.SetBoxesUnseen(options.quit, options.quit);

    std::string why;  // what failed, as the error box tells it
    const bool inputHad = TakeStartupInput(options, &why);

    // Setting the input box above raised no input-change conversion: this is the only one.
    m_model.SetMode(options.encode ? Mode::kEncode : Mode::kDecode);
    m_window.ShowConversion();

    // An input that could not be had gives no output: the output file and the clipboard
    // keep what they hold, not an empty result that would pass for the conversion's.
    if (!inputHad || !WriteStartupOutputs(options, &why)) {
        m_failed = true;
        // A run that q ends is told by its exit code alone.
        if (!options.quit) {
            m_window.ShowStartupFailure(why);
        }
    }

    if (options.quit) {
        m_closedWindow = true;
        m_window.Close();  // writes the settings; window creation then yields no window
    }
}

// A non-empty text hides the clipboard and the file, the clipboard hides the file. False
// when the input asked for cannot be had: the clipboard holds no text or cannot be opened,
// the file is missing or cannot be read whole. The input is then empty.
bool StartupCommands::TakeStartupInput(const StartupOptions& options, std::string* why) {
    if (!options.text.empty()) {
        m_model.EndFileInput();
        m_window.SetInputText(Ansi(options.text).c_str());
        return true;
    }
    if (options.clipboardInput) {
        // A text the code page cannot hold exactly is refused as a paste is.
        m_model.EndFileInput();
        // The limits of every other input: the input box's, refused whole as a paste is;
        // or, for a window nobody sees, the one of a file that no box shows.
        std::string text;
        const size_t maxLength = options.quit ? kMaxLoadedFile : kMaxInputText;
        if (auto refusal = TakeClipboardText(maxLength, &text)) {
            *why = std::move(*refusal);
        } else if (text.empty()) {
            *why = PasteFailureText(ERROR_NO_DATA);
        }
        m_window.SetInputText(text.c_str());
        return why->empty();
    }
    if (!options.inputPath.empty()) {
        // An empty file input first: the conversion reads the file's bytes, and no box,
        // even when none came.
        m_model.TakeFile(ByteBuffer());
        FileFailure failure;
        if (m_window.LoadFile(options.inputPath, &failure)) {
            return true;
        }
        *why = FileFailureText(FileAction::kLoad, options.inputPath, failure, false);
        return false;
    }
    return true;
}

// Writes the output file and the clipboard that were asked for; false when either could
// not be written. An empty output cannot be put on the clipboard, which would then still
// hold an earlier text: that copy counts as not done.
bool StartupCommands::WriteStartupOutputs(const StartupOptions& options, std::string* why) {
    const auto tell = [why](const std::string& text) {
        *why += why->empty() ? text : "\r\n\r\n" + text;
        return false;
    };
    bool done = true;
    uint32_t error = 0;
    if (!options.outputPath.empty()) {
        const tk::CWaitCursor wait;
        const std::string_view result = m_model.Result();
        if (!ReplaceFileContents(options.outputPath, result.data(), result.size(), &error)) {
            done = tell(SaveFailureText(options.outputPath, error));
        }
    }
    if (options.copyOutput) {
        if (!CopyWholeOutput(&error)) {
            done = tell(CopyFailureText(error));
        }
    }
    return done;
}

// The whole output, as the output box would show it without a preview, its line breaks of
// the configured kind, onto the clipboard. A text too large to be held twice is not copied.
bool StartupCommands::CopyWholeOutput(uint32_t* error) {
    try {
        std::string text = m_window.WholeOutputText();
        ConvertNewlines(text, m_model.Settings().newline);
        if (text.empty()) {
            *error = ERROR_NO_DATA;
            return false;
        }
        return SetClipboardText(text, m_window.Handle(), error);
    } catch (const std::bad_alloc&) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
}
