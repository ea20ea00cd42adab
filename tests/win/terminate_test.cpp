// The program's terminate handler: an exception that nothing catches ends the process at
// once as a failure (fail-fast), without the library's message, atexit functions or any
// other work.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/win_process.h"

namespace {

constexpr DWORD kFailFast = 0xC0000602;  // STATUS_FAIL_FAST_EXCEPTION

std::wstring ProbePath() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + L"terminate_probe.exe";
}

TEST(TerminateHandler, EndsTheProcessAsAFailFastAndNothingElse) {
    for (const wchar_t* how : {L"noexcept", L"uncaught"}) {
        SCOPED_TRACE(std::string(how, how + wcslen(how)));
        const std::wstring probe = ProbePath();
        testing_support::CapturedRun run =
            testing_support::RunCapturingOutput(probe, L"terminate_probe.exe " + std::wstring(how));
        run.output.erase(std::remove(run.output.begin(), run.output.end(), '\r'), run.output.end());
        EXPECT_EQ(run.exitCode, kFailFast) << std::hex << run.exitCode;
        EXPECT_EQ(run.output, "before\n");
    }
}

// Without the handler the probe would say how it ended, and could not be told apart.
TEST(TerminateHandler, TheProbeRunsToItsEndWhenNothingIsThrown) {
    testing_support::CapturedRun run =
        testing_support::RunCapturingOutput(ProbePath(), L"terminate_probe.exe");
    run.output.erase(std::remove(run.output.begin(), run.output.end(), '\r'), run.output.end());
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "before\nafter\natexit ran\n");
}

}  // namespace
