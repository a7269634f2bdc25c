// The rewards screen and the career menu's timeline with the built sample bundle on
// the headless screen: the rewards stopped at a star with two icons revealed, the
// rewards at their end, and the career menu, kept one above the other as
// career-rewards.png under $KROX_KEEP_FRAMES. Key pixels: the main scale's black rim
// lines at y 87 and 116 where no star stands, and the icons, revealed ones in outfit
// 19's art, the others in outfit 20's.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/lcdui/Image.h"
#include "midp/com/velmora/m3g/OpenGLSurface.h"
#include "support/MenuScreensGLTest.h"

namespace {

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using A = defaultpkg::AppZEBKROX;
namespace View = defaultpkg::View;

class RewardsGLTest : public krox::test::MenuScreensGLTest {
protected:
    RewardsGLTest() : MenuScreensGLTest("career") {}

    void SetUp() override {
        MenuScreensGLTest::SetUp();
        if (HasFatalFailure())
            return;
        A::calcFameStars();
        A::_clock->_time = 100000;
    }

    host::Frame paint() { return paintFrame(); }
    static std::uint32_t outfitPixel(int outfit, int k, int x, int y) {
        Reference<javax::microedition::lcdui::Image> image = A::getOutfitImage(outfit, k);
        if (image == nullptr)
            return 0xFF00FF;
        auto rgb = ArrayReference<int>::create(1);
        image->getRGB(rgb, 0, 1, x, y, 1, 1);
        return static_cast<std::uint32_t>(rgb[0]);
    }
    // The share of the icon's opaque pixels that the screen shows as image k of the
    // outfit, around the icon's centre (cx, cy); sparkles may cover a few.
    double iconMatch(const host::Frame& f, int outfit, int k, int cx, int cy) {
        int opaque = 0, same = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const std::uint32_t p = outfitPixel(outfit, k, x, y);
                if ((p >> 24) != 0xFF)
                    continue;
                ++opaque;
                same += near(f, cx - 16 + x, cy - 16 + y, p & 0xFFFFFF, 10);
            }
        return opaque > 0 ? static_cast<double>(same) / opaque : 0;
    }
    // An x of the main scale at which no star stands, away from the one the fame is at.
    static int xWithoutStar(int fame) {
        const int cam = A::cameraFameFP >> 12;
        std::vector<bool> covered(480, false);
        int room = 0;
        for (int i = 0; i < A::numberOfStars; ++i) {
            const bool title = A::STARS_TYPE[i];
            const int x = (A::STARS_FAME[i] + room - cam) * 480 / 3000;
            const int w = title ? 78 : 52;
            const int margin = A::STARS_FAME[i] == fame ? 80 : 4;
            for (int px = x - margin; px < x + w + margin; ++px)
                if (px >= 0 && px < 480)
                    covered[px] = true;
            room += (title ? 234000 : 156000) / 480;
        }
        for (int x = 20; x < 460; ++x)
            if (!covered[x])
                return x;
        return -1;
    }
    void expectRims(const host::Frame& f, int fame, const std::string& what) {
        const int x = xWithoutStar(fame);
        ASSERT_GE(x, 0) << what;
        EXPECT_TRUE(near(f, x, 87, 0x000000, 8)) << what << " upper rim line at x " << x;
        EXPECT_TRUE(near(f, x, 116, 0x000000, 8)) << what << " lower rim line at x " << x;
        EXPECT_FALSE(near(f, x, 85, 0x000000, 8)) << what << " the outer rim's gradient";
    }
};

