// The fame stars, the rewards animation and the timeline, on the sample tables and on
// fixture rows written over them (table 10's fame and parent columns, table 13's
// milestones): the star list with its duplicates, title marks and limit; the
// animation's wait, easing, stops, reveals and skip; the limits of a gain; and the
// timeline's cameras, stars, strips and head in a recording Graphics.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/content/AudioFile.h"
#include "defaultpkg/content/AudioPlayer.h"
#include "defaultpkg/framework/Clock.h"
#include "support/AudioFixtures.h"
#include "support/CareerFixture.h"
#include "support/OutfitFixtures.h"
#include "support/RecordingGraphics.h"

namespace {

namespace Table = defaultpkg::Table;
namespace View = defaultpkg::View;
using com::velmora::memory::Reference;
using testing_support::DrawKind;
using testing_support::RecordingGraphics;

constexpr int kItems = 107;
constexpr int FP = 4096;

class RewardsTest : public testing_support::CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        if (HasFatalFailure())
            return;
        A::_clock->_time = 100000;
        A::_entryTime = A::_clock->getTime();
        A::_timeout = A::NO_TIMEOUT;
    }

    // Writes a cell in place, as readDatabase reads it back.
    static void setCell(int table, int row, int column, int value) {
        const int rows = A::_dbRowCounts[table] & 0xFFFF;
        const auto& widths = A::_dbFieldLengths[table];
        int offset = 0;
        for (int c = 0; c < column; ++c)
            offset += widths[c] * rows;
        const int w = widths[column];
        offset += row * w;
        for (int i = w - 1; i >= 0; --i, value >>= 8)
            A::_dbTables[table][offset + i] = static_cast<std::int8_t>(value & 0xFF);
    }
    // Every item without fame, every attribute row and title row at the values given
    // (missing ones far out of the way).
    static void fixture(const std::vector<std::pair<int, int>>& itemFames,
                        const std::vector<int>& attributeRows, const std::vector<int>& titleRows) {
        for (int item = 0; item < kItems; ++item)
            setCell(Table::CAW_ITEMS, item, 0, 0);
        for (const auto& [item, fame] : itemFames)
            setCell(Table::CAW_ITEMS, item, 0, fame);
        for (int row = 0; row <= 15; ++row)
            setCell(Table::FAME_MILESTONES, row, 0,
                    row < static_cast<int>(attributeRows.size()) ? attributeRows[row] : 30000 + row);
        for (int row = 17; row <= 24; ++row)
            setCell(Table::FAME_MILESTONES, row, 0,
                    row - 17 < static_cast<int>(titleRows.size()) ? titleRows[row - 17] : 31000 + row);
        A::maxFame = 0;
        for (int i = 0; i < A::MAX_STARS; ++i)
            A::STARS_TYPE[i] = false;
        A::calcFameStars();
    }
    static std::vector<int> stars() {
        return std::vector<int>(A::STARS_FAME->elements, A::STARS_FAME->elements + A::numberOfStars);
    }
    // A gain to `fame` of `gain`, the rewards view entered now.
    static void gain(int fame, int given) {
        A::CAW_FAME[0] = fame;
        A::lastGivenFame = given;
        A::_entryTime = A::_clock->getTime();
        A::Instance->hook_initRewards();
    }
    static void tick(int ms = 40) {
        A::_clock->_time += ms;
        A::Instance->hook_tickRewards();
    }
    static int icons() {
        int n = 0;
        for (int k = 0; k < 4; ++k)
            n += A::CURRENTLY_DRAWN_ICONS[k];
        return n;
    }
    static std::string fameString() {
        std::string s;
        for (int i = 10 - A::fameStringLength; i < 10; ++i)
            s += static_cast<char>(A::FAME_STRING[i]);
        return s;
    }
    // Ticks until the state is `state` (or a limit); the ticks taken.
    static int until(int state, int limit = 2000) {
        int n = 0;
        while (A::currentRewardAnimationState != state && n < limit) {
            tick();
            ++n;
        }
        return n;
    }
};

