#pragma once

// Runs tests on each of the codec's paths that this processor has.

#include <gtest/gtest.h>

#include <string>

#include "core/codec_path.h"

const CodecPath kAllCodecPaths[] = {CodecPath::Scalar, CodecPath::Sse41, CodecPath::Avx2,
                                    CodecPath::Avx512};

inline void PrintTo(CodecPath path, std::ostream* os) {
    *os << CodecPathName(path);
}

// Marks the running test skipped, saying so, when the processor lacks `path`. Called from
// SetUp, a skip keeps the test body from running.
inline void SkipUnlessOffered(CodecPath path) {
    if (!CodecPathOffered(path)) {
        GTEST_SKIP() << "this processor lacks the instructions of the " << CodecPathName(path)
                     << " path (fastest here: " << CodecPathName(FastestCodecPath()) << ")";
    }
}

// Fixture of tests that run once per path: each passes GetParam() to the functions it checks.
class OnEachCodecPath : public ::testing::TestWithParam<CodecPath> {
protected:
    void SetUp() override { SkipUnlessOffered(GetParam()); }
};

inline std::string CodecPathTestName(const ::testing::TestParamInfo<CodecPath>& info) {
    return CodecPathName(info.param);
}

#define QUORVEL_INSTANTIATE_ON_EACH_CODEC_PATH(suite) \
    INSTANTIATE_TEST_SUITE_P(Path, suite, ::testing::ValuesIn(kAllCodecPaths), CodecPathTestName)
