#pragma once

#include <cstdint>

// The most text the input box takes from the user: what is typed or pasted. A paste that
// would put more there is refused whole. The bound is the time the box needs to read its
// text again on every keystroke, not memory: the boxes only ever show a preview of a
// larger text (core/preview.h), but the user's own text is all in the box.
constexpr uint32_t kMaxInputText = 4u << 20;

// The most a loaded file may hold, shown or not: only memory bounds it. Encoding with
// wrapping holds about 3.7 times the file at once, which a 32-bit process still finds.
constexpr uint32_t kMaxLoadedFile = 64u << 20;

// A hex dump's length for `size` bytes: 70 characters a line, one line more than the
// full lines, and a final blank.
constexpr uint64_t HexDumpLength(uint64_t size) {
    return (size / 16 + 1) * 70 + 1;
}
