#pragma once

// Vector paths exist only in 64-bit x86 builds with GCC or Clang and run only when the
// processor has the instructions; every other build (the 32-bit Windows product included)
// runs the scalar code, which also handles every tail. QUORVEL_SCALAR_ONLY forces the scalar
// code.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(QUORVEL_SCALAR_ONLY)
#define QUORVEL_AVX2 1
#include <immintrin.h>

#define QUORVEL_TARGET_AVX2 __attribute__((target("avx2")))
#define QUORVEL_TARGET_AVX512VBMI __attribute__((target("avx2,avx512f,avx512bw,avx512vbmi")))

inline bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

// AVX-512 with byte permutes (VBMI): a 64-entry table lookup in one instruction.
inline bool HasAvx512Vbmi() {
    static const bool has = [] {
        __builtin_cpu_init();
        return HasAvx2() && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
    }();
    return has;
}
#endif
