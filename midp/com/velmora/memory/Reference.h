#pragma once
// Reference<T>: the counted pointer through which every object is held.
//
// A non-null reference holds one count on its target's Object part (reached through
// the virtual base for interface types). The holder that releases the last count
// first sets its own pointer to null, then deletes the object through Object's
// virtual destructor. Assigning a reference the object it already holds changes
// nothing. Every reference is one pointer wide, so strings and string arrays cost
// no more than plain pointers.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "com/velmora/memory/Checks.h"
#include "java/lang/Object.h"

namespace com::velmora::memory {

template <class T> class Reference {
public:
    using element_type = T;

    constexpr Reference() noexcept : target_(nullptr) {}
    constexpr Reference(std::nullptr_t) noexcept : target_(nullptr) {}
    Reference(T* target) noexcept : target_(target) { take(target_); }
    Reference(const Reference& other) noexcept : target_(other.target_) { take(target_); }
    Reference(Reference&& other) noexcept : target_(std::exchange(other.target_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Reference(const Reference<U>& other) noexcept : target_(other.get()) {
        take(target_);
    }
    ~Reference() { release(std::exchange(target_, nullptr)); }

    Reference& operator=(const Reference& other) noexcept { return assign(other.target_); }
    Reference& operator=(Reference&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(target_, std::exchange(other.target_, nullptr));
            release(old);
        }
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Reference& operator=(const Reference<U>& other) noexcept {
        return assign(other.get());
    }
    Reference& operator=(T* target) noexcept { return assign(target); }
    Reference& operator=(std::nullptr_t) noexcept { return assign(nullptr); }

    T* get() const noexcept { return target_; }
    T* operator->() const noexcept {
        KROX_CHECK_NOT_NULL(target_);
        return target_;
    }
    T& operator*() const noexcept {
        KROX_CHECK_NOT_NULL(target_);
        return *target_;
    }
    explicit operator bool() const noexcept { return target_ != nullptr; }

    friend bool operator==(const Reference& a, std::nullptr_t) noexcept { return a.target_ == nullptr; }
    template <class U> friend bool operator==(const Reference& a, const Reference<U>& b) noexcept {
        return a.target_ == b.get();
    }
    template <class U> friend bool operator==(const Reference& a, U* b) noexcept { return a.target_ == b; }

private:
// GCC 12 cannot follow the count through inlined chains of takes and releases and
// reports use-after-free and out-of-bounds accesses that cannot happen.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
    static void take(T* target) noexcept {
        if (target)
            ++static_cast<java::lang::Object*>(target)->refCount;
    }

    // Drops one count of `target`, which the caller has already unlinked from its own
    // pointer, and destroys it when that was the last count.
    static void release(T* target) noexcept {
        if (!target)
            return;
        java::lang::Object* object = target;
        if (--object->refCount == 0)
            delete object;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    // Counts the new target before releasing the old one, so a new target that only
    // the old one holds survives the assignment.
    Reference& assign(T* target) noexcept {
        if (target == target_)
            return *this;
        take(target);
        T* old = target_;
        target_ = target;
        release(old);
        return *this;
    }

    T* target_;
};

} // namespace com::velmora::memory
