// The match intro's declaration and entrances on stepped clocks, without GL: the order
// of the intro states for both cut-scene types and both entry orders, what each state
// sets (camera shot, light program, crowd flashes, the entering wrestler's clip), the
// announcer's look, the locator set of each arena, the paths and their timing, the
// walk rule, and the pyros.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "defaultpkg/match/EntrancePaths.h"
#include "support/IntroFixture.h"

namespace {

using defaultpkg::Wrestler;
using namespace defaultpkg::entrance;
using Entered = testing_support::IntroStep;

// The cameraNum values expected at the first state 9: kFarView after a type-0 entrance, and
// kMiddleView when a type-1 scene starts there.
constexpr int kFarView = 7, kMiddleView = 19;

// states from..to of one wrestler
std::vector<Entered> entrance(int from, bool opponent) {
    // entrance(9, true) gives states 9 to 14 for the opponent, six entries; starting from 2 it
    // gives thirteen.
    std::vector<Entered> out;
    for (int s = from; s <= 14; ++s)
        out.push_back({s, opponent});
    return out;
}
// Appends the first wrestler's run of states, then the other's, after the declaration states in
// start. From 2, with states 0 and 1 in start, this makes 2 + 13 + 13 = 28 entries.
std::vector<Entered> sequence(std::vector<Entered> start, int from, bool opponentFirst) {
    for (const Entered& e : entrance(from, opponentFirst))
        start.push_back(e);
    for (const Entered& e : entrance(from, !opponentFirst))
        start.push_back(e);
    return start;
}

// Index of the first running light program, so if two run at once the lower one is reported; -1
// when none runs.
int runningProgram() {
    for (int p = 0; p < 3; ++p)
        if (defaultpkg::AppZEBKROX::lightProgramRunning[p])
            return p;
    return -1;
}

class IntroEntrancesTest : public testing_support::IntroFixture {
protected:
    // Overrides the fixture's match tables so that the three walk clips 80, 87 and 88 each last
    // 600 ms.
    void describeMatch(testing_support::MatchTables& t) override {
        // A walk cycle of 600 ms, so that the catwalk sees several.
        for (int walk : {80, 87, 88})
            t.clip(walk, 600, true);
    }

    // Folds the three walk clips into one expected value, since the rows cannot say which of the
    // three is playing.
    static constexpr int WALK = 1000;

