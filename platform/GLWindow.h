#pragma once
// What the windowed GL context needs of a window: its window system and native
// handles, in the form EGL's platform functions take them. The window itself (an
// SDL2 window with its touches and focus events) belongs to the window layer; any
// window that can answer this can carry the screen.

namespace host {

class GLWindow {
public:
    struct NativeHandles {
        // EGL_PLATFORM_X11_KHR (0x31D5) or EGL_PLATFORM_WAYLAND_KHR (0x31D8).
        unsigned platform = 0;
        // The X11 Display* or the wl_display*.
        void* display = nullptr;
        // What eglCreatePlatformWindowSurface takes: a pointer to the X11 Window id, or
        // the wl_egl_window*. It must stay valid while the context lives.
        void* window = nullptr;
    };

    virtual ~GLWindow() = default;
    virtual NativeHandles nativeHandles() const = 0;
};

} // namespace host
