#pragma once
// Shared fixture of the Filler tests: a small colour and depth buffer inside a frame
// of canary words and entries, so a write outside the clip rectangle shows, plus
// vertex records built from pixel coordinates and a text picture of what was drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "com/velmora/m3g/Filler.h"
#include "platform/PngWriter.h"

namespace krox::test {

using FillVertex = javax::microedition::m3g::VertexBufferVertex;

// The fill flags and the clear colour that several Filler tests use.
inline constexpr unsigned int kStore = com::velmora::m3g::Filler::FILL_STORE;
inline constexpr unsigned int kPerspective = com::velmora::m3g::Filler::FILL_PERSPECTIVE;
inline constexpr unsigned int kMipmap = com::velmora::m3g::Filler::FILL_MIPMAP;
inline constexpr std::uint32_t kBackground = 0xFF000000;

// A vertex at (x, y) pixels, with its colour, clipZ, fog factor and texture s, t.
inline FillVertex fillVertex(double x, double y, std::uint32_t colour = 0xFFFFFFFF, int w = 4096,
                             int fog = 65536, int s = 0, int t = 0) {
    FillVertex v{};
    v[FillVertex::color] = static_cast<int>(colour);
    v[FillVertex::clipZ] = w;
    v[FillVertex::screenX] = static_cast<int>(std::lround(x * 16));
    v[FillVertex::screenY] = static_cast<int>(std::lround(y * 16));
    v[FillVertex::fog] = fog;
    v[FillVertex::s] = s;
    v[FillVertex::t] = t;
    return v;
}

// Writes 0xAARRGGBB words (rows of `width`) as an RGB PNG into the folder named by
// KROX_KEEP_FRAMES, or into the test temporary folder when `always`; the path, or
// empty when nothing was written.
inline std::string keepFrame(const std::string& name, const std::vector<std::uint32_t>& argb, int width,
                             bool always = false) {
    const char* folder = std::getenv("KROX_KEEP_FRAMES");
    if (!folder && !always)
        return {};
    const std::string path = (folder ? std::string(folder) + "/" : ::testing::TempDir()) + name + ".png";
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t c : argb)
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                 static_cast<std::uint8_t>(c), 0xFF});
    const int height = static_cast<int>(argb.size()) / width;
    return host::writePng(path, width, height, rgba.data(), false, nullptr) ? path : std::string();
}

// A vertex with texture coordinates s and t (in texture units) and depth source w.
inline FillVertex texVertex(double x, double y, double s, double t, int w = 4096,
                            std::uint32_t colour = 0xFFFFFFFF, int fog = 65536) {
    return fillVertex(x, y, colour, w, fog, static_cast<int>(std::lround(s * 65536)),
                      static_cast<int>(std::lround(t * 65536)));
}

class FillCanvas {
public:
    static constexpr std::uint32_t kColourCanary = 0xDEADBEEF;
    static constexpr std::int16_t kDepthCanary = 0x5A5A;
    static constexpr int kMargin = 3;

