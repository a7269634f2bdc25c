#pragma once
// Every heap block of the program is zero-filled before its constructor runs: the
// global allocation operators are replaced (Allocation.cpp), and constructors leave
// fields whose start value is 0, false or null unassigned.
//
// The debug form `new (__FILE__, __LINE__) T` ignores the location and allocates as
// plain `new` does. `new (com::velmora::memory::unzeroed) T[n]` leaves the block as the
// C library hands it out, for arrays of numbers whose every element is written before
// it is read (see Array::Unfilled); it is released with delete[] as any other.
//
// allocationCount() counts the calls of the global allocation functions made on the
// calling thread, so a test can tell that a path allocates nothing: read it before
// and after, on the same thread. bytesInUse() is the program's own heap, without what
// C libraries allocate by malloc (the GL driver's caches among them).

#include <cstddef>
#include <cstdint>

namespace com::velmora::memory {
struct Unzeroed {};
inline constexpr Unzeroed unzeroed{};

// Global allocations (every form of operator new) made so far on this thread.
std::uint64_t allocationCount() noexcept;
// Bytes (as the C library sizes the blocks) of everything allocated by these operators
// and not yet released, on every thread.
std::int64_t bytesInUse() noexcept;
} // namespace com::velmora::memory

void* operator new(std::size_t size, const char* file, int line);
void* operator new[](std::size_t size, const char* file, int line);
void operator delete(void* block, const char* file, int line) noexcept;
void operator delete[](void* block, const char* file, int line) noexcept;
void* operator new[](std::size_t size, com::velmora::memory::Unzeroed);
void operator delete[](void* block, com::velmora::memory::Unzeroed) noexcept;
