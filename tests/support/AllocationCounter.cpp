#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

// glibc's own allocator under its internal names, so the replacements below can hand on to it.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
}

namespace
{
// Initial-exec: reading it from inside malloc must not itself allocate.
thread_local bool counting __attribute__ ((tls_model ("initial-exec"))) = false;
thread_local std::size_t allocations __attribute__ ((tls_model ("initial-exec"))) = 0;

inline void note()
{
    if (counting)
        ++allocations;
}

// The address and thread sanitizers bring their own allocators and replace the C calls themselves.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
#define TESSARIN_SANITIZER_ALLOCATOR 1
#endif

// Uncounted, so that operator new counts once and not again in the malloc below.
#if TESSARIN_SANITIZER_ALLOCATOR
void* rawAllocate (std::size_t size)                        { return std::malloc (size); }
void* rawAllocateAligned (std::size_t a, std::size_t size)  { return std::aligned_alloc (a, size); }
#else
void* rawAllocate (std::size_t size)                        { return __libc_malloc (size); }
void* rawAllocateAligned (std::size_t a, std::size_t size)  { return __libc_memalign (a, size); }
#endif

void* allocate (std::size_t size)
{
    note();
    if (void* p = rawAllocate (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    note();
    const auto a = (std::size_t) alignment;
    const auto rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;
    if (void* p = rawAllocateAligned (a, rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

AllocationCounter::AllocationCounter() : startCount (allocations), wasCounting (counting)
{
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = wasCounting;
}

std::size_t AllocationCounter::count() const
{
    return allocations - startCount;
}

// The C allocation calls, as JUCE's HeapBlock, Array and MidiBuffer make them. A sanitizer build
// counts operator new only.
#if ! TESSARIN_SANITIZER_ALLOCATOR
extern "C"
{
void* malloc (std::size_t size)
{
    note();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    note();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    note();
    return __libc_realloc (p, size);
}

int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    note();
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    note();
    return __libc_memalign (alignment, size);
}
}
#endif

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    note();
    return rawAllocate (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    note();
    return rawAllocate (size == 0 ? 1 : size);
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