    // What a state shows on the frame it was entered.
    struct Shown {
        // program holds runningProgram()'s index and flash the crowd flash target; the defaulted
        // == lets two values be compared as a whole.
        int camera, program, flash, clip;
        bool operator==(const Shown&) const = default;
    };
};

// Every arena shown runs the same opponent-first order: declaration states 0 and 1, then states 2
// to 14 for the opponent and again for the player.
TEST_F(IntroEntrancesTest, TheStatesInOrderAtEveryArenaThenTrigger92) {
    const std::vector<Entered> opponentFirst = sequence({{0, true}, {1, true}}, 2, true);
    for (int venue : {0, 3, 4, 5, 6}) {
        SCOPED_TRACE("venue " + std::to_string(venue));
        launch(defaultpkg::CutScene::MATCH_INTRO, venue);
        EXPECT_EQ(runIntro(), opponentFirst);
        EXPECT_EQ(A::_lastTrigger, defaultpkg::Trigger::LOADED);
        // Both end in the ring, the opponent on its side.
        EXPECT_EQ(A::player->x, -124 * 128);
        EXPECT_EQ(A::opponent->x, 115 * 128);
        EXPECT_EQ(A::opponent->height, 124 * 128);
    }
}

TEST_F(IntroEntrancesTest, WhoEntersFirstAndFromWhere) {
    struct Case {
        int scene;
        std::vector<Entered> states;
        int firstShotAtNine; // the camera of the first state 9
    };
    // The two first-match scenes let the player enter first through the full type-0 run from state
    // 2. The special intro and the amateur match send the opponent first, straight to state 9.
    const Case cases[] = {
        {defaultpkg::CutScene::BRAND1_FIRST_MATCH, sequence({{0, false}, {1, false}}, 2, false), kFarView},
        {defaultpkg::CutScene::BRAND0_FIRST_MATCH, sequence({{0, false}, {1, false}}, 2, false), kFarView},
        // Type 1: from the declaration straight to the floor.
        {defaultpkg::CutScene::SPECIAL_MATCH_INTRO, sequence({{0, true}, {1, true}}, 9, true), kMiddleView},
        {defaultpkg::CutScene::AMATEUR_MATCH, sequence({{0, true}, {1, true}}, 9, true), kMiddleView},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        launch(c.scene);
        // Stays -1 until the first frame in state 9, whose camera is then kept.
        int shotAtNine = -1;
        EXPECT_EQ(runIntro(3000,
                           [&] {
                               if (A::introState == 9 && shotAtNine < 0)
                                   shotAtNine = A::cameraNum;
                           }),
                  c.states);
        EXPECT_EQ(shotAtNine, c.firstShotAtNine);
        EXPECT_EQ(A::_lastTrigger, defaultpkg::Trigger::LOADED);
    }
}

// With TUTORIAL_2 the launch skips the declaration states 0 and 1 and shows state 2's camera 7 at
// once.
TEST_F(IntroEntrancesTest, ATutorialMatchStartsAtTheFirstEntrance) {
    A::matchRules = defaultpkg::MatchRule::TUTORIAL_2;
    launch(defaultpkg::CutScene::MATCH_INTRO, 6);
    EXPECT_EQ(A::introState, 2);
    EXPECT_EQ(A::cameraNum, 7);
}

TEST_F(IntroEntrancesTest, EachStateShowsItsShotLightsFlashesAndClip) {
    // Clip -1: not looked at (kept from before); WALK: one of the three walks.
    struct Row {
        int state;
        Shown first, second;
    };
    // first holds what the opponent's entrance shows and second the player's. For example, state 2
    // shows camera 7 with program 0 for the opponent, but camera 9 with program 1 for the player.
    const Row rows[] = {
        {0, {0, 2, 3125, 83}, {0, 2, 3125, 83}},
        {2, {7, 0, 3125, -1}, {9, 1, 3125, -1}},
        {4, {2, 0, 3125, 81}, {2, 1, 3125, 81}},
        {6, {9, 0, 3125, -1}, {9, 1, 3125, -1}},
        {7, {9, 0, 100000, 82}, {9, 1, 100000, 82}},
        {8, {10, 0, 100000, WALK}, {10, 1, 100000, WALK}},
        {9, {kFarView, 0, 100000, WALK}, {kFarView, 1, 100000, WALK}},
        {10, {3, 2, 12500, -1}, {3, 2, 12500, -1}},
        {11, {3, 2, 12500, 68}, {3, 2, 12500, 68}},
        {12, {3, 2, 12500, 81}, {3, 2, 12500, 81}},
        {13, {4, 2, 100000, 85}, {4, 2, 100000, 85}},
        {14, {4, 2, 100000, 0}, {4, 2, 100000, 0}},
    };
    for (int venue : {0, 6}) {
        SCOPED_TRACE("venue " + std::to_string(venue));
        launch(defaultpkg::CutScene::MATCH_INTRO, venue);
        std::vector<std::pair<Entered, Shown>> seen;
        runIntro(3000, [&] {
            // In states 0 and 1 the clip is the opponent's, since the opponent plays the announcer
            // there; afterwards it is the entering wrestler's.
            int clip = A::introState <= 1 ? A::opponent->animation : entering()->animation;
            if (clip == 80 || clip == 87 || clip == 88)
                clip = WALK;
            seen.push_back({{A::introState, A::isOpponentIntro},
                            {A::cameraNum, runningProgram(), A::cameraFlashProbabilityTarget, clip}});
        });
        for (const Row& r : rows)
            for (bool opponent : {true, false}) {
                // The declaration runs under the opponent flag only, so state 0 has no player
                // entry to look for.
                if (r.state == 0 && !opponent)
                    continue;
                Shown want = opponent ? r.first : r.second;
                if (venue == 6)
                    want.flash = 0; // no crowd in the training gym
                bool found = false;
                // Every recorded frame of the state is checked, not just the first, so the values
                // must hold for the whole state.
                for (const auto& [e, shown] : seen) {
                    if (!(e == Entered{r.state, opponent}))
                        continue;
                    found = true;
                    Shown got = shown;
                    // A row with clip -1 ignores the clip by overwriting the value that was seen.
                    if (want.clip < 0)
                        got.clip = -1;
                    EXPECT_EQ(got.camera, want.camera) << "state " << r.state << (opponent ? "o" : "p");
                    EXPECT_EQ(got.program, want.program) << "state " << r.state << (opponent ? "o" : "p");
                    EXPECT_EQ(got.flash, want.flash) << "state " << r.state << (opponent ? "o" : "p");
                    EXPECT_EQ(got.clip, want.clip) << "state " << r.state << (opponent ? "o" : "p");
                }
                // Fails when a listed state never ran for that wrestler.
                EXPECT_TRUE(found) << "state " << r.state;
            }
    }
}

TEST_F(IntroEntrancesTest, TheAnnouncerDeclaresThenLeavesTheRing) {
    launch(defaultpkg::CutScene::MATCH_INTRO, 0);
    EXPECT_TRUE(A::additionalModelSwitched) << "the opponent wears the announcer's look";
    EXPECT_EQ(A::opponent->animation, 83);
    EXPECT_EQ(A::opponent->x, 0);
    EXPECT_EQ(A::opponent->height, 124 * 128) << "in the ring's centre";
    // ENTER1 of the Krox set, in path units; the wrestler's x and y must equal these times 128.
    const PathPoint enter1 = entranceLocators(LocatorSet::Krox)[0];
    EXPECT_EQ(A::player->x, enter1.x * 128);
    EXPECT_EQ(A::player->y, enter1.y * 128);
    // One-point paths only place: frames of state 0 move nobody.
    for (int f = 0; f < 20; ++f)
        introFrame();
    EXPECT_EQ(A::introState, 0);
    EXPECT_EQ(A::opponent->x, 0);
    EXPECT_EQ(A::player->x, enter1.x * 128);

    // Checked on the frames of state 2. For the first wrestler, the second one is parked at
    // INT32_MIN on both axes; for the second wrestler, the player is back at ENTER1.
    runIntro(3000, [&] {
        if (A::introState == 2 && A::isFirstWrestlerIntro) {
            EXPECT_FALSE(A::additionalModelSwitched) << "the look is taken off";
            EXPECT_EQ(A::player->x, INT32_MIN) << "the second wrestler waits out of sight";
            EXPECT_EQ(A::player->y, INT32_MIN);
        }
        if (A::introState == 2 && !A::isFirstWrestlerIntro) {
            EXPECT_EQ(A::player->x, entranceLocators(LocatorSet::Krox)[0].x * 128)
                << "back through its own entrance";
            EXPECT_EQ(A::opponent->direction, 128) << "the first wrestler turns to the ring's side";
        }
    });
}

// Each case sets venue and scene by hand before launching, so the scene's locator set must reach
// both the placing in state 0 and the path of state 2.
TEST_F(IntroEntrancesTest, EachArenaHasItsLocators) {
    struct Case {
        int scene, venue;
        LocatorSet set;
    };
    const Case cases[] = {
        {0, 0, LocatorSet::Krox}, {0, 6, LocatorSet::Kv}, {2, 3, LocatorSet::Kv},
        {1, 4, LocatorSet::Bd},   {3, 5, LocatorSet::Mx},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ", venue " + std::to_string(c.venue));
        A::matchVenue = c.venue;
        A::SCENE = c.scene;
        A::launchCutScene(defaultpkg::CutScene::MATCH_INTRO);
        const std::array<PathPoint, 3> l = entranceLocators(c.set);
        EXPECT_EQ(A::player->x, l[0].x * 128) << "state 0";
        EXPECT_EQ(A::player->y, l[0].y * 128);
        // State 2 walks the three locators to the pose point atop the entrance.
        A::setIntroState(2);
        const Wrestler& o = *A::opponent;
        // Twelve ints: three locators of x, y and height, then the pose point from index 9, of
        // which only x is checked.
        ASSERT_EQ(o.introPath->length, 12);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(o.introPath[3 * i], l[i].x);
            EXPECT_EQ(o.introPath[3 * i + 1], l[i].y);
            EXPECT_EQ(o.introPath[3 * i + 2], l[i].height);
        }
        EXPECT_EQ(o.introPath[9], kPosePoint.x);
    }
}

