#pragma once
// Fixture of the GL tests that need the OpenGL ES path active but draw nothing to
// look at: a 16 x 16 screen surface on the headless context.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "com/velmora/m3g/OpenGL.h"
#include "support/HeadlessGL.h"

namespace krox::test {

class SmallSurfaceGLTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (HasFatalFailure())
            return;
        surface = new com::velmora::m3g::OpenGL(pixels.data(), 16, 16, 24, true, nullptr);
        ASSERT_NE(com::velmora::m3g::OpenGL::instance, nullptr) << com::velmora::m3g::OpenGL::initError();
    }
    void TearDown() override { surface = nullptr; }

    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(16 * 16);
    com::velmora::memory::Reference<com::velmora::m3g::OpenGL> surface;
};

} // namespace krox::test