TEST_F(RewardsTest, TheSampleStarsAreEveryRewardFameOnceAscending) {
    A::calcFameStars();
    const std::vector<int> s = stars();
    ASSERT_GT(s.size(), 5u);
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
    EXPECT_EQ(std::adjacent_find(s.begin(), s.end()), s.end()) << "no duplicates";
    for (int i = A::numberOfStars; i < A::MAX_STARS; ++i)
        EXPECT_EQ(A::STARS_FAME[i], -1);
    for (int item = 0; item < kItems; ++item) {
        const int v = A::readDatabase(Table::CAW_ITEMS, item, 0);
        if (v > 0) {
            EXPECT_TRUE(std::count(s.begin(), s.end(), v)) << item;
        }
    }
    for (int row = 17; row <= 24; ++row) {
        const auto at = std::find(s.begin(), s.end(), T(row));
        ASSERT_NE(at, s.end()) << row;
        EXPECT_TRUE(A::STARS_TYPE[at - s.begin()]) << row;
    }
    EXPECT_EQ(A::maxFame, *std::max_element(s.begin(), s.end()));
}

TEST_F(RewardsTest, StarsFromFixtureRows) {
    // Items at 3000 twice and 1000; attribute rows at 1000 and 2000; a title row at
    // 2000 (also an attribute row) and 4000. The other rows far out (30000+).
    fixture({{30, 3000}, {31, 3000}, {40, 1000}}, {1000, 2000}, {2000, 4000});
    std::vector<int> s = stars();
    s.resize(5);
    EXPECT_EQ(s, (std::vector<int>{1000, 2000, 3000, 4000, 30002}));
    EXPECT_FALSE(A::STARS_TYPE[0]);
    EXPECT_TRUE(A::STARS_TYPE[1]) << "an attribute row and a title row: one title star";
    EXPECT_FALSE(A::STARS_TYPE[2]);
    EXPECT_TRUE(A::STARS_TYPE[3]);
    EXPECT_EQ(A::numberOfStars, 4 + 14 + 6);
    for (int i = A::numberOfStars; i < A::MAX_STARS; ++i)
        EXPECT_EQ(A::STARS_FAME[i], -1);

    // 41 distinct values: the first 40 are kept.
    std::vector<std::pair<int, int>> many;
    for (int i = 0; i < 41; ++i)
        many.push_back({27 + i, 100 * (i + 1)});
    fixture(many, {}, {});
    EXPECT_EQ(A::numberOfStars, 40);
    EXPECT_EQ(A::STARS_FAME[0], 100);
    EXPECT_EQ(A::STARS_FAME[39], 4000);
}

TEST_F(RewardsTest, AGainWithoutAStarEasesStraightToTheEnd) {
    fixture({{40, 1000}}, {}, {});
    gain(800, 300);
    EXPECT_EQ(A::rewardAnimationFameEnd, 800);
    EXPECT_EQ(fameString(), "500");
    // Nothing moves for the first 500 ms.
    tick(250);
    tick(249);
    EXPECT_EQ(A::rewardAnimationFame, 500);
    EXPECT_EQ(A::rewardAnimationFameFP, 500 * FP);
    tick(1);
    EXPECT_GT(A::rewardAnimationFame, 500);
    EXPECT_LT(A::rewardAnimationFame, 800);
    until(2);
    EXPECT_EQ(A::rewardAnimationFame, 800);
    EXPECT_EQ(fameString(), "800");
    EXPECT_EQ(icons(), 0);
}

TEST_F(RewardsTest, AStarWithTwoItemsAndAMilestoneRevealsInKindOrder) {
    fixture({{40, 1000}, {41, 1000}}, {1000}, {});
    gain(1000, 400); // ends exactly on the star
    EXPECT_EQ(A::FAME_ANIMATION_STARS[0][0], 1000);
    EXPECT_EQ(A::FAME_ANIMATION_STARS[0][1], 2);
    EXPECT_EQ(A::FAME_ANIMATION_STARS[0][3], 1);
    EXPECT_EQ(A::REWARD_ICON_COUNT[0], 2);
    EXPECT_EQ(A::REWARD_ICON_COUNT[2], 1);
    A::_clock->_time += 500;
    const int ticks = until(1);
    ASSERT_EQ(A::currentRewardAnimationState, 1) << ticks;
    EXPECT_EQ(A::rewardAnimationFame, 1000);
    EXPECT_TRUE(A::fameInStar);
    EXPECT_TRUE(A::paintStarExplosion);
    const int reached = A::_clock->getTime();
    // Revealed 500 ms after the stop, then one each 250 ms: both items, then the points.
    std::vector<std::pair<int, int>> reveals; // (ms after the stop, kind)
    for (int t = 0; t < 1500 && A::currentRewardAnimationState == 1; t += 10) {
        const int before[4] = {A::CURRENTLY_DRAWN_ICONS[0], A::CURRENTLY_DRAWN_ICONS[1],
                               A::CURRENTLY_DRAWN_ICONS[2], A::CURRENTLY_DRAWN_ICONS[3]};
        tick(10);
        for (int k = 0; k < 4; ++k)
            if (A::CURRENTLY_DRAWN_ICONS[k] != before[k])
                reveals.push_back({A::_clock->getTime() - reached, k});
    }
    EXPECT_EQ(reveals, (std::vector<std::pair<int, int>>{{500, 0}, {750, 0}, {1000, 2}}));
    EXPECT_EQ(A::currentRewardAnimationState, 2) << "the final fame: ended";
    EXPECT_TRUE(A::Instance->hook_hasRewardsAnimationEnded());
}

