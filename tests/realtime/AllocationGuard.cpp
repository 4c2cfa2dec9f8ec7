// Counts heap allocations made on a thread while an AllocationGuard lives on it, by
// replacing the allocation functions of this test program.
//
// The C functions (malloc, calloc, realloc and the aligned forms) are the program's own:
// they count and hand the request on to the next definition in the search order, the C
// library's or, in the sanitizer build, the sanitizer's. The framework allocates through
// them (HeapBlock, Array, Path, String), and so does every form of operator new here,
// which therefore counts through them once and never on its own.
#include "tests/realtime/AllocationGuard.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

namespace
{
    thread_local bool watching = false;
    thread_local long count = 0;

    void counted() noexcept
    {
        if (watching)
            ++count;
    }

    struct Next
    {
        void* (*malloc) (size_t) = nullptr;
        void* (*calloc) (size_t, size_t) = nullptr;
        void* (*realloc) (void*, size_t) = nullptr;
        void (*free) (void*) = nullptr;
        void* (*alignedAlloc) (size_t, size_t) = nullptr;
        int (*posixMemalign) (void**, size_t, size_t) = nullptr;
        void* (*memalign) (size_t, size_t) = nullptr;
        void* (*valloc) (size_t) = nullptr;
        void* (*pvalloc) (size_t) = nullptr;
    };

    Next next;
    bool resolving = false;

    // dlsym itself may ask for memory (calloc) while the next functions are looked up:
    // those few early requests come from here and are never handed back.
    alignas (std::max_align_t) char bootArena[16384];
    size_t bootUsed = 0;

    bool fromBootArena (const void* p) noexcept
    {
        return p >= (const void*) bootArena && p < (const void*) (bootArena + sizeof (bootArena));
    }

    void* bootAllocate (size_t size) noexcept
    {
        const size_t rounded = (size + alignof (std::max_align_t) - 1) & ~(alignof (std::max_align_t) - 1);
        if (bootUsed + rounded > sizeof (bootArena))
            return nullptr;
        void* p = bootArena + bootUsed;
        bootUsed += rounded;
        return p;   // static storage: already zero
    }

    template <typename Fn>
    void lookUp (Fn& fn, const char* name) noexcept
    {
        fn = reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name));
    }

    /** True once the next functions are known; false while they are being looked up. */
    bool ready() noexcept
    {
        if (next.free != nullptr)
            return true;
        if (resolving)
            return false;

        resolving = true;
        Next n;
        lookUp (n.malloc, "malloc");
        lookUp (n.calloc, "calloc");
        lookUp (n.realloc, "realloc");
        lookUp (n.alignedAlloc, "aligned_alloc");
        lookUp (n.posixMemalign, "posix_memalign");
        lookUp (n.memalign, "memalign");
        lookUp (n.valloc, "valloc");
        lookUp (n.pvalloc, "pvalloc");
        lookUp (n.free, "free");
        next = n;
        resolving = false;
        return next.free != nullptr;
    }

    // Looked up before main, while the program still runs on one thread.
    [[maybe_unused]] const bool resolvedAtStart = ready();

    void* allocateOrThrow (size_t size)
    {
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }

    void* allocateAlignedOrThrow (size_t size, std::align_val_t alignment)
    {
        const auto a = (size_t) alignment;
        if (void* p = std::aligned_alloc (a, (size + a - 1) / a * a + (size == 0 ? a : 0)))
            return p;
        throw std::bad_alloc();
    }

    void* allocateAligned (size_t size, std::align_val_t alignment) noexcept
    {
        try { return allocateAlignedOrThrow (size, alignment); }
        catch (...) { return nullptr; }
    }
}

AllocationGuard::AllocationGuard() { count = 0; watching = true; }
AllocationGuard::~AllocationGuard() { watching = false; }
long AllocationGuard::allocations() const { return count; }

//==============================================================================
extern "C"
{
    void* malloc (size_t size)
    {
        if (! ready())
            return bootAllocate (size);
        counted();
        return next.malloc (size);
    }

    void* calloc (size_t n, size_t size)
    {
        if (! ready())
            return n != 0 && size > ((size_t) -1) / n ? nullptr : bootAllocate (n * size);
        counted();
        return next.calloc (n, size);
    }

    void* realloc (void* p, size_t size)
    {
        if (! ready() || fromBootArena (p))
        {
            // Memory from the boot arena moves to the real heap; its old size is unknown,
            // so as much is copied as the arena holds after it.
            void* q = ready() ? next.malloc (size) : bootAllocate (size);
            if (q != nullptr && p != nullptr)
                std::memcpy (q, p, std::min (size, (size_t) (bootArena + sizeof (bootArena) - (char*) p)));
            if (size != 0)
                counted();
            return q;
        }
        if (size != 0)
            counted();
        return next.realloc (p, size);
    }

    void free (void* p)
    {
        if (p == nullptr || fromBootArena (p) || ! ready())
            return;
        next.free (p);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        if (! ready())
            return nullptr;
        counted();
        return next.alignedAlloc (alignment, size);
    }

    int posix_memalign (void** out, size_t alignment, size_t size)
    {
        if (! ready())
            return ENOMEM;
        counted();
        return next.posixMemalign (out, alignment, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        if (! ready())
            return nullptr;
        counted();
        return next.memalign (alignment, size);
    }

    void* valloc (size_t size)
    {
        if (! ready())
            return nullptr;
        counted();
        return next.valloc (size);
    }

    void* pvalloc (size_t size)
    {
        if (! ready())
            return nullptr;
        counted();
        return next.pvalloc (size);
    }
}

//==============================================================================
void* operator new (size_t size)                                      { return allocateOrThrow (size); }
void* operator new[] (size_t size)                                    { return allocateOrThrow (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept      { return std::malloc (size == 0 ? 1 : size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept    { return std::malloc (size == 0 ? 1 : size); }
void* operator new (size_t size, std::align_val_t a)                  { return allocateAlignedOrThrow (size, a); }
void* operator new[] (size_t size, std::align_val_t a)                { return allocateAlignedOrThrow (size, a); }
void* operator new (size_t size, std::align_val_t a, const std::nothrow_t&) noexcept   { return allocateAligned (size, a); }
void* operator new[] (size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }

void operator delete (void* p) noexcept                               { std::free (p); }
void operator delete[] (void* p) noexcept                             { std::free (p); }
void operator delete (void* p, size_t) noexcept                       { std::free (p); }
void operator delete[] (void* p, size_t) noexcept                     { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept        { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept      { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept             { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept           { std::free (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept     { std::free (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept   { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept   { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
