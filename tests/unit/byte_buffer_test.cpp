#include "core/byte_buffer.h"

#include <gtest/gtest.h>

// A buffer filled anew on every keystroke keeps its array while it fits, and gives up one
// that is far too large so that a large input once typed is not held for good.
TEST(ByteBuffer, MakeRoomKeepsAFittingArrayAndReplacesOthers) {
    ByteBuffer buffer = ByteBuffer::Zeroed(100, 100);
    const unsigned char* const first = buffer.data();
    buffer.MakeRoom(100);
    EXPECT_EQ(first, buffer.data());
    EXPECT_EQ(0u, buffer.size());
    buffer.MakeRoom(1);  // small arrays are always kept
    EXPECT_EQ(first, buffer.data());

    buffer.MakeRoom(101);
    EXPECT_GE(buffer.capacity(), 101u);
    EXPECT_EQ(0u, buffer.data()[100]);

    buffer.MakeRoom(1 << 20);
    const size_t large = buffer.capacity();
    const unsigned char* const kept = buffer.data();
    buffer.MakeRoom(large / 4);
    EXPECT_EQ(kept, buffer.data());
    buffer.MakeRoom(large / 4 - 1);
    EXPECT_LT(buffer.capacity(), large);
    EXPECT_GE(buffer.capacity(), large / 4 - 1);
}
