/*
 * Runs the game's application lifecycle. run() installs the shell's services and run loop, creates
 * the delegate and launches it, then activates and runs the loop only if launching set a content
 * view; it then terminates and combines the exit statuses. Touches and keys reach the content view
 * through deliverTouch and deliverKey unless interaction events are being ignored.
 * WindowedApplication binds this lifecycle to an SDL window, SDL audio, an arrow-key accelerometer
 * and a GL context, and turns window focus changes into the delegate's resign and become-active
 * calls. It also passes presented frames and entered views on to a pilot.
 */
#include "shell/Application.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/AppCanvas.h"
#include "javax/microedition/lcdui/PngDecoder.h"
#include "platform/Accelerometer.h"
#include "platform/Browser.h"
#include "platform/Files.h"
#include "platform/RunLoop.h"
#include "platform/SdlAudioOutput.h"
#include "platform/WindowGLContext.h"
#include "shell/kroxAppDelegate.h"
#include "shell/kroxView.h"

namespace shell {

namespace {
// Set at the start of run() and cleared at its end, so shared() returns null outside a run.
Application* sharedApplication = nullptr;
}

Application::Application() = default;
Application::~Application() = default;

Application* Application::shared() {
    return sharedApplication;
}

bool Application::openURL(const std::string& url) {
    return host::Browser::current().open(url);
}

void Application::deliverTouch(const host::TouchEvent& touch) {
    // Events are dropped before setContentView has given a view, as well as while interaction is
    // ignored.
    if (ignoringTouches_ || !view_)
        return;
    switch (touch.phase) {
    case host::TouchEvent::Phase::Began:
        view_->touchesBegan(touch);
        break;
    case host::TouchEvent::Phase::Moved:
        view_->touchesMoved(touch);
        break;
    case host::TouchEvent::Phase::Ended:
        view_->touchesEnded(touch);
        break;
    case host::TouchEvent::Phase::Cancelled:
        view_->touchesCancelled(touch);
        break;
    }
}

void Application::deliverKey(int code, bool pressed) {
    if (ignoringTouches_ || !view_)
        return;
    if (pressed)
        view_->keyDown(code);
    else
        view_->keyUp(code);
}

// Linear search of kViewNames; an id with no entry falls back to its number, so an unnamed 42
// gives "42".
std::string Application::viewName(int view) {
    for (const defaultpkg::IdName& name : defaultpkg::kViewNames)
        if (name.id == view)
            return std::string(name.name);
    return std::to_string(view);
}

void Application::viewEntered(int view) {
    if (!traceViews_)
        return;
    // Seconds on the run loop's clock since run() began, since traceStart_ is taken there.
    const double t = loop().clock().now() - traceStart_;
    // The intro and its decision views also name the cut scene they play.
    if (view == defaultpkg::View::GameIntro || view == defaultpkg::View::GameIntroDecision ||
        view == defaultpkg::View::GameIntroDecisionComment)
        std::printf("%.3f view %d %s %d\n", t, view, viewName(view).c_str(),
                    defaultpkg::AppZEBKROX::currentCutScene);
    else
        std::printf("%.3f view %d %s\n", t, view, viewName(view).c_str());
    std::fflush(stdout); // in order with the messages on the error stream
}

int Application::run() {
    sharedApplication = this;
    traceStart_ = loop().clock().now();
    failure_.clear();
    services_ = Services();
    host::ShellServices::install(&services_);
    host::RunLoop::install(&loop());
    delegate_ = std::make_unique<kroxAppDelegate>(*this);
    delegate_->applicationDidFinishLaunching();
    // Stays 1 when launching left no content view; the loop is then never run.
    int status = 1;
    if (view_) {
        delegate_->applicationDidBecomeActive(); // the activation that follows launch
        if (willRun())
            loop().run();
        status = 0;
    }
    delegate_->applicationWillTerminate();
    // The first non-zero status wins, in order: launch failure, the game's exit status, then
    // didTerminate(). For example, a launch that succeeds and a game that exits 0 in a window
    // whose pilot stopped with failure returns 1.
    if (status == 0)
        status = services_.exitStatus();
    if (status == 0)
        status = didTerminate();
    // Because noteFailure keeps the first reason, a reason the shell already noted wins over the
    // game's.
    if (status != 0)
        noteFailure(services_.failure()); // the game's reason, when the shell had none
    // The delegate goes while the run loop and services are still installed; they are uninstalled
    // only afterwards.
    delegate_.reset();
    view_ = nullptr;
    host::RunLoop::install(nullptr);
    host::ShellServices::install(nullptr);
    sharedApplication = nullptr;
    return status;
}

// -- The window --

namespace {

// The bundle's icon.png on the window; a bundle without one leaves the window as the
// window system draws it.
void setWindowIcon(host::SdlWindow& window) {
    const std::string path = host::Files::current().bundleDirectory() + "/icon.png";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    // The whole file is read into memory before decoding.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    javax::microedition::lcdui::PngDecoder::Result icon =
        javax::microedition::lcdui::PngDecoder::decode(bytes.data(), bytes.size());
    if (!icon) {
        std::fprintf(stderr, "krox: the window icon %s cannot be read: %s\n", path.c_str(),
                     icon.errorMessage);
        return;
    }
    // The decoded pixels are handed over as 32-bit values, width by height.
    window.setIcon(reinterpret_cast<const std::uint32_t*>(icon.pixels->elements), icon.width, icon.height);
}

} // namespace

// The audio and accelerometer are installed globally by the constructor, while the window and GL
// context appear only through createWindow and createDrawable. active starts true, so the first
// focus of a new window is not reported as becoming active.
struct WindowedApplication::Backends {
    host::RealRunLoop loop;
    host::SdlAudioOutput audio;
    host::KeyAccelerometer accelerometer;
    std::unique_ptr<host::SdlWindow> window;
    std::unique_ptr<host::WindowGLContext> gl;
    bool active = true;
};

WindowedApplication::WindowedApplication(int scale, bool fullscreen)
    : backends_(std::make_unique<Backends>()), scale_(scale), fullscreen_(fullscreen) {
    host::AudioOutput::install(&backends_->audio);
    host::Accelerometer::install(&backends_->accelerometer);
}

// Teardown runs in reverse: the GL context is uninstalled and destroyed before the window it draws
// into, then the globals installed in the constructor are cleared.
WindowedApplication::~WindowedApplication() {
    host::GLContext::install(nullptr);
    backends_->gl.reset();
    backends_->window.reset();
    host::Accelerometer::install(nullptr);
    host::AudioOutput::install(nullptr);
}

host::RunLoop& WindowedApplication::loop() {
    return backends_->loop;
}

bool WindowedApplication::createWindow(std::string* error) {
    backends_->window = host::SdlWindow::open("krox", scale_, error, fullscreen_);
    if (!backends_->window) {
        // The hint is added only when there is no display at all, not for other failures to open.
        if (error && !host::SdlWindow::displayAvailable())
            *error += "; krox --headless runs the game without one";
        return false;
    }
    host::SdlWindow& window = *backends_->window;
    setWindowIcon(window);
    // Opened now rather than at the first sound, so that a machine without sound
    // says so once, at the start.
    if (!backends_->audio.open() || backends_->audio.silent())
        std::fprintf(stderr, "krox: no audio device: the game runs silent\n");
    // A scale_ of 0 asks for no particular scale; the warning appears only when the window chose a
    // smaller one than asked for.
    if (scale_ > 0 && window.scale() < scale_)
        std::fprintf(stderr, "krox: --scale %d does not fit the display; the window is scaled by %d\n",
                     scale_, window.scale());
    window.attach(backends_->loop);
    host::WindowHandler handler;
    handler.touch = [this](const host::TouchEvent& touch) { deliverTouch(touch); };
    // Arrow keys tilt the accelerometer both on press and on release. Back goes through
    // deliverKey, so it is dropped while interaction is ignored. Fullscreen toggles only on press,
    // so a release does not switch it back.
    handler.key = [this](const host::KeyEvent& key) {
        using Tilt = host::KeyAccelerometer::Key;
        switch (key.key) {
        case host::KeyEvent::Key::Left:
            backends_->accelerometer.setKey(Tilt::Left, key.pressed);
            break;
        case host::KeyEvent::Key::Right:
            backends_->accelerometer.setKey(Tilt::Right, key.pressed);
            break;
        case host::KeyEvent::Key::Up:
            backends_->accelerometer.setKey(Tilt::Up, key.pressed);
            break;
        case host::KeyEvent::Key::Down:
            backends_->accelerometer.setKey(Tilt::Down, key.pressed);
            break;
        case host::KeyEvent::Key::Back:
            deliverKey(defaultpkg::AppCanvas::KEY_SOFT_RIGHT, key.pressed);
            break;
        case host::KeyEvent::Key::Fullscreen:
            if (key.pressed)
                backends_->window->setFullscreen(!backends_->window->fullscreen());
            break;
        case host::KeyEvent::Key::Other:
            break;
        }
    };
    // Focus changes are the phone's resign and become active; only a regained focus
    // after a loss counts, not the first focus of a new window.
    handler.focusLost = [this] {
        if (!backends_->active)
            return;
        backends_->active = false;
        delegate().applicationWillResignActive();
    };
    handler.focusGained = [this] {
        if (backends_->active)
            return;
        backends_->active = true;
        delegate().applicationDidBecomeActive();
    };
    // Leaving the loop returns control to run(), which then terminates the delegate.
    handler.closeRequested = [this] { backends_->loop.quit(); };
    // Uncovered or resized: the last frame again, without a frame of the game, so a
    // paused game stays paused and an idle one is not woken.
    handler.exposed = [this] {
        if (backends_->gl)
            backends_->gl->showAgain();
    };
    window.setHandler(std::move(handler));
    return true;
}

bool WindowedApplication::createDrawable(std::string* error) {
    backends_->gl = host::WindowGLContext::create(*backends_->window, error);
    if (!backends_->gl)
        return false;
    // A still screen is not drawn into the window again every frame: scaling it up
    // and handing it to the display costs far more than comparing it.
    backends_->gl->setSkipsUnchangedFrames(true);
    // The observer is attached only when setPilot ran before this point; a pilot set later is
    // never told of presented frames.
    if (framePresented_)
        backends_->gl->setPresentObserver([this](std::uint64_t) { framePresented_(); });
    host::GLContext::install(backends_->gl.get());
    return true;
}

void WindowedApplication::viewEntered(int view) {
    // The trace line is printed before the pilot hears of the view.
    Application::viewEntered(view);
    if (viewEntered_)
        viewEntered_(view);
}

void WindowedApplication::setPilot(std::function<void()> framePresented,
                                   std::function<void(int)> viewEntered) {
    framePresented_ = std::move(framePresented);
    viewEntered_ = std::move(viewEntered);
}

void WindowedApplication::touch(host::TouchEvent::Phase phase, int id, float x, float y) {
    // The zero coordinates are filled in by landscapeToView, which converts the landscape pixels
    // to view coordinates.
    host::TouchEvent event{phase, id, 0, 0};
    host::landscapeToView(x, y, event.x, event.y);
    deliverTouch(event);
}

double WindowedApplication::now() {
    return backends_->loop.clock().now();
}

void WindowedApplication::stop(bool failed) {
    // Failure is sticky: a later stop(false) does not clear it, and didTerminate turns it into
    // status 1.
    failed_ = failed_ || failed;
    backends_->loop.quit();
}

void WindowedApplication::setIdleTimerDisabled(bool disabled) {
    // Has no effect before createWindow, since there is no window yet.
    if (backends_->window)
        backends_->window->setScreenSaverEnabled(!disabled);
}

} // namespace shell
