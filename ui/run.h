#pragma once

// Creates the main window and runs the message loop; returns the process exit code:
// the command that closed the window (IDOK 1, IDCANCEL 2), or 0 when no window
// remained after creation. `commandLine` is the command-line tail.
int Run(const char* commandLine, int showCommand);
