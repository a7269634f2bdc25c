#pragma once
// A virtual X server for the tests of the real window: Xvfb with one screen of a
// chosen size, on a display number the server picks itself (-displayfd), so test
// programs running at the same time never share one. DISPLAY names it while the
// object lives; xdotool moves the pointer, presses keys and places windows on it.
// Without Xvfb or xdotool the display is unavailable and why() says which is missing.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace krox::test {

// Starts a program with its output thrown away (a child holding the test's output
// open would keep ctest waiting after the test ends); -1 when it cannot start.
pid_t spawnQuietly(const std::vector<std::string>& argv);

// Whether a program is on the PATH.
bool onPath(const std::string& program);

class VirtualDisplay {
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool available() const { return server_ > 0; }
    const std::string& why() const { return why_; }
    const std::string& name() const { return name_; }

    // Runs `xdotool <arguments>` on this display and waits for it: true when it
    // succeeded; its standard output goes to `output`.
    bool xdotool(const std::string& arguments, std::string* output = nullptr) const;

    // A window's place and size as "x,y WxH" (xdotool's window id); "" when xdotool
    // cannot tell.
    std::string geometry(const std::string& window) const;

    // The icon a window shows (its _NET_WM_ICON: width, height, then 0xAARRGGBB pixels
    // rows top first); empty when it has none. `window` is the id as xdotool prints it.
    std::vector<std::uint32_t> windowIcon(const std::string& window) const;

private:
    pid_t server_ = -1;
    std::string name_;
    std::string why_;
    bool hadDisplay_ = false;
    std::string previousDisplay_;
};

} // namespace krox::test
