#pragma once
// ShellServices: what the program on top of the runtime does for the layers below it.
// The runtime and the game reach the shell only through this interface; the shell
// installs its own at start.
//
// The default answers as a program without a shell (the runtime's own tests): no
// timer is ever frozen, web addresses go to host::Browser, and quitting leaves the
// main run loop.

#include <string>

namespace host {

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // While true, java::util::Timer runs no task; a task that fell due runs once at
    // the first check after it turns false.
    virtual bool isIgnoringTimer() { return false; }
    // Hands a UTF-8 address to the system browser; true when it was handed over.
    virtual bool openBrowser(const std::string& url);
    // Ends the program: the main run loop returns after the current callback (at once
    // when it is not running yet), and the program exits with `status`. A failure
    // (status not 0) is kept when a later quit reports success.
    virtual void quit(int status);
    // The game entered the view numbered `view`: for the shell's view trace and the
    // waits of its scripts. Nothing by default.
    virtual void viewEntered(int view) {}
    // The status of the quits so far; 0 when there was none.
    int exitStatus() const { return exitStatus_; }
    // Why the program is failing, in one line for the closing words of the shell (a
    // summary), said on the error output too by whoever calls it. The first reason is
    // kept; it counts only when the program ends with a failure status.
    void noteFailure(const std::string& why) {
        if (failure_.empty())
            failure_ = why;
    }
    const std::string& failure() const { return failure_; }

    // The installed services; by default an instance of this class.
    static ShellServices& current();
    static void install(ShellServices* services);

private:
    int exitStatus_ = 0;
    std::string failure_;
};

} // namespace host
