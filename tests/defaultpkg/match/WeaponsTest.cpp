// The weapon slots: placements on the border of the square around the ring (never on
// its far side), two weapons kept apart, a fresh weapon's state, health and type, drops
// and breaks, and the weapon mesh showing one type's submesh.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/Clock.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/IndexBuffer.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/VertexBuffer.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::Clock;
using javax::microedition::m3g::Appearance;
using javax::microedition::m3g::Mesh;
using A = defaultpkg::AppZEBKROX;

constexpr int kSquare = 63488;

class WeaponsTest : public ::testing::Test {
protected:
    void SetUp() override { defaultpkg::StaticData::__clinit(); }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    static bool onTheBorder(int x, int y) {
        return ((x == kSquare || x == -kSquare) && y >= 0 && y <= kSquare) ||
               (y == kSquare && x >= -kSquare && x <= kSquare);
    }
    // The check that keeps two weapons apart: each difference shifted to 4096 units.
    static bool apart(int i, int j) {
        const int dx = (A::weaponX[i] - A::weaponX[j]) >> 12;
        const int dy = (A::weaponY[i] - A::weaponY[j]) >> 12;
        return dx * dx + dy * dy > 99;
    }
};

TEST_F(WeaponsTest, PlacesLieOnTheBorderOnThreeSides) {
    std::set<std::pair<int, int>> places;
    for (std::int64_t seed = 1; seed <= 4000; ++seed) {
        Clock::_Random->setSeed(seed);
        A::findWeaponLocation(1);
        const int x = A::weaponX[1];
        const int y = A::weaponY[1];
        ASSERT_GE(y, 0) << "seed " << seed;
        ASSERT_TRUE(onTheBorder(x, y)) << "(" << x << ", " << y << ") seed " << seed;
        places.insert({x, y});
    }
    EXPECT_GT(places.size(), 200u) << "spread along the border";
}

TEST_F(WeaponsTest, AFreshWeapon) {
    A::weaponCount = 1;
    int chairs = 0;
    for (std::int64_t seed = 1; seed <= 400; ++seed) {
        // The draws: the place, then the type (a chair below 100 of 200).
        Clock::_Random->setSeed(seed);
        Clock::nextRandomInt();
        const bool chair = A::getPositiveRandom(200) < 100;
        const int next = Clock::nextRandomInt();
        Clock::_Random->setSeed(seed);
        A::weaponState[0] = 3;
        A::insertWeapon(0);
        EXPECT_EQ(A::weaponState[0], 1);
        EXPECT_EQ(A::weaponHealth[0], 20480);
        EXPECT_EQ(A::weaponType[0], chair ? A::WEAPON_TYPE_CHAIR : A::WEAPON_TYPE_EXTINGUISHER);
        EXPECT_EQ(A::visibleWeaponType, A::weaponType[0]);
        EXPECT_EQ(Clock::nextRandomInt(), next) << "one weapon: one place drawn, never compared";
        chairs += chair ? 1 : 0;
    }
    EXPECT_NEAR(chairs, 200, 40);
}

// With two weapons the one placed is drawn again while it lies too close to the other
// slot, as that slot stands: the first compares with whatever the second held before.
TEST_F(WeaponsTest, TwoWeaponsLieApart) {
    A::weaponCount = 2;
    double nearest = 1e9;
    for (std::int64_t seed = 1; seed <= 3000; ++seed) {
        Clock::_Random->setSeed(seed);
        A::weaponX[1] = kSquare;
        A::weaponY[1] = 20000;
        A::insertWeapon(0);
        ASSERT_TRUE(apart(0, 1)) << "slot 0 against slot 1's old place, seed " << seed;
        A::insertWeapon(1);
        ASSERT_TRUE(apart(1, 0)) << "seed " << seed;
        ASSERT_GE(A::weaponY[1], 0);
        nearest = std::min(nearest, std::hypot(double(A::weaponX[1] - A::weaponX[0]),
                                               double(A::weaponY[1] - A::weaponY[0])));
    }
    // The shift rounds each difference down: along one axis -36865 already passes
    // (-10 steps) and 40959 does not (9); across a corner of the square, differences
    // of (-28673, -20481) pass as (-8, -6) steps, 35236 units apart.
    EXPECT_EQ((-36865) >> 12, -10);
    EXPECT_EQ(40959 >> 12, 9);
    EXPECT_GT(nearest, 35235.0);
}

