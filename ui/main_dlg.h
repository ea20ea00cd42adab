#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/byte_buffer.h"
#include "res/resource.h"
#include "settings/app_settings.h"
#include "toolkit/dialog.h"
#include "toolkit/message_loop.h"
#include "toolkit/update_ui.h"
#include "ui/input_box.h"
#include "ui/output_box.h"

// The application title; while a loaded file is the input, the window title is the
// file's path, " - " and this.
extern const std::string g_appTitle;

struct StartupOptions;

// The main window: a modeless dialog with the input and output boxes, the mode radio
// buttons, the Binary check box and the buttons. The object belongs to the start-up
// function and outlives its window.
class CMainDlg : public tk::CDialogImpl<CMainDlg>,
                 public tk::CUpdateUI<CMainDlg>,
                 public tk::CMessageFilter,
                 public tk::CIdleHandler {
public:
    enum { IDD = IDD_MAINDLG };

    CMainDlg() = default;

    static const tk::MessageMap<CMainDlg>& GetMessageMap();

    bool PreTranslateMessage(MSG* msg) override;
    bool OnIdle() override;

    // Conversion actions: recompute the output box from the input.
    void EncodeInput();
    void DecodeInput();

    // Sets the input box's text without it counting as the user's edit. A preview of a
    // loaded file is read-only until another text takes its place.
    void SetInputText(const char* text, bool preview = false);
    // The whole of what the output box shows, never cut to a preview: the encoded text,
    // or the decoded bytes as the Binary check box shows them. For Copy output and c.
    std::string WholeOutputText();

    // Makes the file the input: its bytes, its text or hex dump in the input box, its
    // path in the title. Converts nothing. True when the file was loaded. A missing file
    // empties the input buffer and changes nothing else; a file that cannot be read or
    // held whole changes nothing at all.
    bool LoadFile(const std::wstring& path);
    // Puts the output of the current mode as raw bytes in the file's place: the decoded
    // bytes, or the encoded text. True when every byte was written; otherwise the file is
    // as it was.
    bool SaveOutput(const std::wstring& path);

    // The start-up decision: loads the file that the command line names, runs the
    // start-up commands it holds, or puts it into the input box. True when start-up
    // commands ran, whether or not they succeeded.
    bool HandleCommandLine();
    // Parses the process command line and runs its options; a parse error is shown in
    // the command-line error box. No exception leaves it.
    void RunStartupCommands();
    // Whether some start-up command could not do its work: its input could not be had,
    // an output file was not written whole, or the clipboard could not be set.
    bool StartupCommandFailed() const { return m_startupCommandFailed; }
    // Whether the settings were written to the INI file when the window was destroyed.
    bool SettingsSaved() const { return m_settingsSaved; }
    // Whether the start-up commands' q destroyed the window while it was being created.
    bool ClosedByStartupCommands() const { return m_closedByStartupCommands; }

    // The command-line tail as wide text; it tells which file an ANSI name stands for.
    std::wstring m_wideCommandLine;

    // Conversion state. m_input's bytes are always followed by at least one zero byte.
    ByteBuffer m_input;                 // the box text, or a loaded file
    bool m_inputFromFile = false;       // m_input holds a loaded file, not the box text
    AppSettings* m_settings = nullptr;  // not owned; set before the window is created
    std::string m_output;               // the last encoded text, wrapped
    ByteBuffer m_decoded;               // the last decoded bytes
    CInputBox m_inputBox;               // reads the input box, line by line where it can

private:
    LRESULT OnInitDialog(WPARAM focusWindow, LPARAM initParam);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnOptions(WORD code, WORD id, HWND control);
    LRESULT OnCloseCmd(WORD code, WORD id, HWND control);
    LRESULT OnEncodeRadio(WORD code, WORD id, HWND control);
    LRESULT OnDecodeRadio(WORD code, WORD id, HWND control);
    LRESULT OnBinaryCheck(WORD code, WORD id, HWND control);
    LRESULT OnInputUpdate(WORD code, WORD id, HWND control);
    LRESULT OnDropFiles(WPARAM drop, LPARAM lParam);
    LRESULT OnLoad(WORD code, WORD id, HWND control);
    LRESULT OnSave(WORD code, WORD id, HWND control);
    LRESULT OnPasteInput(WORD code, WORD id, HWND control);
    LRESULT OnCopyOutput(WORD code, WORD id, HWND control);

    enum class LoadOutcome { kLoaded, kMissing, kRefused };
    LoadOutcome LoadInputFile(const std::wstring& path);
    void LoadFileAndConvert(const std::wstring& path);
    void SetTitle(const std::wstring& title);

    bool LoadCommandLineFile();
    void RunParsedCommands(const StartupOptions& options);
    bool TakeStartupInput(const StartupOptions& options);
    bool WriteStartupOutputs(const StartupOptions& options);
    bool CopyWholeOutput();
    void ShowCommandLineError(const char* what);

    void EndInputPreview();
    void SetAppIcons() const;
    void ReadInputBox();
    void ConvertInput();
    void ShowNoOutput();
    void ShowEncoded();
    void ShowDecoded(bool asHexDump);
    const char* Alphabet() const;

    bool m_startupCommandFailed = false;
    bool m_settingsSaved = false;
    bool m_closedByStartupCommands = false;
    bool m_writingInput = false;    // the program, not the user, is changing the input box
    bool m_inputPreviewed = false;  // the input box shows a loaded file's preview, read-only
    COutputBox m_outputBox;         // every text of the output box goes through it
    // Start-up commands that destroy the window before it is first shown leave a box
    // that nothing reads empty: a file loaded as input is not shown, the output not set.
    bool m_inputBoxUnseen = false;
    bool m_outputBoxUnseen = false;
    std::string m_decodeText;  // the last text decoded, without line breaks, kept for the next
};
