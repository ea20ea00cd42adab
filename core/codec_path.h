#pragma once

// The instruction sets that the codec, the hex dump and the zero-byte scan can use, each a
// superset of the one before. Every path gives the same results; only the speed differs.
enum class CodecPath {
    Scalar,
    Sse41,  // SSSE3 and SSE4.1
    Avx2,
    Avx512,  // AVX-512 with byte permutes (BW and VBMI)
};

// "scalar", "sse41", "avx2" or "avx512".
const char* CodecPathName(CodecPath path);

// The fastest path that this processor and this build offer, found once. The functions
// that have paths take the one to run as their last argument, this one by default: the
// program always runs the fastest, tests and benchmarks name each path they check or time.
CodecPath FastestCodecPath();

// True when this processor and this build can run `path`; a function given a path they
// cannot run would stop at the first instruction they lack.
inline bool CodecPathOffered(CodecPath path) {
    return path <= FastestCodecPath();
}
