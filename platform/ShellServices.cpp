/*
 * Default shell services plus the process-wide slot: current() gives the installed services, else
 * a function-local default built on its first call.
 */
#include "platform/ShellServices.h"

#include "platform/Browser.h"
#include "platform/RunLoop.h"

namespace host {

namespace {
ShellServices* installed = nullptr;
}

bool ShellServices::openBrowser(const std::string& url) {
    return Browser::current().open(url);
}

void ShellServices::quit(int status) {
    // Only the first nonzero status is kept.
    if (exitStatus_ == 0)
        exitStatus_ = status;
    RunLoop::main().quit();
}

ShellServices& ShellServices::current() {
    static ShellServices standalone;
    return installed ? *installed : standalone;
}

void ShellServices::install(ShellServices* services) {
    installed = services;
}

} // namespace host
