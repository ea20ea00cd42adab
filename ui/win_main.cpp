#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "toolkit/app_module.h"
#include "ui/dll_search.h"
#include "ui/japanese_locale.h"
#include "ui/process_start.h"
#include "ui/run.h"

namespace {

// Before any other of the program's constructors and before WinMain: the run-time
// library's start-up loads nothing by name, but COM, the common controls and the first
// window do. Only the stack guard's set-up, which loads nothing, comes earlier.
__attribute__((constructor(102))) void RestrictDllSearchFirst() {
    RestrictDllSearchToSystemFolder();
}

}  // namespace

// The command line and the show command are taken from the process itself rather than from
// the run-time library's arguments, so that their rules are ours and tested.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*runtimeTail*/,
                   int /*runtimeShow*/) {
    InstallJapaneseLocale();
    ::CoInitialize(nullptr);
    // The up-down class is for the options dialog.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&controls);
    tk::g_module.Init(instance);

    const int exitCode = Run(ReadProcessCommandLine(), StartupShowCommand());

    tk::g_module.Term();
    ::CoUninitialize();
    return exitCode;
}
