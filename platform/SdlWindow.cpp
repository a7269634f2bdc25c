/*
 * Opens an SDL window on X11 and hands its native display and window to EGL through handles_. Once
 * attach() has run, pump() is the real run loop's way of waiting for outside events. Each SDL
 * event goes through dispatch(). Mouse presses and fingers get small touch ids from TouchTracker,
 * are mapped onto the picture through placement_, and reach handler_ as TouchEvents; keys reach
 * handler_ as KeyEvents. Fullscreen uses the window manager's fullscreen state when the manager
 * supports it, and otherwise resizes the window over its display.
 */
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/RunLoop.h"
#include "platform/Window.h"

namespace host {

namespace {
constexpr unsigned kEglPlatformX11 = 0x31D5;
}

// A key that is already tracked keeps its id. Otherwise it takes the first free slot, so ids run
// from 1 to kMax. 0 means every slot is taken, and touch() never passes id 0 to the handler.
int TouchTracker::begin(std::int64_t key) {
    if (int id = find(key))
        return id;
    for (int i = 0; i < kMax; ++i) {
        if (!used_[i]) {
            used_[i] = true;
            keys_[i] = key;
            return i + 1;
        }
    }
    return 0;
}

int TouchTracker::find(std::int64_t key) const {
    for (int i = 0; i < kMax; ++i)
        if (used_[i] && keys_[i] == key)
            return i + 1;
    return 0;
}

// Returns the id the key had, or 0 for a key that is not tracked, so the caller can end a touch it
// never began without harm.
int TouchTracker::end(std::int64_t key) {
    int id = find(key);
    if (id)
        used_[id - 1] = false;
    return id;
}

void TouchTracker::clear() {
    std::fill(used_, used_ + kMax, false);
}

int TouchTracker::active() const {
    return static_cast<int>(std::count(used_, used_ + kMax, true));
}

bool SdlWindow::displayAvailable() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int scale, std::string* error,
                                           bool fullscreen) {
    // Every early return goes through this lambda, so the caller gets a reason in error and a null
    // window.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    if (!displayAvailable())
        return fail("no display (DISPLAY is not set)");
    // EGL draws on the native X11 window; a touch screen should not also move the mouse.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot start SDL video: ") + SDL_GetError());

    std::unique_ptr<SdlWindow> window(new SdlWindow);
    SDL_Rect usable{};
    const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    // With no scale asked for, it takes the largest whole scale that fits 90% of the usable area,
    // at least 1. If the area is 2.5 screens wide and 3 high, that gives min(2, 2) = 2.
    if (scale <= 0) {
        scale =
            known ? std::max(1, std::min(usable.w * 9 / 10 / kScreenWidth, usable.h * 9 / 10 / kScreenHeight))
                  : 1;
    } else if (known) {
        // A window larger than the display would hide part of the screen.
        scale = std::min(scale, std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight)));
    }
    window->scale_ = scale;
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_SHOWN);
    if (!sdl)
        return fail(std::string("cannot open the window: ") + SDL_GetError());
    window->window_ = sdl;
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    // The window manager may give a size other than the one asked for, so the placement comes from
    // the real size.
    window->resized(width, height);

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // If this fails, the unique_ptr's destructor still destroys the SDL window and quits the
    // subsystems.
    if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return fail("the window is not an X11 window");
    window->x11Window_ = info.info.x11.window;
    window->handles_.platform = kEglPlatformX11;
    window->handles_.display = info.info.x11.display;
    // handles_.window points into this object, so it stays valid only as long as the SdlWindow
    // lives.
    window->handles_.window = &window->x11Window_;
    if (fullscreen)
        window->setFullscreen(true);
    return window;
}

SdlWindow::~SdlWindow() {
    if (window_)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::windowManagerFullscreens() const {
    // An EWMH window manager names its check window on the root window, and lists
    // the fullscreen state among what it supports.
    auto* display = static_cast<Display*>(handles_.display);
    const Window root = DefaultRootWindow(display);
    // Reads one window-valued property and gives None when it is absent, has the wrong type, or
    // has more than one value.
    auto windowProperty = [&](Window window, const char* name) -> Window {
        Atom atom = XInternAtom(display, name, True);
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window value = None;
        if (atom != None &&
            XGetWindowProperty(display, window, atom, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == Success &&
            data && count == 1 && format == 32)
            value = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return value;
    };
    const Window check = windowProperty(root, "_NET_SUPPORTING_WM_CHECK");
    // The check window must name itself. A property left behind by a window manager that has
    // exited fails this test.
    if (check == None || windowProperty(check, "_NET_SUPPORTING_WM_CHECK") != check)
        return false;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom state = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || state == None)
        return false;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // Up to 4096 supported atoms are read, and fullscreen counts only if _NET_WM_STATE_FULLSCREEN
    // is among them.
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        found = std::find(atoms, atoms + count, state) != atoms + count;
    }
    if (data)
        XFree(data);
    return found;
}

