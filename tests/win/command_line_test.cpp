// The parser's own constructor reads the real process command line: the probe is started
// with a chosen command line, program path included, from a folder whose name has a space.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/win_process.h"

namespace fs = std::filesystem;

namespace {

fs::path ThisExecutable() {
    std::wstring buffer(32768, L'\0');
    buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
    return fs::path(buffer);
}

using ProbeResult = testing_support::CapturedRun;

// Runs exe with exactly commandLine as the text that GetCommandLineW returns to it.
ProbeResult RunProbe(const fs::path& exe, const std::wstring& commandLine) {
    ProbeResult result = testing_support::RunCapturingOutput(exe.wstring(), commandLine);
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
