// Counts heap allocations made on a thread while it is marked as an audio thread,
// by replacing the global allocation functions of this test program.
#include "tests/realtime/AllocationGuard.h"

#include <cstdlib>
#include <new>

namespace
{
    thread_local bool watching = false;
    thread_local long count = 0;
    thread_local std::size_t largest = 0;

    void* allocate (std::size_t size)
    {
        if (watching)
        {
            ++count;
            if (size > largest)
                largest = size;
        }
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }
}

AllocationGuard::AllocationGuard() { count = 0; largest = 0; watching = true; }
AllocationGuard::~AllocationGuard() { watching = false; }
long AllocationGuard::allocations() const { return count; }
std::size_t AllocationGuard::largestAllocation() const { return largest; }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
