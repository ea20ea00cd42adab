#pragma once

// Creates the main window and runs the message loop; returns the process exit code (the
// meanings are in ui/exit_codes.h). `commandLine` is the command-line tail as ANSI text,
// `wideCommandLine` the same tail as the process received it in wide text.
int Run(const char* commandLine, const wchar_t* wideCommandLine, int showCommand);
