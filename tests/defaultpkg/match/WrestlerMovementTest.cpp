// The wrestler on the arena floor: facings, walking to a point, the contact pose, the
// collision pass (areas, limits, the push-back of a touching pair, weapons underfoot)
// with a seeded property test over random pairs, and the tests for moving, running
// and crossing the ropes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "support/MatchFixture.h"

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::Wrestler;
namespace Flag = defaultpkg::CollisionFlag;
namespace Property = defaultpkg::WrestlerProperty;
using A = AppZEBKROX;

class WrestlerMovementTest : public testing_support::MatchFixture {
protected:
    // Both standing in state 0 at the given places, in or out of the ring.
    void put(int px, int py, bool pIn, int ox, int oy, bool oIn) {
        Wrestler& p = player();
        Wrestler& o = opponent();
        p.setState(Wrestler::STATE_STAND);
        o.setState(Wrestler::STATE_STAND);
        p.previousState = o.previousState = Wrestler::STATE_STAND;
        p.x = px;
        p.y = py;
        o.x = ox;
        o.y = oy;
        p.collisionFlags = pIn ? Flag::IN_RING : 0;
        o.collisionFlags = oIn ? Flag::IN_RING : 0;
    }
};

TEST_F(WrestlerMovementTest, FacingsAndTheRingSide) {
    Wrestler& p = player();
    p.setFacingDirection(600);
    EXPECT_EQ(p.direction, 88);
    EXPECT_EQ(p.displayDirection, 88);
    p.setFacingDirection(-1);
    EXPECT_EQ(p.direction, 511);

    p.opponentDirection = 10;
    for (auto [d, facing] : {std::pair{59, true}, {60, false}, {473, true}, {472, false}, {10, true}}) {
        p.direction = d;
        EXPECT_EQ(p.isFacingOpponent(), facing) << d;
    }
    p.collisionFlags = Flag::IN_RING | 384 | Flag::NEAR;
    EXPECT_EQ(p.getRingDirection(), 384);
    EXPECT_TRUE(p.isCollision(Flag::NEAR | Flag::TOUCHING));
    EXPECT_FALSE(p.isCollision(Flag::TOUCHING));
}

TEST_F(WrestlerMovementTest, WalkingToAPoint) {
    Wrestler& p = player();
    A::gameTick = 100;
    p.setState(Wrestler::STATE_WALK);
    p.x = 0;
    p.y = 0;
    // No limit: steps of 1517 until within 2048, then on the point.
    int steps = 0;
    while (!p.isMovedTo(10000, 0, -1) && steps < 100)
        ++steps;
    EXPECT_EQ(steps, 6) << "9102 walked, then 898 left";
    EXPECT_EQ(p.x, 10000);
    EXPECT_EQ(p.y, 0);

    // A walk far across the arena does not arrive at once (the squared distance is
    // beyond 32 bits).
    p.x = -79872;
    p.y = -79872;
    EXPECT_FALSE(p.isMovedTo(79872, 79872, -1));
    EXPECT_EQ(p.direction, A::angle(159744, 159744));
    EXPECT_EQ(p.x, -79872 + A::cos(p.direction, 1517));

    // With a limit: once the state has lasted longer, the wrestler is put on the point.
    p.x = p.y = 0;
    A::gameTick = 110;
    EXPECT_FALSE(p.isMovedTo(50000, 0, 10)) << "10 ticks in the state";
    EXPECT_EQ(p.x, 1517);
    A::gameTick = 111;
    EXPECT_TRUE(p.isMovedTo(50000, 0, 10));
    EXPECT_EQ(p.x, 50000);
}