TEST_F(IntroEntrancesTest, APathPartsLengthAndTiming) {
    Wrestler& w = *A::player;
    auto path = A::Array<std::int32_t>::create(6);
    // Two points 137 units apart along x, at equal height.
    const int points[6] = {-261, 0, 124, -124, 0, 124};
    for (int i = 0; i < 6; ++i)
        path[i] = points[i];
    A::setIntroPath(path, A::player);
    // The part length is in 1/16 unit, so 137 * 16 = 2192. The duration 1498 is 2192 * 700 / 1024
    // rounded down, the same rate the catwalk comment further down uses.
    EXPECT_EQ(A::getIntroPathPartLen(A::player, 0), 2192);
    EXPECT_EQ(w.introPathPartLength, 2192);
    EXPECT_EQ(w.introPathPartDuration, 1498);
    // setIntroPath places the wrestler on the first point, scaled by 128.
    EXPECT_EQ(w.x, -261 * 128);
    EXPECT_EQ(w.height, 124 * 128);

    // Half-way in time the target is half-way; x closes half the gap each frame.
    const int start = A::_clock->_time;
    A::_clock->_time = start + 749;
    EXPECT_FALSE(A::moveIntroWrestler(758, A::player));
    // Worked through: progress is 512 of 1024, the target x is -33408 + 8768 = -24640, and x moves
    // from -33408 by half the 8768 gap, to -29024.
    const int progress = 749 * 1024 / 1498;
    const int target = -261 * 128 - ((progress * (-261 * 128 + 124 * 128)) >> 10);
    EXPECT_EQ(w.x, -261 * 128 - ((-261 * 128 - target) >> 1));
    // The part ends exactly at its duration: at 1497 ms the wrestler still walks, at 1498 ms it
    // arrives and x snaps to the end point. With only one part, introPathPart stays 0.
    A::_clock->_time = start + 1497;
    EXPECT_FALSE(A::moveIntroWrestler(758, A::player)) << "still walking at 1497 ms";
    A::_clock->_time = start + 1498;
    EXPECT_TRUE(A::moveIntroWrestler(758, A::player)) << "arrived at 1498 ms";
    EXPECT_EQ(w.x, -124 * 128);
    EXPECT_EQ(w.introPathPart, 0);

    // Lengths in 1/16 of a unit, with the bit-by-bit root's 15 steps.
    struct Part {
        int from[3], to[3], length;
    };
    // For the last row the offsets 234, -30 and -67 give sqrt(60145), about 245.2; times 16 that
    // is about 3923.9, truncated to 3923. 186 along x gives 2976, and the 3-4-5 triangle gives 80.
    const Part parts[] = {
        {{-1546, 0, 226}, {-1360, 0, 226}, 2976},
        {{0, 0, 0}, {3, 4, 0}, 80},
        {{0, 0, 0}, {0, 0, 0}, 0},
        {{-779, 0, 63}, {-545, -30, -4}, 3923},
    };
    for (const Part& p : parts) {
        // path is rewritten in place after setIntroPath; the new lengths come out only because the
        // wrestler reads this same array.
        for (int i = 0; i < 3; ++i) {
            path[i] = p.from[i];
            path[3 + i] = p.to[i];
        }
        EXPECT_EQ(A::getIntroPathPartLen(A::player, 0), p.length);
    }
    auto single = A::Array<std::int32_t>::create(3);
    A::setIntroPath(single, A::player);
    EXPECT_EQ(A::getIntroPathPartLen(A::player, 0), 0) << "one point has no part";
}

