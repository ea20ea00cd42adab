#pragma once

// Byte strings in failure messages: hexadecimal, and for long buffers only the place where
// two of them first differ.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

inline std::string Hex(const std::string& bytes) {
    std::string text;
    for (unsigned char byte : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X ", byte);
        text += pair;
    }
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

inline std::string HexAround(const std::string& bytes, size_t offset) {
    const size_t from = offset < 16 ? 0 : offset - 16;
    return "@" + std::to_string(from) + ": " + Hex(bytes.substr(from, 48));
}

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

inline std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) {
        bytes += static_cast<char>(v);
    }
    return bytes;
}