TEST_F(WrestlerMovementTest, TheContactPose) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    put(-20000, 0, true, 20000, 0, true);
    p.opponentDirection = 0;
    p.direction = 100;
    // t = 70: 70/256 of the way to 6144 before the midpoint, and a turn of 70/256 of
    // half the angle; alone, the opponent stays.
    p.moveToContactPosition(70, false);
    EXPECT_EQ(p.x, -20000 + (((-6144 + 20000) * 70) >> 8));
    EXPECT_EQ(p.direction, (100 + ((70 * (-100 >> 1)) >> 8)) & 511);
    EXPECT_EQ(o.x, 20000);
    // Both, snapped.
    put(-20000, 4000, true, 20000, 4000, true);
    p.opponentDirection = 0;
    o.opponentDirection = 256;
    o.direction = 256;
    p.moveToContactPosition(256, true);
    EXPECT_EQ(p.x, -6144);
    EXPECT_EQ(o.x, 6144);
    EXPECT_EQ(p.y, 4000);
    EXPECT_EQ(o.y, 4000);
}

TEST_F(WrestlerMovementTest, AreasOfTheFloor) {
    Wrestler& p = player();
    struct Case {
        int x, y;
        bool in;
        int flags; // without the ring side and the opponent's
        int side;
        int endX, endY;
        const char* what;
    } cases[] = {
        {0, 0, true, Flag::IN_RING | Flag::INSIDE_ROPES, 128, 0, 0, "centre: side +y on a tie"},
        {33000, 5000, true, Flag::IN_RING | Flag::RING_EDGE, 0, 33000, 5000, "at the ropes"},
        {-5000, -33000, true, Flag::IN_RING | Flag::RING_EDGE, 384, -5000, -33000, "at the -y ropes"},
        {31000, 31000, true, Flag::IN_RING | Flag::CORNER_PLUS_X_PLUS_Y, 128, 31000, 31000, "corner"},
        {-31000, -31000, true, Flag::IN_RING | Flag::CORNER_MINUS_X_MINUS_Y, 384, -31000, -31000, ""},
        {31000, -31000, true, Flag::IN_RING | Flag::CORNER_PLUS_X_MINUS_Y, 384, 31000, -31000, ""},
        {-31000, 31000, true, Flag::IN_RING | Flag::CORNER_MINUS_X_PLUS_Y, 128, -31000, 31000, ""},
        {34816, 0, true, Flag::IN_RING | Flag::RING_EDGE | Flag::AT_LIMIT, 0, 34816, 0, "at the limit"},
        // Past the limit: clamped, then bounced back by half the excess over 34816.
        {36000, 0, true, Flag::IN_RING | Flag::RING_EDGE | Flag::AT_LIMIT, 0, 34816 - 592, 0, "past it"},
        {60000, 1000, false, 0, 0, 60000, 1000, "outside"},
        {78000, 1000, false, Flag::AT_BARRIER, 0, 78000, 1000, "at the barrier"},
        {90000, -90000, false, Flag::AT_BARRIER | Flag::AT_BARRIER_LIMIT, 384, 79872, -79872, "beyond it"},
        // Inside the apron's square: put on the side's line, then pushed out by half of
        // how far inside 40960 - 6144 it was.
        {40000, 10000, false, Flag::RING_EDGE | Flag::AT_LIMIT, 0, 47104 + 3552, 10000, "under the apron"},
        {-2000, -30000, false, Flag::INSIDE_ROPES | Flag::AT_LIMIT, 384, -2000, -47104 - 8552,
         "under the ring"},
        {31000, 31000, false, Flag::AT_LIMIT, 128, 31000, 47104 + 8052, "no corners outside"},
    };
    for (const Case& c : cases) {
        put(c.x, c.y, c.in, 0, 70000, false);
        opponent().collisionFlags = c.in ? 0 : Flag::IN_RING; // never on the same side
        p.findCollisions();
        EXPECT_EQ(p.collisionFlags & ~Flag::RING_SIDE & ~Flag::NEAR, c.flags) << c.what;
        EXPECT_EQ(p.getRingDirection(), c.side) << c.what;
        EXPECT_EQ(p.x, c.endX) << c.what;
        EXPECT_EQ(p.y, c.endY) << c.what;
    }
    // The tick after entering the ring there is no bounce.
    put(36000, 0, true, 0, 70000, false);
    p.previousState = Wrestler::STATE_ENTER_RING;
    p.findCollisions();
    EXPECT_EQ(p.x, 34816);
}

