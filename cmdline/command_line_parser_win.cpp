/*
 * Builds a parser from the running process's own command line: the wide line where the system
 * keeps one, otherwise the ANSI line converted through the ANSI code page.
 */
#include "cmdline/command_line_parser.h"

#include <windows.h>

#include "settings/codepage.h"

namespace {

// Only the NT family keeps a wide command line.
std::wstring ProcessCommandLine() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        const wchar_t* line = GetCommandLineW();
        return line ? line : L"";
    }
    const char* line = GetCommandLineA();
    return ToWide(line ? line : "", kAnsiCodePage);
}

}  // namespace

CommandLineParser::CommandLineParser() : CommandLineParser(ProcessCommandLine()) {}
