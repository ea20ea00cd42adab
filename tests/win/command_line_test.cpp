// The parser's own constructor reads the real process command line: the probe is started
// with a chosen command line, program path included, from a folder whose name has a space.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : m_handle(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return m_handle; }
    HANDLE* Receive() { return &m_handle; }
    void Close() {
        if (m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
        }
        m_handle = nullptr;
    }

private:
    HANDLE m_handle;
};

fs::path ThisExecutable() {
    std::wstring buffer(32768, L'\0');
    buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
    return fs::path(buffer);
}

struct ProbeResult {
    DWORD exitCode = ~0u;
    std::string output;
};

// Runs exe with exactly commandLine as the text that GetCommandLineW returns to it.
ProbeResult RunProbe(const fs::path& exe, std::wstring commandLine) {
    ProbeResult result;
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    Handle readEnd;
    Handle writeEnd;
    if (!CreatePipe(readEnd.Receive(), writeEnd.Receive(), &inheritable, 0)) {
        return result;
    }
    SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd.Get();
    startup.hStdError = writeEnd.Get();
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        result.output = "CreateProcessW failed: " + std::to_string(GetLastError());
        return result;
    }
    const Handle processHandle(process.hProcess);
    const Handle threadHandle(process.hThread);
    writeEnd.Close();
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(readEnd.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        result.output.append(buffer, read);
    }
    WaitForSingleObject(processHandle.Get(), INFINITE);
    GetExitCodeProcess(processHandle.Get(), &result.exitCode);
    result.output.erase(std::remove(result.output.begin(), result.output.end(), '\r'),
                        result.output.end());
    return result;
}

class ProcessCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   (L"quorvel cmdline " + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(m_folder);
        m_probe = m_folder / L"command_line_probe.exe";
        fs::copy_file(ThisExecutable().parent_path() / L"command_line_probe.exe", m_probe,
                      fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::wstring Quoted() const { return L"\"" + m_probe.wstring() + L"\""; }
    std::wstring Unquoted() const { return m_probe.wstring(); }

    fs::path m_probe;

private:
    fs::path m_folder;
};

struct Case {
    bool quotedPath;
    const wchar_t* arguments;
    DWORD exitCode;
    const char* output;
};

const Case kCases[] = {
    {true, L"", 0, "e=0\ns=0\nt=\n"},
    {true, L"-e -t:\"a b\" -s:12", 0, "e=1\ns=12\nt=006100200062\n"},
    {true, L"/e /t:x", 0, "e=1\ns=0\nt=0078\n"},
    // Characters that code page 932 lacks arrive: the wide command line is read.
    {true, L"-t:\u4E02\u00E9", 0, "e=0\ns=0\nt=4E0200E9\n"},
    {true, L"-x", 1, "error=cause: unknown argument exists.  arg: x\n"},
    {true, L"-s:abc", 1, "error=cause: parameter of an argument is wrong.  arg: s  param:abc\n"},
    // The path's space ends the program path; the rest of the line joins it and is discarded.
    {false, L"-e -s:12", 0, "e=0\ns=0\nt=\n"},
};

TEST_F(ProcessCommandLineTest, ParsesWhatTheProcessReceived) {
    for (const Case& c : kCases) {
        const std::wstring path = c.quotedPath ? Quoted() : Unquoted();
        const std::wstring line = *c.arguments ? path + L" " + c.arguments : path;
        const ProbeResult result = RunProbe(m_probe, line);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_EQ(result.output, c.output) << "case " << (&c - kCases);
    }
}

}  // namespace