bool SdlWindow::fullscreen() const {
    return fullscreen_;
}

void SdlWindow::setFullscreen(bool on) {
    auto* window = static_cast<SDL_Window*>(window_);
    if (on == fullscreen_)
        return;
    fullscreen_ = on;
    if (on) {
        // The windowed geometry is saved before leaving windowed mode, so that
        // setFullscreen(false) can restore it; placed_ records that it was saved.
        SDL_GetWindowPosition(window, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window, &windowedWidth_, &windowedHeight_);
        placed_ = true;
        if (windowManagerFullscreens()) {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            // Nobody else will: the window itself covers its display.
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0)
                return;
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
            SDL_RaiseWindow(window);
        }
        return;
    }
    // Only the window manager's path set SDL's fullscreen flag. The path that covers the display
    // by hand is undone just by the size and position below.
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)
        SDL_SetWindowFullscreen(window, 0);
    // The size the player gave the window; a window opened fullscreen has had none yet.
    SDL_SetWindowSize(window, placed_ ? windowedWidth_ : kScreenWidth * scale_,
                      placed_ ? windowedHeight_ : kScreenHeight * scale_);
    // Nor a place: the middle of the display.
    SDL_SetWindowPosition(window, placed_ ? windowedX_ : static_cast<int>(SDL_WINDOWPOS_CENTERED),
                          placed_ ? windowedY_ : static_cast<int>(SDL_WINDOWPOS_CENTERED));
}

void SdlWindow::setIcon(const std::uint32_t* argb, int width, int height) {
    // The surface borrows argb's pixels without copying them, so argb must hold width x height
    // pixels of 32 bits.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), width, height,
                                                           32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return;
    SDL_SetWindowIcon(static_cast<SDL_Window*>(window_), icon);
    SDL_FreeSurface(icon);
}

void SdlWindow::setScreenSaverEnabled(bool enabled) {
    if (enabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void SdlWindow::attach(RealRunLoop& loop) {
    // The pump captures this and the loop, so the window must outlive the loop's use of it.
    loop.setEventPump([this, &loop](double deadline) { return pump(loop, deadline); });
}

bool SdlWindow::pump(RealRunLoop& loop, double deadline) {
    SDL_Event event;
    bool got;
    if (deadline == RunLoop::kForever) {
        got = SDL_WaitEvent(&event) != 0;
    } else {
        double wait = (deadline - loop.clock().now()) * 1000.0;
        // The wait is rounded up to whole milliseconds. Rounding down could return just before the
        // deadline, and the loop would wait again for 0 ms.
        got = SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(std::max(0.0, wait)))) != 0;
    }
    // After the first event, everything already queued is drained without blocking.
    while (got) {
        dispatch(&event);
        got = SDL_PollEvent(&event) != 0;
    }
    // Several expose and resize events in one pump lead to a single exposed() call.
    if (exposed_) {
        exposed_ = false;
        if (handler_.exposed)
            handler_.exposed();
    }
    // It always returns true, so a run with a window never ends for lack of events.
    return true;
}

void SdlWindow::resized(int width, int height) {
    placement_ = placeScreen(width, height, kScreenWidth, kScreenHeight);
}

bool SdlWindow::touch(TouchEvent::Phase phase, int id, float windowX, float windowY) {
    float x, y;
    bool onScreen = placement_.toPicture(windowX, windowY, x, y);
    // A press off the picture, on a bar, is refused and the caller frees its id. Moves and ends
    // that stray off the picture are still delivered, with coordinates outside it.
    if (phase == TouchEvent::Phase::Began && !onScreen)
        return false;
    // lastPoints_ holds each live touch's last window point for cancelTouches(); an end or a
    // cancel drops it.
    if (id != 0 && (phase == TouchEvent::Phase::Began || phase == TouchEvent::Phase::Moved))
        lastPoints_[id] = {windowX, windowY};
    else
        lastPoints_.erase(id);
    if (handler_.touch && id != 0) {
        TouchEvent event{phase, id, 0, 0};
        screenPixelToView(x, y, event.x, event.y);
        handler_.touch(event);
    }
    return true;
}

void SdlWindow::cancelTouches() {
    // The map is swapped out first because touch() erases from lastPoints_ while the loop walks
    // the entries.
    std::map<int, std::pair<float, float>> down;
    down.swap(lastPoints_);
    for (const auto& [id, point] : down)
        touch(TouchEvent::Phase::Cancelled, id, point.first, point.second);
    fingers_.clear();
    mouseDown_ = false;
}

