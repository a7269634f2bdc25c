#include "platform/Window.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowTest, LandscapePointsBecomePortraitViewPoints) {
    float vx, vy;
    host::landscapeToView(0, 0, vx, vy);
    EXPECT_EQ(vx, 320);
    EXPECT_EQ(vy, 0);
    host::landscapeToView(479, 319, vx, vy);
    EXPECT_EQ(vx, 1);
    EXPECT_EQ(vy, 479);
}

TEST(WindowTest, TouchIdsAreSmallAndStableWhileDown) {
    host::TouchTracker fingers;
    int a = fingers.begin(0x7fff'1234'0000);
    int b = fingers.begin(42);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(fingers.begin(42), 2); // the same finger again
    EXPECT_EQ(fingers.find(0x7fff'1234'0000), 1);
    EXPECT_EQ(fingers.end(0x7fff'1234'0000), 1);
    EXPECT_EQ(fingers.find(0x7fff'1234'0000), 0);
    EXPECT_EQ(fingers.begin(7), 1); // the freed id is reused
    EXPECT_EQ(fingers.active(), 2);
    EXPECT_EQ(fingers.end(999), 0);
}

} // namespace
