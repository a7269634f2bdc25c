#pragma once
// The game's statics for the fuzz targets: a temporary file system installed and the
// game class initialised once per process, and finalised at exit, since the statics
// hold a cycle (the two wrestlers) that only the finaliser breaks and LeakSanitizer
// would otherwise report it.

#include <cstdlib>

#include "defaultpkg/AppZEBKROX.h"
#include "platform/Files.h"

namespace fuzz_support {

inline void initializeGameStatics() {
    static host::TempFiles files;
    host::Files::install(&files);
    defaultpkg::AppZEBKROX::__clinit();
    std::atexit([] { defaultpkg::AppZEBKROX::__clfinalize(); });
}

} // namespace fuzz_support