TEST_F(IntroEntrancesTest, TheWalkRuleNeverRepeatsAClip) {
    // A thousand draws starting from clip 0. Each must differ from the one before and be one of
    // 80, 87 and 88, and all three must come up.
    std::set<int> drawn;
    int clip = 0;
    for (int i = 0; i < 1000; ++i) {
        const int next = A::nextIntroWalkAnimation(clip);
        ASSERT_NE(next, clip) << "draw " << i;
        ASSERT_TRUE(next == 80 || next == 87 || next == 88) << next;
        drawn.insert(next);
        clip = next;
    }
    EXPECT_EQ(drawn.size(), 3u);
}

TEST_F(IntroEntrancesTest, AWalkerSwitchesClipAtTheEndOfEachCycle) {
    launch(defaultpkg::CutScene::MATCH_INTRO);
    A::setIntroState(8);
    Wrestler& w = *entering();
    ASSERT_TRUE(w.animation == 80 || w.animation == 87 || w.animation == 88);
    int switches = 0, clip = w.animation, frames = 0;
    // The 200-frame cap ends the loop if state 8 never gives way to 9.
    while (A::introState == 8 && frames++ < 200) {
        introFrame();
        if (w.animation != clip) {
            EXPECT_TRUE(w.animation == 80 || w.animation == 87 || w.animation == 88);
            ++switches;
            clip = w.animation;
        }
    }
    // The catwalk takes (2976 + 3594) * 700 / 1024 ms: seven 600 ms cycles at most.
    EXPECT_GE(switches, 5);
    EXPECT_LE(switches, 7);
    EXPECT_EQ(A::introState, 9);
}

