#pragma once

#include <cstdint>

// The most text the input box takes: what the user types or pastes, and what a loaded
// file puts there (its text, or a binary file's hex dump, 4.4 characters a byte). A file
// or a paste that would put more there is refused whole. The bound is the time the
// boxes need for their text, not memory: under Wine the edit boxes take one to three
// seconds per million characters, and decoding Base64 of binary data shows a hex dump
// 3.3 times as long as its input, so the slowest conversion of 4 MiB of input stays
// under a minute, with well under 200 MB in use.
constexpr uint32_t kMaxInputText = 4u << 20;

// The most a loaded file may hold when no box shows it (start-up commands that close the
// window before it is ever shown): only memory bounds it then. Encoding with wrapping
// holds about 3.7 times the file at once, which a 32-bit process still finds.
constexpr uint32_t kMaxUnshownFile = 64u << 20;

// A hex dump's length for `size` bytes: 70 characters a line, one line more than the
// full lines, and a final blank.
constexpr uint64_t HexDumpLength(uint64_t size) {
    return (size / 16 + 1) * 70 + 1;
}
