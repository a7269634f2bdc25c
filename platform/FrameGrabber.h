#pragma once
// Reads frames back from GL and writes them as PNG. The screen is drawn on a portrait
// colour buffer (320 x 480) through a quarter-turn rotation; a grabbed frame is turned
// back into the landscape picture the player sees (480 x 320), so landscape pixel
// (x, y) of the frame is what the game drew at (x, y).
//
// Grabbing reads the framebuffer bound at the time of the call (the screen's
// framebuffer object while a surface exists, and during a present observer).

#include <cstdint>
#include <string>
#include <vector>

namespace host {

class GLContext;

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // 4 bytes per pixel, rows top to bottom

    bool empty() const { return rgba.empty(); }
    // 0xAARRGGBB of pixel (x, y); 0 outside the frame.
    std::uint32_t pixel(int x, int y) const;
    bool writePng(const std::string& path, std::string* error = nullptr) const;
};

class FrameGrabber {
public:
    // The bound framebuffer's colour buffer of the given size, rows top to bottom.
    static Frame readPortrait(int width, int height);
    // The landscape picture of a portrait frame.
    static Frame toLandscape(const Frame& portrait);
    // The landscape picture of the context's drawable.
    static Frame grab(const GLContext& context);
};

} // namespace host
