/*
 * Defines Thread's constructor, which discards the runnable it is given.
 */
#include "java/lang/Thread.h"

#include "java/lang/Runnable.h"

namespace java::lang {

Thread::Thread(com::velmora::memory::Reference<Runnable>) {}

} // namespace java::lang
