#pragma once
// ArrayReference<T>: the counted pointer to an Array<T>, with element access on the
// reference itself (`a[i]`, `a->length`). It counts exactly as Reference does.

#include <cstdint>

#include "com/velmora/memory/Array.h"
#include "com/velmora/memory/Reference.h"

namespace com::velmora::memory {

template <class T> class ArrayReference : public Reference<Array<T>> {
public:
    using Base = Reference<Array<T>>;
    using Base::Base;
    using Base::operator=;

    ArrayReference() noexcept = default;
    ArrayReference(const Base& other) noexcept : Base(other) {}
    ArrayReference(Base&& other) noexcept : Base(std::move(other)) {}

    // A new zero-filled array of n elements.
    static ArrayReference create(std::int32_t n) { return ArrayReference(new Array<T>(n)); }
    // See Array::Unfilled: the caller writes every element before the array is used.
    static ArrayReference createUnfilled(std::int32_t n) {
        return ArrayReference(new Array<T>(n, typename Array<T>::Unfilled{}));
    }

    T& operator[](std::int32_t i) const { return (*this->operator->())[i]; }
};

} // namespace com::velmora::memory
