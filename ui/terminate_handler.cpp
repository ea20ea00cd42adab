// What ends the process when std::terminate is called: an exception that nothing caught,
// one thrown out of a noexcept function, or a second one during unwinding.
#include <windows.h>

namespace {

// STATUS_FAIL_FAST_EXCEPTION, the code a fail-fast ends the process with.
constexpr UINT kFailFastExitCode = 0xC0000602;

}  // namespace

// The run-time library's default terminate handler, defined by the program. The library's
// own prints the exception's demangled type name, which a window program has no console
// for, and brings the C++ name demangler (some 47 KB) along; defined here, the library's
// object that holds it, and the demangler, are not linked at all. Installing a handler with
// std::set_terminate would keep both, since the library refers to its default by name.
//
// Ends the process at once as a failure: no destructors, no atexit functions, no settings
// written, and Windows Error Reporting sees the crash.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    ::RaiseFailFastException(nullptr, nullptr, 0);
    // Not reached where fail-fast is supported; the exit code says the same.
    ::TerminateProcess(::GetCurrentProcess(), kFailFastExitCode);
    for (;;) {
    }
}
}  // namespace __gnu_cxx