TEST_F(RewardsGLTest, TheRewardsAtAStarAndAtTheEndAndTheCareerMenu) {
    // A star with at least two rewards, reached by a gain of 100 that passes no other.
    int star = -1;
    for (int i = 0; i < A::numberOfStars && star < 0; ++i) {
        const int fame = A::STARS_FAME[i];
        if (i > 0 && A::STARS_FAME[i - 1] > fame - 100)
            continue;
        A::CAW_FAME[0] = fame;
        A::lastGivenFame = 100;
        A::Instance->hook_initRewards();
        if (A::REWARD_ICON_COUNT[0] + A::REWARD_ICON_COUNT[1] + A::REWARD_ICON_COUNT[2] +
                A::REWARD_ICON_COUNT[3] >=
            2)
            star = fame;
    }
    ASSERT_GT(star, 0) << "the sample has a star with two rewards";

    A::enterView(View::Rewards, false);
    A::CAW_FAME[0] = star;
    A::lastGivenFame = 100;
    A::Instance->hook_initRewards();
    int revealed = 0;
    for (int n = 0; n < 400 && revealed < 2; ++n) {
        A::_clock->_time += 20;
        A::Instance->hook_tickRewards();
        revealed = A::CURRENTLY_DRAWN_ICONS[0] + A::CURRENTLY_DRAWN_ICONS[1] + A::CURRENTLY_DRAWN_ICONS[2] +
                   A::CURRENTLY_DRAWN_ICONS[3];
    }
    ASSERT_EQ(revealed, 2);
    ASSERT_EQ(A::rewardAnimationFame, star);
    const host::Frame atStar = paint();
    expectRims(atStar, star, "at the star");
    for (int k = 0; k < 4; ++k) {
        const int cx = 10 + 230 - 60 + 40 * k, cy = 138 + 72;
        if (A::CURRENTLY_DRAWN_ICONS[k] > 0)
            EXPECT_GT(iconMatch(atStar, 19, k, cx, cy), 0.9) << "revealed icon " << k;
        else
            EXPECT_GT(iconMatch(atStar, 20, 0, cx, cy), 0.9) << "hidden icon " << k;
    }

    A::Instance->hook_skipRewardsAnimation();
    A::_clock->_time += 20;
    A::Instance->hook_tickRewards();
    const host::Frame atEnd = paint();
    expectRims(atEnd, star, "at the end");
    for (int k = 0; k < 4; ++k) {
        const int cx = 10 + 230 - 60 + 40 * k, cy = 138 + 72;
        if (A::REWARD_ICON_COUNT[k] > 0)
            EXPECT_GT(iconMatch(atEnd, 19, k, cx, cy), 0.9) << "revealed icon " << k;
        else
            EXPECT_GT(iconMatch(atEnd, 20, 0, cx, cy), 0.9) << "hidden icon " << k;
    }

    A::CAW_FAME[0] = 2500;
    A::rewardAnimationSpeed = 0;
    A::enterView(View::CareerMenu, false);
    const host::Frame menu = paint();
    expectRims(menu, 2500, "the career menu");

    if (const char* directory = std::getenv("KROX_KEEP_FRAMES")) {
        host::Frame all;
        all.width = 480;
        all.height = 960;
        for (const host::Frame* f : {&atStar, &atEnd, &menu})
            all.rgba.insert(all.rgba.end(), f->rgba.begin(), f->rgba.end());
        std::filesystem::create_directories(directory);
        all.writePng((std::filesystem::path(directory) / "career-rewards.png").string());
    }
}

// The tally over the match-end screen's black, a counted line and the total, and the
// event confirmation and the summary with their texts; kept as career-tally.png and
// career-texts.png.
TEST_F(RewardsGLTest, TheTallyAndTheCareerTexts) {
    A::fameBase = 1000;
    A::fcReversals = 3;
    A::fameCalculatorState = 6;
    A::fameCalculatorStateDuration = 2000;
    A::fameStateDividedTime = 500;
    A::fameCalculatorStateStartTime = A::_clock->getTime() - 600;
    A::fameCalculatorStateFirstEnter = true;
    auto tally = [&] {
        surface->setColor(0x000000);
        surface->fillRect(0, 0, 480, 320);
        A::prePaint(surface);
        A::_enterScreenFrame(0, 0, A::SCREEN_WIDTH, A::SCREEN_HEIGHT);
        A::paintFameCalculator();
        A::_endIf();
        host::Frame f = frame();
        A::graphics = nullptr;
        return f;
    };
    const host::Frame line = tally();
    // Text in the middle band and in the counter band at y 240-271, nothing between.
    auto lit = [](const host::Frame& f, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 480; ++x)
                n += (f.pixel(x, y) & 0xFF) > 0x80;
        return n;
    };
    EXPECT_GT(lit(line, 140, 180), 100) << "the line";
    EXPECT_GT(lit(line, 240, 272), 100) << "the counter";
    EXPECT_EQ(lit(line, 200, 236), 0);
    A::fameCalculatorState = 11;
    A::fameTotal = 1234;
    A::fameCalculatorStateFirstEnter = true;
    const host::Frame total = tally();
    EXPECT_GT(lit(total, 140, 180), 100) << "the total";
    EXPECT_EQ(lit(total, 236, 280), 0) << "no counter";

    A::opponent->name = A::getString(defaultpkg::Text::DEFAULT_CAW_NAMES + 1);
    A::player->name = A::CAW_NAME[0];
    A::matchRules = 1;
    A::careerOpponentIndex = 10; // the summer event's second match, with its portrait
    A::CAW_KAVORATH_MATCHES_PLAYED[0] = 1;
    A::currentCutScene = 0;
    A::enterView(View::EventConfirmation, false);
    const host::Frame event = paint();
    A::enterView(View::Summary, false);
    const host::Frame summary = paint();
    EXPECT_GT(lit(event, 90, 250), 200) << "the event's text";
    EXPECT_GT(lit(summary, 90, 250), 200) << "the summary's text";

    if (const char* directory = std::getenv("KROX_KEEP_FRAMES")) {
        std::filesystem::create_directories(directory);
        for (const auto& [name, a, b] : {std::tuple{"career-tally.png", &line, &total},
                                         std::tuple{"career-texts.png", &event, &summary}}) {
            host::Frame both;
            both.width = 480;
            both.height = 640;
            both.rgba = a->rgba;
            both.rgba.insert(both.rgba.end(), b->rgba.begin(), b->rgba.end());
            both.writePng((std::filesystem::path(directory) / name).string());
        }
    }
}

} // namespace
