// Frames that repeat a settled frame are not drawn again where the context skips
// unchanged frames, and every presented frame still holds the pixels it holds when
// each frame is drawn: each script runs both ways on a fresh surface. Batches drawn
// from the frame log leave no client array pointing into it once it moves on.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "OpenGLSurface.h"
#include "com/velmora/m3g/GL.h"
#include "javax/microedition/lcdui/Image.h"
#include "platform/GLContext.h"
#include "support/GLRecorder.h"

using com::velmora::m3g::GL;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Image;

namespace {

Reference<Image> checkers(std::uint32_t a, std::uint32_t b) {
    ArrayReference<int> pixels = ArrayReference<int>::create(16 * 16);
    for (int i = 0; i < 16 * 16; ++i)
        pixels[i] = static_cast<int>(((i / 16 + i % 16) / 4) % 2 ? a : b);
    return Reference<Image>(new Image(pixels, 16, 16));
}

class OpenGLRepeatGLTest : public krox::test::SurfaceGLTest {
protected:
    struct Run {
        std::vector<host::Frame> frames; // after each flush
        std::uint64_t undrawn = 0;
        std::vector<std::string> arrayFaults; // client arrays outside the surface's memory at a draw
    };

    Run run(bool skipping, int frames, const std::function<void(krox::test::TestSurface&, int)>& paint) {
        context().setSkipsUnchangedFrames(skipping);
        surface = nullptr;
        surface = new krox::test::TestSurface(pixels.data()); // a new framebuffer, cleared
        surface->flush();
        Run result;
        const std::uint64_t before = context().undrawnCount();
        krox::test::GLRecorder recorder;
        recorder.checkArrays(
            [this](const void* begin, std::size_t bytes) { return surface->drawsFrom(begin, bytes); });
        for (int i = 0; i < frames; ++i) {
            paint(*surface, i);
            surface->flush();
            result.frames.push_back(host::FrameGrabber::grab(context()));
        }
        result.undrawn = context().undrawnCount() - before;
        result.arrayFaults = recorder.arrayFaults();
        context().setSkipsUnchangedFrames(false);
        return result;
    }

