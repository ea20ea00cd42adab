// launch_with_tail [--unseen]: starts quorvel.exe from this program's folder with exactly
// the command-line tail that the environment variable QUORVEL_COMMAND_TAIL holds, waits
// for it to end and returns its exit code.
//
// scripts/run starts the program through this launcher because Wine builds a Windows
// command line from Unix arguments by its own quoting rules: a quote typed by the user
// would arrive escaped, an argument with a blank wrapped in quotes of Wine's making. An
// environment variable carries the text unchanged.
//
// --unseen: nobody can see the display (a private X server). A window of the program that
// stays on screen would wait for a person forever, so each one is reported on standard
// error and closed as its close box would close it: a message box with its text, the main
// window last. The program still ends by its own rules, and its exit code is passed on.
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "toolkit/handles.h"

namespace {

const wchar_t kTailVariable[] = L"QUORVEL_COMMAND_TAIL";
// Exit code when the program cannot be started at all.
constexpr int kCannotStart = 126;
// How often the windows of an unseen program are looked at, once it has gone idle.
constexpr DWORD kWindowCheckMs = 50;
// A program that still shows a window this long after it was asked to close it is ended,
// with this exit code.
constexpr DWORD kCloseGraceMs = 10000;
constexpr UINT kEndedByForce = 124;

// Text for standard error: wide text on a console, UTF-8 bytes on a file or pipe (which is
// what a Unix terminal or pipe is under Wine).
void Report(const std::wstring& text) {
    const std::wstring line = L"run: " + text + L"\n";
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    DWORD written = 0;
    if (::GetConsoleMode(error, &mode)) {
        ::WriteConsoleW(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        return;
    }
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), &bytes[0], size,
                          nullptr, nullptr);
    ::WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring EnvironmentText(const wchar_t* name) {
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return std::wstring();
    }
    std::wstring text(size, L'\0');
    text.resize(::GetEnvironmentVariableW(name, &text[0], size));
    return text;
}

std::wstring ProgramBesideThisOne() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"quorvel.exe";
}

// A window's text, also when another process owns it.
std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

// The text of a message box, its lines joined by blanks; empty for any other window. A
// message box is owned by a window and holds its text in the static control 0xFFFF.
std::wstring MessageBoxText(HWND window) {
    const HWND text = ::GetDlgItem(window, 0xFFFF);
    if (::GetWindow(window, GW_OWNER) == nullptr || text == nullptr) {
        return std::wstring();
    }
    std::wstring line;
    for (const wchar_t c : WindowText(text)) {
        if (c == L'\n') {
            line += L' ';
        } else if (c != L'\r') {
            line += c;
        }
    }
    return line;
}

struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<WindowSearch*>(search);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == s.processId && ::IsWindowVisible(window)) {
        s.found.push_back(window);
    }
    return TRUE;
}

std::vector<HWND> VisibleWindowsOf(DWORD processId) {
    WindowSearch search{processId, {}};
    ::EnumWindows(CollectVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void ReportUnseenWindow(HWND window) {
    const std::wstring message = MessageBoxText(window);
    if (!message.empty()) {
        Report(L"no DISPLAY, so nobody can see this message box; closed it: " + WindowText(window) +
               L": " + message);
    } else {
        Report(L"no DISPLAY, so nobody can see the window \"" + WindowText(window) +
               L"\"; closed it as its close box does. -q ends the program after its start-up "
               L"commands.");
    }
}

// Waits for the program to end, closing every window it shows (see the file comment).
void WaitClosingUnseenWindows(const tk::ProcessHandles& child) {
    // Quiet until the program first waits for input: a run that ends by itself never does.
    ::WaitForInputIdle(child.Process(), INFINITE);
    std::set<HWND> closed;
    DWORD lastCloseTick = 0;
    while (::WaitForSingleObject(child.Process(), kWindowCheckMs) == WAIT_TIMEOUT) {
        bool stillShown = false;
        for (const HWND window : VisibleWindowsOf(child.Id())) {
            if (closed.insert(window).second) {
                ReportUnseenWindow(window);
                ::PostMessageW(window, WM_CLOSE, 0, 0);
                lastCloseTick = ::GetTickCount();
            } else {
                stillShown = true;
            }
        }
        if (stillShown && ::GetTickCount() - lastCloseTick > kCloseGraceMs) {
            Report(L"the program did not close its window; ended it");
            ::TerminateProcess(child.Process(), kEndedByForce);
            ::WaitForSingleObject(child.Process(), INFINITE);
        }
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool unseen = argc > 1 && std::wstring(argv[1]) == L"--unseen";
    const std::wstring program = ProgramBesideThisOne();
    const std::wstring tail = EnvironmentText(kTailVariable);
    // The program's own environment stays as the user's.
    ::SetEnvironmentVariableW(kTailVariable, nullptr);

    std::wstring commandLine = L"\"" + program + L"\"";
    if (!tail.empty()) {
        commandLine += L" " + tail;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    tk::ProcessHandles child;
    if (!::CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, child.Receive())) {
        Report(L"cannot start " + program + L" (error " + std::to_wstring(::GetLastError()) + L")");
        return kCannotStart;
    }
    if (unseen) {
        WaitClosingUnseenWindows(child);
    } else {
        ::WaitForSingleObject(child.Process(), INFINITE);
    }
    DWORD exitCode = 0;
    ::GetExitCodeProcess(child.Process(), &exitCode);
    return static_cast<int>(exitCode);
}
