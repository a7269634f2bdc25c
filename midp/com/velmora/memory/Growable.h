#pragma once
// The growable arrays of the runtime's lists (children, animation tracks, file
// sections and objects): a plain array with a count and a capacity that grows
// 0, 1, 2, 4 ... by doubling.

#include <cstdint>
#include <utility>

namespace com::velmora::memory {

// Makes room for entry `count` when the array is full: a new array of twice the
// capacity (1 from 0) receives the entries, moved, and the old one is freed.
template <class E> void growForOne(E*& entries, std::int32_t count, std::int32_t& capacity) {
    if (count < capacity)
        return;
    std::int32_t grown = capacity == 0 ? 1 : capacity * 2;
    E* fresh = new E[grown];
    for (std::int32_t i = 0; i < count; ++i)
        fresh[i] = std::move(entries[i]);
    delete[] entries;
    entries = fresh;
    capacity = grown;
}

} // namespace com::velmora::memory
