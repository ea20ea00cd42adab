#pragma once

#include <string>

#include "cmdline/command_line.h"

// The command-line tail: the process command line (ANSI) less the program path and
// the blanks after it. The path ends at the first character of code 32 or below
// outside double quotes; a lead byte of the ANSI code page takes its trail byte with
// it, so a trail byte that looks like a quote or a blank does not count as one.
// Null gives "".
std::string CommandLineTail(const char* commandLine);
// The same tail of the wide process command line, by the same rules.
std::wstring WideCommandLineTail(const wchar_t* commandLine);

// The show state that the starting process asked for, or SW_SHOWDEFAULT.
int StartupShowCommand();

// The process command line, read once: whole and both tails. The ANSI tail is the one the
// system made of the wide command line, with its look-alikes for what the code page lacks.
ProcessCommandLine ReadProcessCommandLine();
