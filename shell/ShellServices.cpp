#include "shell/ShellServices.h"

#include "platform/Browser.h"

namespace shell {

namespace {
bool _ignoreTimer = false;
}

void beginIgnoringTimer() { _ignoreTimer = true; }
void endIgnoringTimer() { _ignoreTimer = false; }
bool isIgnoringTimer() { return _ignoreTimer; }

bool openBrowser(com::velmora::memory::Reference<java::lang::String> url) {
    if (!url)
        return false;
    return host::Browser::current().open(url->toUtf8());
}

} // namespace shell
