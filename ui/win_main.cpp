#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <string>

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

// The tail and the show command are taken from the process itself rather than from
// the run-time library's arguments, so that their rules are ours and tested.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*runtimeTail*/,
                   int /*runtimeShow*/) {
    InstallJapaneseLocale();
    ::CoInitialize(nullptr);
    // As WTL's start-up: mends window thunks under Windows 9x's Unicode layer (MSLU); else a no-op.
    ::DefWindowProcA(nullptr, 0, 0, 0);
    // The up-down class is for the options dialog.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&controls);
    tk::g_module.Init(instance);

    const std::string tail = CommandLineTail(::GetCommandLineA());
    const std::wstring wideTail = WideCommandLineTail(::GetCommandLineW());
    const int exitCode = Run(tail.c_str(), wideTail.c_str(), StartupShowCommand());

    tk::g_module.Term();
    ::CoUninitialize();
    return exitCode;
}
