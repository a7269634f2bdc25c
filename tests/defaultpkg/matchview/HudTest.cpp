// The in-match HUD on the match view's fixture: its layout, the clock of the timed
// rules, the power bars (a drop shown at once with its fading white segment, an
// eased rise, the tired flash, the right-hand bars filling from the right), the star
// rows (a full meter's runner, the sweep of newly earned stars with their bursts)
// and the count-out numbers.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "defaultpkg/Ids.h"
#include "defaultpkg/match/Wrestler.h"
#include "support/MatchViewFixture.h"
#include "support/Strings.h"

namespace {

using defaultpkg::AppZEBKROX;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::DrawnOutfit;
using testing_support::ScreenRect;
using A = AppZEBKROX;
namespace MatchRule = defaultpkg::MatchRule;
namespace Property = defaultpkg::WrestlerProperty;

constexpr int kClockDigits = 77, kStars = 76, kBadge = 78;
constexpr int kBar = 195; // the HUD's bar width on the 480-pixel screen

class HudTest : public testing_support::MatchViewFixture {
protected:
    void SetUp() override {
        MatchViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        A::_loadedStrings[320] = krox::test::str(u"{0}");
        A::player->name = krox::test::str(u"Kavorath");
        A::opponent->name = krox::test::str(u"Beldrakon");
        for (auto* w : {&player(), &opponent()}) {
            w->countOutStartTick = -1;
            w->special = w->displayedSpecial = 0;
        }
        A::barPlayerFlashPos = A::barEnemyFlashPos = -1;
    }
    // The fills of one colour, in order.
    std::vector<DrawCall> fills(int rgb) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
            if ((c.color & 0xFFFFFF) == rgb)
                out.push_back(c);
        return out;
    }
    // The player's health bar at (2, 20), as the HUD draws it, for one frame.
    void healthBar(int type = 0) {
        tick();
        paint([&] {
            A::paintPowerBar(A::graphics, 2, 20, kBar, true, type & 1 ? A::opponent : A::player, type);
        });
    }
    // The flash segment of the last paint, if any: fills after the bar's own.
    std::optional<DrawCall> segment() const {
        const std::vector<DrawCall> all = g->ofKind(DrawKind::FillRect);
        return all.size() > 3 ? std::optional<DrawCall>(all.back()) : std::nullopt;
    }
    // Sparkle effects started so far.
    static std::vector<int> bursts() {
        std::vector<int> xs;
        for (int i = 0; i < A::FX_SLOTS; ++i)
            if (A::fxType[i] == A::FX_SPARKLES)
                xs.push_back(A::fxPar1[i]);
        return xs;
    }
    // The frame of each star of a row drawn at y, by x.
    std::map<int, int> starFrames(int y) const {
        std::map<int, int> out;
        for (const DrawnOutfit& d : drawn(kStars))
            if (d.rect.y == y)
                out[d.rect.x] = d.index;
        return out;
    }
    static int nameHeight() { return A::getFontHeight(2); }
};

TEST_F(HudTest, TheLayout) {
    paint([] { A::paintHud(); });
    const std::vector<DrawCall> band = fills(0x1E1E1E);
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(band[0].rect, (ScreenRect{0, 0, 480, 7}));
    ASSERT_EQ(fills(0xC0C7CD).size(), 1u);
    EXPECT_EQ(fills(0xC0C7CD)[0].rect, (ScreenRect{0, 7, 480, 1}));
    const std::vector<DrawnOutfit> badge = drawn(kBadge);
    ASSERT_EQ(badge.size(), 2u);
    EXPECT_EQ(badge[0].rect.x, 186);
    EXPECT_EQ(badge[1].rect.x, 240);
    EXPECT_EQ(badge[1].index, 1);
    EXPECT_TRUE(drawn(kClockDigits).empty()) << "rules 0 have no clock";

    // Caps of the four bars: player health, stamina, opponent health, stamina.
    const int h = nameHeight();
    std::vector<std::pair<int, int>> caps;
    for (const DrawnOutfit& d : drawn(74))
        caps.push_back({d.rect.x, d.rect.y});
    EXPECT_EQ(caps, (std::vector<std::pair<int, int>>{{2, h},
                                                      {2 + kBar - 30, h},
                                                      {2, h + 12},
                                                      {2 + kBar + 12 - 30, h + 12},
                                                      {283, h},
                                                      {283 + kBar - 30, h},
                                                      {271, h + 12},
                                                      {271 + kBar + 12 - 30, h + 12}}));
    // Ten stars a side: the player's from x 12 rightwards, the opponent's from 468 leftwards.
    const std::map<int, int> stars = starFrames(h + 35);
    ASSERT_EQ(stars.size(), 20u);
    EXPECT_EQ(stars.begin()->first, 12);
    EXPECT_EQ(stars.rbegin()->first, 468);

    const std::vector<DrawCall> text = g->ofKind(DrawKind::Text);
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0].x, 2);
    EXPECT_EQ(text[0].fontSlot, 2);
    EXPECT_EQ(text[1].x, 478);
    EXPECT_EQ(text[1].anchor & 8, 8) << "the opponent's name ends at the right edge";
}

