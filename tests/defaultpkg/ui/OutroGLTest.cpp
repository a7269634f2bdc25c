// The outro screens on the real screen surface with the sample bundle: the full outro
// with its logo, address and closing text, a long closing text, the outro without its
// logo, the failed-initialisation screen, the loading views and the white simple
// outro. Frames are kept under $KROX_KEEP_FRAMES as outro-*.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "java/lang/String.h"
#include "support/SampleGameGLTest.h"

namespace {

using defaultpkg::AppZEBKROX;
using A = AppZEBKROX;

class OutroGLTest : public krox::test::SampleGameGLTest {
protected:
    void SetUp() override {
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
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

TEST_F(OutroGLTest, ALongClosingTextIsWrappedAndCentredInItsBox) {
    A::_loadedStrings[442] = new java::lang::String(
        u"Thanks for playing. This closing line is long on purpose, so that it has to be broken "
        u"into three lines of the small font, each of them centred in the box.");
    host::Frame f = paint(&AppZEBKROX::paintView_Outro, "long-text");
    // The ink of the text: within the box's 372 pixels, nothing outside it.
    int left = 480, right = -1, top = 320, bottom = -1;
    for (int y = 183; y < 255; ++y)
        for (int x = 32; x < 448; ++x)
            if ((f.pixel(x, y) & 0xFFFFFF) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    EXPECT_GE(left, 54);
    EXPECT_LE(right, 425);
    EXPECT_GE(top, 189);
    EXPECT_LE(bottom, 248);
    EXPECT_GT(bottom - top, 36); // three lines
    // Centred: the space above and below the ink differ by a few pixels at most.
    EXPECT_LE(std::abs((top - 189) - (248 - bottom)), 6) << top << ".." << bottom;
    EXPECT_LE(std::abs((left - 54) - (425 - right)), 40) << left << ".." << right;
}

TEST_F(OutroGLTest, WithoutItsLogoTheOutroKeepsItsFrames) {
    A::ZEB_SPLASH_FILE = new java::lang::String(u"/no-logo.png");
    A::loadOutroSplash();
    host::Frame f = paint(&AppZEBKROX::paintView_Outro, "no-logo");
    EXPECT_EQ(inked(f, 0, 71, 480, 74), 0);
    EXPECT_GT(inked(f, 54, 146, 372, 30), 50);
    EXPECT_GT(inked(f, 54, 189, 372, 60), 200);
}

// The screen of a failed initialisation: its message in the alert box on black, and
// the OK button.
TEST_F(OutroGLTest, TheFailedInitialisationScreen) {
    A::_initTextBoxSupport();
    A::_initializeViewCommands();
    A::enterView(defaultpkg::View::InitializationFailed, false);
    ASSERT_EQ(A::_currentView, defaultpkg::View::InitializationFailed);
    host::Frame f = paint(&AppZEBKROX::paintView_InitializationFailed, "failed");
    EXPECT_TRUE(near(f, 5, 5, 0x000000));
    EXPECT_GT(inked(f, 40, 100, 400, 120), 2000); // the alert box with its text
    EXPECT_GT(inked(f, 146, 284, 188, 32), 2000); // the OK button
}

// The outro's loading views: the labelled loading bar on black.
TEST_F(OutroGLTest, TheLoadingViewsShowTheBarOnBlack) {
    A::progressBar[0] = 10;
    A::progressBar[1] = 5;
    for (auto painter : {&AppZEBKROX::paintView_LoadOutro, &AppZEBKROX::paintView_LoadSimpleOutro}) {
        host::Frame f = paint(painter, "loading");
        EXPECT_TRUE(near(f, 5, 5, 0x000000));
        EXPECT_TRUE(near(f, 5, 300, 0x000000));
        EXPECT_GT(inked(f, 0, 90, 480, 70), 3000); // the label and the bar, half full
    }
}

TEST_F(OutroGLTest, TheSimpleOutroIsWhite) {
    host::Frame f = paint(&AppZEBKROX::paintView_SimpleOutro, "simple");
    for (auto [x, y] : {std::pair{0, 0}, {479, 0}, {0, 319}, {479, 319}, {240, 160}})
        EXPECT_TRUE(near(f, x, y, 0xFFFFFF));
}

} // namespace
