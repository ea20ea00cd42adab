#pragma once

#include "core/codec_path.h"

// Vector paths exist in x86 builds, 32-bit and 64-bit, with GCC or Clang, and run only when
// the processor has the instructions; every other build runs the scalar code, which also
// handles every tail.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define QUORVEL_VECTOR 1
#include <immintrin.h>

// Code called by the system on 32-bit Windows may enter with the stack aligned to 4 bytes
// only. GCC for that target assumes no more: it reaches 16-byte values on the stack with
// unaligned moves and realigns the frames that keep 32- or 64-byte values, so the vector
// functions need nothing of their own (a test calls them with a misaligned stack).
#define QUORVEL_TARGET_SSE2 __attribute__((target("sse2")))
#define QUORVEL_TARGET_SSE41 __attribute__((target("ssse3,sse4.1")))
#define QUORVEL_TARGET_AVX2 __attribute__((target("avx2")))
#define QUORVEL_TARGET_AVX512VBMI __attribute__((target("avx2,avx512f,avx512bw,avx512vbmi")))
#endif
