#pragma once
// Shared fixture of the screen-surface GL tests: a fresh 480 x 320 OpenGL surface on
// the headless context, the BoxText text system, and helpers that draw the pending
// batch and read the landscape frame back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "com/velmora/m3g/OpenGL.h"
#include "platform/FrameGrabber.h"
#include "support/BoxText.h"
#include "support/HeadlessGL.h"

namespace krox::test {

// Opens the protected batch entry for tests.
class TestSurface : public com::velmora::m3g::OpenGL {
public:
    TestSurface(void* pixels) : OpenGL(pixels, 480, 320, 24, true, nullptr) {}
    using OpenGL::closeBatch;
};

class SurfaceGLTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (HasFatalFailure())
            return;
        host::Text::install(&text);
        surface = new TestSurface(pixels.data());
        ASSERT_NE(com::velmora::m3g::OpenGL::instance, nullptr) << com::velmora::m3g::OpenGL::initError();
        surface->setColor(0x000000);
        surface->fillRect(0, 0, 480, 320);
        surface->flush();
    }
    void TearDown() override {
        surface = nullptr;
        host::Text::install(nullptr);
    }

    // Draws what is pending and reads the landscape frame.
    host::Frame frame() {
        surface->closeBatch();
        return host::FrameGrabber::grab(context());
    }

    static ::testing::AssertionResult near(const host::Frame& f, int x, int y, std::uint32_t rgb,
                                           int tolerance = 0) {
        std::uint32_t got = f.pixel(x, y);
        for (int shift = 0; shift <= 16; shift += 8) {
            int a = (got >> shift) & 0xFF, b = (rgb >> shift) & 0xFF;
            if (std::abs(a - b) > tolerance)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                     << (got & 0xFFFFFF) << ", expected " << rgb;
        }
        return ::testing::AssertionSuccess();
    }

    BoxText text;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(480 * 320);
    com::velmora::memory::Reference<TestSurface> surface;
};

} // namespace krox::test
