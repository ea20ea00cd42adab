#pragma once

#include <windows.h>

#include <string>

#include "cmdline/failure_text.h"

// What the start-up commands ask of the main window: what only the window can do. The
// conversion itself is the model's.
class StartupWindow {
public:
    // Sets the input box's text as the program's own change, which converts nothing; the
    // box's text, not the bytes given, is then the input.
    virtual void SetInputText(const char* text) = 0;
    // Makes the file the input, as the Load button does, and converts nothing. True when
    // the file was loaded; otherwise `failure` (when given) receives why. See
    // CMainDlg::LoadFile.
    virtual bool LoadFile(const std::wstring& path, FileFailure* failure = nullptr) = 0;
    // Runs the model's action for its mode on the input and shows the result, with the
    // mode's radio button ticked.
    virtual void ShowConversion() = 0;
    // The whole output as the output box would show it without a preview: the encoded text,
    // the hex dump that the Binary check box asks for, or the decoded bytes as text. Throws
    // std::bad_alloc when memory runs out.
    virtual std::string WholeOutputText() = 0;
    // A box that nobody will see before the window closes is not filled: a file loaded as
    // input is not shown, the output not set.
    virtual void SetBoxesUnseen(bool input, bool output) = 0;
    // The window that owns the clipboard and the error box.
    virtual HWND Handle() const = 0;
    // Tells in the program's error box why a start-up command failed (a text of
    // cmdline/failure_text.h); returns once the user closed it.
    virtual void ShowStartupFailure(const std::string& text) = 0;
    // Destroys the window; the settings are written.
    virtual void Close() = 0;

protected:
    ~StartupWindow() = default;
};
