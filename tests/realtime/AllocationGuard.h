#pragma once

#include <cstddef>

/** While alive, counts the heap allocations made through operator new on this thread
    and keeps the size of the largest. */
class AllocationGuard
{
public:
    AllocationGuard();
    ~AllocationGuard();
    long allocations() const;
    std::size_t largestAllocation() const;
};
