/*
 * Defines DummyCanvas's only static, its initialisation flag, starting false.
 */
#include "defaultpkg/framework/DummyCanvas.h"

namespace defaultpkg {

bool DummyCanvas::__initialized = false;

} // namespace defaultpkg