TEST_F(RewardsTest, PassingAStarStopsThenMovesOn) {
    fixture({{40, 1000}}, {}, {2000});
    gain(2500, 2000);
    EXPECT_EQ(A::rewardAnimationFameEnd, 1000);
    A::_clock->_time += 500;
    until(1);
    EXPECT_EQ(A::rewardAnimationFame, 1000);
    until(0);
    EXPECT_EQ(A::nextAnimationStarIndex, 1);
    EXPECT_EQ(A::rewardAnimationFameEnd, 2000);
    until(1);
    EXPECT_EQ(A::rewardAnimationFame, 2000);
    until(2);
    EXPECT_EQ(A::rewardAnimationFame, 2500);
    EXPECT_EQ(A::CURRENTLY_DRAWN_ICONS[0], 1);
    EXPECT_EQ(A::CURRENTLY_DRAWN_ICONS[3], 1);
}

TEST_F(RewardsTest, ASkipShowsTheEndOnTheNextFrame) {
    fixture({{40, 1000}, {41, 1500}}, {1500}, {});
    gain(1800, 1000);
    A::_clock->_time += 600;
    tick();
    ASSERT_EQ(A::currentRewardAnimationState, 0);
    A::Instance->hook_skipRewardsAnimation();
    EXPECT_TRUE(A::Instance->hook_hasRewardsAnimationEnded());
    tick();
    EXPECT_EQ(A::rewardAnimationFame, 1800);
    EXPECT_EQ(fameString(), "1800");
    EXPECT_EQ(A::CURRENTLY_DRAWN_ICONS[0], 2);
    EXPECT_EQ(A::CURRENTLY_DRAWN_ICONS[2], 1);
}

TEST_F(RewardsTest, AGainPastElevenStarsRecordsTenAndEasesOnToTheEnd) {
    std::vector<std::pair<int, int>> items;
    for (int i = 0; i < 12; ++i)
        items.push_back({27 + i, 100 * (i + 1)});
    fixture(items, {}, {});
    gain(1250, 1250);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(A::FAME_ANIMATION_STARS[k][0], 100 * (k + 1));
    EXPECT_EQ(A::REWARD_ICON_COUNT[0], 10);
    A::_clock->_time += 500;
    for (int k = 0; k < 10; ++k) {
        until(1);
        EXPECT_EQ(A::rewardAnimationFame, 100 * (k + 1));
        until(0);
    }
    until(2);
    EXPECT_EQ(A::rewardAnimationFame, 1250);
    EXPECT_EQ(A::CURRENTLY_DRAWN_ICONS[0], 10);
}

TEST_F(RewardsTest, NewUnlockCountsStayInsideTheirArrays) {
    // Item 30 made a signature move (index 30 - 96); item 31 in a list made an outfit
    // list below the outfit lists (index 7 - 10), item 32 in one above them (25 - 10).
    fixture({{30, 1000}, {31, 1000}, {32, 1000}, {33, 1000}}, {}, {});
    setCell(Table::CAW_ITEMS, 30, 1, 26);
    setCell(Table::CAW_ITEMS, 7, 1, 2);
    setCell(Table::CAW_ITEMS, 31, 1, 7);
    setCell(Table::CAW_ITEMS, 25, 1, 2);
    setCell(Table::CAW_ITEMS, 32, 1, 25);
    setCell(Table::CAW_ITEMS, 33, 1, 12); // a real outfit list, index 2
    gain(1000, 100);
    EXPECT_EQ(A::REWARD_ICON_COUNT[1], 1);
    EXPECT_EQ(A::REWARD_ICON_COUNT[0], 3);
    for (int i = 0; i < A::newUnlockedSignatureMoveCounts->length; ++i)
        EXPECT_EQ(A::newUnlockedSignatureMoveCounts[i], 0) << i;
    for (int i = 0; i < A::newUnlockedOutfitCategoryItemCounts->length; ++i)
        EXPECT_EQ(A::newUnlockedOutfitCategoryItemCounts[i], i == 2 ? 1 : 0) << i;
}

