// A start whose main window cannot be created ends with an exit code that says so: a
// script must never read such a start as a success.
#include <windows.h>

#include <gtest/gtest.h>

#include "ui/exit_codes.h"
#include "ui/run.h"

namespace {

// While it lives, the system refuses to create any dialog on this thread, as it does when
// its memory for windows is gone.
class DialogsRefused {
public:
    DialogsRefused()
        : m_hook(::SetWindowsHookExW(WH_CBT, &Refuse, nullptr, ::GetCurrentThreadId())) {}
    ~DialogsRefused() {
        if (m_hook != nullptr) {
            ::UnhookWindowsHookEx(m_hook);
        }
    }
    DialogsRefused(const DialogsRefused&) = delete;
    DialogsRefused& operator=(const DialogsRefused&) = delete;

    bool Active() const { return m_hook != nullptr; }
    static int Refused() { return s_refused; }

private:
    static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
            if (create->lpcs->lpszClass == reinterpret_cast<LPCWSTR>(0x8002) ||  // the dialog class
                (HIWORD(create->lpcs->lpszClass) != 0 &&
                 ::lstrcmpW(create->lpcs->lpszClass, L"#32770") == 0)) {
                ++s_refused;
                return 1;
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK m_hook;
    static int s_refused;
};

int DialogsRefused::s_refused = 0;

TEST(StartTest, AMainWindowThatCannotBeCreatedEndsWithItsOwnExitCode) {
    int exitCode = -1;
    {
        const DialogsRefused refused;
        ASSERT_TRUE(refused.Active());
        exitCode = ::Run(ProcessCommandLine{}, SW_HIDE);
    }
    EXPECT_GT(DialogsRefused::Refused(), 0) << "the main window was never asked for";
    EXPECT_EQ(exitCode, exit_code::kNoWindow);
    EXPECT_NE(exitCode, exit_code::kDone);
}

}  // namespace
