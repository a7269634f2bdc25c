// The entrance light programs on a stepped application clock (10 ms frames): when each
// state is entered, the light effects each entry creates (kind and parameters, in the
// order created), what the sets look like, and the end; starting program 2 or an
// unknown program; a program started while no arena's lights are made (from a menu, by
// a damaged database's operation).

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "support/LightsFixture.h"

namespace {

constexpr int kStep = 10;

struct Entered {
    int time, state;
    bool operator==(const Entered&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Entered& e) {
    return os << e.state << "@" << e.time;
}

struct Fx {
    int kind, p1, p2, p3, p4, p5;
    bool operator==(const Fx&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Fx& f) {
    return os << "{" << f.kind << ": " << f.p1 << ", " << f.p2 << ", " << f.p3 << ", " << f.p4 << ", " << f.p5
              << "}";
}

constexpr int kStrobe = 6, kMove = 7, kFade = 8, kTwinkle = 9;

class LightProgramsTest : public testing_support::LightsFixture {
protected:
    void SetUp() override {
        LightsFixture::SetUp();
        if (HasFatalFailure())
            return;
        A::matchVenue = 0;
        A::createSceneLights();
    }

    // Runs frames until the program stops (or `until`), noting every state entry (a
    // re-entry too) and what `at` wants to look at after the frame of a given time.
    template <class At> std::vector<Entered> run(int program, At at, int until = 40000) {
        std::vector<Entered> log{{0, 0}};
        A::startLightProgram(program);
        at(0);
        while (A::lightProgramRunning[program] && A::_clock->getTime() < until) {
            const int startedState = A::lightProgramStateStartTime[program];
            frame(kStep);
            const int now = A::_clock->getTime();
            if (A::lightProgramStateStartTime[program] != startedState)
                log.push_back({now, A::lightProgramState[program]});
            at(now);
        }
        stoppedAt = A::_clock->getTime();
        return log;
    }

    // The effects created in the frame just run (the crowd flashes aside), oldest first.
    static std::vector<Fx> created() {
        std::vector<std::pair<int, Fx>> found;
        for (int slot = 0; slot < A::FX_SLOTS; ++slot)
            if (A::fxType[slot] != 0 && A::fxType[slot] != A::FX_CAMERA_FLASHES &&
                A::fxTime[slot] == A::_clock->getTime())
                found.push_back({A::fxId[slot],
                                 {A::fxType[slot], A::fxPar1[slot], A::fxPar2[slot], A::fxPar3[slot],
                                  A::fxPar4[slot], A::fxPar5[slot]}});
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Fx> out;
        for (const auto& f : found)
            out.push_back(f.second);
        return out;
    }
    // Every effect on the list was created now: the list was cleared in this frame.
    static bool clearedNow() {
        for (int slot = 0; slot < A::FX_SLOTS; ++slot)
            if (A::fxType[slot] != 0 && A::fxTime[slot] != A::_clock->getTime())
                return false;
        return true;
    }
    static bool setOn(int set) {
        const A::Array<std::int32_t>& s = A::lightSets[set];
        for (int i = 0; i < s->length; ++i)
            if (!A::isLightOn[s[i]])
                return false;
        return true;
    }
    static bool hueOfSetIn(int set, int low, int high) {
        const A::Array<std::int32_t>& s = A::lightSets[set];
        for (int i = 0; i < s->length; ++i)
            if (hue(s[i]) < low || hue(s[i]) > high)
                return false;
        return true;
    }
    static int lightsOn() {
        int n = 0;
        for (int light = 0; light < 111; ++light)
            n += A::isLightOn[light] ? 1 : 0;
        return n;
    }
    static bool onlyCrowdFlashes() {
        int other = 0;
        for (int slot = 0; slot < A::FX_SLOTS; ++slot)
            other += A::fxType[slot] != 0 && A::fxType[slot] != A::FX_CAMERA_FLASHES ? 1 : 0;
        return other == 0;
    }

