// The outro screens on the real screen surface with the sample bundle: the full outro
// with its logo, address and closing text, the same without its logo, and the white
// simple outro. Frames are kept under $KROX_KEEP_FRAMES as outro-*.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "java/lang/String.h"
#include "midp/com/velmora/m3g/OpenGLSurface.h"
#include "support/SampleBundle.h"

namespace {

using defaultpkg::AppZEBKROX;
using A = AppZEBKROX;

class OutroGLTest : public krox::test::SurfaceGLTest {
protected:
    void SetUp() override {
        SurfaceGLTest::SetUp();
        if (HasFatalFailure())
            return;
        host::Text::install(nullptr);
        defaultpkg::StaticData::__clinit();
        A::Instance = new AppZEBKROX();
        bundle = std::make_unique<testing_support::SampleBundle>();
        ASSERT_TRUE(bundle->load()) << bundle->error;
    }
    void TearDown() override {
        A::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        bundle.reset();
        SurfaceGLTest::TearDown();
    }

    host::Frame paint(void (AppZEBKROX::*painter)(), const char* name) {
        A::prePaint(surface);
        A::_fullRepaintPublic = true;
        (A::Instance.get()->*painter)();
        A::_fullRepaintPublic = false;
        host::Frame f = frame();
        if (const char* directory = std::getenv("KROX_KEEP_FRAMES"))
            f.writePng(std::string(directory) + "/outro-" + name + ".png");
        return f;
    }
    // Pixels of the rectangle that are not black.
    static int inked(const host::Frame& f, int x, int y, int w, int h) {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                n += (f.pixel(i, j) & 0xFFFFFF) != 0;
        return n;
    }

    std::unique_ptr<testing_support::SampleBundle> bundle;
};

TEST_F(OutroGLTest, TheFullOutro) {
    A::loadOutroSplash();
    host::Frame f = paint(&AppZEBKROX::paintView_Outro, "full");
    // Black above and below the parts, the logo's own ground across its band.
    EXPECT_TRUE(near(f, 5, 5, 0x000000));
    EXPECT_TRUE(near(f, 5, 300, 0x000000));
    EXPECT_TRUE(near(f, 2, 73, 0x101018));
    EXPECT_TRUE(near(f, 477, 142, 0x101018));
    EXPECT_TRUE(near(f, 2, 69, 0x000000));
    EXPECT_TRUE(near(f, 2, 146, 0x000000));
    EXPECT_GT(inked(f, 140, 71, 200, 74), 500); // the emblem and its name
    EXPECT_GT(inked(f, 54, 146, 372, 30), 50);  // the address
    EXPECT_GT(inked(f, 54, 189, 372, 60), 200); // the closing text
    EXPECT_EQ(inked(f, 0, 256, 480, 64), 0);
}

TEST_F(OutroGLTest, WithoutItsLogoTheOutroKeepsItsFrames) {
    A::ZEB_SPLASH_FILE = new java::lang::String(u"/no-logo.png");
    A::loadOutroSplash();
    host::Frame f = paint(&AppZEBKROX::paintView_Outro, "no-logo");
    EXPECT_EQ(inked(f, 0, 71, 480, 74), 0);
    EXPECT_GT(inked(f, 54, 146, 372, 30), 50);
    EXPECT_GT(inked(f, 54, 189, 372, 60), 200);
}

TEST_F(OutroGLTest, TheSimpleOutroIsWhite) {
    host::Frame f = paint(&AppZEBKROX::paintView_SimpleOutro, "simple");
    for (auto [x, y] : {std::pair{0, 0}, {479, 0}, {0, 319}, {479, 319}, {240, 160}})
        EXPECT_TRUE(near(f, x, y, 0xFFFFFF));
}

} // namespace