    FillCanvas(int width = 16, int height = 12, std::uint32_t background = 0xFF000000, std::int16_t depth = 0)
        : width_(width), height_(height), full_(width + 2 * kMargin),
          colour_(static_cast<std::size_t>(full_ * (height + 2 * kMargin)), kColourCanary),
          depth_(colour_.size(), kDepthCanary) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                pixel(x, y) = background;
                depthAt(x, y) = depth;
            }
    }

    int width() const { return width_; }
    int height() const { return height_; }
    unsigned char* colourBuffer() { return reinterpret_cast<unsigned char*>(&pixel(0, 0)); }
    unsigned char* depthBuffer() { return reinterpret_cast<unsigned char*>(&depthAt(0, 0)); }
    int colourStride() const { return full_ * 4; }
    int depthStride() const { return full_ * 2; }

    std::uint32_t& pixel(int x, int y) { return colour_[index(x, y)]; }
    std::int16_t& depthAt(int x, int y) { return depth_[index(x, y)]; }

    // True when nothing outside the clip rectangle changed.
    bool canariesIntact() const {
        for (int y = -kMargin; y < height_ + kMargin; ++y)
            for (int x = -kMargin; x < width_ + kMargin; ++x) {
                if (x >= 0 && x < width_ && y >= 0 && y < height_)
                    continue;
                if (colour_[index(x, y)] != kColourCanary || depth_[index(x, y)] != kDepthCanary)
                    return false;
            }
        return true;
    }

    // One line per row: '#' where the colour differs from `background`, else '.'.
    std::string picture(std::uint32_t background = 0xFF000000) {
        std::string out;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x)
                out += pixel(x, y) != background ? '#' : '.';
            out += '\n';
        }
        return out;
    }
    // The same from the depth entries: '#' where the entry differs from `cleared`.
    std::string depthPicture(std::int16_t cleared = 0) {
        std::string out;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x)
                out += depthAt(x, y) != cleared ? '#' : '.';
            out += '\n';
        }
        return out;
    }

    bool sameAs(FillCanvas& other) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (pixel(x, y) != other.pixel(x, y) || depthAt(x, y) != other.depthAt(x, y))
                    return false;
        return true;
    }

    void fillPolygon(FillVertex a, FillVertex b, FillVertex c, unsigned int flags,
                     std::uint32_t colour = 0xFFFFFFFF, unsigned int alphaThreshold = 0,
                     unsigned int wBias = 0, int depthOffset = 0, unsigned int fogColour = 0) {
        com::velmora::m3g::Filler::FillPolygon(colourBuffer(), depthBuffer(), colourStride(), depthStride(),
                                               width_, height_, &a, &b, &c, flags, alphaThreshold, wBias,
                                               depthOffset, fogColour, colour);
    }

    void fillTexture(FillVertex a, FillVertex b, FillVertex c, unsigned int flags,
                     com::velmora::m3g::Filler::Texture* const* levels,
                     com::velmora::m3g::Filler::PixelSampler sampler, std::uint32_t colour = 0xFFFFFFFF,
                     unsigned int alphaThreshold = 0, unsigned int wBias = 0, int depthOffset = 0,
                     unsigned int fogColour = 0) {
        com::velmora::m3g::Filler::FillPolygonTexture(
            colourBuffer(), depthBuffer(), colourStride(), depthStride(), width_, height_, &a, &b, &c, flags,
            levels, sampler, alphaThreshold, wBias, depthOffset, fogColour, colour);
    }

    void fillReplace(FillVertex a, FillVertex b, FillVertex c, unsigned int flags,
                     com::velmora::m3g::Filler::Texture* const* levels, unsigned int alphaThreshold = 0,
                     unsigned int wBias = 0, int depthOffset = 0, unsigned int fogColour = 0) {
        com::velmora::m3g::Filler::FillPolygonTextureReplace(
            colourBuffer(), depthBuffer(), colourStride(), depthStride(), width_, height_, &a, &b, &c, flags,
            levels, alphaThreshold, wBias, depthOffset, fogColour);
    }

    void fillMulti(FillVertex a, FillVertex b, FillVertex c, unsigned int flags, int count,
                   com::velmora::m3g::Filler::Texture* const* const* levels,
                   const com::velmora::m3g::Filler::PixelSampler* samplers, std::uint32_t colour = 0xFFFFFFFF,
                   unsigned int alphaThreshold = 0, unsigned int wBias = 0, int depthOffset = 0,
                   unsigned int fogColour = 0) {
        com::velmora::m3g::Filler::FillPolygonMultiTexture(
            colourBuffer(), depthBuffer(), colourStride(), depthStride(), width_, height_, &a, &b, &c, flags,
            count, levels, samplers, alphaThreshold, wBias, depthOffset, fogColour, colour);
    }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>((y + kMargin) * full_ + x + kMargin);
    }

    int width_, height_, full_;
    std::vector<std::uint32_t> colour_;
    std::vector<std::int16_t> depth_;
};

} // namespace krox::test