// Every pair of places on the border that the shifted test lets through.
TEST_F(WeaponsTest, TheNearestPairThatPasses) {
    std::set<std::pair<int, int>> places;
    for (std::int64_t seed = 1; seed <= 20000; ++seed) {
        Clock::_Random->setSeed(seed);
        A::findWeaponLocation(0);
        places.insert({A::weaponX[0], A::weaponY[0]});
    }
    double nearest = 1e9;
    int nearestOnOneAxis = 1 << 30;
    for (auto [x0, y0] : places) {
        for (auto [x1, y1] : places) {
            const int sx = (x1 - x0) >> 12;
            const int sy = (y1 - y0) >> 12;
            if (sx * sx + sy * sy <= 99)
                continue;
            nearest = std::min(nearest, std::hypot(double(x1 - x0), double(y1 - y0)));
            if (y1 == y0)
                nearestOnOneAxis = std::min(nearestOnOneAxis, std::abs(x1 - x0));
            if (x1 == x0)
                nearestOnOneAxis = std::min(nearestOnOneAxis, std::abs(y1 - y0));
        }
    }
    EXPECT_GT(nearest, 35235.0);
    EXPECT_GT(nearestOnOneAxis, 36864) << "on one side of the square";
}

TEST_F(WeaponsTest, DropsAndBreaks) {
    A::_clock->_time = 4321;
    A::weaponHealth[1] = 20480;
    A::dropWeapon(1, 100, -200, 15872, false, 300);
    EXPECT_EQ(A::weaponState[1], A::WEAPON_DROPPED);
    EXPECT_EQ(A::weaponX[1], 100);
    EXPECT_EQ(A::weaponY[1], -200);
    EXPECT_EQ(A::weaponZ[1], 15872);
    EXPECT_EQ(A::weaponDirection[1], 300);
    EXPECT_EQ(A::weaponHealth[1], 4321) << "now the start of its drop animation";
    A::_clock->_time = 5000;
    A::dropWeapon(1, 0, 0, 0, true, 0);
    EXPECT_EQ(A::weaponState[1], A::WEAPON_BROKEN);
    EXPECT_EQ(A::weaponHealth[1], 5000);
}

TEST_F(WeaponsTest, TheMeshShowsOneTypesSubmesh) {
    // Without the mesh the type is only recorded.
    A::setVisibleWeapon(2);
    EXPECT_EQ(A::visibleWeaponType, 2);

    A::m3gWeaponAppearance = new Appearance();
    A::m3gWeapon = new Mesh(nullptr, Mesh::IndexBuffers::create(3), Mesh::Appearances::create(3));
    Reference<Appearance> other = new Appearance();
    A::m3gWeapon->setAppearance(1, other);
    A::setVisibleWeapon(2);
    EXPECT_EQ(A::m3gWeapon->getAppearance(1), other.get()) << "the same type again changes nothing";

    A::setVisibleWeapon(0);
    EXPECT_EQ(A::visibleWeaponType, 0);
    EXPECT_EQ(A::m3gWeapon->getAppearance(0), A::m3gWeaponAppearance.get());
    EXPECT_EQ(A::m3gWeapon->getAppearance(1), nullptr);
    EXPECT_EQ(A::m3gWeapon->getAppearance(2), nullptr);
    A::setVisibleWeapon(2);
    EXPECT_EQ(A::m3gWeapon->getAppearance(0), nullptr);
    EXPECT_EQ(A::m3gWeapon->getAppearance(2), A::m3gWeaponAppearance.get());
}

} // namespace
