#pragma once

// Compares byte strings; a failure shows the lengths and the bytes around the first
// difference, so that long buffers stay readable.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/hex.h"

inline ::testing::AssertionResult SameBytes(const std::string& expected,
                                            const std::string& actual) {
    if (expected == actual) {
        return ::testing::AssertionSuccess();
    }
    const size_t common = std::min(expected.size(), actual.size());
    const size_t diff =
        std::mismatch(expected.begin(), expected.begin() + common, actual.begin()).first -
        expected.begin();
    return ::testing::AssertionFailure()
           << "lengths " << expected.size() << " (expected) and " << actual.size()
           << " (actual), first difference at " << diff << "\n  expected "
           << HexAround(expected, diff) << "\n  actual   " << HexAround(actual, diff);
}