TEST_F(WrestlerMovementTest, TheGridCellFollowsTheSideOfTheRopes) {
    Wrestler& p = player();
    put(20000, 0, true, 0, 70000, false);
    p.findCollisions();
    EXPECT_EQ(p.gridIndex, A::aiConvertToGridIndex(20000, 0, true));
    // Going through the ropes the wrestler counts on the other side's grid.
    for (int s : {Wrestler::STATE_ENTER_RING, Wrestler::STATE_EXIT_RING_LEFT}) {
        put(20000, 0, true, 0, 70000, false);
        p.setState(s);
        p.x = 20000;
        p.y = 0;
        p.findCollisions();
        EXPECT_EQ(p.gridIndex, A::aiConvertToGridIndex(20000, 0, false)) << s;
    }
}

TEST_F(WrestlerMovementTest, WalkingOutwardStaysInTheRing) {
    Wrestler& p = player();
    put(30000, 1000, true, -20000, 0, true);
    for (int i = 0; i < 50; ++i) {
        p.x += 1517;
        p.findCollisions();
        ASSERT_TRUE(p.isCollision(Flag::IN_RING));
        ASSERT_LE(p.x, 34816) << "step " << i;
    }
}

TEST_F(WrestlerMovementTest, WeaponsUnderfoot) {
    Wrestler& p = player();
    A::weaponCount = 2;
    for (int i = 0; i < 2; ++i) {
        A::weaponX[i] = 60000 + 1000 * i;
        A::weaponY[i] = 0;
        A::weaponState[i] = 1;
    }
    put(61500, 0, false, 0, -70000, false);
    p.findCollisions();
    EXPECT_TRUE(p.isCollision(Flag::ON_WEAPON));
    EXPECT_EQ(p.weaponIndex, 0) << "on both: the lowest slot";

    A::weaponState[0] = 3; // dropped: no longer picked up
    put(61500, 0, false, 0, -70000, false);
    p.findCollisions();
    EXPECT_EQ(p.weaponIndex, 1);

    put(61500, 0, false, 0, -70000, false);
    p.weaponIndex = 0;
    p.setProperty(Property::HOLDS_WEAPON, true);
    p.findCollisions();
    EXPECT_FALSE(p.isCollision(Flag::ON_WEAPON)) << "a wrestler holding one finds none";
    EXPECT_EQ(p.weaponIndex, 0);

    put(61500 + 8200, 0, false, 0, -70000, false);
    p.setProperty(Property::HOLDS_WEAPON, false);
    p.findCollisions();
    EXPECT_FALSE(p.isCollision(Flag::ON_WEAPON)) << "beyond 8192";
}

