/*
 * Replaces global operator new and delete with malloc and free, refusing each request at or above
 * the threshold set by a FailLargeAllocations object. The threshold and the refusal count are
 * atomics because any thread may allocate.
 */
#include "tests/ui/failing_allocation.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// SIZE_MAX while no object lives, so only a request of SIZE_MAX bytes would be refused.
std::atomic<size_t> g_failFrom{SIZE_MAX};
std::atomic<size_t> g_refused{0};

}  // namespace

FailLargeAllocations::FailLargeAllocations(size_t fromBytes) {
    g_failFrom = fromBytes;
}

FailLargeAllocations::~FailLargeAllocations() {
    g_failFrom = SIZE_MAX;
}

size_t FailLargeAllocations::Refused() {
    return g_refused;
}

void* operator new(size_t size) {
    if (size >= g_failFrom) {
        ++g_refused;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, so a zero-byte request takes one byte.
    if (void* memory = std::malloc(size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new[](size_t size) {
    return ::operator new(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, size_t) noexcept {
    std::free(memory);
}
