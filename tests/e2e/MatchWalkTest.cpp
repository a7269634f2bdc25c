// Matches set up by touch in the headless game (tests/support/Walk.h), captured as
// select/<walk>-<step>-<View>.png (kept under $KROX_KEEP_FRAMES): the exhibition's
// wrestler menu with its previews and locked pick, the match settings, and the quick
// match's random set-up, each into the match. Each walk checks the views entered in
// order, by name, and the pixels the wrestler menu fixes: the grey gradient, the dots'
// decoded art along their row, the locked notice's strip and the busy sign.
//
// The preview's loading view (LoadWrestler) appears wherever the highlighted wrestler's
// preview is due: 800 ms after the last arrow step, and on entering the sub menu with
// a wrestler not shown yet.
//
// Where the walks stop today: at the match view (5), which the match's loading views
// 99 and 10 lead to without presenting a frame; the match itself is not played yet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/StaticData.h"
#include "javax/microedition/lcdui/Image.h"
#include "support/SampleBundle.h"
#include "support/Walk.h"

namespace {

using krox::test::LibpngImage;
using krox::test::Walk;
using shell::Point;
namespace at = shell::at;

// Menu walks end within seconds; a hung one is ended after a minute.
constexpr int kWalkSeconds = 60;
// The exhibition's carousel of the eleven roster wrestlers, in a fresh game.
constexpr int kRoster = 11;

// The centre pixel of the bundle's carousel dots as the game decodes them: plain and
// locked, each idle (image 0) and highlighted (image 1).
struct DotColours {
    std::uint32_t plain[2] = {}, locked[2] = {};
    std::string error;

    DotColours() {
        using defaultpkg::AppZEBKROX;
        defaultpkg::StaticData::__clinit();
        {
            testing_support::SampleBundle bundle;
            AppZEBKROX::Instance = new AppZEBKROX();
            if (!bundle.load()) {
                error = bundle.error;
            } else {
                for (int k = 0; k < 2; ++k) {
                    plain[k] = centre(defaultpkg::Outfit::DotPlain, k);
                    locked[k] = centre(defaultpkg::Outfit::DotLocked, k);
                }
            }
        }
        defaultpkg::StaticData::__clfinalize();
    }
    static std::uint32_t centre(int outfit, int k) {
        auto image = defaultpkg::AppZEBKROX::getOutfitImage(outfit, k);
        if (image == nullptr)
            return 0xFF00FF;
        auto rgb = defaultpkg::AppZEBKROX::Array<int>::create(1);
        image->getRGB(rgb, 0, 1, image->getWidth() / 2, image->getHeight() / 2, 1, 1);
        return static_cast<std::uint32_t>(rgb[0]) & 0xFFFFFF;
    }
};

const DotColours& dots() {
    static const DotColours colours;
    return colours;
}

class MatchWalkTest : public krox::test::WalkTest {
protected:
    void expectGreyGradient(const LibpngImage& f, const std::string& what) const {
        EXPECT_TRUE(close(pixel(f, 420, 0), 0x212121, 4)) << what << ": the gradient's top row";
        EXPECT_TRUE(close(pixel(f, 420, 319), 0xC8C8C8, 4)) << what << ": its bottom row";
    }
    // The sub menu's row of eleven dots with `highlighted` lit, `taken` (or -1) drawn
    // locked, and the single inactive dot on top.
    void expectDots(const LibpngImage& f, int highlighted, int taken, const std::string& what) const {
        ASSERT_TRUE(dots().error.empty()) << dots().error;
        for (int i = 0; i < kRoster; ++i) {
            const Point p = at::carouselDot(i, kRoster, at::wrestlerSubMenuDots);
            const int k = i == highlighted ? 1 : 0;
            const std::uint32_t want = i == taken ? dots().locked[k] : dots().plain[k];
            EXPECT_TRUE(close(pixel(f, p.x, p.y), want)) << what << ": dot " << i;
        }
        const Point top = at::carouselDot(0, 1, 4);
        EXPECT_TRUE(close(pixel(f, top.x, top.y), dots().locked[1])) << what << ": the inactive top dot";
    }
    // The coloured pixels around the screen's centre, over the grey gradient: the busy
    // sign's, or the model's.
    int busyPixels(const LibpngImage& f) const {
        int n = 0;
        for (int y = 140; y < 180; ++y)
            for (int x = 220; x < 260; ++x) {
                const std::uint32_t p = pixel(f, x, y);
                const int r = int(p >> 16), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                n += std::abs(r - b) > 24 || std::abs(g - b) > 24 ? 1 : 0;
            }
        return n;
    }
    // Seconds between the first entries into `from` and then `to` after it, from the
    // n-th entry of `from` (0 the first).
    double gap(const std::string& from, int nth, const std::string& to) const {
        double start = -1;
        for (const Entry& e : entries()) {
            if (start < 0 && e.view == from && nth-- == 0)
                start = e.time;
            else if (start >= 0 && e.view == to)
                return e.time - start;
        }
        return -1;
    }
};

// P2: the exhibition by touch: the player's pick after two arrow steps (one preview
// load), the opponent's pick past the player's own (locked, grey, no load, Select not
// offered), difficulty, rules 3, venue 1, the summary, into the match.
TEST_F(MatchWalkTest, ExhibitionSetUpByTouch) {
    Walk walk("select", "exhibition", kWalkSeconds);
    walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(1, 4), "LoadWrestlerMenu")
        .await("WrestlerSubMenu", true, 20) // roster 0 loaded with the menu, picking the player
        .tapOnly(at::carouselRight)
        .tapOnly(at::carouselRight, 0.3)
        .await("LoadWrestler") // 800 ms after the second step: entry 2 only
        .await("WrestlerSubMenu")
        .tap(at::centreButton, "WrestlerSubMenu", false) // the player is entry 2; entry 0 not shown yet
        .await("LoadWrestler", false)
        .await("WrestlerSubMenu")
        .tapOnly(at::carouselRight)
        .tapHere(at::carouselRight, "WrestlerSubMenu") // entry 2: the player's own
        .tap(at::carouselRight, "LoadWrestler", false)
        .await("WrestlerSubMenu")
        .tap(at::centreButton, "Difficulty")
        .tap(at::nextSection, "Difficulty")
        .tap(at::centreButton, "Rules")
        .tap(at::nextSection, "Rules", false)
        .tap(at::nextSection, "Rules", false)
        .tap(at::nextSection, "Rules")
        .tap(at::centreButton, "Venue")
        .tap(at::nextSection, "Venue")
        .tap(at::centreButton, "Summary")
        .tap(at::centreButton, "LoadGame", false)
        .await("OpenGame", false)
        .await("Game", false)
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);

    // Picking the player: the gradient, entry 0 lit; then entry 2 lit, loading.
    const LibpngImage first = frame(walk.captureOf("WrestlerSubMenu", 0));
    expectGreyGradient(first, "the first pick");
    expectDots(first, 0, -1, "the first pick");
    const LibpngImage loading = frame(walk.captureOf("LoadWrestler", 0));
    expectGreyGradient(loading, "loading");
    expectDots(loading, 2, -1, "loading");
    EXPECT_GT(busyPixels(loading), 40) << "the busy sign at the centre, no model behind it";
    EXPECT_GT(busyPixels(first), 1000) << "the turning model at the centre";
    const double load = gap("WrestlerSubMenu", 0, "LoadWrestler");
    // The capture 0.5 s after the entry, the taps 0.5 and 0.8 s after it.
    EXPECT_GE(load, 0.5 + 0.5 + 0.3 + 0.8) << "800 ms after the second of two taps 0.3 s apart";
    EXPECT_LT(load, 0.5 + 0.5 + 0.3 + 0.8 + 0.3);
    const double shown = gap("LoadWrestler", 0, "WrestlerSubMenu");
    EXPECT_GT(shown, 1.0) << "the loading view stays over a second";
    EXPECT_LT(shown, 1.2);

    // The opponent's pick on the player's own: the locked notice over the model's place,
    // the pick's dot locked, no Select button.
    const LibpngImage locked = frame(walk.captureOf("WrestlerSubMenu", 3));
    expectDots(locked, 2, 2, "the player's own pick");
    EXPECT_EQ(pixel(locked, 2, 150), 0u) << "the notice's black strip";
    const LibpngImage offered = frame(walk.captureOf("WrestlerSubMenu", 2));
    EXPECT_NE(pixel(offered, at::centreButton.x, at::centreButton.y),
              pixel(locked, at::centreButton.x, at::centreButton.y))
        << "Select is offered for entry 0 and not for the player's own";
    EXPECT_TRUE(close(pixel(locked, at::centreButton.x, at::centreButton.y), pixel(locked, 420, 300), 6))
        << "only the gradient where Select was";
}

