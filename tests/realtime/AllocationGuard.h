#pragma once

/** While alive, counts the heap allocations made through operator new on this thread. */
class AllocationGuard
{
public:
    AllocationGuard();
    ~AllocationGuard();
    long allocations() const;
};
