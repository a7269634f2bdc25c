// Fame: what a match earns by stage, result and feats; the tally's states with their
// durations and sounds; the tally's multiplier label; the timeline widths of the stars
// a fame has passed.

#include <gtest/gtest.h>

#include <string>

#include "defaultpkg/content/AudioFile.h"
#include "defaultpkg/content/AudioPlayer.h"
#include "defaultpkg/framework/Clock.h"
#include "support/AudioFixtures.h"
#include "support/CareerFixture.h"

namespace {

namespace Sound = defaultpkg::Sound;
using com::velmora::memory::Reference;
using defaultpkg::AudioFile;
using defaultpkg::AudioPlayer;
using krox::test::str;

class FameTest : public testing_support::CareerFixture {
protected:
    void won(bool w) { A::winner = w ? A::player : A::opponent; }
    static void noFeats() {
        A::fcTitleWon = A::fcSignatureMovePerformed = false;
        A::fcWinStreak = A::fcComebackVictoryCounter = A::fcStyleActionCounter = 0;
        A::fcReversals = A::fcShowboatCounter = A::fcEscapePinOrSubmissionCount = 0;
    }
};

// Won stages fall into bands that pay 500 (1 to 7), 1000 (8 to 18), 1500 (19 to 23) and 2000 (24
// and up), and a loss pays a tenth of its band. For example, stage 20 lost gives 1500 / 10 = 150.
TEST_F(FameTest, TheBaseByStageAndResult) {
    noFeats();
    const struct {
        int stage;
        bool won;
        int fame;
    } cases[] = {
        {1, true, 500},
        {7, true, 500},
        {8, true, 1000},
        {18, true, 1000},
        {19, true, 1500},
        {23, true, 1500},
        {24, true, 2000},
        {25, true, 2000},
        {7, false, 50},
        {10, false, 100},
        {20, false, 150},
        {24, false, 200},
        {127, false, 200},
        {-1, true, 500}, // a signed byte: a negative
                         // stage is in the first band
        {-128, false, 50},
    };
    for (const auto& c : cases) {
        // The stage is stored as a signed byte, so each case is narrowed to std::int8_t and the
        // table stays within -128..127.
        A::CAW_CAREER_PROGRESS[0] = static_cast<std::int8_t>(c.stage);
        won(c.won);
        EXPECT_EQ(A::calculateTotalFame(), c.fame) << c.stage << (c.won ? " won" : " lost");
        // After the call, fameBase holds the same base. With noFeats() in force, that base is also
        // the whole total.
        EXPECT_EQ(A::fameBase, c.fame);
    }
}

// Each feat's bonus is a percentage of the base and is truncated before the bonuses are summed.
TEST_F(FameTest, EachFeatAddsItsPercentTruncatedOnItsOwn) {
    A::CAW_CAREER_PROGRESS[0] = 10;
    noFeats();
    A::fcSignatureMovePerformed = true;
    A::fcReversals = 3;
    A::fcShowboatCounter = 2;
    won(true);
    // Stage 10 won has a base of 1000, and the three feats add 32 %, giving 1320. The same feats
    // on the lost base of 100 give 132.
    EXPECT_EQ(A::calculateTotalFame(), 1320);
    won(false);
    EXPECT_EQ(A::calculateTotalFame(), 132);

    // Base 50: 1 % of a reversal's 2 % truncates to 1, three showboats' 9 % to 4.
    A::CAW_CAREER_PROGRESS[0] = 1;
    const struct {
        const char* feat;
        int* counter;
        int count, added;
    } cases[] = {
        {"reversal", &A::fcReversals, 1, 1},
        {"showboats", &A::fcShowboatCounter, 3, 4},
        {"escapes", &A::fcEscapePinOrSubmissionCount, 3, 7},
        // Never raised in a match; computed all the same.
        {"win streak", &A::fcWinStreak, 3, 7},
        {"comebacks", &A::fcComebackVictoryCounter, 2, 10},
        {"style actions", &A::fcStyleActionCounter, 5, 10},
    };
    // Each case sets one counter alone, so the expected addition shows that feat's truncated share
    // of the base of 50.
    for (const auto& c : cases) {
        noFeats();
        *c.counter = c.count;
        EXPECT_EQ(A::calculateTotalFame(), 50 + c.added) << c.feat;
        *c.counter = -4;
        EXPECT_EQ(A::calculateTotalFame(), 50) << c.feat << ": a count below 1 adds nothing";
    }
    noFeats();
    A::fcTitleWon = true;
    // The title is checked on the stage 1 lost base, so 50 becomes 100.
    EXPECT_EQ(A::calculateTotalFame(), 100) << "a title doubles the base";
}

// Marks sounds as initialised and installs, for the tick and tally-end sounds, a three-second
// 22050 Hz WAV resource, an AudioFile and an AudioPlayer. The sounds are long enough that every
// play started during a test is still playing when it is counted.
class FameTallyTest : public FameTest {
protected:
    void SetUp() override {
        FameTest::SetUp();
        A::_soundsInitialized = true;
        for (int id : {Sound::FAME_TICK, Sound::FAME_TALLY_END}) {
            platform.addResource("au" + std::to_string(id) + ".wav",
                                 testaudio::wav16(testaudio::sine(440, 22050, 1, 22050 * 3), 1, 22050));
            Reference<AudioFile> file(
                new AudioFile(id, AudioFile::TYPE_EFFECT, AudioFile::FILE_WAV, 1, false, true, id, 0));
            A::_soundFiles[id] = file;
            A::_soundPlayers[id] = new AudioPlayer(file, nullptr);
        }
    }
    // How many players of the sound are playing.
    static int playing(int id) {
        int n = 0;
        // Overlapping plays of one sound appear as further players chained through getNextPlayer,
        // so the walk counts each play that is still sounding.
        for (Reference<AudioPlayer> p = A::_soundPlayers[id]; p; p = p->getNextPlayer())
            n += p->isPlaying() ? 1 : 0;
        return n;
    }
};

TEST_F(FameTallyTest, EachStateWithItsDurationAndSound) {
    noFeats();
    A::fcReversals = 1;
    A::fcShowboatCounter = 2;
    A::fcEscapePinOrSubmissionCount = 4;
    A::fameCalculatorState = 0;
    A::_clock->_time = 777;
    const struct {
        int duration, ticks, ends;
    } states[] = {
        {1000, 1, 0}, // 1 title
        {1000, 2, 0}, // 2 win streak: count 0
        {1000, 3, 0}, // 3 signature move
        {1000, 4, 0}, // 4 comebacks
        {1000, 5, 0}, // 5 style actions
        {1000, 6, 0}, // 6 reversals: one
        {1500, 7, 0}, // 7 showboats: two
        {2500, 8, 0}, // 8 escapes: four
        {1000, 8, 0}, // 9 the pause, silent
        {400, 8, 1},  // 10 to the centre
        {1000, 8, 1}, // 11 the total, silent
    };
    for (int i = 0; i < 11; ++i) {
        // These flags are cleared before each advance, so the checks below prove that the advance
        // sets them again.
        A::fameCalculatorStateFirstEnter = false;
        A::fameStateDividedTime = 0;
        // Each step moves the clock on by 10 ms from 777. The start-time check then confirms that
        // the new state starts at the current time.
        A::_clock->_time += 10;
        A::advanceFameCalculatorState(99);
        EXPECT_EQ(A::fameCalculatorState, i + 1);
        EXPECT_EQ(A::fameCalculatorStateDuration, states[i].duration) << "state " << i + 1;
        EXPECT_EQ(A::fameCalculatorStateStartTime, A::_clock->getTime());
        EXPECT_TRUE(A::fameCalculatorStateFirstEnter);
        EXPECT_EQ(A::fameStateDividedTime, 500);
        // Lines skipped at once still sound: several ticks play together.
        EXPECT_EQ(playing(Sound::FAME_TICK), states[i].ticks) << "state " << i + 1;
        EXPECT_EQ(playing(Sound::FAME_TALLY_END), states[i].ends) << "state " << i + 1;
    }
    // 11 is final.
    A::fameCalculatorStateFirstEnter = false;
    A::fameCalculatorStateDuration = 5;
    // From state 11, an advance changes neither the state, its duration nor the first-enter flag.
    // The 8 ticks plus 1 end sound stay the only plays, 9 in all.
    A::advanceFameCalculatorState(0);
    EXPECT_EQ(A::fameCalculatorState, 11);
    EXPECT_EQ(A::fameCalculatorStateDuration, 5);
    EXPECT_FALSE(A::fameCalculatorStateFirstEnter);
    EXPECT_EQ(playing(Sound::FAME_TICK) + playing(Sound::FAME_TALLY_END), 9);
}

TEST_F(FameTest, TheMultiplierLabel) {
    // String 319 carries the {0} placeholder, and the percentage fills it as given, negative
    // numbers included.
    A::_loadedStrings[319] = str(u"Bonus {0}%");
    EXPECT_EQ(A::getBonusFactorString(20)->toUtf8(), "Bonus 20%");
    EXPECT_EQ(A::getBonusFactorString(-3)->toUtf8(), "Bonus -3%");
}

TEST_F(FameTest, TheWidthsOfTheStarsPassed) {
    // Rewrites the star list from scratch. The bool marks a title star.
    auto stars = [](std::initializer_list<std::pair<int, bool>> list) {
        A::numberOfStars = 0;
        for (auto [fame, title] : list) {
            A::STARS_FAME[A::numberOfStars] = fame;
            A::STARS_TYPE[A::numberOfStars++] = title;
        }
    };
    const struct {
        int fame;
        bool half;
        // A star exactly at the fame counts half when half is set, and a star below the fame
        // counts in full. A normal star adds 325 to the main scale and 312 to the mini scale, or
        // half that, 162 and 156. The title star at 2000 adds 487 and 354, or 243 and 177 when
        // half. At 999 no star is passed, so both widths are 0.
        int magma, mini;
    } cases[] = {
        {999, true, 0, 0},
        {1000, true, 162, 156},
        {1000, false, 325, 312},
        {1500, true, 325, 312},
        {2000, true, 325 + 243, 312 + 177},
        {2000, false, 325 + 487, 312 + 354},
        {9000, true, 325 + 487 + 325, 312 + 354 + 312},
    };
    stars({{1000, false}, {2000, true}, {3000, false}});
    for (const auto& c : cases) {
        // Both values are preset to -1 so that a call which fails to write them cannot pass as 0.
        A::magmaFameAdd = A::miniMagmaFameAdd = -1;
        A::calcMagmaFameAdds(c.fame, c.half);
        EXPECT_EQ(A::magmaFameAdd, c.magma) << c.fame << (c.half ? " half" : "");
        EXPECT_EQ(A::miniMagmaFameAdd, c.mini) << c.fame << (c.half ? " half" : "");
    }
    // With no stars at all, even a fame of 5000 leaves both widths at 0.
    stars({});
    A::magmaFameAdd = A::miniMagmaFameAdd = -1;
    A::calcMagmaFameAdds(5000, true);
    EXPECT_EQ(A::magmaFameAdd, 0) << "no stars";
    EXPECT_EQ(A::miniMagmaFameAdd, 0);
}

} // namespace
