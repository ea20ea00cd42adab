#pragma once

#include "cmdline/command_line.h"

// Creates the main window and runs the message loop; returns the process exit code (the
// meanings are in ui/exit_codes.h). The command line is the one start-up read.
int Run(const ProcessCommandLine& commandLine, int showCommand);
