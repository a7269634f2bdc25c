/*
 * Reads the bound framebuffer's colour buffer back from GL and turns it into the landscape Frame
 * the player sees. grab takes the drawable size from the context, readPortrait flips GL's
 * bottom-up rows to top-down, and toLandscape turns that a quarter turn, swapping width and
 * height. Frames hold four RGBA bytes per pixel, which pixel repacks as 0xAARRGGBB and writePng
 * hands to the PNG writer.
 */
#include "platform/FrameGrabber.h"

#include <cstring>

#include "platform/GLContext.h"
#include "platform/PngWriter.h"
#include "platform/gl.h"

namespace host {

std::uint32_t Frame::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    // Bytes are stored R, G, B, A, so alpha moves to the top byte: bytes 10, 20, 30, 255 give
    // 0xFF0A141E.
    return static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
}

bool Frame::writePng(const std::string& path, std::string* error) const {
    // keepAlpha is false, so the file holds RGB and each pixel's alpha byte is dropped.
    return host::writePng(path, width, height, rgba.data(), false, error);
}

Frame FrameGrabber::readPortrait(int width, int height) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<std::uint8_t> bottomUp(frame.rgba.size());
    GLint alignment = 4;
    // The caller's pack alignment is saved and put back so the read leaves GL state as it was.
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // glReadPixels fills the bottom row first; copying row height-1-y to row y gives the
    // top-to-bottom order Frame keeps.
    for (int y = 0; y < height; ++y)
        std::memcpy(frame.rgba.data() + y * stride, bottomUp.data() + (height - 1 - y) * stride, stride);
    return frame;
}

Frame FrameGrabber::toLandscape(const Frame& portrait) {
    // Landscape (x, y) lies at portrait (width - 1 - y, x).
    Frame frame;
    frame.width = portrait.height;
    frame.height = portrait.width;
    frame.rgba.resize(portrait.rgba.size());
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t* from =
                portrait.rgba.data() +
                (static_cast<std::size_t>(x) * portrait.width + (portrait.width - 1 - y)) * 4;
            std::memcpy(frame.rgba.data() + (static_cast<std::size_t>(y) * frame.width + x) * 4, from, 4);
        }
    }
    return frame;
}

Frame FrameGrabber::grab(const GLContext& context) {
    return toLandscape(readPortrait(context.drawableWidth(), context.drawableHeight()));
}

} // namespace host
