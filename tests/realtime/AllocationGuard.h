#pragma once

#include <cstddef>

/** While alive, counts the heap allocations made on this thread (operator new, malloc and
    the other C allocation functions) and keeps the size of the largest. */
class AllocationGuard
{
public:
    AllocationGuard();
    ~AllocationGuard();
    long allocations() const;
    std::size_t largestAllocation() const;
};
