// Where a touch may start the joystick (below the height of font slot 2, left of the
// action ring) and how long the action button is held before its secondary actions;
// both are virtual members of the game, and the controls call them through it.

#include <gtest/gtest.h>

#include <cstdint>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "support/OutfitFixtures.h"

namespace {

using defaultpkg::AppZEBKROX;
using A = AppZEBKROX;

constexpr int GLYPHS = 100;

class TouchGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        // Font slot 2: a bitmap font of tiles 12 high with 1 above and 2 below them.
        testing_support::resetOutfits();
        testing_support::installOutfitRecord(GLYPHS, {0, 0, 0, 0, 0, 8, 12});
        A::_fonts[2] = A::Array<std::int8_t>::create(15);
        const std::int8_t record[15] = {1, 6, 3, 1, 2, -1, 0, GLYPHS, 0, 0, 0, 0, 1, 0, 0};
        for (int i = 0; i < 15; ++i)
            A::_fonts[2][i] = record[i];
    }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }
};

TEST_F(TouchGeometryTest, TheJoystickArea) {
    AppZEBKROX game;
    ASSERT_EQ(A::getFontHeight(2), 15);
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {0, 80, true},    {0, 79, false},   {234, 100, true},  {235, 100, false},
        {-1, 100, false}, {100, 275, true}, {100, 276, false}, {234, 275, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game.isInsideJoystickArea(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST_F(TouchGeometryTest, HoldTimesOfTheLoadedAction) {
    AppZEBKROX game;
    struct Case {
        int action, ticks;
    } cases[] = {
        {1, 36}, {4, 36}, {256, 36}, {512, 21}, {2048, 21}, {0x1000000, 25}, {2, 10},
    };
    for (const Case& c : cases) {
        A::gamePrimaryActionTickCount = -1;
        game.calculateCollarTickCount(c.action);
        EXPECT_EQ(A::gamePrimaryActionTickCount, c.ticks) << c.action;
    }
    for (int unchanged : {512 + 2048, 0, 128, 8, 0x800000}) {
        A::gamePrimaryActionTickCount = 17;
        game.calculateCollarTickCount(unchanged);
        EXPECT_EQ(A::gamePrimaryActionTickCount, 17) << unchanged;
    }
}

} // namespace