TEST_F(IntroEntrancesTest, TheEnteringWrestlerFacesWhereItWalks) {
    launch(defaultpkg::CutScene::MATCH_INTRO);
    A::setIntroState(8);
    for (int f = 0; f < 10; ++f)
        introFrame();
    // Along +x on the catwalk: angle 0.
    EXPECT_EQ(entering()->direction, A::angle(1, 0));
    // The drawn facing eases 100/256 of the way to the facing each frame.
    Wrestler& waiting = *A::player;
    // From 0 towards 128: 128 * 100 >> 8 = 50.
    waiting.direction = 128;
    waiting.displayDirection = 0;
    introFrame();
    EXPECT_EQ(waiting.displayDirection, 50);
    // From 10 towards 500 the short way is -22, and -2200 >> 8 is -9. The facing therefore wraps
    // through 0 to 1 after & 511, with angles running 0 to 511.
    waiting.direction = 500;
    waiting.displayDirection = 10;
    introFrame();
    EXPECT_EQ(waiting.displayDirection, (10 + ((-22 * 100) >> 8)) & 511) << "the short way round, through 0";
}

TEST_F(IntroEntrancesTest, TheNameplateShowsAfterOneAndAHalfSeconds) {
    launch(defaultpkg::CutScene::MATCH_INTRO);
    // 21500 is the 20000 ms since _entryTime plus 1500. With the time-out 5000 ms after entry, the
    // elapsed part stops at 5000, giving 6500, and the player's bit makes it 6501.
    A::_entryTime = 1000;
    A::_timeout = 1000 + 600000;
    A::_clock->_time = 21000;
    A::setIntroState(8);
    EXPECT_EQ(A::introNameplateAppearTime, 21500) << "20 s into the view, 1.5 s on, the opponent's";
    A::isOpponentIntro = false;
    A::setIntroState(8);
    EXPECT_EQ(A::introNameplateAppearTime, 21501) << "bit 0 for the player";
    A::_timeout = 1000 + 5000;
    A::setIntroState(8);
    EXPECT_EQ(A::introNameplateAppearTime, 6501) << "no later than the view's time-out";
}

TEST_F(IntroEntrancesTest, PyrosInTheWrestlersColours) {
    struct Case {
        int character;
        int colours[8][2];
        bool sound;
    };
    // Packed launch positions, then the delays of the eight launches, which come in two groups of
    // four with the same delays; both lists are the same for every character.
    const int positions[8] = {0x019082B0, 0x02A082AF, 0x03C082AF, 0x04E082AF,
                              0x219082B1, 0x229082AF, 0x23B082AF, 0x24D082AF};
    const int delays[8] = {1, 200, 400, 600, 1, 200, 400, 600};
    // Builds a case with one colour pair on all eight launches and the pyro sound.
    auto pair = [](int a, int b) {
        Case c{};
        for (auto& colour : c.colours) {
            colour[0] = a;
            colour[1] = b;
        }
        c.sound = true;
        return c;
    };
    // The mixed pattern repeats over the two groups of four, with pairs (0,1), (3,1), (0,3),
    // (0,1), and plays no sound.
    Case mixed{0, {{0, 1}, {3, 1}, {0, 3}, {0, 1}, {0, 1}, {3, 1}, {0, 3}, {0, 1}}, false};
    std::vector<Case> cases;
    for (int ch : {0, 1, 3, 10, 11}) {
        Case c = pair(1, 2);
        c.character = ch;
        cases.push_back(c);
    }
    for (int ch : {2, 4}) {
        Case c = pair(0, 1);
        c.character = ch;
        cases.push_back(c);
    }
    for (int ch : {5, 6}) {
        Case c = pair(2, 3);
        c.character = ch;
        cases.push_back(c);
    }
    for (int ch : {7, 8, 9}) {
        Case c = pair(0, 3);
        c.character = ch;
        cases.push_back(c);
    }
    // The roster's last five and created wrestlers (17) mix three colours silently.
    for (int ch : {12, 16, 17}) {
        Case c = mixed;
        c.character = ch;
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("character " + std::to_string(c.character));
        // Emptying the fx slots before each case makes the launches take slots from the start in
        // launch order, and the positions and delays below are matched in that order.
        for (int i = 0; i < A::FX_SLOTS; ++i)
            A::fxType[i] = 0;
        A::firstEmptyFx = 0;
        A::lastActiveFx = -1;
        sounds.clear();
        A::opponent->characterIndex = c.character;
        A::launchPyros(A::opponent);
        int n = 0;
        for (int i = 0; i < A::FX_SLOTS; ++i) {
            if (A::fxType[i] != A::FX_PYRO_LAUNCH)
                continue;
            ASSERT_LT(n, 8);
            EXPECT_EQ(A::fxLayer[i], 2);
            EXPECT_EQ(A::fxPar1[i], positions[n]);
            EXPECT_EQ(A::fxPar3[i], c.colours[n][0]) << "launch " << n;
            EXPECT_EQ(A::fxPar4[i], c.colours[n][1]) << "launch " << n;
            EXPECT_EQ(A::fxPar5[i], delays[n]);
            ++n;
        }
        EXPECT_EQ(n, 8);
        EXPECT_EQ(sounds.count(defaultpkg::Sound::PYRO), c.sound ? 1 : 0);
    }
}

