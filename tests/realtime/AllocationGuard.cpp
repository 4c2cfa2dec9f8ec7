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

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

// These functions run before the sanitizers' runtime is ready (the dynamic loader
// allocates while it starts it), so they are never instrumented.
#define KAVELO_UNINSTRUMENTED __attribute__ ((no_sanitize ("address", "undefined")))

namespace
{
    thread_local bool watching = false;
    thread_local long count = 0;
    thread_local size_t largest = 0;

    KAVELO_UNINSTRUMENTED void counted (size_t size) noexcept
    {
        if (watching)
        {
            ++count;
            if (size > largest)
                largest = size;
        }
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
    bool lookUpAllowed = false;
    bool resolving = false;

    // Until the program's own start-up code runs, the next functions are not looked up
    // (the loader may be starting a sanitizer runtime, or running dlsym itself): requests
    // until then come from here. They are few and small apart from the C++ runtime's
    // emergency pool; memory freed right after it was taken is given back, the rest stays.
    alignas (std::max_align_t) char bootArena[1 << 20];
    size_t bootUsed = 0, lastBootBlock = (size_t) -1;

    KAVELO_UNINSTRUMENTED bool fromBootArena (const void* p) noexcept
    {
        return p >= (const void*) bootArena && p < (const void*) (bootArena + sizeof (bootArena));
    }

    KAVELO_UNINSTRUMENTED void* bootAllocate (size_t size) noexcept
    {
        const size_t rounded = (size + alignof (std::max_align_t) - 1) & ~(alignof (std::max_align_t) - 1);
        if (rounded > sizeof (bootArena) - bootUsed)
            return nullptr;
        lastBootBlock = bootUsed;
        bootUsed += rounded;
        char* p = bootArena + lastBootBlock;
        for (size_t i = 0; i < rounded; ++i)   // given back blocks may be reused: clear them
            p[i] = 0;
        return p;
    }

    KAVELO_UNINSTRUMENTED void bootFree (void* p) noexcept
    {
        if (p == bootArena + lastBootBlock)
        {
            bootUsed = lastBootBlock;
            lastBootBlock = (size_t) -1;
        }
    }

    template <typename Fn>
    KAVELO_UNINSTRUMENTED void lookUp (Fn& fn, const char* name) noexcept
    {
        fn = reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name));
    }

    /** True once the next functions are known. */
    KAVELO_UNINSTRUMENTED bool ready() noexcept
    {
        if (next.free != nullptr)
            return true;
        if (! lookUpAllowed || resolving)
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

    // The first of the program's own start-up code, while it still runs on one thread.
    __attribute__ ((constructor (101))) KAVELO_UNINSTRUMENTED void lookUpTheNextFunctions()
    {
        lookUpAllowed = true;
        ready();
    }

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

AllocationGuard::AllocationGuard() { count = 0; largest = 0; watching = true; }
AllocationGuard::~AllocationGuard() { watching = false; }
long AllocationGuard::allocations() const { return count; }
size_t AllocationGuard::largestAllocation() const { return largest; }

//==============================================================================
extern "C"
{
    KAVELO_UNINSTRUMENTED void* malloc (size_t size)
    {
        if (! ready())
            return bootAllocate (size);
        counted (size);
        return next.malloc (size);
    }

    KAVELO_UNINSTRUMENTED void* calloc (size_t n, size_t size)
    {
        if (! ready())
            return n != 0 && size > ((size_t) -1) / n ? nullptr : bootAllocate (n * size);
        counted (n * size);
        return next.calloc (n, size);
    }

    KAVELO_UNINSTRUMENTED void* realloc (void* p, size_t size)
    {
        if (fromBootArena (p) || ! ready())
        {
            // A block from the boot arena moves; its old size is unknown, so as much is
            // copied as the arena holds after it.
            void* q = ready() ? next.malloc (size) : bootAllocate (size);
            if (q != nullptr && p != nullptr)
            {
                const size_t available = (size_t) (bootArena + sizeof (bootArena) - (const char*) p);
                const size_t n = size < available ? size : available;
                for (size_t i = 0; i < n; ++i)
                    static_cast<char*> (q)[i] = static_cast<const char*> (p)[i];
            }
            if (size != 0)
                counted (size);
            return q;
        }
        if (size != 0)
            counted (size);
        return next.realloc (p, size);
    }

    KAVELO_UNINSTRUMENTED void free (void* p)
    {
        if (p == nullptr)
            return;
        if (fromBootArena (p))
            bootFree (p);
        else if (ready())
            next.free (p);
    }

    KAVELO_UNINSTRUMENTED void* aligned_alloc (size_t alignment, size_t size)
    {
        if (! ready())
            return nullptr;
        counted (size);
        return next.alignedAlloc (alignment, size);
    }

    KAVELO_UNINSTRUMENTED int posix_memalign (void** out, size_t alignment, size_t size)
    {
        if (! ready())
            return ENOMEM;
        counted (size);
        return next.posixMemalign (out, alignment, size);
    }

    KAVELO_UNINSTRUMENTED void* memalign (size_t alignment, size_t size)
    {
        if (! ready())
            return nullptr;
        counted (size);
        return next.memalign (alignment, size);
    }

    KAVELO_UNINSTRUMENTED void* valloc (size_t size)
    {
        if (! ready())
            return nullptr;
        counted (size);
        return next.valloc (size);
    }

    KAVELO_UNINSTRUMENTED void* pvalloc (size_t size)
    {
        if (! ready())
            return nullptr;
        counted (size);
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
