// The drawing core's translucent rectangle on the real screen surface, where the
// recording Graphics cannot show the blend.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "midp/com/velmora/m3g/OpenGLSurface.h"
#include "support/VirtualPlatform.h"

namespace {

using defaultpkg::AppZEBKROX;
namespace element = defaultpkg::element;

// Fixture that draws through the real screen surface supplied by SurfaceGLTest, so the frame it
// reads back holds the blended pixels themselves rather than a record of the calls.
class UiCoreGLTest : public krox::test::SurfaceGLTest {
protected:
    void SetUp() override {
        SurfaceGLTest::SetUp();
        if (HasFatalFailure())
            return;
        // Static data must be initialised before prePaint binds AppZEBKROX::graphics to the
        // surface; TearDown undoes the same steps in reverse order.
        defaultpkg::StaticData::__clinit();
        AppZEBKROX::prePaint(surface);
    }
    void TearDown() override {
        AppZEBKROX::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        SurfaceGLTest::TearDown();
    }

    testing_support::VirtualPlatform platform;
};

TEST_F(UiCoreGLTest, ATransparentRectangleBlendsOnlyWhereItMeetsTheClip) {
    AppZEBKROX::useItem(0xFFFFFF);
    // The frame covers screen x 100..150 and y 100..150. The rectangle (-20, 20, 40, 100), taken
    // relative to the frame, spans screen x 80..120 and y 120..220, so the clip leaves x 100..120
    // and y 120..150.
    AppZEBKROX::_if(element::pack(100, 100, 50, 50), 0, 0);
    // Half outside the frame's clip on the left and below: only (100, 120, 20, 30) is
    // inside.
    AppZEBKROX::fillTransparentRect(AppZEBKROX::graphics, -20, 20, 40, 100, 0x80000000);
    AppZEBKROX::_endIf();
    host::Frame f = frame();
    if (const char* directory = std::getenv("KROX_KEEP_FRAMES"))
        f.writePng(std::string(directory) + "/transparent-rect.png");

    // Alpha 0x80 black over white gives about 0x7F in each channel; the tolerance of 2 allows for
    // rounding in the blend.
    for (int y : {120, 135, 149})
        for (int x : {100, 110, 119})
            EXPECT_TRUE(near(f, x, y, 0x7F7F7F, 2)) << "half black over white is mid grey";
    for (int y : {120, 135, 149})
        EXPECT_TRUE(near(f, 99, y, 0xFFFFFF)) << "the column left of the clip stays white";
    for (int x : {100, 110, 119}) {
        EXPECT_TRUE(near(f, x, 119, 0xFFFFFF)) << "above the rectangle";
        EXPECT_TRUE(near(f, x, 150, 0xFFFFFF)) << "the rows below the clip stay white";
    }
    EXPECT_TRUE(near(f, 120, 135, 0xFFFFFF)) << "right of the rectangle";
}

} // namespace
