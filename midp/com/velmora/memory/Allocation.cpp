/*
 * Replaces every global operator new and delete: each block is zero-filled (by calloc or memset,
 * apart from the unzeroed array form), counted on the calling thread, and added to a live-byte
 * total shared by all threads, sized by malloc_usable_size. While HeapOwner tracking is on, each
 * block is also reported to HeapOwner so it can be charged to an owner. Every delete form funnels
 * into release, which subtracts the same usable size, reports the release and calls free; this
 * works because every new form allocates from the C heap, including aligned_alloc.
 */
#include "com/velmora/memory/Allocation.h"

#include "com/velmora/memory/HeapOwner.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

namespace {

// Per thread: the helper threads of the GL driver and the audio device allocate on
// their own, and a count of the caller's thread is what a test asks about.
thread_local std::uint64_t allocations = 0;
// Bytes of the blocks live through these operators, on every thread: the program's
// own heap, apart from what C libraries (the GL driver's caches) allocate themselves.
std::atomic<std::int64_t> liveBytes{0};

using com::velmora::memory::HeapOwner;

void* counted(void* block) {
    if (!block)
        return block;
    // The usable size can exceed the requested one; release measures it the same way, so the total
    // balances.
    const auto bytes = static_cast<std::int64_t>(::malloc_usable_size(block));
    liveBytes.fetch_add(bytes, std::memory_order_relaxed);
    // Checked first so that HeapOwner, which takes a mutex, is reached only while tracking is on.
    if (HeapOwner::isTracking())
        HeapOwner::allocated(block, bytes);
    return block;
}

void release(void* block) {
    if (block) {
        const auto bytes = static_cast<std::int64_t>(::malloc_usable_size(block));
        liveBytes.fetch_sub(bytes, std::memory_order_relaxed);
        if (HeapOwner::isTracking())
            HeapOwner::released(block, bytes);
    }
    // free of null does nothing, so a null block only skips the accounting.
    std::free(block);
}

void* allocateZeroed(std::size_t size) {
    // Counted even when the allocation then fails and throws.
    ++allocations;
    // calloc(0) may return null; a new-expression needs a unique pointer.
    void* block = std::calloc(size ? size : 1, 1);
    if (!block)
        throw std::bad_alloc();
    return counted(block);
}

void* allocateZeroedAligned(std::size_t size, std::align_val_t alignment) {
    ++allocations;
    std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc takes a size that is a multiple of the alignment: size 10 with alignment 16
    // becomes 16, and size 0 becomes 0 and is then replaced by one alignment unit.
    std::size_t rounded = (size + align - 1) / align * align;
    void* block = std::aligned_alloc(align, rounded ? rounded : align);
    if (!block)
        throw std::bad_alloc();
    std::memset(block, 0, rounded);
    return counted(block);
}

} // namespace

std::uint64_t com::velmora::memory::allocationCount() noexcept {
    return allocations;
}

std::int64_t com::velmora::memory::bytesInUse() noexcept {
    return liveBytes.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return allocateZeroed(size);
}
void* operator new[](std::size_t size) {
    return allocateZeroed(size);
}
// The nothrow forms return null on failure; counted passes null through without accounting.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return counted(std::calloc(size ? size : 1, 1));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return counted(std::calloc(size ? size : 1, 1));
}
void* operator new(std::size_t size, std::align_val_t a) {
    return allocateZeroedAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return allocateZeroedAligned(size, a);
}

void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}

// The file and line of the debug form are ignored.
void* operator new(std::size_t size, const char*, int) {
    return allocateZeroed(size);
}
void* operator new[](std::size_t size, const char*, int) {
    return allocateZeroed(size);
}
// malloc instead of calloc: the block keeps whatever the C library leaves in it.
void* operator new[](std::size_t size, com::velmora::memory::Unzeroed) {
    ++allocations;
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    return counted(block);
}
// The matching placement delete, which a new-expression calls if initialization of the unzeroed
// array throws.
void operator delete[](void* block, com::velmora::memory::Unzeroed) noexcept {
    release(block);
}

void operator delete(void* block, const char*, int) noexcept {
    release(block);
}
void operator delete[](void* block, const char*, int) noexcept {
    release(block);
}
