// The stack protector as the program has it: a check that finds its frame overwritten ends
// the process at once with STATUS_STACK_BUFFER_OVERRUN, and the guard differs from run
// to run.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/win_process.h"

namespace {

std::wstring Probe() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, &path[0], MAX_PATH));
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"stack_smash_probe.exe";
}

TEST(StackGuardTest, AnOverwrittenFrameEndsTheProcessAtOnce) {
    const auto run = testing_support::RunCapturingOutput(Probe(), L"stack_smash_probe.exe smash");
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(STATUS_STACK_BUFFER_OVERRUN));
    EXPECT_EQ(run.output.find("returned"), std::string::npos);
}

TEST(StackGuardTest, TheGuardIsNewInEachProcess) {
    std::set<std::string> guards;
    for (int i = 0; i < 3; ++i) {
        const auto run = testing_support::RunCapturingOutput(Probe(), L"stack_smash_probe.exe");
        ASSERT_EQ(run.exitCode, 0u);
        guards.insert(run.output);
    }
    EXPECT_EQ(guards.size(), 3u);
    EXPECT_EQ(guards.count("x\r\nbb40e64e\r\n"), 0u) << "the guard was never set";
}

}  // namespace
