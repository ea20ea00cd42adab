// The stack protector's guard and its failure routine, in place of libssp's. libssp draws
// its guard from the crypto API in a constructor, and that loads DLLs by name before the
// program has restricted where DLLs may come from. This guard is drawn, as the Microsoft
// run-time library draws its own, from values that cost no DLL.
#include <windows.h>

#include <cstdint>

extern "C" {

// Used only until the constructor below runs, which is before any other of the program's
// constructors.
uintptr_t __stack_chk_guard = 0xBB40E64Eu;

[[noreturn]] void __stack_chk_fail() {
    // An overwritten stack: end at once, running no handler that could use it.
    if (::IsProcessorFeaturePresent(PF_FASTFAIL_AVAILABLE)) {
        asm volatile("int $0x29" : : "c"(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE));
    }
    ::TerminateProcess(::GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
    __builtin_unreachable();
}

}  // extern "C"

namespace {

uint32_t Mixed(uint32_t hash, uint64_t value) {
    for (int half = 0; half < 2; ++half, value >>= 32) {
        hash ^= static_cast<uint32_t>(value);
        hash *= 0x9E3779B1u;
        hash ^= hash >> 15;
    }
    return hash;
}

// Changing the guard while a protected frame is live would fail that frame's check, so
// this function must not be protected itself.
__attribute__((constructor(101), no_stack_protector)) void SetStackGuard() {
    FILETIME now = {};
    ::GetSystemTimeAsFileTime(&now);
    LARGE_INTEGER counter = {};
    ::QueryPerformanceCounter(&counter);
    uint32_t hash = Mixed(0x811C9DC5u, (uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime);
    hash = Mixed(hash, static_cast<uint64_t>(counter.QuadPart));
    hash = Mixed(hash, __builtin_ia32_rdtsc());
    hash = Mixed(hash, (uint64_t{::GetCurrentProcessId()} << 32) | ::GetCurrentThreadId());
    hash = Mixed(hash, reinterpret_cast<uintptr_t>(&now));  // where the stack lies
    if (hash != 0) {
        __stack_chk_guard = hash;
    }
}

}  // namespace
