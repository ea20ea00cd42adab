/*
 * Turns byte strings into hexadecimal pairs for failure messages and for passing bytes between
 * test processes, shows a window of them around an offset, and builds byte strings from lists of
 * integers.
 */
#pragma once

// Byte strings as hexadecimal text, for failure messages and for passing bytes between
// test processes.

#include <cstdio>
#include <initializer_list>
#include <string>

inline std::string Hex(const std::string& bytes, const char* separator = " ") {
    std::string text;
    for (unsigned char byte : bytes) {
        if (!text.empty()) {
            text += separator;
        }
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += pair;
    }
    return text;
}

inline std::string HexAround(const std::string& bytes, size_t offset) {
    // Starts 16 bytes before the offset so the difference shows with some bytes before it; substr
    // stops at the end, e.g. offset 5 in 20 bytes shows all 20 from 0.
    const size_t from = offset < 16 ? 0 : offset - 16;
    return "@" + std::to_string(from) + ": " + Hex(bytes.substr(from, 48));
}

inline std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) {
        bytes += static_cast<char>(v);
    }
    return bytes;
}
