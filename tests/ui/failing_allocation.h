// Memory that runs out on demand: this test program replaces operator new, and while a
// FailLargeAllocations object lives every request of at least its size throws
// std::bad_alloc, as a request that the process's address space cannot hold does.
#pragma once

#include <cstddef>

class FailLargeAllocations {
public:
    explicit FailLargeAllocations(size_t fromBytes);
    FailLargeAllocations(const FailLargeAllocations&) = delete;
    FailLargeAllocations& operator=(const FailLargeAllocations&) = delete;
    ~FailLargeAllocations();

    // Requests refused so far.
    static size_t Refused();
};
