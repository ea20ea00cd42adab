#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "cmdline/startup_window.h"
#include "core/conversion_model.h"
#include "res/resource.h"
#include "settings/app_settings.h"
#include "toolkit/dialog.h"
#include "toolkit/message_loop.h"
#include "ui/failure_box.h"
#include "ui/input_box.h"
#include "ui/output_box.h"

class StartupCommands;

// The application title; while a loaded file is the input, the window title is the
// file's path, " - " and this.
extern const std::string g_appTitle;

// The main window: a modeless dialog with the input and output boxes, the mode radio
// buttons, the Binary check box and the buttons. It shows its conversion model, hands it
// what the user does, and owns the windows. The object belongs to the start-up function
// and outlives its window.
class CMainDlg : public tk::CDialogImpl<CMainDlg>,
                 public tk::CMessageFilter,
                 public tk::CIdleHandler,
                 public StartupWindow {
public:
    enum { IDD = IDD_MAINDLG };

    CMainDlg() = default;

    static const tk::MessageMap<CMainDlg>& GetMessageMap();

    bool PreTranslateMessage(MSG* msg) override;
    bool OnIdle() override;

    // What the window converts, and the results.
    ConversionModel& Model() { return m_model; }
    const ConversionModel& Model() const { return m_model; }
    // Run when the window is created; none leaves the input box empty.
    void UseStartupCommands(StartupCommands* startup) { m_startup = startup; }

    // The conversion actions: the model converts the input box's text (or the loaded
    // file), and the output box shows the result.
    void EncodeInput();
    void DecodeInput();

    // Sets the input box's text without it counting as the user's edit. A preview of a
    // loaded file is read-only until another text takes its place.
    void SetInputText(const char* text, bool preview);
    void SetInputText(const char* text) override { SetInputText(text, false); }
    // The whole of what the output box shows, never cut to a preview: the encoded text,
    // or the decoded bytes as the Binary check box shows them. For Copy output and c.
    std::string WholeOutputText() override;

    // Makes the file the input: its bytes, its text or hex dump in the input box, its
    // path in the title. Converts nothing. True when the file was loaded. A missing file
    // empties the input buffer and changes nothing else; a file that cannot be read or
    // held whole changes nothing at all; `failure` (when given) then receives why.
    bool LoadFile(const std::wstring& path, FileFailure* failure = nullptr) override;
    // Puts the output of the current mode as raw bytes in the file's place: the decoded
    // bytes, or the encoded text. True when every byte was written; otherwise the file is
    // as it was, and `error` (when given) receives the Win32 error that says why.
    bool SaveOutput(const std::wstring& path, uint32_t* error = nullptr);

    // Whether the settings were written to the INI file when the window was destroyed.
    bool SettingsSaved() const { return m_settingsSaved; }
    AppSettings* m_settings = nullptr;  // not owned; set before the window is created

private:
    // What the start-up commands ask of the window.
    void ShowConversion() override;
    void SetBoxesUnseen(bool input, bool output) override;
    HWND Handle() const override { return m_hWnd; }
    void Close() override { DestroyWindow(); }
    void ShowStartupFailure(const std::string& text) override { ShowFailure(m_hWnd, text); }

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
    LoadOutcome LoadInputFile(const std::wstring& path, FileFailure* failure);
    void LoadFileAndConvert(const std::wstring& path);
    void ConvertLoadedInput();
    void SetTitle(const std::wstring& title);

    bool HandleCommandLine();
    void EndInputPreview();
    void SetAppIcons() const;
    void ReadInputBox();
    void ConvertAndShow();
    void ConvertInput();
    void ShowNoOutput();
    void ShowEncoded();
    void ShowDecoded(bool asHexDump);
    void TickModeRadio(Mode mode);

    ConversionModel m_model;
    StartupCommands* m_startup = nullptr;  // not owned
    CInputBox m_inputBox;                  // reads the input box, line by line where it can
    COutputBox m_outputBox;                // every text of the output box goes through it
    bool m_settingsSaved = false;
    bool m_writingInput = false;    // the program, not the user, is changing the input box
    bool m_inputPreviewed = false;  // the input box shows a loaded file's preview, read-only
    // Start-up commands that destroy the window before it is first shown leave a box
    // that nothing reads empty: a file loaded as input is not shown, the output not set.
    bool m_inputBoxUnseen = false;
    bool m_outputBoxUnseen = false;
};
