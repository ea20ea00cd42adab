#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// An owned byte array and the count of its bytes in use. The array may be larger than the
// count (room for terminating zeros, or a decoder's worst case). Moving hands the array
// over; copying is not possible, so no path can release it twice or forget it.
class ByteBuffer {
public:
    ByteBuffer() = default;

    // `capacity` zero bytes of which the first `size` are in use; throws std::bad_alloc.
    static ByteBuffer Zeroed(size_t capacity, uint32_t size) {
        ByteBuffer buffer;
        buffer.m_bytes.reset(new unsigned char[capacity]());
        buffer.m_capacity = capacity;
        buffer.m_size = size <= capacity ? size : static_cast<uint32_t>(capacity);
        return buffer;
    }

    // Null when nothing is held.
    unsigned char* data() { return m_bytes.get(); }
    const unsigned char* data() const { return m_bytes.get(); }
    uint32_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }

    // Never beyond the array.
    void SetSize(uint32_t size) {
        m_size = size <= m_capacity ? size : static_cast<uint32_t>(m_capacity);
    }

    // Room for at least `needed` bytes in a buffer that is filled anew again and again: the
    // array stays while it is large enough and not far larger; otherwise a new zeroed one
    // with a quarter more room takes its place, the old one released first so that a large
    // buffer is never held twice. The count in use is 0 afterwards. Throws std::bad_alloc.
    void MakeRoom(size_t needed) {
        constexpr size_t kAlwaysKept = size_t{1} << 16;
        if (m_capacity < needed || (m_capacity > kAlwaysKept && m_capacity / 4 > needed)) {
            Release();
            *this = Zeroed(needed + needed / 4, 0);
        }
        m_size = 0;
    }

    // Gives the array back; null and 0 afterwards.
    void Release() { *this = ByteBuffer(); }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    size_t m_capacity = 0;
    uint32_t m_size = 0;
};