// P2's back keys: from the difficulty back to the opponent's pick (Leave offered), back
// to the player's pick, and out to the game modes.
TEST_F(MatchWalkTest, ExhibitionBackKeys) {
    Walk walk("select", "exhibition-back", kWalkSeconds);
    walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(1, 4), "LoadWrestlerMenu", false)
        .await("WrestlerSubMenu")
        .tap(at::centreButton, "WrestlerSubMenu", false) // the player is entry 0; entry 1 is shown
        .await("LoadWrestler", false)
        .await("WrestlerSubMenu")
        .tap(at::centreButton, "Difficulty")
        .tap(at::backKey, "WrestlerSubMenu")        // picking the opponent again: Leave
        .tap(at::backKey, "WrestlerSubMenu", false) // picking the player: entry 0 again
        .await("LoadWrestler", false)
        .await("WrestlerSubMenu")
        .tap(at::backKey, "GameModeMenu")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    expectDots(frame(walk.captureOf("WrestlerSubMenu", 2)), 1, 0, "back from the difficulty");
    expectDots(frame(walk.captureOf("WrestlerSubMenu", 3)), 0, -1, "picking the player again");
}

// P3: the quick match: its summary and back, again, then into the match.
TEST_F(MatchWalkTest, QuickMatch) {
    Walk walk("select", "quick", kWalkSeconds);
    walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(2, 4), "Summary")
        .tap(at::backKey, "GameModeMenu")
        .tap(at::menuItem(2, 4), "Summary")
        .tap(at::centreButton, "LoadGame", false)
        .await("OpenGame", false)
        .await("Game", false)
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    for (const std::string& view : viewsAfterBoot())
        EXPECT_NE(view, "WrestlerMenu") << "no wrestler menu on the way";
}

} // namespace