// A touching pair ends the contact distance apart; pushed away from an opponent at a
// limit, the wrestler stays at the limit instead of ending through the ropes or under
// the apron.
TEST_F(WrestlerMovementTest, ATouchingPairIsPushedApart) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    put(1000, 0, true, 5000, 0, true);
    p.findCollisions();
    EXPECT_TRUE(p.isCollision(Flag::TOUCHING));
    EXPECT_TRUE(p.isCollision(Flag::NEAR));
    EXPECT_EQ(p.opponentDirection, A::angle(4000, 0));
    EXPECT_EQ(p.x, 5000 - 12288);
    EXPECT_EQ(p.y, 0);

    // A at 34816 with B at 33000: 12288 from B would be 45288, well past the ropes.
    put(34816, 0, true, 33000, 0, true);
    p.findCollisions();
    EXPECT_TRUE(p.isCollision(Flag::TOUCHING));
    // The angle approximation gives 257 for -x, so y moves a little.
    EXPECT_EQ(p.opponentDirection, A::angle(-1816, 0));
    EXPECT_EQ(p.x, 34816);
    EXPECT_EQ(p.y, (12288 * (A::sin(p.opponentDirection + 256) >> 6)) >> 10);

    // Outside, pushed towards the ring from an opponent further out: back on the
    // apron's line rather than under it.
    put(0, 47104, false, 0, 53893, false);
    p.findCollisions();
    EXPECT_TRUE(p.isCollision(Flag::TOUCHING));
    EXPECT_EQ(p.y, 47104);
    EXPECT_LT(A::abs(p.x), 200);

    // Running: the opponent faces along x, so x is the halved axis.
    put(1000, 0, true, 5000, 0, true);
    p.setState(Wrestler::STATE_RUN);
    o.setFacingDirection(256);
    p.findCollisions();
    EXPECT_EQ(p.opponentDirection, A::angle(8000, 0));
    EXPECT_EQ(p.x, 5000 + ((6144 * (A::cos(p.opponentDirection + 256) >> 6)) >> 10));
    EXPECT_EQ(p.x, 5000 - 6144);

    // Facing along y, y is the halved axis and x keeps the full distance.
    put(1000, 0, true, 5000, 0, true);
    o.setState(Wrestler::STATE_RUN);
    o.setFacingDirection(128);
    p.findCollisions();
    EXPECT_EQ(p.x, 5000 - 12288);

    // Pairs that are not pushed.
    struct Case {
        int own, other;
        int opponentAnimation;
        bool touching;
        const char* what;
    } cases[] = {
        {Wrestler::STATE_ELBOW_DROP_CHARGE, 0, 0, true, "elbow-drop charge: touching, not pushed"},
        {0, Wrestler::STATE_ELBOW_DROP, 0, true, "the opponent's elbow drop"},
        {0, 0, 96, false, "the opponent shows animation 96"},
        {Wrestler::STATE_PIN, 0, 0, false, "a pin resolves its own places"},
        {0, Wrestler::STATE_ROLL_OUT_OF_PIN, 0, false, ""},
        {Wrestler::STATE_SPEAR, 0, 0, false, ""},
        {0, Wrestler::STATE_DIVE_LANDING, 0, false, ""},
        {Wrestler::STATE_CARRY, 0, 0, false, "the carrier"},
    };
    for (const Case& c : cases) {
        put(1000, 0, true, 5000, 0, true);
        p.setState(c.own);
        o.setState(c.other);
        p.x = 1000;
        o.x = 5000;
        p.y = o.y = 0;
        o.animation = c.opponentAnimation;
        p.findCollisions();
        EXPECT_EQ(p.x, 1000) << c.what;
        EXPECT_EQ(p.isCollision(Flag::TOUCHING), c.touching) << c.what;
    }

    // Different sides of the ropes never touch.
    put(33000, 0, true, 36000, 0, false);
    p.findCollisions();
    EXPECT_FALSE(p.isCollision(Flag::TOUCHING | Flag::NEAR));

    // A carried wrestler is held 12288 in front of the carrier.
    put(0, 0, true, 2000, 3000, true);
    p.setState(Wrestler::STATE_CARRIED);
    o.setState(Wrestler::STATE_CARRY);
    o.x = 2000;
    o.y = 3000;
    o.setFacingDirection(128);
    p.findCollisions();
    EXPECT_EQ(p.x, 2000);
    EXPECT_EQ(p.y, 3000 + 12288);
}

