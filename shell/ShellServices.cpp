/*
 * Keeps the timer-freeze flag in one file-local boolean that the free functions and
 * Services::isIgnoringTimer share, and passes browser requests and view entries to the running
 * Application when one exists.
 */
#include "shell/ShellServices.h"

#include "shell/Application.h"

namespace shell {

namespace {
bool _ignoreTimer = false;
}

void beginIgnoringTimer() {
    _ignoreTimer = true;
}
void endIgnoringTimer() {
    _ignoreTimer = false;
}
bool isIgnoringTimer() {
    return _ignoreTimer;
}

bool Services::isIgnoringTimer() {
    return _ignoreTimer;
}

bool Services::openBrowser(const std::string& url) {
    Application* application = Application::shared();
    // With no running application, the base host::ShellServices handles the address.
    return application ? application->openURL(url) : host::ShellServices::openBrowser(url);
}

void Services::viewEntered(int view) {
    if (Application* application = Application::shared())
        application->viewEntered(view);
}

} // namespace shell
