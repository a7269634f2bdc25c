#pragma once
// An allocator whose blocks come from the C library (malloc and free) rather than the
// program's global allocation operators, so they stay out of the program's own heap
// as the memory checks measure it (com::velmora::memory::bytesInUse). For what only
// watches a run and grows with it: a recording, captured frames, a diagnostic table.

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace host {

template <class T> struct CLibraryAllocator {
    using value_type = T;
    CLibraryAllocator() = default;
    template <class U> CLibraryAllocator(const CLibraryAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (void* block = std::malloc(n * sizeof(T)))
            return static_cast<T*>(block);
        throw std::bad_alloc();
    }
    void deallocate(T* block, std::size_t) noexcept { std::free(block); }
    template <class U> bool operator==(const CLibraryAllocator<U>&) const noexcept { return true; }
};

template <class T> using CLibraryVector = std::vector<T, CLibraryAllocator<T>>;
using CLibraryString = std::basic_string<char, std::char_traits<char>, CLibraryAllocator<char>>;

} // namespace host
