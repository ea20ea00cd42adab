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

// The fastest path that this processor and this build offer.
CodecPath FastestCodecPath();

// The path in use: the fastest one, unless a test or a benchmark has chosen another.
CodecPath ActiveCodecPath();

// For tests and benchmarks: use `path` from now on. Returns false, and changes nothing,
// when the processor or the build lacks it.
bool UseCodecPath(CodecPath path);
