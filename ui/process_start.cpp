/*
 * Splits the process command line into what follows the program path, in both the ANSI and the
 * wide form, and reads the show command the starting process asked for. The program path ends at
 * the first blank outside double quotes; the blanks after it are skipped, and the rest is kept as
 * it stands.
 */
#include "ui/process_start.h"

#include <windows.h>

namespace {

// A space or any control byte is a blank. A zero byte never is, so the loops that skip blanks stop
// at the end of the string.
bool IsBlank(unsigned char c) {
    return c != '\0' && c <= ' ';
}

// Past the program path: the first blank outside quotes, or the terminating zero.
const unsigned char* SkipProgramPath(const unsigned char* p) {
    bool quoted = false;
    while (*p != '\0' && (quoted || !IsBlank(*p))) {
        if (*p == '"') {
            quoted = !quoted;
        } else if (::IsDBCSLeadByte(*p) && p[1] != '\0') {
            ++p;
        }
        ++p;
    }
    return p;
}

bool IsBlank(wchar_t c) {
    return c != L'\0' && c <= L' ';
}

const wchar_t* SkipProgramPath(const wchar_t* p) {
    bool quoted = false;
    for (; *p != L'\0' && (quoted || !IsBlank(*p)); ++p) {
        if (*p == L'"') {
            quoted = !quoted;
        }
    }
    return p;
}

}  // namespace

std::string CommandLineTail(const char* commandLine) {
    if (commandLine == nullptr) {
        return std::string();
    }
    // For example, with "\"a b\\x.exe\"  -d f" the quoted space stays in the path, p stops at the
    // first space after the closing quote, and both spaces are skipped, leaving "-d f".
    const unsigned char* p = SkipProgramPath(reinterpret_cast<const unsigned char*>(commandLine));
    while (IsBlank(*p)) {
        ++p;
    }
    return std::string(reinterpret_cast<const char*>(p));
}

std::wstring WideCommandLineTail(const wchar_t* commandLine) {
    if (commandLine == nullptr) {
        return std::wstring();
    }
    const wchar_t* p = SkipProgramPath(commandLine);
    while (IsBlank(*p)) {
        ++p;
    }
    return std::wstring(p);
}

int StartupShowCommand() {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    ::GetStartupInfoA(&startup);
    // Without STARTF_USESHOWWINDOW, wShowWindow carries no request, so the default show command is
    // used.
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
}

ProcessCommandLine ReadProcessCommandLine() {
    const wchar_t* wide = ::GetCommandLineW();
    ProcessCommandLine line;
    line.whole = wide != nullptr ? wide : L"";
    line.wideTail = WideCommandLineTail(wide);
    line.ansiTail = CommandLineTail(::GetCommandLineA());
    return line;
}