TEST_F(HudTest, TheClockOfTheTimedRules) {
    struct Case {
        int rules, gameTick;
        std::vector<int> digits; // minutes, tens, ones
    } cases[] = {{MatchRule::TIME_LIMIT, 0, {2, 0, 0}},     {MatchRule::TIME_LIMIT, 36, {1, 5, 9}},
                 {MatchRule::TIMED_HOLDS, 1332, {1, 2, 3}}, {MatchRule::TIMED_HOLDS, 4320, {0, 0, 0}},
                 {MatchRule::TIME_LIMIT, 5000, {0, 0, 0}},  {MatchRule::TIME_LIMIT, 4319, {0, 0, 0}}};
    for (const Case& c : cases) {
        A::matchRules = c.rules;
        A::gameTick = c.gameTick;
        paint([] { A::paintHud(); });
        std::map<int, int> byX;
        for (const DrawnOutfit& d : drawn(kClockDigits))
            byX[d.rect.x] = d.index;
        EXPECT_EQ(byX,
                  (std::map<int, int>{{206, c.digits[0]}, {215, 10}, {233, c.digits[1]}, {251, c.digits[2]}}))
            << "gameTick " << c.gameTick;
    }
}

TEST_F(HudTest, ADropShowsAtOnceWithAFadingSegment) {
    player().health = player().displayedHealth = 800;
    healthBar();
    player().health = 600;
    // Brightness min(255, counter x 500 / 6) / 256 for counters 5 to 1.
    for (int brightness : {254, 254, 249, 165, 82}) {
        healthBar();
        const std::vector<DrawCall> fill = fills(0xE53218);
        ASSERT_EQ(fill.size(), 1u);
        EXPECT_EQ(fill[0].clip, (ScreenRect{3, 21, 115, 6})) << "the bar at 600 at once: 193 x 600 / 1000";
        ASSERT_TRUE(segment().has_value());
        EXPECT_EQ(segment()->rect, (ScreenRect{118, 21, 39, 6})) << "fB 115 to fC 154";
        EXPECT_EQ(segment()->color & 0xFFFFFF, brightness * 0x010101);
        EXPECT_EQ(player().displayedHealth, 800);
    }
    healthBar();
    EXPECT_FALSE(segment().has_value());
    EXPECT_EQ(player().displayedHealth, 600);

    // The right-hand bar fills from its right end; its segment stays 6 pixels inside.
    opponent().health = opponent().displayedHealth = 1000;
    healthBar(1);
    opponent().health = 100;
    healthBar(1);
    const int f = 193 * 100 / 1000;
    EXPECT_EQ(fills(0xE53218)[0].clip, (ScreenRect{2 + kBar - f - 1, 21, f, 6}));
    ASSERT_TRUE(segment().has_value());
    // From x + width - fC - 1 = 3, moved to x + 6 = 8 and shortened by 5: 174 - 5.
    EXPECT_EQ(segment()->rect, (ScreenRect{8, 21, 169, 6}));
}

TEST_F(HudTest, ARiseEasesIn) {
    player().stamina = 900;
    player().displayedStamina = 100;
    std::vector<int> steps;
    for (int frame = 0; frame < 40 && player().displayedStamina != 900; ++frame) {
        const int before = player().displayedStamina;
        tick();
        paint([] { A::paintPowerBar(A::graphics, 2, 32, kBar + 12, false, A::player, 2); });
        const int gap = 900 - before;
        EXPECT_EQ(player().displayedStamina - before, gap >= 396 ? 99 : std::max(1, gap / 4))
            << "gap " << gap;
        EXPECT_TRUE(fills(0xFCBA27).size() == 1 && !segment().has_value());
    }
    EXPECT_EQ(player().displayedStamina, 900);
}

TEST_F(HudTest, ATiredWrestlersMissingStaminaFlashes) {
    player().stamina = player().displayedStamina = 150;
    player().setProperty(Property::TIRED, true);
    A::gameTick = 60;
    std::map<int, int> flashes; // gameTick -> colour
    while (A::gameTick < 124) {
        tick();
        paint([] { A::paintPowerBar(A::graphics, 2, 32, kBar + 12, false, A::player, 2); });
        if (const std::optional<DrawCall> s = segment()) {
            flashes[A::gameTick] = s->color & 0xFFFFFF;
            // From fB + 1 = 30 + 1 after x = 2, up to 6 pixels short of the end at 209.
            EXPECT_EQ(s->rect, (ScreenRect{33, 33, 170, 6})) << "from the stamina up to full";
        }
    }
    auto scaled = [](int m) { return ((0x7E * m >> 8) << 16) | ((0x2A * m >> 8) << 8) | (0x3C * m >> 8); };
    std::map<int, int> expected;
    for (int start : {64, 96})
        for (int k = 0; k < 6; ++k)
            expected[start + 2 * k] = scaled(std::min(255, (6 - k) * 500 / 6));
    EXPECT_EQ(flashes, expected);
    EXPECT_EQ(expected[64], 0x7D293B);
}