// Random pairs: a wrestler in the ring ends within +-34816 and one outside within
// +-79872 and outside the 47104 square, whether or not the push-back of a touching pair
// or the bounce moved it after the clamp.
TEST_F(WrestlerMovementTest, RandomPairsStayWhereTheyMayStand) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    std::mt19937 random(2024);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // A legal place for the opponent.
    auto legal = [&](bool in) {
        if (in)
            return std::pair{uniform(-34816, 34816), uniform(-34816, 34816)};
        for (;;) {
            int x = uniform(-79872, 79872);
            int y = uniform(-79872, 79872);
            if (std::abs(x) >= 47104 || std::abs(y) >= 47104)
                return std::pair{x, y};
        }
    };
    const int states[] = {0, 0, 0, 1, 2, 3, 18, 23, 25, 57, 76, 77};
    int pushed = 0;
    int atLimit = 0;
    for (int i = 0; i < 20000; ++i) {
        const bool pIn = uniform(0, 1) == 1;
        const bool oIn = uniform(0, 3) != 0;
        // Often near the opponent, often near a limit.
        auto [ox, oy] = legal(oIn);
        int px, py;
        if (uniform(0, 1) == 0) {
            px = ox + uniform(-14000, 14000);
            py = oy + uniform(-14000, 14000);
        } else {
            px = uniform(-100000, 100000);
            py = uniform(-100000, 100000);
        }
        put(px, py, pIn, ox, oy, oIn);
        p.state = states[uniform(0, 11)];
        o.state = states[uniform(0, 11)];
        p.previousState = uniform(0, 20) == 0 ? Wrestler::STATE_ENTER_RING : 0;
        o.direction = uniform(0, 511);
        p.findCollisions();

        std::ostringstream where;
        where << "case " << i << ": (" << px << ", " << py << ") " << (pIn ? "in" : "out") << " state "
              << p.state << ", opponent (" << ox << ", " << oy << ") " << (oIn ? "in" : "out") << " state "
              << o.state << " -> (" << p.x << ", " << p.y << ")";
        if (p.state == Wrestler::STATE_CARRIED) {
            // Held in front of the carrier, wherever that is.
            ASSERT_EQ(p.x, o.x + A::cos(o.direction, 12288)) << where.str();
            ASSERT_EQ(p.y, o.y + A::sin(o.direction, 12288)) << where.str();
            continue;
        }
        const bool touching = p.isCollision(Flag::TOUCHING);
        int excess = 0;
        if (pIn) {
            excess = std::max(std::abs(p.x), std::abs(p.y)) - 34816;
        } else {
            excess = std::max(std::abs(p.x), std::abs(p.y)) - 79872;
            excess = std::max(excess, 47104 - std::max(std::abs(p.x), std::abs(p.y)));
        }
        ASSERT_LE(excess, 0) << where.str();
        if (!touching || p.state == 18 || o.state == 18)
            continue;
        ++pushed;
        atLimit += excess == 0 ? 1 : 0;
    }
    EXPECT_GT(pushed, 1000) << "enough touching pairs";
    EXPECT_GT(atLimit, 0) << "some touching pairs are kept at a limit";
}

// A same-side pair closer than 12288 ends exactly where the formula puts it: the
// contact distance from the opponent (up to the cosine's 10 bits).
TEST_F(WrestlerMovementTest, TheFormulaOfThePushBack) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    std::mt19937 random(7);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int i = 0; i < 2000; ++i) {
        const int ox = uniform(-20000, 20000);
        const int oy = uniform(-20000, 20000);
        // Closer than 12288, with the running zone's doubled component too.
        const bool runs = uniform(0, 1) == 1;
        const int reach = runs ? 4300 : 8600;
        const int px = ox + uniform(-reach, reach);
        const int py = oy + uniform(-reach, reach);
        put(px, py, true, ox, oy, true);
        if (runs)
            p.state = Wrestler::STATE_RUN;
        o.direction = uniform(0, 511);
        p.findCollisions();
        ASSERT_TRUE(p.isCollision(Flag::TOUCHING));
        int dx = ox - px;
        int dy = oy - py;
        int distanceX = 12288, distanceY = 12288;
        if (runs) {
            const int c = A::getNearestCardinalAngle(o.direction);
            if (c == 128 || c == 384) {
                dy *= 2;
                distanceY = 6144;
            } else {
                dx *= 2;
                distanceX = 6144;
            }
        }
        const int away = A::angle(dx, dy) + 256;
        ASSERT_EQ(p.x, ox + ((distanceX * (A::cos(away) >> 6)) >> 10)) << i;
        ASSERT_EQ(p.y, oy + ((distanceY * (A::sin(away) >> 6)) >> 10)) << i;
        if (!runs) {
            ASSERT_NEAR(std::hypot(p.x - ox, p.y - oy), 12288, 48) << i << ": the whole contact distance";
        }
    }
}

