#pragma once

// Literal, step-by-step versions of the codec and dump rules, kept slow and obvious so that
// the fast code in core/ can be checked against them.

#include <cstdint>
#include <string>

namespace reference {

std::string Base64Encode(const unsigned char* data, uint32_t length, const char* alphabet);
uint32_t Base64Decode(unsigned char* out, std::string text, const char* alphabet);
bool IsBinary(const unsigned char* data, uint32_t length);
std::string HexDump(const unsigned char* data, uint32_t length);

}  // namespace reference
