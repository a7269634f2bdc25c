#pragma once
// An inert thread. The system runs on one thread: start() never starts anything and
// never calls run(), so code that hands work to a thread must also do that work on
// the main thread itself. The runnable is not kept.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"

namespace java::lang {

class Runnable;

class Thread : public Object {
public:
    explicit Thread(com::velmora::memory::Reference<Runnable> target);

    void start() {}
    void setPriority(std::int32_t) {}

    // Returns at once.
    static void sleep(std::int64_t) {}
    // Always null.
    static com::velmora::memory::Reference<Thread> currentThread() { return nullptr; }
};

} // namespace java::lang