TEST_F(WrestlerMovementTest, WhatTheWrestlerMayDo) {
    Wrestler& p = player();
    struct Case {
        int state, collar, properties, recovery, flags;
        bool move, run, enter, exit;
        const char* what;
    } cases[] = {
        {0, 0, 0, 0, Flag::IN_RING, true, true, false, false, "standing in the ring"},
        {1, 1, 0, 0, Flag::IN_RING | Flag::RING_EDGE, true, true, false, true, "at the ropes"},
        {2, 0, 0, 0, Flag::RING_EDGE, true, true, true, false, "outside at the ropes"},
        {24, 0, 0, 0, Flag::IN_RING | Flag::RING_EDGE, true, false, false, true, "lying at the ropes"},
        {23, 0, 0, 0, Flag::IN_RING | Flag::RING_EDGE, true, false, false, false, "lying on the back"},
        {25, 0, 0, 0, Flag::IN_RING, true, false, false, false, "rolling"},
        {29, 0, 0, 0, Flag::IN_RING, true, false, false, false, ""},
        {76, 0, 0, 0, Flag::IN_RING, true, false, false, false, "carrying"},
        {79, 0, 0, 0, Flag::IN_RING, true, false, false, false, ""},
        {3, 0, 0, 0, Flag::IN_RING, false, false, false, false, "running at the opponent"},
        {0, 2, 0, 0, Flag::IN_RING | Flag::RING_EDGE, false, false, false, true, "grapple moves offered"},
        {0, 6, 0, 0, Flag::IN_RING | Flag::RING_EDGE, false, false, false, false, "reversal window"},
        {0, 0, Property::KNOCKED, 0, Flag::RING_EDGE, false, false, false, false, "knocked"},
        {0, 0, Property::TIRED, 0, Flag::RING_EDGE, true, false, true, false, "tired"},
        {0, 0, Property::HOLDS_WEAPON, 0, Flag::RING_EDGE, true, false, true, false, "armed"},
        {0, 0, 0, 100, Flag::RING_EDGE, false, false, false, false, "recovering until 100"},
        {0, 0, 0, 98, Flag::RING_EDGE, true, true, true, false, "recovered from 98"},
    };
    A::gameTick = 99;
    for (const Case& c : cases) {
        p.setState(c.state);
        p.collarMode = c.collar;
        p.properties = c.properties;
        p.recoveryUntilTick = c.recovery;
        p.collisionFlags = c.flags;
        EXPECT_EQ(p.canMove(), c.move) << c.what;
        EXPECT_EQ(p.canRun(), c.run) << c.what;
        EXPECT_EQ(p.canEnterRing(), c.enter) << c.what;
        EXPECT_EQ(p.canExitRing(), c.exit) << c.what;
    }
}

TEST_F(WrestlerMovementTest, EnteringOrLeavingTheRing) {
    Wrestler& p = player();
    p.setState(Wrestler::STATE_STAND);
    p.enterOrExitRing();
    EXPECT_EQ(p.state, Wrestler::STATE_APPROACH_RING_EDGE);
    // Lying on the stomach it rolls out under the ropes, to its left or right of them.
    for (auto [facing, rolls] : {std::pair{100, Wrestler::STATE_EXIT_RING_RIGHT},
                                 {400, Wrestler::STATE_EXIT_RING_LEFT},
                                 {0, Wrestler::STATE_EXIT_RING_RIGHT}}) {
        p.setState(Wrestler::STATE_LYING_ON_STOMACH);
        p.collisionFlags = Flag::IN_RING | Flag::RING_EDGE; // side 0
        p.direction = facing;
        p.enterOrExitRing();
        EXPECT_EQ(p.state, rolls) << facing;
    }
}

} // namespace
