#pragma once
// The shell's process-wide services to the runtime: the timer-freeze flag that
// java::util::Timer consults before running a due task, and the browser hand-off
// used by MIDlet::platformRequest. They are compiled into the runtime library, which
// cannot run without them; the rest of the shell is the krox program.

#include "com/velmora/memory/Reference.h"
#include "java/lang/String.h"

namespace shell {

// While set, java::util::Timer runs no task; a task that fell due runs once at the
// first check after the flag clears.
void beginIgnoringTimer();
void endIgnoringTimer();
bool isIgnoringTimer();

// Hands `url` to the system browser (host::Browser). True when it was handed over;
// false for a null or non-web address or when the system could not take it.
bool openBrowser(com::velmora::memory::Reference<java::lang::String> url);

} // namespace shell
