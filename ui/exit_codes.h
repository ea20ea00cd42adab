#pragma once

// The program's exit codes, as a script that starts it sees them.
namespace exit_code {

// The start-up commands' q closed the window after every start-up command did its work.
constexpr int kDone = 0;
// The window was closed with Enter (the dialog's IDOK command).
constexpr int kClosedWithEnter = 1;
// The window was closed with Esc or its close box (the dialog's IDCANCEL command).
constexpr int kClosedWithCancel = 2;
// The start-up commands' q closed the window, but some start-up command could not do its
// work: its input could not be had, an output file was not written whole, or the
// clipboard could not be set.
constexpr int kStartupCommandFailed = 3;
// The start-up commands' q closed the window after every start-up command did its work,
// but the settings could not be written to the INI file (it is as it was): the next run
// starts with the old ones. A batch file's "if errorlevel 3" counts it as a failure.
constexpr int kSettingsNotSaved = 4;
// The main window could not be created (no memory for it, its template missing, or the
// system refused it), and the program ended without showing anything.
constexpr int kNoWindow = 5;

}  // namespace exit_code
