// krox_m3gview: a developer tool that shows an M3G file through the game's renderer,
// either as PNG frames written headless or animated in a window.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "platform/Files.h"
#include "platform/FrameGrabber.h"
#include "platform/HeadlessGLContext.h"
#include "platform/PngWriter.h"
#include "platform/Process.h"
#include "platform/RunLoop.h"
#include "platform/Window.h"
#include "platform/WindowGLContext.h"
#include "tools/m3gview/ModelView.h"

namespace {

const char* kUsage = "usage: krox_m3gview [options] FILE\n"
                     "\n"
                     "Shows an M3G file through the game's renderer on its 480 x 320 screen. FILE is a\n"
                     "path, or a resource name of the bundle (\"character\", \"/stage.m3g\"). The file's\n"
                     "World is shown with its camera; a file without one has its root nodes put in a\n"
                     "World, and a World without an active camera gets one that frames its meshes and\n"
                     "sprites (its lights and cameras do not count).\n"
                     "\n"
                     "The images and M3G files that FILE names as external references are looked up\n"
                     "beside FILE first, then in the --bundle folder. A reference must be a plain file\n"
                     "name: one that leaves the folder (\"../x.png\", \"/etc/x.png\", \"sub/x.png\") or\n"
                     "has a scheme (\"http://...\") is refused, as is one found in neither folder.\n"
                     "\n"
                     "options:\n"
                     "  --out DIR       write frames as DIR/frame-NNNN.png without a display (default\n"
                     "                  without --window: the current folder)\n"
                     "  --time MS       world time of the first frame in milliseconds (default 0)\n"
                     "  --frames N      how many frames to write (default 1)\n"
                     "  --step MS       world time between frames (default 100)\n"
                     "  --window        show the animation in a window instead, until it is closed\n"
                     "  --software      draw the frames with the software renderer (no GL context)\n"
                     "  --bundle DIR    where resource names, and the references not found beside FILE,\n"
                     "                  are looked up (default: the bundle built beside krox)\n"
                     "  --help          this text\n"
                     "\n"
                     "Exit status: 0 on success, 1 when the file cannot be shown or a frame cannot be\n"
                     "written, 2 for a usage error.\n";

// Exit status 2 for usage errors and 1 from failure, as kUsage states.
int usageError(const std::string& why) {
    std::fprintf(stderr, "krox_m3gview: %s (see krox_m3gview --help)\n", why.c_str());
    return 2;
}

int failure(const std::string& why) {
    std::fprintf(stderr, "krox_m3gview: %s\n", why.c_str());
    return 1;
}

// The surface comes before the file: images and strips take the form of the path
// that is active when they are read.
int writeFrames(const std::string& file, const std::string& bundle, const std::string& out, int time,
                int frames, int step) {
    std::string error;
    std::unique_ptr<host::HeadlessGLContext> gl = host::HeadlessGLContext::create(&error);
    if (!gl)
        return failure("no headless OpenGL ES context: " + error);
    // The context is installed for the whole inner block and removed only after it closes, so the
    // surface and the view are destroyed while the context is still installed.
    host::GLContext::install(gl.get());
    int status = 0;
    {
        // Declared before the surface in the same block, so the pixel memory the surface draws
        // into outlives it.
        std::vector<std::uint32_t> pixels(480 * 320);
        com::velmora::memory::Reference<com::velmora::m3g::OpenGL> surface(
            new com::velmora::m3g::OpenGL(pixels.data(), 480, 320, 24, true, nullptr));
        m3gview::ModelView view;
        // Tested after the surface is built. On failure the load is skipped, and the frame loop
        // does not run because status is already nonzero.
        if (!com::velmora::m3g::OpenGL::instance)
            status = failure("the screen surface cannot draw: " + com::velmora::m3g::OpenGL::initError());
        else if (!view.load(file, bundle, &error))
            status = failure(error);
        // Frame i is drawn at time + i × step; for example time 0, step 100 and 3 frames give 0,
        // 100 and 200 into frame-0000 to frame-0002. The loop stops at the first write that fails.
        for (int i = 0; i < frames && status == 0; ++i) {
            view.draw(*surface, time + i * step);
            char name[32];
            // %04d pads to at least four digits, so the largest allowed count of 100000 frames
            // needs five digits and still fits the 32-byte buffer.
            std::snprintf(name, sizeof name, "/frame-%04d.png", i);
            std::string path = out + name;
            // The PNG is grabbed from the GL context after draw has flushed the surface.
            if (!host::FrameGrabber::grab(*gl).writePng(path, &error))
                status = failure("cannot write " + path + ": " + error);
            else
                std::printf("%s\n", path.c_str());
        }
    }
    host::GLContext::install(nullptr);
    return status;
}

// The software renderer into a plain 24-bit Graphics; no GL context exists, so the
// file loads in the software path's form.
int writeSoftwareFrames(const std::string& file, const std::string& bundle, const std::string& out, int time,
                        int frames, int step) {
    std::string error;
    std::vector<std::uint32_t> pixels(480 * 320);
    com::velmora::memory::Reference<javax::microedition::lcdui::Graphics> graphics(
        new javax::microedition::lcdui::Graphics(pixels.data(), 480, 320, 24, false));
    m3gview::ModelView view;
    if (!view.load(file, bundle, &error))
        return failure(error);
    // Each pixel's bits 16–23, 8–15 and 0–7 become red, green and blue, and alpha is always 255;
    // for example 0x112233 becomes 0x11, 0x22, 0x33, 0xFF.
    std::vector<std::uint8_t> rgba(480 * 320 * 4);
    for (int i = 0; i < frames; ++i) {
        view.draw(*graphics, time + i * step);
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            rgba[4 * p] = std::uint8_t(pixels[p] >> 16);
            rgba[4 * p + 1] = std::uint8_t(pixels[p] >> 8);
            rgba[4 * p + 2] = std::uint8_t(pixels[p]);
            rgba[4 * p + 3] = 0xFF;
        }
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%04d.png", i);
        std::string path = out + name;
        // The first frame that cannot be written ends the run with status 1; earlier frames stay
        // on disk.
        if (!host::writePng(path, 480, 320, rgba.data(), false, &error))
            return failure("cannot write " + path + ": " + error);
        std::printf("%s\n", path.c_str());
    }
    return 0;
}