TEST_F(HudTest, AFullMeterRunsAHighlightAlongTheStars) {
    const int y = nameHeight() + 35;
    std::map<int, int> highlightedAt; // tickNumber -> star index with frame 4, or -1
    for (A::tickNumber = 0; A::tickNumber < 160; ++A::tickNumber) {
        paint([] { A::paintStars(A::graphics, 12, A::getFontHeight(2) + 35, kBar, 1000, true, false); });
        const std::map<int, int> frames = starFrames(y);
        ASSERT_EQ(frames.size(), 10u);
        int highlighted = -1;
        for (const auto& [x, frame] : frames) {
            const int i = (x - 12) / 20;
            if (frame == 4)
                highlighted = i;
            else
                EXPECT_TRUE(frame == 2 || frame == 3) << "lit, or beside the highlight";
        }
        highlightedAt[A::tickNumber] = highlighted;
        EXPECT_EQ(highlighted, (A::tickNumber / 2) % 40 - 1 < 10 ? (A::tickNumber / 2) % 40 - 1 : -1);
    }
    for (int t = 0; t < 80; ++t)
        EXPECT_EQ(highlightedAt[t], highlightedAt[t + 80]) << "a period of 8n = 80 ticks";
    EXPECT_EQ(A::barPlayerFlashPos, -1) << "no sweep on a full meter";
}

TEST_F(HudTest, NewlyEarnedStarsAreSweptInWithABurstEach) {
    player().displayedSpecial = 300;
    player().special = 500;
    const int y = nameHeight() + 35;
    std::map<int, int> litAt; // star -> tickNumber it first showed frame 3
    for (A::tickNumber = 1; A::tickNumber < 40; ++A::tickNumber) {
        paint([] {
            A::paintStars(A::graphics, 12, A::getFontHeight(2) + 35, kBar, A::player->displayedSpecial, true,
                          false);
        });
        for (const auto& [x, frame] : starFrames(y)) {
            const int i = (x - 12) / 20;
            if (frame == 3 && !litAt.count(i))
                litAt[i] = A::tickNumber;
            if (i < 3) {
                EXPECT_TRUE(frame == 2 || frame == 3) << "300 lights stars 0-2";
            }
        }
    }
    EXPECT_EQ(litAt[3] + 2, litAt[4]) << "one star every two ticks";
    EXPECT_EQ(player().displayedSpecial, 500);
    // Two frames at each new star, each with a burst at the star.
    std::map<int, int> burstsAt;
    for (int x : bursts())
        ++burstsAt[x];
    EXPECT_EQ(burstsAt, (std::map<int, int>{{12 + 60, 2}, {12 + 80, 2}}));
}

TEST_F(HudTest, TheCountOutShowsEachNumberOnce) {
    auto shown = [] {
        std::vector<std::u16string> out;
        for (int i = 0; i < A::FX_SLOTS; ++i)
            if (A::fxDynamicStrings[i])
                out.push_back(krox::test::units(A::fxDynamicStrings[i]));
        return out;
    };
    A::gameTick = 100;
    paint([] { A::paintHud(); });
    EXPECT_TRUE(shown().empty()) << "no count";
    EXPECT_EQ(A::prevEffectTick, -1);

    opponent().countOutStartTick = 100;
    player().countOutStartTick = 40; // the later start counts
    while (A::gameTick < 500) {
        tick();
        paint([] { A::paintHud(); });
    }
    EXPECT_EQ(shown(),
              (std::vector<std::u16string>{u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"}));
    EXPECT_EQ(A::prevEffectTick, 10);
    EXPECT_EQ(A::lastCounterMessageId, A::fxId[A::lastActiveFx]);
    EXPECT_EQ(A::fxPar2[A::lastActiveFx], 1300);

    player().countOutStartTick = opponent().countOutStartTick = -1;
    tick();
    paint([] { A::paintHud(); });
    EXPECT_EQ(A::prevEffectTick, -1);
    A::resetSceneLightEffects();
    player().countOutStartTick = A::gameTick;
    for (int i = 0; i < 20; ++i) {
        tick();
        paint([] { A::paintHud(); });
    }
    EXPECT_EQ(shown(), (std::vector<std::u16string>{u"1"})) << "a new count starts from 1";
}

} // namespace
