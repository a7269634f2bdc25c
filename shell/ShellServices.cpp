#include "shell/ShellServices.h"

namespace shell {

namespace {
bool _ignoreTimer = false;
}

void beginIgnoringTimer() { _ignoreTimer = true; }
void endIgnoringTimer() { _ignoreTimer = false; }
bool isIgnoringTimer() { return _ignoreTimer; }

} // namespace shell
