#pragma once
// Checks for callers' mistakes that the runtime otherwise leaves undetected: null
// access through a reference and indices outside an array or string. Builds with
// KROX_CHECKS (debug, sanitizer and test builds) abort with a message naming the
// fault; release builds compile them away and behave as the runtime always has.

#include <cstdint>

namespace com::velmora::memory {

// Called with the message after a failed check has printed it and before the abort,
// so that a harness can say what it was doing (the headless pilot writes its last
// frames); null for none.
using CheckFailureHook = void (*)(const char* message);
void setCheckFailureHook(CheckFailureHook hook);

[[noreturn]] void failCheck(const char* what, const char* file, int line);
[[noreturn]] void failIndex(std::int64_t index, std::int64_t length, const char* file, int line);
[[noreturn]] void failRange(std::int64_t begin, std::int64_t end, std::int64_t length, const char* file,
                            int line);

} // namespace com::velmora::memory

#ifdef KROX_CHECKS
#define KROX_ASSERT(cond, what)                                                                              \
    ((cond) ? (void)0 : ::com::velmora::memory::failCheck(what, __FILE__, __LINE__))
#define KROX_CHECK_NOT_NULL(ptr) KROX_ASSERT((ptr) != nullptr, "null reference accessed")
// 0 <= index < length
#define KROX_CHECK_INDEX(index, length)                                                                      \
    ((static_cast<std::int64_t>(index) >= 0 &&                                                               \
      static_cast<std::int64_t>(index) < static_cast<std::int64_t>(length))                                  \
         ? (void)0                                                                                           \
         : ::com::velmora::memory::failIndex((index), (length), __FILE__, __LINE__))
// 0 <= begin <= end <= length
#define KROX_CHECK_RANGE(begin, end, length)                                                                 \
    ((static_cast<std::int64_t>(begin) >= 0 &&                                                               \
      static_cast<std::int64_t>(begin) <= static_cast<std::int64_t>(end) &&                                  \
      static_cast<std::int64_t>(end) <= static_cast<std::int64_t>(length))                                   \
         ? (void)0                                                                                           \
         : ::com::velmora::memory::failRange((begin), (end), (length), __FILE__, __LINE__))
#else
// The condition stays an unevaluated operand, so what it alone calls still counts as used.
#define KROX_ASSERT(cond, what) ((void)sizeof((cond) ? 1 : 0))
#define KROX_CHECK_NOT_NULL(ptr) ((void)0)
#define KROX_CHECK_INDEX(index, length) ((void)0)
#define KROX_CHECK_RANGE(begin, end, length) ((void)0)
#endif
