// Test helper: runs a program and collects what it writes to its standard output and error.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/win_handle.h"

namespace testing_support {

struct CapturedRun {
    DWORD exitCode = ~0u;  // ~0 when the program could not be started
    std::string output;
};

// Starts `program` with exactly `commandLine` as the text its GetCommandLineW returns, in
// `workingFolder` (null: this process's), and waits for it to end.
inline CapturedRun RunCapturingOutput(const std::wstring& program, std::wstring commandLine,
                                      const wchar_t* workingFolder = nullptr) {
    CapturedRun result;
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    UniqueHandle readEnd;
    UniqueHandle writeEnd;
    if (!::CreatePipe(readEnd.Receive(), writeEnd.Receive(), &inheritable, 0)) {
        return result;
    }
    ::SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd.Get();
    startup.hStdError = writeEnd.Get();
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                          workingFolder, &startup, &process)) {
        result.output = "CreateProcessW failed: " + std::to_string(::GetLastError());
        return result;
    }
    const UniqueHandle processHandle(process.hProcess);
    const UniqueHandle threadHandle(process.hThread);
    writeEnd.Reset();  // the pipe ends when the program's copy of it closes
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(readEnd.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        result.output.append(buffer, read);
    }
    ::WaitForSingleObject(processHandle.Get(), INFINITE);
    ::GetExitCodeProcess(processHandle.Get(), &result.exitCode);
    return result;
}

}  // namespace testing_support