// setIntroState(7) sets off the eight launches. In the gym no launch explodes and only the launch
// sound plays; elsewhere each of the eight explosions adds a sound, 1 + 8 = 9.
TEST_F(IntroEntrancesTest, PyrosExplodeExceptInTheTrainingGym) {
    for (int venue : {0, 6}) {
        SCOPED_TRACE("venue " + std::to_string(venue));
        launch(defaultpkg::CutScene::MATCH_INTRO, venue);
        A::opponent->characterIndex = 5;
        int explosions = 0, launches = 0;
        sounds.clear();
        A::setIntroState(7);
        for (int i = 0; i < A::FX_SLOTS; ++i)
            launches += A::fxType[i] == A::FX_PYRO_LAUNCH ? 1 : 0;
        for (int f = 0; f < 100; ++f) {
            introFrame();
            int exploding = 0;
            for (int i = 0; i < A::FX_SLOTS; ++i)
                exploding += A::fxType[i] == A::FX_PYRO_EXPLOSION ? 1 : 0;
            // Keeps the most explosions alive in any one frame, so a single frame with one
            // explosion is enough outside the gym.
            explosions = std::max(explosions, exploding);
        }
        EXPECT_EQ(launches, 8);
        EXPECT_EQ(sounds.count(defaultpkg::Sound::PYRO), venue == 6 ? 1 : 9)
            << "the launch, then each explosion";
        if (venue == 6)
            EXPECT_EQ(explosions, 0);
        else
            EXPECT_GT(explosions, 0);
    }
}

TEST_F(IntroEntrancesTest, MusicFollowsTheEntrances) {
    launch(defaultpkg::CutScene::MATCH_INTRO);
    A::opponent->characterIndex = 5;
    // Character 5's theme, ENTRANCE_C, is queued when its entrance begins at state 2, and setting
    // state 14 clears the queued music to -1.
    A::setIntroState(2);
    EXPECT_EQ(A::_nextMusic, defaultpkg::Sound::ENTRANCE_C) << "the entering wrestler's theme";
    A::setIntroState(14);
    EXPECT_EQ(A::_nextMusic, -1) << "faded out as the wrestler settles";

    // A type-1 scene brings the crowd back for the second wrestler.
    launch(defaultpkg::CutScene::SPECIAL_MATCH_INTRO);
    A::setIntroState(14);
    // Backdating the state start by 2001 ms lets one frame end state 14. In a type-1 scene the
    // player then begins at state 9, with the crowd sound queued.
    A::introStateStartTime = A::_clock->_time - 2001;
    introFrame();
    EXPECT_EQ(A::introState, 9);
    EXPECT_FALSE(A::isOpponentIntro);
    EXPECT_EQ(A::_nextMusic, defaultpkg::Sound::CROWD);
}

} // namespace
