/*
 * Checks the pure geometry behind the window without opening one. landscapeToView turns a 480 x
 * 320 landscape point into the portrait view, TouchTracker hands out small ids for fingers, and
 * placeScreen fits the 480 x 320 picture into a window whose toPicture maps window points back.
 * Each test feeds fixed numbers and compares exact results.
 */
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(WindowTest, LandscapePointsBecomePortraitViewPoints) {
    float vx, vy;
    // The view x is 320 minus the landscape y, and the view y is the landscape x, so (479, 319)
    // gives (1, 479).
    host::landscapeToView(0, 0, vx, vy);
    EXPECT_EQ(vx, 320);
    EXPECT_EQ(vy, 0);
    host::landscapeToView(479, 319, vx, vy);
    EXPECT_EQ(vx, 1);
    EXPECT_EQ(vy, 479);
}

TEST(WindowTest, TouchIdsAreSmallAndStableWhileDown) {
    host::TouchTracker fingers;
    // Ids start at 1 whatever the raw finger value is. find and end give 0 for a finger that is
    // not down, and end returns the id it freed.
    int a = fingers.begin(0x7fff'1234'0000);
    int b = fingers.begin(42);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(fingers.begin(42), 2); // the same finger again
    EXPECT_EQ(fingers.find(0x7fff'1234'0000), 1);
    EXPECT_EQ(fingers.end(0x7fff'1234'0000), 1);
    EXPECT_EQ(fingers.find(0x7fff'1234'0000), 0);
    // Id 1 is free and id 2 is held, so the new finger takes 1 again.
    EXPECT_EQ(fingers.begin(7), 1); // the freed id is reused
    EXPECT_EQ(fingers.active(), 2);
    EXPECT_EQ(fingers.end(999), 0);
}

TEST(WindowTest, TheScreenIsPlacedAtTheLargestWholeScaleThatFitsCentredOnBlack) {
    struct Case {
        int windowWidth, windowHeight;
        int x, y, width, height;
        bool whole;
    };
    // The scale is the smaller whole fit of the two sides. 1900 x 1000 gives 3, so 1440 x 960 at
    // (230, 20). 959 x 2000 gives 1, centred at (239, 840). Below scale 1 the picture shrinks but
    // keeps 3:2 and is not whole: 400 x 300 gives 400 x 266, 17 pixels down.
    const Case cases[] = {
        {480, 320, 0, 0, 480, 320, true},
        {1440, 960, 0, 0, 1440, 960, true},
        {1900, 1000, 230, 20, 1440, 960, true},
        {1920, 1080, 240, 60, 1440, 960, true},
        {3840, 2160, 480, 120, 2880, 1920, true},
        {959, 2000, 239, 840, 480, 320, true},
        {400, 300, 0, 17, 400, 266, false},
        {300, 400, 0, 100, 300, 200, false},
        {0, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        host::ScreenPlacement p = host::placeScreen(c.windowWidth, c.windowHeight, 480, 320);
        EXPECT_EQ((std::array{p.x, p.y, p.width, p.height}), (std::array{c.x, c.y, c.width, c.height}))
            << c.windowWidth << " x " << c.windowHeight;
        EXPECT_EQ(p.whole, c.whole) << c.windowWidth << " x " << c.windowHeight;
    }
}

TEST(WindowTest, WindowPointsMapThroughThePlacementAndTheBarsAreOffTheScreen) {
    host::ScreenPlacement p = host::placeScreen(1900, 1000, 480, 320); // scale 3 at (230, 20)
    float x, y;
    // Points one or two pixels into a 3-pixel block still land on screen pixel (36, 300). The
    // point (1669, 979) is the picture's last window pixel.
    EXPECT_TRUE(p.toPicture(230 + 36 * 3 + 1, 20 + 300 * 3 + 2, x, y));
    EXPECT_EQ(static_cast<int>(x), 36);
    EXPECT_EQ(static_cast<int>(y), 300);
    EXPECT_TRUE(p.toPicture(230, 20, x, y));
    EXPECT_TRUE(p.toPicture(1669, 979, x, y));
    EXPECT_EQ(static_cast<int>(x), 479);
    EXPECT_EQ(static_cast<int>(y), 319);
    EXPECT_FALSE(p.toPicture(229, 500, x, y));
    EXPECT_FALSE(p.toPicture(1670, 500, x, y));
    EXPECT_FALSE(p.toPicture(900, 19, x, y));
    EXPECT_FALSE(p.toPicture(900, 980, x, y));
    EXPECT_FALSE(host::placeScreen(0, 0, 480, 320).toPicture(0, 0, x, y));
}

} // namespace