    // A menu-like frame: an opaque ground, a gradient, a clipped panel, a translucent
    // bar and images with alpha, `image` after `first`.
    static void still(krox::test::TestSurface& g, Image* image, std::uint32_t bar, Image* first) {
        g.setColor(0x203040);
        g.fillRect(0, 0, 480, 320);
        g.fillVerticalGradient(0, 0, 480, 60, static_cast<int>(0xFF4060C0), static_cast<int>(0xFF203040));
        g.setClip(100, 100, 50, 50);
        g.setColor(0xC0C000);
        g.fillRoundRect(90, 90, 80, 80, 10, 10);
        g.setClip(0, 0, 480, 320);
        g.setARGBColor(static_cast<int>(bar));
        g.fillRect(20, 200, 440, 40);
        g.drawImage(Reference<Image>(first), 0, 250, 0);
        for (int x = 0; x < 5; ++x)
            g.drawImage(Reference<Image>(image), 40 + 80 * x, 250, 0);
    }
};

TEST_F(OpenGLRepeatGLTest, EveryFrameHoldsThePixelsItHoldsWhenEachFrameIsDrawn) {
    Reference<Image> image = checkers(0xFFFF0000u, 0x400000FFu);
    Reference<Image> other = checkers(0xFF00FF00u, 0x80FFFFFFu);
    std::vector<std::uint32_t> block(24 * 24, 0xFF808080u);
    std::vector<Reference<Image>> kept;
    struct Case {
        const char* name;
        int frames;
        std::function<void(krox::test::TestSurface&, int)> paint;
        int leastUndrawn, mostUndrawn;
    };
    const Case cases[] = {
        {"a still frame", 12,
         [&](krox::test::TestSurface& g, int) { still(g, image.get(), 0x80FFFFFFu, other.get()); }, 9,
         9}, // the first frame makes the image's texture, the next two settle
        // Nothing opaque: the same operations brighten the pixels frame after frame
        // until they settle.
        {"a translucent veil", 40,
         [&](krox::test::TestSurface& g, int) {
             g.setARGBColor(static_cast<int>(0x40FFFFFFu));
             g.fillRect(0, 0, 480, 320);
         },
         1, 38},
        {"one frame differs in its middle", 20,
         [&](krox::test::TestSurface& g, int i) {
             still(g, image.get(), i == 8 ? 0x80FF00FFu : 0x80FFFFFFu, other.get());
         },
         14, 14},
        {"one frame stops short", 20,
         [&](krox::test::TestSurface& g, int i) {
             if (i == 8) { // half the canvas: not presented, and the next frame paints over it
                 g.setColor(0xFFFFFF);
                 g.fillRect(0, 0, 240, 320);
                 return;
             }
             still(g, image.get(), 0x80FFFFFFu, other.get());
         },
         14, 14},
        // The new image's texture is made mid-frame, the batch of the image before open.
        {"a new image", 20,
         [&](krox::test::TestSurface& g, int i) {
             if (i == 8) {
                 kept.push_back(image); // its texture is not deleted before the frame
                 image = checkers(0xFF00FF00u, 0x80FFFFFFu);
             }
             still(g, image.get(), 0x80FFFFFFu, other.get());
         },
         14, 14},
        // Frame 8 adds an image at its end: its held operations and the image are drawn
        // from the log, and frame 9 starts untextured.
        {"one frame ends with one image more", 20,
         [&](krox::test::TestSurface& g, int i) {
             still(g, image.get(), 0x80FFFFFFu, other.get());
             if (i == 8)
                 g.drawImage(Reference<Image>(other), 400, 100, 0);
         },
         14, 14},
        // Likewise, and the next frame starts with a light's shadows.
        {"a light after a frame ending with an image", 20,
         [&](krox::test::TestSurface& g, int i) {
             if (i == 9) {
                 ArrayReference<int> box = ArrayReference<int>::create(5);
                 const int values[] = {250, 150, 40, 20, 20}; // x, y, height, width, length
                 for (int k = 0; k < 5; ++k)
                     box[k] = values[k];
                 g.setColor(0xFFFFFF);
                 g.drawLight(240, 160, 10, 60, box, 5);
             }
             still(g, image.get(), 0x80FFFFFFu, other.get());
             if (i == 8)
                 g.drawImage(Reference<Image>(other), 400, 100, 0);
         },
         13, 13}, // the light's frame draws whole and settles nothing
        // The same operations on other texels.
        {"an image's texels replaced", 20,
         [&](krox::test::TestSurface& g, int i) {
             if (i == 8) {
                 std::vector<std::uint32_t> green(16 * 16, 0xFF00FF00u);
                 GL::uploadTexture(image->getTexture(), 0, 0, 16, 16, green.data());
             }
             still(g, image.get(), 0x80FFFFFFu, other.get());
         },
         14, 14},
        {"a block uploaded every frame", 10,
         [&](krox::test::TestSurface& g, int i) {
             still(g, other.get(), 0x80FFFFFFu, other.get());
             ArrayReference<int> rgb = ArrayReference<int>::create(24 * 24);
             for (int k = 0; k < 24 * 24; ++k)
                 rgb[k] = static_cast<int>(block[k]);
             g.drawRGB(rgb, 0, 24, 300, 100, 24, 24, false);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        image = checkers(0xFFFF0000u, 0x400000FFu);
        Run drawn = run(false, c.frames, c.paint);
        image = checkers(0xFFFF0000u, 0x400000FFu);
        Run skipped = run(true, c.frames, c.paint);
        EXPECT_EQ(drawn.undrawn, 0u) << c.name;
        EXPECT_EQ(drawn.arrayFaults, std::vector<std::string>{}) << c.name;
        EXPECT_EQ(skipped.arrayFaults, std::vector<std::string>{}) << c.name;
        EXPECT_GE(skipped.undrawn, static_cast<std::uint64_t>(c.leastUndrawn)) << c.name;
        EXPECT_LE(skipped.undrawn, static_cast<std::uint64_t>(c.mostUndrawn)) << c.name;
        ASSERT_EQ(skipped.frames.size(), drawn.frames.size()) << c.name;
        for (std::size_t i = 0; i < drawn.frames.size(); ++i)
            EXPECT_TRUE(skipped.frames[i].rgba == drawn.frames[i].rgba) << c.name << ": frame " << i;
    }
}

} // namespace