// A damaged game file's fame near the int's end: the animation and the timeline wrap
// instead of overflowing, and the animation still ends.
TEST_F(RewardsTest, AFameAtTheIntsEndThroughRewardsAndTimeline) {
    A::calcFameStars();
    Reference<RecordingGraphics> g = new RecordingGraphics();
    for (const int given : {100, 0x7FFFFFF0, -5}) {
        gain(0x7FFFFFF0, given);
        A::_clock->_time += 500;
        int n = 0;
        while (!A::Instance->hook_hasRewardsAnimationEnded() && n++ < 3000) {
            tick();
            g->clear();
            A::prePaint(g);
            A::_enterScreenFrame(0, 0, A::SCREEN_WIDTH, A::SCREEN_HEIGHT);
            A::paintTimeline(A::rewardAnimationFame);
            A::_endIf();
        }
        tick();
        EXPECT_TRUE(A::Instance->hook_hasRewardsAnimationEnded()) << given;
        EXPECT_EQ(A::rewardAnimationFame, 0x7FFFFFF0) << given;
        EXPECT_EQ(fameString(), "2147483632");
    }
}

// A title star sounds the major milestone, another star the minor one, each icon the
// reward sound.
TEST_F(RewardsTest, TheSoundsOfStarsAndIcons) {
    namespace Sound = defaultpkg::Sound;
    using defaultpkg::AudioFile;
    using defaultpkg::AudioPlayer;
    A::_soundsInitialized = true;
    for (int id : {Sound::MAJOR_MILESTONE, Sound::MINOR_MILESTONE, Sound::REWARD}) {
        platform.addResource("au" + std::to_string(id) + ".wav",
                             testaudio::wav16(testaudio::sine(440, 22050, 1, 22050 * 3), 1, 22050));
        Reference<AudioFile> file(
            new AudioFile(id, AudioFile::TYPE_EFFECT, AudioFile::FILE_WAV, 1, false, true, id, 0));
        A::_soundFiles[id] = file;
        A::_soundPlayers[id] = new AudioPlayer(file, nullptr);
    }
    auto playing = [](int id) {
        int n = 0;
        for (Reference<AudioPlayer> p = A::_soundPlayers[id]; p; p = p->getNextPlayer())
            n += p->isPlaying() ? 1 : 0;
        return n;
    };
    fixture({{40, 1000}}, {}, {2000});
    gain(2000, 1500);
    A::_clock->_time += 500;
    until(1);
    EXPECT_EQ(playing(Sound::MINOR_MILESTONE), 1);
    EXPECT_EQ(playing(Sound::MAJOR_MILESTONE), 0);
    until(0);
    EXPECT_EQ(playing(Sound::REWARD), 1) << "the item's icon";
    until(1);
    EXPECT_EQ(playing(Sound::MAJOR_MILESTONE), 1) << "the title star";
    until(2);
    EXPECT_EQ(playing(Sound::REWARD), 2) << "and the title's icon";
}

class TimelineTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        if (HasFatalFailure())
            return;
        g = new RecordingGraphics();
        // The timeline's sprites at their sizes, two images each, anchored as the
        // bundle's (left-centre, the tiny stars centred).
        testing_support::resetOutfits();
        const struct {
            int id, w, h, anchor;
        } sprites[] = {{21, 78, 40, 6}, {22, 52, 30, 6}, {23, 27, 16, 6}, {24, 34, 16, 6},
                       {25, 12, 12, 3}, {26, 16, 16, 3}, {27, 60, 6, 6}};
        for (const auto& s : sprites)
            testing_support::OutfitBuilder().anchor(s.anchor).image(s.w, s.h).image(s.w, s.h).install(s.id);
    }
    void paint(int fame) {
        g->clear();
        A::prePaint(g);
        A::_enterScreenFrame(0, 0, A::SCREEN_WIDTH, A::SCREEN_HEIGHT);
        A::paintTimeline(fame);
        A::_endIf();
    }
    // Outfit draws of one size (the sample's sprites: stars 78 x 40 and 52 x 30, the
    // mini strip 60 x 6, magma 34 x 16).
    std::vector<testing_support::DrawCall> sized(int w, int h) const {
        std::vector<testing_support::DrawCall> out;
        for (const auto& c : g->calls)
            if ((c.kind == DrawKind::DrawImage || c.kind == DrawKind::DrawRegion) && c.rect.w == w &&
                c.rect.h == h)
                out.push_back(c);
        return out;
    }
    // Sets the fame with the cameras in place, as the career menu does.
    void place(int fame) {
        A::CAW_FAME[0] = fame;
        A::Instance->hook_initCareerMenu();
    }
    Reference<RecordingGraphics> g;
};

