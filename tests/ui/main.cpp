// Entry point of the Windows UI tests: the toolkit module and the common controls are
// prepared once, as the program's own start-up does.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "toolkit/app_module.h"

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&controls);
    tk::g_module.Init(::GetModuleHandleA(nullptr));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    tk::g_module.Term();
    return result;
}
