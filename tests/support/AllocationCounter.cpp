/*
 * Replaces the program's global operator new and delete with ones built on malloc, posix_memalign
 * and free, and counts the requests a thread makes while its counter is alive. Each form of new
 * goes through one of two allocating functions, which consult a per-thread flag before they fetch
 * memory. The counter object holds no data itself: it switches that flag and reads the thread's
 * totals, so it must be built, read and destroyed on one thread.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>
#include <stdexcept>

namespace testsupport {

namespace {

thread_local bool t_counting = false;
thread_local int64_t t_count = 0;
thread_local int64_t t_bytes = 0;

// A place to stop a debugger at the allocation that broke a test ("break allocationCounted").
[[gnu::noinline]] void allocationCounted(std::size_t size) {
    ++t_count;
    t_bytes += static_cast<int64_t>(size);
    asm volatile("");
}

// The request is counted once, before the loop, so retries add nothing and a request that fails
// still counts. A request for 0 bytes adds 1 to the count and 0 to the bytes, then asks malloc for
// 1 byte, because malloc(0) may return null.
void* allocate(std::size_t size) {
    if (t_counting) allocationCounted(size);
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        // The handler must free memory, install another handler or none, or throw; otherwise the
        // loop goes on for as long as malloc fails.
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (t_counting) allocationCounted(size);
    std::size_t align = static_cast<std::size_t>(alignment);
    // posix_memalign rejects an alignment below the size of a pointer: with 8-byte pointers, 4
    // becomes 8 and 64 stays.
    if (align < sizeof(void*)) align = sizeof(void*);
    if (size == 0) size = 1;
    for (;;) {
        void* p = nullptr;
        if (::posix_memalign(&p, align, size) == 0) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

// Turns any exception, including one thrown by a new handler, into null, as the nothrow forms must
// not throw.
template <class F>
void* orNull(F&& allocateOrThrow) noexcept {
    try {
        return allocateOrThrow();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

AllocationCounter::AllocationCounter() {
    // Thrown before the totals are reset, so the counter already alive keeps its figures and goes
    // on counting.
    if (t_counting) throw std::logic_error("AllocationCounter: counters do not nest");
    t_count = 0;
    t_bytes = 0;
    t_counting = true;
}

AllocationCounter::~AllocationCounter() { t_counting = false; }

int64_t AllocationCounter::count() const { return t_count; }

int64_t AllocationCounter::bytes() const { return t_bytes; }

}  // namespace testsupport

using testsupport::allocate;
using testsupport::allocateAligned;
using testsupport::orNull;

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return orNull([&] { return allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return orNull([&] { return allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return orNull([&] { return allocateAligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return orNull([&] { return allocateAligned(size, alignment); });
}

// Memory from malloc and posix_memalign alike goes back through free, so every form of delete can
// ignore size and alignment. Frees leave the totals as they are.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