void SdlWindow::forgetLostRelease() {
    // SDL keeps its own record of the held buttons and drops a press of a button it
    // believes held. A release it never saw (the pointer was taken by a window
    // manager, or the window went away, while the button was down) would cost the
    // next click; the server knows the button is up, so SDL is told of the release.
    if (!(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK))
        return;
    auto* display = static_cast<Display*>(handles_.display);
    Window root, child;
    int rootX, rootY, x, y;
    unsigned buttons = 0;
    // If the server still has the button down, the hold is real and SDL's record is right.
    if (!XQueryPointer(display, x11Window_, &root, &child, &rootX, &rootY, &x, &y, &buttons) ||
        (buttons & Button1Mask))
        return;
    XEvent release{};
    release.xbutton.type = ButtonRelease;
    release.xbutton.display = display;
    release.xbutton.window = x11Window_;
    release.xbutton.root = DefaultRootWindow(display);
    release.xbutton.time = CurrentTime;
    release.xbutton.state = Button1Mask;
    release.xbutton.button = Button1;
    release.xbutton.same_screen = True;
    XSendEvent(display, x11Window_, False, ButtonReleaseMask, &release);
    XFlush(display);
}

void SdlWindow::dispatch(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    SDL_Window* window = static_cast<SDL_Window*>(window_);
    int windowWidth = 0, windowHeight = 0;
    // The size is read on every event because finger positions are fractions of the current window
    // size.
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    // Touch positions are fractions of the window.
    auto fingerX = [&] { return e.tfinger.x * static_cast<float>(windowWidth); };
    auto fingerY = [&] { return e.tfinger.y * static_cast<float>(windowHeight); };
    switch (e.type) {
    case SDL_QUIT:
        if (handler_.closeRequested)
            handler_.closeRequested();
        break;
    case SDL_WINDOWEVENT:
        // Window events for other windows are ignored.
        if (e.window.windowID != SDL_GetWindowID(window))
            break;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            resized(e.window.data1, e.window.data2);
            exposed_ = true;
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            exposed_ = true;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The release may never come (it lands on another window): the press ends
            // here, before the handler stops touches reaching the game.
            cancelTouches();
            if (handler_.focusLost)
                handler_.focusLost();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            forgetLostRelease();
            if (handler_.focusGained)
                handler_.focusGained();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Presses that SDL makes up from touches are skipped, so that a finger is not delivered
        // twice. Only one left-button hold is tracked at a time.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_)
            break;
        // The mouse is tracked under the key -1 alongside the fingers, so it takes a slot like any
        // finger.
        mouseId_ = fingers_.begin(-1);
        mouseDown_ = touch(TouchEvent::Phase::Began, mouseId_, static_cast<float>(e.button.x),
                           static_cast<float>(e.button.y));
        // A press off the picture gives its slot back at once.
        if (!mouseDown_)
            fingers_.end(-1);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
            break;
        touch(TouchEvent::Phase::Moved, mouseId_, static_cast<float>(e.motion.x),
              static_cast<float>(e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
            break;
        mouseDown_ = false;
        // end(-1) both frees the slot and yields the id the press had.
        touch(TouchEvent::Phase::Ended, fingers_.end(-1), static_cast<float>(e.button.x),
              static_cast<float>(e.button.y));
        break;
    case SDL_FINGERDOWN:
        // A second down for a finger that is already tracked is ignored. A refused down frees the
        // slot it had just taken.
        if (!fingers_.find(e.tfinger.fingerId) &&
            !touch(TouchEvent::Phase::Began, fingers_.begin(e.tfinger.fingerId), fingerX(), fingerY()))
            fingers_.end(e.tfinger.fingerId);
        break;
    case SDL_FINGERMOTION:
        // A finger that is not tracked finds id 0, so the move reaches no handler.
        touch(TouchEvent::Phase::Moved, fingers_.find(e.tfinger.fingerId), fingerX(), fingerY());
        break;
    case SDL_FINGERUP:
        touch(TouchEvent::Phase::Ended, fingers_.end(e.tfinger.fingerId), fingerX(), fingerY());
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Key repeats are dropped, so each key gives one down and one up. Unmapped keys still
        // arrive as Other.
        if (handler_.key && !e.key.repeat) {
            KeyEvent::Key key = KeyEvent::Key::Other;
            switch (e.key.keysym.sym) {
            case SDLK_LEFT:
                key = KeyEvent::Key::Left;
                break;
            case SDLK_RIGHT:
                key = KeyEvent::Key::Right;
                break;
            case SDLK_UP:
                key = KeyEvent::Key::Up;
                break;
            case SDLK_DOWN:
                key = KeyEvent::Key::Down;
                break;
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
                key = KeyEvent::Key::Back;
                break;
            case SDLK_F11:
                key = KeyEvent::Key::Fullscreen;
                break;
            default:
                break;
            }
            handler_.key(KeyEvent{e.type == SDL_KEYDOWN, key});
        }
        break;
    default:
        break;
    }
}

} // namespace host