// The window is opened first, then its GL context is created and installed, and only then are the
// surface and the file loaded.
int showWindow(const std::string& file, const std::string& bundle, int time) {
    std::string error;
    std::unique_ptr<host::SdlWindow> window = host::SdlWindow::open("krox_m3gview", 0, &error);
    if (!window)
        return failure("no window: " + error);
    std::unique_ptr<host::WindowGLContext> gl = host::WindowGLContext::create(*window, &error);
    if (!gl)
        return failure("no OpenGL ES context on the window: " + error);
    host::GLContext::install(gl.get());
    host::RealRunLoop loop;
    window->attach(loop);
    host::WindowHandler handler;
    // A close request makes loop.run return, which ends the scope and uninstalls the context.
    handler.closeRequested = [&] { loop.quit(); };
    window->setHandler(handler);
    {
        std::vector<std::uint32_t> pixels(480 * 320);
        com::velmora::memory::Reference<com::velmora::m3g::OpenGL> surface(
            new com::velmora::m3g::OpenGL(pixels.data(), 480, 320, 24, true, nullptr));
        m3gview::ModelView view;
        if (!view.load(file, bundle, &error)) {
            // The context is uninstalled on this early return as well.
            host::GLContext::install(nullptr);
            return failure(error);
        }
        double start = loop.clock().now();
        // The timer fires every 1/30 s, and each tick sets world time to the start time plus the
        // milliseconds elapsed; for example --time 500 after 2.5 s gives 3000. The lambda captures
        // by reference, and view, surface and loop all live until run returns.
        loop.addTimer(start, 1.0 / 30, [&] {
            view.draw(*surface, time + static_cast<int>((loop.clock().now() - start) * 1000));
        });
        loop.run();
    }
    host::GLContext::install(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    host::keepHeap();
    // Without --out the frames go to the current folder; without --bundle the build-time
    // KROX_BUNDLE_DIR is used.
    std::string file, out = ".", bundle = KROX_BUNDLE_DIR;
    int time = 0, frames = 1, step = 100;
    bool window = false, software = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // v is the next argument or null. Options that take a value consume it by advancing i.
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--window") {
            window = true;
        } else if (arg == "--software") {
            software = true;
        } else if (arg == "--out") {
            if (!v)
                return usageError("--out needs a directory");
            out = v;
            ++i;
        } else if (arg == "--time") {
            // parseWholeNumber limits each value to the range in its message, and a missing value
            // gives the same error.
            if (!v || !host::parseWholeNumber(v, 0, 100000000, time))
                return usageError("--time needs milliseconds from 0 to 100000000");
            ++i;
        } else if (arg == "--frames") {
            if (!v || !host::parseWholeNumber(v, 1, 100000, frames))
                return usageError("--frames needs a count from 1 to 100000");
            ++i;
        } else if (arg == "--step") {
            if (!v || !host::parseWholeNumber(v, 0, 1000000, step))
                return usageError("--step needs milliseconds from 0 to 1000000");
            ++i;
        } else if (arg == "--bundle") {
            if (!v)
                return usageError("--bundle needs a directory");
            bundle = v;
            ++i;
        } else if (!arg.empty() && arg[0] == '-') {
            return usageError("unknown option " + arg);
        } else if (file.empty()) {
            file = arg;
        } else {
            return usageError("one file at a time");
        }
    }
    if (file.empty())
        return usageError("no file given");
    // The folder is checked only for frame output, so --window ignores --out.
    if (!window && !host::isDirectory(out))
        return usageError("--out must name an existing directory");
    // --software exists only for frame output.
    if (window && software)
        return usageError("--software writes frames; it cannot show a window");
    if (software)
        return writeSoftwareFrames(file, bundle, out, time, frames, step);
    // GL frames are the default when neither --window nor --software is given.
    return window ? showWindow(file, bundle, time) : writeFrames(file, bundle, out, time, frames, step);
}