    int stoppedAt = 0;
};

TEST_F(LightProgramsTest, ProgramOne) {
    std::vector<std::pair<int, std::vector<Fx>>> effects;
    auto note = [&](int at) { effects.push_back({at, created()}); };
    const std::vector<Entered> log = run(1, [&](int now) {
        switch (now) {
        case 10: // state 0: the outer spot lights sweep and pulse, their middle lights dark
            note(now);
            EXPECT_TRUE(hueOfSetIn(0, 15, 59) && hueOfSetIn(2, 15, 59));
            EXPECT_TRUE(A::isLightOn[0] && !A::isLightOn[1] && A::isLightOn[2] && !A::isLightOn[7]);
            break;
        case 550: // state 1: the middle set, half-way, red to orange
            note(now);
            EXPECT_TRUE(setOn(1) && hueOfSetIn(1, 0, 19));
            EXPECT_EQ(A::lightPos[4], 512);
            break;
        case 7420: // state 2
            note(now);
            EXPECT_TRUE(clearedNow());
            EXPECT_TRUE(hueOfSetIn(3, 10, 10) && hueOfSetIn(0, 0, 13) && hueOfSetIn(9, 0, 59));
            EXPECT_EQ(A::lightPos[1], 512);
            EXPECT_EQ(lightsOn(), 2 * 3 + 4 * 3 + 6 * 6 + 15);
            break;
        case 7750: // into state 3, at once
            note(now);
            EXPECT_TRUE(clearedNow());
            EXPECT_TRUE(setOn(12) && setOn(3) && setOn(4) && hueOfSetIn(3, 20, 20));
            EXPECT_FALSE(A::isLightOn[0]);
            break;
        case 7760: // state 3
        case 8730: // and again: the lower spots swing back
            note(now);
            EXPECT_TRUE(setOn(23) && setOn(28) && hueOfSetIn(12, 0, 59));
            EXPECT_EQ(row(40), 127) << "set 28 dark until its fade begins";
            break;
        case 29130:
            EXPECT_TRUE(clearedNow());
            EXPECT_EQ(lightsOn(), 0);
            break;
        }
    });

    // States 0 and 1 alternate (the first 10 ms frame past 530 and past 430 ms) until
    // state 1 sees 6930 ms; state 2 holds until 7747 ms; state 3 comes again every
    // 960 ms and ends after 29110 ms; state 4 stops the program on its tick.
    std::vector<Entered> expected;
    for (int t = 0; t < 6930; t += 980) {
        expected.push_back({t, 0});
        expected.push_back({t + 540, 1});
    }
    expected.push_back({7410, 2});
    for (int t = 7750; t <= 29110; t += 970)
        expected.push_back({t, 3});
    expected.push_back({29120, 4});
    EXPECT_EQ(log, expected);
    EXPECT_EQ(stoppedAt, 29130);
    EXPECT_FALSE(A::lightProgramRunning[1]);
    EXPECT_TRUE(onlyCrowdFlashes());

    const std::vector<Fx> walk = {
        {kMove, 0, 1024, 800, 0, 0},    {kMove, 2, 1024, 800, 0, 0},    {kStrobe, 0, 800, 0, 0, 400},
        {kStrobe, 2, 800, 0, 0, 400},   {kFade, 23, 150, 1024, 0, 0},   {kFade, 24, 150, 1024, 0, 150},
        {kFade, 25, 150, 1024, 0, 300}, {kFade, 26, 150, 1024, 0, 450}, {kFade, 27, 150, 1024, 0, 600},
        {kFade, 28, 150, 1024, 0, 750},
    };
    auto with = [](std::vector<Fx> v, std::vector<Fx> more) {
        v.insert(v.end(), more.begin(), more.end());
        return v;
    };
    const std::vector<std::pair<int, std::vector<Fx>>> expectedEffects = {
        {10,
         {{kMove, 0, 1024, 800, 0, 0},
          {kMove, 2, 1024, 800, 0, 0},
          {kStrobe, 0, 800, 0, 0, 400},
          {kStrobe, 2, 800, 0, 0, 400}}},
        {550, {{kStrobe, 1, 800, 0, 0, 400}}},
        {7420,
         {{kFade, 0, 500, 1024, 0, 0},
          {kFade, 2, 500, 1024, 0, 0},
          {kFade, 3, 800, 1024, 0, 0},
          {kMove, 3, 1024, 800, 0, 0},
          {kFade, 4, 800, 1024, 0, 0},
          {kMove, 4, 1024, 800, 0, 0},
          {kFade, 5, 800, 1024, 0, 0},
          {kMove, 5, 1024, 800, 0, 0},
          {kFade, 6, 800, 1024, 0, 0},
          {kMove, 6, 1024, 800, 0, 0},
          {kTwinkle, 9, -1, 300, 200, 0},
          {kTwinkle, 10, -1, 300, 200, 0},
          {kTwinkle, 11, -1, 300, 200, 0},
          {kTwinkle, 12, -1, 300, 200, 0},
          {kTwinkle, 18, -1, 300, 200, 0},
          {kTwinkle, 19, -1, 300, 200, 0},
          {kTwinkle, 20, -1, 300, 200, 0}}},
        {7750,
         {{kTwinkle, 12, -1, 300, 200, 0}, {kStrobe, 3, -1, 0, 460, 250}, {kStrobe, 4, -1, 0, 360, 300}}},
        // The first swing goes to 256; once it has ended, lightPos[9] is 256 and the
        // next one goes back to 0.
        {7760, with(walk, {{kMove, 3, 256, 800, 0, 0}, {kMove, 4, 256, 800, 0, 0}})},
        {8730, with(walk, {{kMove, 3, 0, 800, 0, 0}, {kMove, 4, 0, 800, 0, 0}})},
    };
    EXPECT_EQ(effects, expectedEffects);
}

TEST_F(LightProgramsTest, ProgramZero) {
    std::vector<std::pair<int, std::vector<Fx>>> effects;
    auto note = [&](int at) { effects.push_back({at, created()}); };
    int wallBefore = -1; // the brightness set 17 has as state 4 begins
    const std::vector<Entered> log = run(0, [&](int now) {
        switch (now) {
        case 0: // the walls twinkle in blue from the start
            note(now);
            EXPECT_TRUE(setOn(9) && setOn(17) && hueOfSetIn(17, 62, 75));
            break;
        case 90:
            note(now);
            EXPECT_EQ(A::lightMaxBrightness[0], 800);
            EXPECT_EQ(A::lightPos[0], 0);
            EXPECT_EQ(A::lightPos[2], 1024) << "the last light of set 0 points the other way";
            break;
        case 510:
            note(now);
            EXPECT_EQ(A::lightMaxBrightness[3], 900);
            EXPECT_EQ(A::lightPos[4], 512);
            break;
        case 1220:
            note(now);
            EXPECT_EQ(A::lightPos[6], 1024);
            EXPECT_EQ(A::lightPos[8], 0);
            break;
        case 13510:
            wallBefore = A::getSceneLightBrightness(79);
            break;
        case 13520:
        case 15020:
        case 22220:
        case 22680:
            note(now);
            break;
        case 29420:
            EXPECT_TRUE(clearedNow());
            EXPECT_EQ(lightsOn(), 0);
            break;
        }
        if (now == 15020) {
            EXPECT_TRUE(hueOfSetIn(0, 62, 69) && hueOfSetIn(20, 62, 69));
            EXPECT_EQ(A::lightMaxBrightness[0], 1024) << "switched on again";
        }
        if (now == 22680) {
            EXPECT_EQ(A::lightMaxBrightness[15], 700);
        }
    });

    // Each state waits for the program's time; states 6 and 7 alternate every 460 ms
    // (the first 10 ms frame past 450) until 29400 ms.
    std::vector<Entered> expected = {{0, 0}, {80, 1}, {500, 2}, {1210, 3}, {13510, 4}, {15010, 5}};
    for (int t = 22210, state = 6; t <= 29400; t += 460, state = 13 - state)
        expected.push_back({t, state});
    expected.push_back({29410, 8});
    EXPECT_EQ(log, expected);
    EXPECT_EQ(stoppedAt, 29420);
    EXPECT_TRUE(onlyCrowdFlashes());

    std::vector<Fx> fades;
    for (int set : {0, 1, 2, 9, 10, 11, 12, 18, 19, 20})
        fades.push_back({kFade, set, 500, 1024, 0, 0});
    fades.push_back({kFade, 17, 500, wallBefore, 0, 0});
    std::vector<Fx> twinkles;
    for (int set : {9, 10, 11, 12, 18, 19, 20, 17})
        twinkles.push_back({kTwinkle, set, -1, 300, 200, 0});
    std::vector<Fx> glow = twinkles;
    glow.insert(glow.end(),
                {{kStrobe, 0, -1, 0, 0, 300}, {kStrobe, 1, -1, 0, 0, 350}, {kStrobe, 2, -1, 0, 0, 200}});
    const std::vector<std::pair<int, std::vector<Fx>>> expectedEffects = {
        {0, twinkles},
        {90, {{kStrobe, 0, -1, 605, 0, 375}}},
        {510, {{kStrobe, 1, -1, 605, 0, 375}}},
        {1220, {{kStrobe, 2, -1, 605, 0, 375}}},
        {13520, fades},
        {15020, glow},
        {22220,
         {{kMove, 3, 1024, 800, 0, 0},
          {kFade, 3, 800, 1024, 0, 0},
          {kMove, 4, 1024, 800, 0, 0},
          {kFade, 4, 800, 1024, 0, 0}}},
        {22680,
         {{kMove, 5, 1024, 800, 0, 0},
          {kFade, 5, 800, 1024, 0, 0},
          {kMove, 6, 1024, 800, 0, 0},
          {kFade, 6, 800, 1024, 0, 0}}},
    };
    EXPECT_EQ(effects, expectedEffects);
}

TEST_F(LightProgramsTest, ProgramTwoAndProgramsThatDoNotExist) {
    A::startLightProgram(1);
    for (int i = 0; i < 800; ++i)
        frame(kStep);
    EXPECT_GT(lightsOn(), 0);

    // Program 2: the truss lights of set 15 and nothing else, and nothing to tick.
    A::startLightProgram(2);
    EXPECT_TRUE(A::lightProgramRunning[2]);
    EXPECT_FALSE(A::lightProgramRunning[1]);
    EXPECT_TRUE(setOn(15));
    EXPECT_EQ(lightsOn(), 5);
    EXPECT_TRUE(onlyCrowdFlashes());
    for (int i = 0; i < 100; ++i)
        frame(kStep);
    EXPECT_EQ(lightsOn(), 5);
    EXPECT_EQ(A::lightProgramState[2], 0);

    // Any other number stops everything, clears the effects and darkens every light.
    A::startLightProgram(1);
    frame(kStep);
    A::lightProgramState[0] = 4;
    A::startLightProgram(3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_FALSE(A::lightProgramRunning[p]) << p;
        EXPECT_EQ(A::lightProgramState[p], 0) << p;
    }
    EXPECT_TRUE(onlyCrowdFlashes());
    EXPECT_EQ(lightsOn(), 0);
    for (int light = 0; light < 111; ++light)
        EXPECT_EQ(row(light), 127) << light;
}

using NoArenaLightsTest = testing_support::LightsFixture;

// Outside a match nothing paints the effects: the programs only tick.
TEST_F(NoArenaLightsTest, AProgramStartedBeforeTheSetsAreMadeRunsOnNothing) {
    for (int program = 0; program < 3; ++program) {
        A::startLightProgram(program);
        for (int i = 0; i < 300; ++i) {
            A::_clock->_time += kStep;
            A::gameClock->_time += kStep;
            A::tickLightPrograms();
        }
    }
    EXPECT_TRUE(A::lightProgramRunning[2]);
}

} // namespace
