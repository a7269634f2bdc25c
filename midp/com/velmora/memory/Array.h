#pragma once
// Array<T>: the array object of the profile. A fixed length and a separate,
// zero-filled block of elements (numbers 0, booleans false, references null). An
// array holds one count on the target of each non-null reference element and
// releases them from the last index to the first when it ends, so nested arrays are
// torn down depth first, last row first.
//
// Multi-dimensional arrays are arrays of ArrayReference elements; inner arrays are
// created and assigned one by one and may differ in length or be null.

#include <cstdint>
#include <type_traits>

#include "com/velmora/memory/Allocation.h"
#include "com/velmora/memory/Checks.h"
#include "java/lang/Object.h"

namespace com::velmora::memory {

template <class T> class Array final : public java::lang::Object {
public:
    using value_type = T;

    explicit Array(std::int32_t n) : length(n), elements(nullptr) {
        KROX_ASSERT(n >= 0, "negative array length");
        elements = new T[n > 0 ? n : 0]();
    }
    // Arrays of numbers whose maker writes every element before anyone sees the array
    // (a decoder's output) skip the zero fill that every other heap block gets.
    struct Unfilled {};
    Array(std::int32_t n, Unfilled) : length(n), elements(nullptr) {
        static_assert(std::is_arithmetic_v<T>, "only arrays of numbers may start unfilled");
        KROX_ASSERT(n >= 0, "negative array length");
        elements = new (unzeroed) T[n > 0 ? n : 0];
    }
    ~Array() override {
        if (!elements)
            return;
        if constexpr (!std::is_arithmetic_v<T>) {
            for (std::int32_t i = length - 1; i >= 0; --i)
                elements[i] = nullptr;
        }
        delete[] elements;
        elements = nullptr;
    }
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;

    T& operator[](std::int32_t i) {
        KROX_CHECK_INDEX(i, length);
        return elements[i];
    }
    const T& operator[](std::int32_t i) const {
        KROX_CHECK_INDEX(i, length);
        return elements[i];
    }

    T* begin() { return elements; }
    T* end() { return elements + length; }

    const std::int32_t length;
    T* elements;
};

} // namespace com::velmora::memory