TEST_F(TimelineTest, TheCamerasEaseForwardAndJumpBack) {
    A::calcFameStars();
    A::magmaFameAdd = A::miniMagmaFameAdd = 0;
    A::cameraFameFP = (2000 - 1500) * FP;
    A::miniCameraFameFP = (2000 - 5000) * FP;
    A::rewardAnimationSpeed = 0;
    paint(2100); // 100 fame ahead: a fifth of the way
    EXPECT_EQ(A::cameraFameFP, (500 + 20) * FP);
    EXPECT_EQ(A::miniCameraFameFP, (-3000 + 20) * FP);
    paint(1000); // backwards: at once
    EXPECT_EQ(A::cameraFameFP, -500 * FP);
    EXPECT_EQ(A::miniCameraFameFP, -4000 * FP);
    A::cameraFameFP = -500 * FP - 999;
    paint(1000); // closer than 1000 FP: at once
    EXPECT_EQ(A::cameraFameFP, -500 * FP);
}

TEST_F(TimelineTest, StarsStripsAndTheHead) {
    fixture({{40, 1000}, {41, 2500}}, {}, {2000});
    // Stars 1000 (small), 2000 (title), 2500 (small), the rest far out.
    place(2000);
    ASSERT_TRUE(A::fameInStar);
    A::paintStarExplosion = true;
    const int firstFx = A::lastActiveFx;
    paint(2000);
    const int cam = A::cameraFameFP >> 12;
    // Timeline values: each star adds its sprite's width in fame to those after it.
    const int v0 = 1000, v1 = 2000 + 156000 / 480, v2 = 2500 + 156000 / 480 + 234000 / 480;
    std::vector<int> xs;
    for (const auto& c : sized(52, 30))
        xs.push_back(c.rect.x);
    for (const auto& c : sized(78, 40))
        xs.push_back(c.rect.x);
    std::vector<int> want;
    for (int v : {v0, v2, v1})
        if (v > cam - 234000 / 480 && v < cam + 3000)
            want.push_back((v - cam) * 480 / 3000);
    EXPECT_EQ(xs, want) << g->listing();
    // The burst at the middle of the title star the fame stands on.
    const int burstX = (v1 - cam) * 480 / 3000 + 78 / 2;
    bool burst = false;
    for (int i = 0; i < A::FX_SLOTS; ++i)
        burst |= A::fxType[i] == A::FX_SPARKLES && A::fxLayer[i] == 4 && A::fxPar1[i] == burstX;
    EXPECT_TRUE(burst) << "a burst at x " << burstX << " (first fx " << firstFx << ")";
    EXPECT_FALSE(A::paintStarExplosion);

    // The mini strip: filled clipped from 0 to the split, empty from the split on.
    const int mini = A::miniCameraFameFP >> 12;
    const int split = (2000 + A::miniMagmaFameAdd - mini) * 480 / 10000;
    int filled = 0, empty = 0;
    for (const auto& c : sized(60, 6)) {
        if (c.clip == testing_support::ScreenRect{0, 133, split, 18})
            ++filled;
        else if (c.clip == testing_support::ScreenRect{split, 133, 480 - split, 18})
            ++empty;
        else
            ADD_FAILURE() << c.describe();
    }
    EXPECT_EQ(filled, split / 60 + 2);
    EXPECT_EQ(empty, (480 - split) / 60 + 2);

    // The magma head: 34 px in a star, 17 elsewhere, from h - 34.
    const int h = (2000 + A::magmaFameAdd - cam) * 480 / 3000 + 11;
    auto headClip = [&] {
        for (const auto& c : sized(34, 16))
            if (c.rect.x == h - 34 && c.clip.x == h - 34)
                return c.clip.w;
        return -1;
    };
    EXPECT_EQ(headClip(), 34);
    place(2100);
    paint(2100);
    EXPECT_FALSE(A::fameInStar);
    const int h2 = (2100 + A::magmaFameAdd - (A::cameraFameFP >> 12)) * 480 / 3000 + 11;
    EXPECT_EQ(h2, h) << "the fame stays in the middle";
    EXPECT_EQ(headClip(), 17);
}

} // namespace
