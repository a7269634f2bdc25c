#pragma once
// The shell's services to the runtime and the game (host::ShellServices): the
// timer-freeze flag that java::util::Timer consults before running a due task, the
// browser hand-off used by MIDlet::platformRequest, and the end of the program.
// Application::run installs them for the length of a run.

#include <string>

#include "platform/ShellServices.h"

namespace shell {

// While set, java::util::Timer runs no task; a task that fell due runs once at the
// first check after the flag clears.
void beginIgnoringTimer();
void endIgnoringTimer();
bool isIgnoringTimer();

class Services final : public host::ShellServices {
public:
    bool isIgnoringTimer() override;
    // Through the application's openURL, as the phone hands addresses over.
    bool openBrowser(const std::string& url) override;
    // To the running application (its view trace and script waits).
    void viewEntered(int view) override;
};

} // namespace shell
