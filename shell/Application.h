#pragma once
// The application object the shell runs in: our stand-in for the phone's application
// object. It owns the platform backends of one way of running (a window on the real
// clock, or headless on the virtual clock), drives the application delegate through
// launch, activation changes and termination, and runs the main run loop in between.
//
// WindowedApplication and HeadlessApplication (Headless.h) differ only in where the
// screen, time, touches and sound come from; the delegate, view and view controller
// are the same for both.

#include <functional>
#include <memory>
#include <string>

#include "platform/FrameGrabber.h"
#include "platform/Window.h"
#include "shell/ShellServices.h"

namespace host {
class GLContext;
class RunLoop;
} // namespace host

namespace shell {

class kroxAppDelegate;
class kroxView;

// What a pilot that plays by touch (Autoplay.h) needs of the application it plays in.
class PilotHost {
public:
    virtual ~PilotHost() = default;
    // A touch at landscape pixels, delivered as the window's or the script's are.
    virtual void touch(host::TouchEvent::Phase phase, int id, float x, float y) = 0;
    // The run loop's clock.
    virtual double now() = 0;
    // The frame last presented, read back (empty where frames are not kept).
    virtual host::Frame grabFrame() = 0;
    // Ends the run after this frame; with `failed` its exit status is 1.
    virtual void stop(bool failed) = 0;
    // False while a script still plays before the pilot.
    virtual bool scriptDone() const = 0;
    // The frame last presented (the one the pilot is told of) to `name` in the capture
    // folder and on the contact sheet, at once (nothing where there is none): reading it
    // back waits for no frame and changes nothing the game plays.
    virtual void capture(const std::string& name) = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Launches, runs until the run loop is left (window closed, the game quit, the
    // script ended) and terminates. Returns the process's exit status: not 0 when
    // launching failed, the game quit with a failure, or this way of running failed.
    // The shell's services (Services) are installed meanwhile.
    int run();

    // The running application, or null.
    static Application* shared();

    // -- What the delegate and the view ask of the phone --
    // The screen-sized window; false with the reason when there is none.
    virtual bool createWindow(std::string* error) = 0;
    // The drawable of the view (its layer): a GL context installed for the runtime.
    virtual bool createDrawable(std::string* error) = 0;
    virtual void makeKeyAndVisible() {}
    virtual void setIdleTimerDisabled(bool disabled) {}
    // While ignoring, touches are dropped before they reach the view.
    void beginIgnoringInteractionEvents() { ignoringTouches_ = true; }
    void endIgnoringInteractionEvents() { ignoringTouches_ = false; }
    bool isIgnoringInteractionEvents() const { return ignoringTouches_; }
    // Hands the URL to the browser; false when it could not.
    bool openURL(const std::string& url);

    kroxAppDelegate& delegate() { return *delegate_; }
    // The main run loop of this way of running; timers added before run() fire once
    // the game has launched.
    host::RunLoop& runLoop() { return loop(); }
    // Set by the view controller when it loads its view.
    void setContentView(kroxView* view) { view_ = view; }

    // With tracing on, every view the game enters is printed on the standard output as
    // "<seconds since the run began> view <id> <name>".
    void setTraceViews(bool on) { traceViews_ = on; }
    // The game entered a view (through the shell's services).
    virtual void viewEntered(int view);
    // The name of a view of defaultpkg/Ids.h, or its number.
    static std::string viewName(int view);

    // Why the last run failed, in one line (the first reason given, by the shell or the
    // game); empty when it did not fail or no reason was given.
    const std::string& failure() const { return failure_; }
    // Keeps `why` as the run's failure unless one was kept before (the caller says it on
    // the error output).
    void noteFailure(const std::string& why) {
        if (failure_.empty())
            failure_ = why;
    }

protected:
    // A touch from the window or the script, in portrait view points.
    void deliverTouch(const host::TouchEvent& touch);
    // A key of the phone to the current screen; dropped, as touches are, while
    // interaction events are ignored.
    void deliverKey(int code, bool pressed);
    virtual host::RunLoop& loop() = 0;
    // Called after launch and before the loop runs; false ends the run at once.
    virtual bool willRun() { return true; }
    // Called after termination; the exit status of run().
    virtual int didTerminate() { return 0; }

    std::string failure_;   // see failure()
    double traceStart_ = 0; // the run loop's time when run() began

private:
    std::unique_ptr<kroxAppDelegate> delegate_;
    kroxView* view_ = nullptr;
    Services services_;
    bool ignoringTouches_ = false;
    bool traceViews_ = false;
};

// The game in a 480 x 320 window (scaled up on large screens) on the real clock, with
// the SDL audio device and the arrow keys tilting the accelerometer. Escape is the
// phone's back key (the right soft key) and F11 switches desktop fullscreen.
//
// A pilot may play in the window, to be watched (krox --autoplay): its touches go the
// way the mouse's go, and it is told of every presented frame and view entered.
class WindowedApplication final : public Application, public PilotHost {
public:
    explicit WindowedApplication(int scale = 0, bool fullscreen = false);
    ~WindowedApplication() override;

    bool createWindow(std::string* error) override;
    bool createDrawable(std::string* error) override;
    void setIdleTimerDisabled(bool disabled) override;
    void viewEntered(int view) override;

    // The pilot's callbacks, set before run().
    void setPilot(std::function<void()> framePresented, std::function<void(int view)> viewEntered);
    void touch(host::TouchEvent::Phase phase, int id, float x, float y) override;
    double now() override;
    host::Frame grabFrame() override { return {}; }
    void stop(bool failed) override;
    bool scriptDone() const override { return true; }
    void capture(const std::string&) override {}

protected:
    host::RunLoop& loop() override;
    int didTerminate() override { return failed_ ? 1 : 0; }

private:
    struct Backends;
    std::unique_ptr<Backends> backends_;
    int scale_;
    bool fullscreen_;
    std::function<void()> framePresented_;
    std::function<void(int)> viewEntered_;
    bool failed_ = false;
};

} // namespace shell
