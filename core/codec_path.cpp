/*
 * Finds once which codec path this processor and build can run, and names each path. DetectFastest
 * tests the instruction sets from weakest to strongest and stops at the first one missing, so it
 * returns the strongest path whose requirements are all present.
 */
#include "core/codec_path.h"

#include "core/cpu.h"

namespace {

CodecPath DetectFastest() {
#ifdef QUORVEL_VECTOR
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("ssse3") || !__builtin_cpu_supports("sse4.1")) {
        return CodecPath::Scalar;
    }
    if (!__builtin_cpu_supports("avx2")) {
        return CodecPath::Sse41;
    }
    if (!__builtin_cpu_supports("avx512bw") || !__builtin_cpu_supports("avx512vbmi")) {
        return CodecPath::Avx2;
    }
    return CodecPath::Avx512;
#else
    return CodecPath::Scalar;
#endif
}

}  // namespace

const char* CodecPathName(CodecPath path) {
    switch (path) {
        case CodecPath::Scalar:
            return "scalar";
        case CodecPath::Sse41:
            return "sse41";
        case CodecPath::Avx2:
            return "avx2";
        case CodecPath::Avx512:
            return "avx512";
    }
    // Reached only for a value that matches none of the enumerators.
    return "?";
}

CodecPath FastestCodecPath() {
    // A function-local static is initialised once, on the first call, so detection never runs
    // again.
    static const CodecPath fastest = DetectFastest();
    return fastest;
}
