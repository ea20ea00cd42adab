#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_support {

// Bytes of every value, zeros included, as a photo's or a program's file has them;
// the same for the same seed.
inline std::string BinaryBytes(size_t size, uint32_t seed = 54321) {
    std::string bytes(size, '\0');
    uint32_t state = seed;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 23);
    }
    return bytes;
}

}  // namespace testing_support
