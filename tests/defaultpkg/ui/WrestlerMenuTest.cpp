// The wrestler menus on the sample bundle: the highlight and its wrap-around, when the
// preview is loaded (800 ms after the last arrow step, at once after a dot's release,
// never while a finger stays on a dot, never for the player's own pick), the loading
// view's minimum second, exhibition picking and its predicates, the match set-up from
// the menus and at random; and the menu painted on a recording Graphics under scripted
// touches on the stepped virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "platform/Text.h"
#include "support/BoxText.h"
#include "support/MatchViewFixture.h"
#include "support/PointerScript.h"
#include "support/RecordingGraphics.h"
#include "support/SampleBundle.h"
#include "support/Strings.h"
#include "support/VirtualPlatform.h"

namespace {

using A = defaultpkg::AppZEBKROX;
using com::velmora::memory::Reference;
using defaultpkg::Wrestler;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::PointerScript;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
namespace Trigger = defaultpkg::Trigger;
namespace View = defaultpkg::View;
namespace CommandSlot = defaultpkg::CommandSlot;
using javax::microedition::m3g::Image2D;
using javax::microedition::m3g::Texture2D;

constexpr int kCareer = 0, kExhibition = 1, kTutorial = 3;
constexpr int kRoster = 11;              // sub-menu entries 0-10
constexpr int kDotsY = 48, kRowX0 = 130; // the eleven dots' row: x 130 + 22 i
constexpr int kRightArrowX = 464, kLeftArrowX = 16, kArrowY = 151;
constexpr int kEmpty = -128;

// Centre x of dot `i` in a row of `count` dots spaced 22 apart around x 240. For 11 dots the row
// starts at 240 − 22·5 = 130, which is kRowX0. For 12 it starts at 240 − 22·5 − 11 = 119, because
// an even row has no middle dot and shifts half a step left. For 2 dots the centres are 229 and
// 251.
int dotX(int i, int count) {
    int x = 240 - 22 * ((count - 1) >> 1);
    if ((count & 1) == 0)
        x -= 11;
    return x + 22 * i;
}

// One image of an outfit as drawn: which image and where.
struct Drawn {
    int index;
    ScreenRect rect;
};

// Each test starts on a freshly built game with the sample bundle loaded, a recording Graphics
// installed and a pointer script driving the virtual platform's loop. Setup ends in the exhibition
// sub menu, picking the player, with no created wrestlers, so the carousel holds the 11 roster
// entries.
class WrestlerMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The statics are initialised before the instance and the bundle exist, and TearDown
        // finalises them in the reverse order.
        defaultpkg::StaticData::__clinit();
        A::Instance = new A();
        bundle = std::make_unique<testing_support::SampleBundle>();
        // Nothing below can run without the bundle's images and texts, so a failed load ends the
        // test here and reports the bundle's own error.
        ASSERT_TRUE(bundle->load()) << bundle->error;
        A::initializeCawEditorAndCaws();
        g = new RecordingGraphics();
        A::prePaint(g);
        // Texts drawn in the system font, so that the recording holds them.
        host::Text::install(&boxText);
        for (int slot = 0; slot < A::FONT_SLOTS; ++slot)
            A::_registerPlatformSystemFont(slot, 0xFFFFFF);
        // The script is built only here, on the platform's loop, and it is the first thing
        // TearDown drops.
        touch.emplace(platform.loop);
        touch->advance(10000); // a game that has been running a while
        // Statics without an initial value keep theirs from the test before.
        A::doNotHandleCawEditorDotPointerSupport = A::pointerPressedInCawDot = false;
        A::pointerPressedHighlightedListItemIndex = -1;
        A::characterLockedReasonStringIndex = 0;
        // Leaves the exhibition sub menu with no created wrestlers as every test's starting point.
        exhibition(0);
    }
    void TearDown() override {
        // The script goes first, while the platform and the statics it drives still exist. The
        // static graphics pointer is then cleared so that nothing keeps the recording after the
        // test.
        touch.reset();
        A::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        bundle.reset();
        host::Text::install(nullptr);
    }

    // `caws` created wrestlers named CAW0, CAW1, ...
    static void caws(int count) {
        // The carousel grows by `count` entries after the 11 roster ones. Names are built from a
        // single digit, so they only stay distinct for up to ten wrestlers.
        A::cawCount = count;
        for (int i = 0; i < count; ++i)
            A::CAW_NAME[i] = krox::test::str(u"CAW" + std::u16string(1, char16_t(u'0' + i)));
    }
    // The exhibition's sub menu with `count` created wrestlers, picking the player.
    static void exhibition(int count) {
        // Clears the pick count and points the player and the highlight at entry 0. Marking entry
        // 0 as loaded and the delay as 0 means no preview is pending at the start.
        caws(count);
        A::selectedGameMode = kExhibition;
        A::_currentView = View::WrestlerSubMenu;
        A::secondWrestlerMenuLevel = true;
        A::wrestlersSelectedCount = 0;
        A::selectedPlayer = 0;
        A::selectedWrestlerSubMenuList = 0;
        A::lastWrestlerLoaded = 0;
        A::wrestlerLoaded = true;
        A::loadWrestlerDelay = 0;
    }
    // The career's first level over `count` slots (and the new-wrestler entry).
    static void career(int count) {
        // The first level lists the `count` slots, and the entry after them (index `count`) is the
        // new-wrestler one.
        caws(count);
        A::selectedGameMode = kCareer;
        A::_currentView = View::WrestlerMenu;
        A::secondWrestlerMenuLevel = false;
        A::wrestlersSelectedCount = 0;
        A::selectedWrestlerMenuList = 0;
        A::selectedWrestlerSubMenuList = 0;
        A::lastWrestlerLoaded = 0;
        A::wrestlerLoaded = true;
    }
    static int now() { return A::_clock->getTime(); }

    // One menu frame: the pointer update, the view's tick, then its painter on a fresh
    // recording inside the full-screen frame; _lastTrigger is what the frame posted.
    void menuFrame(bool tick = true) {
        // `tick` is captured by reference. The hook is cleared once the frame has run, so that no
        // later frame calls a lambda whose captures are gone. Clearing _lastTrigger first means
        // that after the frame it holds only what this frame posted.
        touch->onFrame = [&] {
            A::_lastTrigger = Trigger::NONE;
            if (tick)
                A::Instance->hook_tickWrestlerMenu();
            // The recording is cleared each frame, so drawn(), filled() and texts() only ever see
            // the last frame.
            g->clear();
            A::prePaint(g);
            A::_enterScreenFrame(0, 0, A::SCREEN_WIDTH, A::SCREEN_HEIGHT);
            A::paintWrestlerMenu(true, true);
            A::_endIf();
        };
        touch->frame();
        touch->onFrame = nullptr;
    }
    // A press and a release a frame later, each followed by a menu frame.
    void tapFrames(int x, int y, bool tick = true) {
        touch->press(x, y);
        menuFrame(tick);
        touch->release(x, y);
        menuFrame(tick);
    }
    // Frames with no new event until every track is gone.
    void settle(bool tick = true) {
        // At most three idle frames. The loop stops as soon as no pointer track is left, so the
        // next press starts a new track.
        for (int i = 0; i < 3 && A::_pointerCount > 0; ++i)
            menuFrame(tick);
    }

    // The images of `outfit` drawn, in order.
    std::vector<Drawn> drawn(int outfit) const {
        // Draws are matched to the outfit by image identity. `index` is the image's position
        // within the outfit, which is how the tests tell a highlighted or idle image from another.
        // Plain and region draws both count, and draw order is kept.
        std::vector<Drawn> out;
        for (const DrawCall& c : g->calls) {
            if (c.kind != DrawKind::DrawImage && c.kind != DrawKind::DrawRegion)
                continue;
            for (int k = 0; k < A::_imageSpecReferenceCount(outfit); ++k)
                if (A::getOutfitImage(outfit, k) == c.image)
                    out.push_back({k, c.rect});
        }
        return out;
    }
    bool filled(const ScreenRect& r, int rgb) const {
        // Only the low 24 bits of the colour are compared, so alpha does not matter.
        for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
            if (c.rect == r && (c.color & 0xFFFFFF) == rgb)
                return true;
        return false;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const DrawCall& c : g->ofKind(DrawKind::Text))
            out.push_back(krox::test::str(c.text)->toUtf8());
        return out;
    }
    // The sub-menu entry a wrestler was built from: a created one by its name, a roster
    // one by its character index.
    static int entryOf(const Reference<Wrestler>& w) {
        // Names are compared before the character index, so a created wrestler maps to kRoster +
        // i. An unbuilt one (name null, index −1) falls through and gives −1.
        for (int i = 0; i < A::cawCount; ++i)
            if (w->name != nullptr && A::CAW_NAME[i] != nullptr && w->name->equals(A::CAW_NAME[i]))
                return kRoster + i;
        return w->characterIndex;
    }
    // Neither built: no name, no character.
    static void unbuild(const Reference<Wrestler>& w) {
        w->name = nullptr;
        w->characterIndex = -1;
    }

    // Installed as the text backend in SetUp, so that drawn text reaches the recording as Text
    // calls.
    krox::test::BoxText boxText;
    testing_support::VirtualPlatform platform;
    std::unique_ptr<testing_support::SampleBundle> bundle;
    Reference<RecordingGraphics> g;
    std::optional<PointerScript> touch;
};

// ---------------------------------------------------------------------------
// The highlight and the preview's schedule
// ---------------------------------------------------------------------------

TEST_F(WrestlerMenuTest, TheArrowsWrapAroundTheCarousel) {
    // `step` is the arrow's direction. `to` is the highlight expected after one step from `from`.
    // With 2 created wrestlers the exhibition has 13 entries, and with 3 career slots the
    // new-wrestler entry is index 3.
    const struct {
        const char* what;
        int mode, caws, from, step, to;
    } cases[] = {
        {"exhibition, 10 -> 0", kExhibition, 0, 10, 1, 0},
        {"exhibition, 0 -> 10", kExhibition, 0, 0, -1, 10},
        {"a created wrestler follows the roster", kExhibition, 2, 10, 1, 11},
        {"career slots, new-wrestler entry -> 0", kCareer, 3, 3, 1, 0},
        {"career slots, 0 -> new-wrestler entry", kCareer, 3, 0, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mode == kExhibition) {
            exhibition(c.caws);
            A::selectedWrestlerSubMenuList = c.from;
        } else {
            career(c.caws);
            A::selectedWrestlerMenuList = c.from;
        }
        // −1 differs from every entry, so each step starts out due for a preview unless the entry
        // itself never loads.
        A::lastWrestlerLoaded = -1;
        // A nonzero value, so the check below shows that the step cleared the action bits.
        A::_actions = 0x55;
        A::tickWrestlerMenuLists(c.step);
        EXPECT_EQ(A::getHighlightedWrestler(), c.to);
        EXPECT_EQ(A::_actions, 0);
        const bool due = !(c.mode == kCareer && c.to == c.caws); // the new-wrestler entry never loads
        EXPECT_EQ(A::wrestlerLoaded, !due);
        if (due) {
            // The step restarts the preview delay at 800 ms from now and records when the
            // highlight moved.
            EXPECT_EQ(A::loadWrestlerDelay, now() + 800);
            EXPECT_EQ(A::selectionInWrestlerTime, now());
        }
    }
}

TEST_F(WrestlerMenuTest, WhetherThePreviewMustBeLoaded) {
    // `menu` and `sub` are the first- and second-level highlights, `count` the picks made so far,
    // `player` the player's pick, and `last` the entry already shown. With caws(2) the career's
    // first level has slots 0 and 1 and the new-wrestler entry at 2.
    const struct {
        const char* what;
        int mode;
        bool second;
        int menu, sub, count, player, last;
        bool required;
    } cases[] = {
        {"career, first level, another slot", kCareer, false, 1, 0, 0, 0, 0, true},
        {"career, first level, the loaded slot", kCareer, false, 1, 0, 0, 0, 1, false},
        {"career, the new-wrestler entry", kCareer, false, 2, 0, 0, 0, 0, false},
        {"career, second level reads the first", kCareer, true, 1, 0, 0, 0, 0, true},
        {"career, second level, loaded", kCareer, true, 1, 0, 0, 0, 1, false},
        {"career, second level, the last entry is a slot", kCareer, true, 2, 0, 0, 0, 0, true},
        {"exhibition, another wrestler", kExhibition, true, 0, 4, 0, 0, 0, true},
        {"exhibition, the loaded one", kExhibition, true, 0, 4, 0, 0, 4, false},
        {"exhibition, the player's pick", kExhibition, true, 0, 4, 1, 4, 0, false},
        {"exhibition, the pick still free", kExhibition, true, 0, 4, 0, 4, 0, true},
        {"tutorial mode reads the first level", kTutorial, true, 3, 4, 0, 0, 0, true},
    };
    caws(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        A::selectedGameMode = c.mode;
        A::secondWrestlerMenuLevel = c.second;
        A::selectedWrestlerMenuList = c.menu;
        A::selectedWrestlerSubMenuList = c.sub;
        A::wrestlersSelectedCount = c.count;
        A::selectedPlayer = c.player;
        A::lastWrestlerLoaded = c.last;
        A::characterLockedReasonStringIndex = -1;
        // Only when a pick exists and the highlight sits on it is the locked reason written, with
        // 254. In every other row it is left at the −1 set above.
        EXPECT_EQ(A::isLoadingWrestlerRequired(), c.required);
        EXPECT_EQ(A::characterLockedReasonStringIndex, c.count > 0 && c.sub == c.player ? 254 : -1);
    }
}

TEST_F(WrestlerMenuTest, TwoArrowTapsLoadTheLastWrestlerOnly) {
    A::lastWrestlerLoaded = 0;
    menuFrame();
    // The first tap moves the highlight to entry 1 and schedules its preview 800 ms later.
    tapFrames(kRightArrowX, kArrowY);
    EXPECT_EQ(A::selectedWrestlerSubMenuList, 1);
    settle();
    // 300 ms is well inside the first delay, so entry 1's preview never becomes due.
    touch->advance(300);
    touch->press(kRightArrowX, kArrowY);
    menuFrame();
    touch->release(kRightArrowX, kArrowY);
    // The time of the second release. The new 800 ms delay counts from here.
    const int second = now();
    menuFrame();
    ASSERT_EQ(A::selectedWrestlerSubMenuList, 2);
    EXPECT_EQ(A::loadWrestlerDelay, second + 800) << "the delay starts again";
    settle();
    int triggers = 0, firstAt = -1;
    // Enough frames to pass the 800 ms delay. Each trigger is answered as the loading view would
    // answer it, so a second trigger would show a load repeated rather than a missing reply.
    for (int i = 0; i < 25; ++i) {
        const int t = now();
        menuFrame();
        if (A::_lastTrigger == Trigger::LOAD_WRESTLER) {
            if (triggers++ == 0)
                firstAt = t;
            EXPECT_TRUE(A::doNotHandleCawEditorDotPointerSupport) << "the frame's touches are left alone";
            // The view handler would enter the loading view here.
            A::Instance->hook_initLoadWrestler();
            A::wrestlerLoaded = true;
            A::lastWrestlerLoaded = A::selectedWrestlerSubMenuList;
        }
    }
    EXPECT_EQ(triggers, 1);
    // The trigger comes no earlier than the delay and within 60 ms of it.
    EXPECT_GE(firstAt, second + 800);
    EXPECT_LT(firstAt, second + 800 + 60);
    EXPECT_EQ(A::lastWrestlerLoaded, 2);
}

TEST_F(WrestlerMenuTest, ADotHoldsThePreviewBackUntilItsRelease) {
    A::lastWrestlerLoaded = 0;
    // Dot 4's centre in the 11-dot row, 6 px below the row's top.
    const int x4 = kRowX0 + 4 * 22;
    touch->press(x4, kDotsY + 6);
    menuFrame();
    EXPECT_TRUE(A::pointerPressedInCawDot);
    EXPECT_EQ(A::selectedWrestlerSubMenuList, 4);
    // Twenty frames with the finger held on the dot. Each move repeats the same point, so the
    // track stays alive without changing the highlight.
    for (int i = 0; i < 20; ++i) {
        touch->move(x4, kDotsY + 6);
        menuFrame();
        ASSERT_NE(A::_lastTrigger, Trigger::LOAD_WRESTLER) << "frame " << i << ": the finger is still down";
    }
    touch->release(x4, kDotsY + 6);
    menuFrame(); // the release schedules it now
    menuFrame(); // and the next tick asks for the loading view
    EXPECT_EQ(A::_lastTrigger, Trigger::LOAD_WRESTLER);
    EXPECT_FALSE(A::pointerPressedInCawDot);
    EXPECT_TRUE(A::doNotHandleCawEditorDotPointerSupport);
    // Marked as loaded, as the loading view would leave it when it returns.
    A::wrestlerLoaded = true; // back from the loading view
    A::lastWrestlerLoaded = 4;
    menuFrame();
    // The hold-back flag set with the load request is gone after the next frame.
    EXPECT_FALSE(A::doNotHandleCawEditorDotPointerSupport) << "for one frame only";
}

// ---------------------------------------------------------------------------
// The dots
// ---------------------------------------------------------------------------

TEST_F(WrestlerMenuTest, DotsSelectOnTheWayAndFireOnTheHighlightedOne) {
    using defaultpkg::Command::CHOOSE;
    using defaultpkg::Command::SELECT;
    // Starts on entry 0, so the press on dot 2 is not on the highlighted dot.
    A::selectedWrestlerSubMenuList = 0;
    // Press on dot 2, slide to dot 4, release: 4 is chosen and its preview loads at
    // once; nothing fires.
    touch->press(kRowX0 + 2 * 22, kDotsY + 6);
    menuFrame();
    EXPECT_EQ(A::selectedWrestlerSubMenuList, 2);
    EXPECT_EQ(A::pointerPressedHighlightedListItemIndex, -1) << "dot 2 was not the highlighted one";
    touch->move(kRowX0 + 4 * 22, kDotsY + 6);
    menuFrame();
    // Sliding while pressed moves the highlight to the dot under the finger.
    EXPECT_EQ(A::selectedWrestlerSubMenuList, 4);
    touch->release(kRowX0 + 4 * 22, kDotsY + 6);
    menuFrame();
    EXPECT_EQ(A::selectedWrestlerSubMenuList, 4);
    // A release on a dot asks for the preview at once, without the 800 ms delay.
    EXPECT_EQ(A::_lastTrigger, Trigger::LOAD_WRESTLER);
    // Back from the loading view with 4 shown.
    A::wrestlerLoaded = true;
    A::lastWrestlerLoaded = 4;
    settle();

    // A tap on the highlighted dot fires the primary command, or the fire key's when
    // the primary slot is empty.
    const struct { int primary, fire, fired; } cases[] = {{CHOOSE, kEmpty, CHOOSE}, {kEmpty, SELECT, SELECT}};
    for (const auto& c : cases) {
        touch->press(kRowX0 + 4 * 22, kDotsY + 6);
        menuFrame();
        // The press on the already highlighted dot records it. The release then fires a command
        // instead of only selecting.
        EXPECT_EQ(A::pointerPressedHighlightedListItemIndex, 4);
        A::_currentCommands[CommandSlot::PRIMARY] = c.primary; // the press refreshed them
        A::_currentCommands[CommandSlot::FIRE] = c.fire;
        touch->release(kRowX0 + 4 * 22, kDotsY + 6);
        menuFrame();
        EXPECT_EQ(A::_lastTrigger, c.fired);
        settle();
    }
    // Released beside it, it fires nothing.
    touch->press(kRowX0 + 4 * 22, kDotsY + 6);
    menuFrame();
    touch->move(kRowX0 + 6 * 22, kDotsY + 6);
    menuFrame();
    touch->release(kRowX0 + 6 * 22, kDotsY + 6);
    menuFrame();
    EXPECT_NE(A::_lastTrigger, CHOOSE);
    EXPECT_EQ(A::selectedWrestlerSubMenuList, 6);
}

// Dot 5 of eleven (x 240) takes x 230..251 and y 43..65 of the screen; the row's areas
// meet without a gap.
TEST_F(WrestlerMenuTest, ADotsTouchAreaHasInclusiveEdges) {
    // Dot 5 of the 11-dot row, centred on x 240.
    const int x = kRowX0 + 5 * 22;
    const struct {
        // `dx` and `dy` are measured from the dot's centre x and the row's top y 48. Edge offsets
        // −10/+11 and −5/+17 stay on dot 5. One pixel further sideways lands on dot 4 or 6; one
        // pixel further up or down selects nothing, so the highlight stays 0.
        int dx, dy, selected;
    } cases[] = {
        {-10, 0, 5}, {11, 0, 5}, {0, -5, 5}, {0, 17, 5}, {-10, 17, 5},
        {-11, 0, 4}, {12, 0, 6}, {0, -6, 0}, {0, 18, 0},
    };
    for (const auto& c : cases) {
        A::selectedWrestlerSubMenuList = 0;
        // Run without the menu tick, so only the pointer handling decides the highlight.
        tapFrames(x + c.dx, kDotsY + c.dy, false);
        EXPECT_EQ(A::selectedWrestlerSubMenuList, c.selected) << c.dx << ", " << c.dy;
        // Lets the track end before the next case presses again.
        settle(false);
    }
}

TEST_F(WrestlerMenuTest, DotsIgnoreTouchesWhenInactiveOrHeldBack) {
    // One fixed point is used for both cases. Each case shows that a press and release there leave
    // the highlight and the dot-press flag untouched.
    const int x = 100, y = 10;
    struct Case {
        const char* what;
        bool active, heldBack;
    } cases[] = {{"inactive", false, false}, {"held back this frame", true, true}};
    for (const auto& c : cases) {
        A::selectedWrestlerSubMenuList = 0;
        A::doNotHandleCawEditorDotPointerSupport = c.heldBack;
        touch->press(x, y);
        // The dot resolution is called directly in place of the menu frame, so only its `active`
        // argument and the hold-back flag vary between the cases.
        touch->onFrame = [&] { A::resolveCawEditorPointerControls(3, x, y, c.active, true, -1); };
        touch->frame();
        touch->release(x, y);
        touch->frame();
        touch->onFrame = nullptr;
        EXPECT_EQ(A::selectedWrestlerSubMenuList, 0) << c.what;
        EXPECT_FALSE(A::pointerPressedInCawDot) << c.what;
        // Two idle frames clear the released track before the next case.
        touch->frames(2);
    }
}

// ---------------------------------------------------------------------------
// The loading view
// ---------------------------------------------------------------------------

TEST_F(WrestlerMenuTest, TheLoadingViewBuildsThePickAndReleasesItsTexture) {
    // Two created wrestlers, so entries 11 and 12 exist. Career slot 1 is the second created
    // wrestler, which is entry 12.
    caws(2);
    // `sub` is the exhibition highlight. `count` of 0 builds the player and 1 builds the opponent.
    // In career the first-level slot `menu` is built.
    const struct {
        const char* what;
        int mode, count, sub, menu;
        bool player; // the player is built, else the opponent
    } cases[] = {
        {"career: the highlighted slot as the player", kCareer, 0, 0, 1, true},
        {"exhibition: picking the player", kExhibition, 0, 12, 0, true},
        {"exhibition: picking the opponent", kExhibition, 1, 11, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        A::selectedGameMode = c.mode;
        A::secondWrestlerMenuLevel = c.mode == kExhibition;
        A::wrestlersSelectedCount = c.count;
        A::selectedWrestlerSubMenuList = c.sub;
        A::selectedWrestlerMenuList = c.menu;
        // Both names are cleared, so the untouched side can be shown to stay unbuilt.
        A::player->name = A::opponent->name = nullptr;
        // A fresh texture for each character slot. The built side's slot must come back null, and
        // the other side's must be kept.
        Reference<Texture2D> t1 = new Texture2D(new Image2D(Image2D::RGB, 8, 8));
        Reference<Texture2D> t2 = new Texture2D(new Image2D(Image2D::RGB, 8, 8));
        A::m3gCharacter1Texture = t1;
        A::m3gCharacter2Texture = t2;
        // Zeroed, so the values checked below can only come from the loading view's set-up.
        A::cawCameraY = A::cawCameraDistance = A::cawCameraAngle = A::cawLookAtY = 0;
        A::Instance->hook_initLoadWrestler();
        const Reference<Wrestler> built = c.player ? A::player : A::opponent;
        const Reference<Wrestler> other = c.player ? A::opponent : A::player;
        // Career slot 1 and exhibition entries 12 and 11 all map to created wrestlers, so every
        // row expects kRoster plus the wrestler's index among them.
        EXPECT_EQ(entryOf(built), kRoster + (c.mode == kCareer ? c.menu : c.sub - kRoster));
        EXPECT_EQ(other->name, nullptr);
        EXPECT_EQ(A::m3gCharacter1Texture == nullptr, c.player);
        EXPECT_EQ(A::m3gCharacter2Texture == nullptr, !c.player);
        EXPECT_EQ(std::vector<int>({A::cawCameraY, A::cawCameraDistance, A::cawCameraAngle, A::cawLookAtY}),
                  std::vector<int>({100, 250, 200, 100}));
    }
}

TEST_F(WrestlerMenuTest, AReadyTextureStillKeepsTheViewOverASecond) {
    caws(1);
    // Entry 11 is the single created wrestler.
    A::selectedWrestlerSubMenuList = 11;
    A::Instance->hook_initLoadWrestler();
    // Entry time is now and there is no timeout, so only the view's own minimum time holds it
    // back.
    A::_entryTime = now();
    A::_timeout = A::NO_TIMEOUT;
    A::_lastTrigger = Trigger::NONE;
    int loadedAt = -1;
    // Ticks every 60 ms until LOADED is posted, for at most 40 ticks (2.4 s).
    for (int i = 0; i < 40 && loadedAt < 0; ++i) {
        A::Instance->hook_tickLoadWrestler();
        if (A::_lastTrigger == Trigger::LOADED)
            loadedAt = now() - A::_entryTime;
        else
            touch->advance(60);
    }
    EXPECT_NE(A::m3gCharacter1Texture, nullptr) << "built by then";
    // The texture is ready long before, yet LOADED comes only after 1000 ms have passed, and
    // within one 60 ms step of it.
    EXPECT_GT(loadedAt, 1000);
    EXPECT_LE(loadedAt, 1060);
    // The loaded entry is recorded, so the menu does not ask for the same preview again.
    EXPECT_TRUE(A::wrestlerLoaded);
    EXPECT_EQ(A::lastWrestlerLoaded, 11);

    // A view with a timeout of its own counts no further than that.
    A::_lastTrigger = Trigger::NONE;
    // Entry + 500 ms is already in the past, so the view's own minimum of 1000 ms no longer
    // applies, and nothing is posted.
    A::_timeout = A::_entryTime + 500;
    A::Instance->hook_tickLoadWrestler();
    EXPECT_EQ(A::_lastTrigger, Trigger::NONE);
}

// ---------------------------------------------------------------------------
// Entering the menus, picking and the set-up
// ---------------------------------------------------------------------------

TEST_F(WrestlerMenuTest, ChoosingAGameModeResetsTheSelection) {
    caws(2);
    const struct {
        int mode, entry;
        bool menuPicture;
    } cases[] = {{kCareer, kRoster + 0, true}, {kExhibition, 0, true}, {kExhibition, 0, false}};
    for (const auto& c : cases) {
        A::selectedGameMode = c.mode;
        A::wrestlersSelectedCount = 2;
        // Every selection starts off at 5 and the preview as not loaded, so each reset below is
        // visible.
        A::selectedWrestlerMenuList = A::selectedWrestlerSubMenuList = A::lastWrestlerLoaded = 5;
        A::wrestlerLoaded = false;
        unbuild(A::player);
        if (!c.menuPicture) {
            // Every outfit image slot that holds the menu background image is nulled, so the mode
            // finds no such picture.
            auto picture = A::getOutfitImage(defaultpkg::Outfit::MenuBackground, 0);
            for (int i = 0; i < A::_outfitImages->length; ++i)
                if (A::_outfitImages[i] == picture)
                    A::_outfitImages[i] = nullptr;
        }
        A::Instance->hook_initGameMode();
        EXPECT_EQ(A::wrestlersSelectedCount, 0) << c.mode;
        EXPECT_EQ(A::selectedWrestlerMenuList, 0);
        EXPECT_EQ(A::selectedWrestlerSubMenuList, 0);
        EXPECT_EQ(A::lastWrestlerLoaded, 0);
        EXPECT_TRUE(A::wrestlerLoaded);
        EXPECT_EQ(entryOf(A::player), c.entry) << c.mode;
        // The loading background is 2 when the menu picture is there, and 0 when it is missing.
        EXPECT_EQ(A::loadingBackground, c.menuPicture ? 2 : 0) << c.mode;
    }
}

TEST_F(WrestlerMenuTest, TheSubMenuAsksForThePreviewWhenItIsDue) {
    const struct {
        int count, sub, player, last;
        bool due;
    } cases[] = {{0, 3, 0, 0, true}, {0, 3, 0, 3, false}, {1, 3, 3, 0, false}, {1, 0, 3, 3, true}};
    for (const auto& c : cases) {
        A::wrestlersSelectedCount = c.count;
        A::selectedWrestlerSubMenuList = c.sub;
        A::selectedPlayer = c.player;
        A::lastWrestlerLoaded = c.last;
        A::secondWrestlerMenuLevel = false;
        A::_lastTrigger = Trigger::NONE;
        A::Instance->hook_initWrestlerSubMenu();
        EXPECT_TRUE(A::secondWrestlerMenuLevel);
        EXPECT_EQ(A::_lastTrigger == Trigger::LOAD_WRESTLER, c.due) << c.count << " " << c.sub;
    }
    // Entering the first-level menu clears the flag that the sub menu set.
    A::Instance->hook_initWrestlerMenu();
    EXPECT_FALSE(A::secondWrestlerMenuLevel);
}

TEST_F(WrestlerMenuTest, TheFirstWrestlerFreeForTheOpponent) {
    const struct {
        int count, player, first;
        bool reason;
    } cases[] = {{1, 0, 1, true}, {1, 5, 0, false}, {0, 0, 0, false}, {2, 0, 1, true}};
    for (const auto& c : cases) {
        A::wrestlersSelectedCount = c.count;
        A::selectedPlayer = c.player;
        A::characterLockedReasonStringIndex = -1;
        EXPECT_EQ(A::getFirstUnlockedExhibitionWrestler(), c.first) << c.count << " " << c.player;
        EXPECT_EQ(A::characterLockedReasonStringIndex == 254, c.reason);
    }
}

TEST_F(WrestlerMenuTest, PickingBothWrestlersAndGoingBack) {
    A& game = *A::Instance;
    caws(1);
    // Picking entry 0 as the player.
    A::selectedWrestlerSubMenuList = 0;
    game.hook_increaseWrestlerSelectedCount();
    game.hook_setPlayer();
    EXPECT_EQ(A::wrestlersSelectedCount, 1);
    EXPECT_EQ(A::selectedPlayer, 0);
    // The highlight leaves the player's entry, so the opponent cannot land on it unnoticed.
    EXPECT_EQ(A::selectedWrestlerSubMenuList, 1) << "moved off the player's pick";
    game.hook_setPlayerSelectionMode();
    EXPECT_EQ(A::wrestlersSelectedCount, 0);
    EXPECT_EQ(A::selectedWrestlerSubMenuList, 0) << "back on the player's pick";

    // Then entry 11, the created wrestler, as the player and roster entry 7 as the opponent. After
    // two picks the opponent counts as selected.
    A::selectedWrestlerSubMenuList = 11;
    game.hook_increaseWrestlerSelectedCount();
    game.hook_setPlayer();
    A::selectedWrestlerSubMenuList = 7;
    game.hook_increaseWrestlerSelectedCount();
    EXPECT_TRUE(game.hook_isOpponentSelected());
    // Going back from the opponent drops one pick and keeps the player's.
    game.hook_setOpponentSelectionMode();
    EXPECT_EQ(A::wrestlersSelectedCount, 1);

    // The venue is chosen last. Both wrestlers are unbuilt first, so the set-up has to build the
    // player from entry 11 and the opponent from entry 7, even though the highlight now rests on
    // 7.
    A::selectedVenueList = 4;
    A::currentCutScene = 9;
    unbuild(A::player);
    unbuild(A::opponent);
    game.hook_setVenue();
    EXPECT_EQ(A::matchVenue, 4);
    EXPECT_EQ(entryOf(A::player), 11);
    EXPECT_EQ(entryOf(A::opponent), 7);
    EXPECT_EQ(A::currentCutScene, 0);
}

TEST_F(WrestlerMenuTest, QuickMatchWrestlersByEntry) {
    caws(2);
    // Entries 0 and 10 are the first and last roster ones. Entries 11 and 12 are the two created
    // wrestlers, matched by name.
    const struct { int entry, built; } cases[] = {{0, 0}, {10, 10}, {11, 11}, {12, 12}};
    for (const auto& c : cases) {
        unbuild(A::opponent);
        A::initQuickMatchWrestler(A::opponent, c.entry);
        EXPECT_EQ(entryOf(A::opponent), c.built) << c.entry;
    }
}

TEST_F(WrestlerMenuTest, ThePredicates) {
    A& game = *A::Instance;
    const struct {
        int mode, count;
        bool second;
        int sub, player;
        // The six flags are what each predicate should answer for the row's state. `locked` also
        // fixes whether the locked reason is written with 254. Mode 2 is used here only as a bare
        // number.
        bool exhibition, primary, opponent, back, locked;
    } cases[] = {
        {kCareer, 0, false, 0, 0, false, true, false, false, false},
        {kCareer, 0, true, 0, 0, false, true, false, true, false},
        {kExhibition, 0, true, 0, 0, true, false, false, false, false},
        {kExhibition, 1, true, 2, 2, true, false, false, true, true},
        {kExhibition, 1, true, 3, 2, true, false, false, true, false},
        {kExhibition, 2, true, 3, 2, true, false, true, true, false},
        {kTutorial, 0, true, 0, 0, false, false, false, false, false},
        {2, 1, false, 0, 0, false, false, false, true, true},
    };
    for (const auto& c : cases) {
        A::selectedGameMode = c.mode;
        A::wrestlersSelectedCount = c.count;
        A::secondWrestlerMenuLevel = c.second;
        A::selectedWrestlerSubMenuList = c.sub;
        A::selectedPlayer = c.player;
        A::characterLockedReasonStringIndex = -1;
        // The trace names the mode and the pick count, since several rows share a mode.
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " count " << c.count);
        EXPECT_EQ(game.hook_isExhibitionMode(), c.exhibition);
        EXPECT_EQ(game.hook_isExhibitionModeSelected(), c.exhibition);
        EXPECT_EQ(game.hook_isPrimaryWrestlerMenuNeeded(), c.primary);
        EXPECT_EQ(game.hook_isOpponentSelected(), c.opponent);
        EXPECT_EQ(game.hook_isBackSoftkey(), c.back);
        EXPECT_EQ(game.hook_isCharacterLocked(), c.locked);
        EXPECT_EQ(A::characterLockedReasonStringIndex, c.locked ? 254 : -1) << "written as it answers";
    }
}

// The draws are planted; with two created wrestlers the carousel has n = 13 entries,
// and the smallest int (2^31 mod 13 = 11) lands on the first created one.
TEST_F(WrestlerMenuTest, TheRandomSetUp) {
    caws(2);
    // Every random draw now comes from the planted list, in order, which is why each case plants
    // four values.
    auto* generator = new testing_support::ScriptedRandom();
    defaultpkg::Clock::_Random = generator;
    auto& script = *generator;
    A::selectedDifficultyList = 2;
    const struct {
        const char* what;
        std::vector<int> draws; // player, opponent, rules, venue
        // `draws` are the values planted for player, opponent, rules and venue. The expected
        // values take each draw's magnitude modulo 13, 7 or 6. For example −8 gives rules 8 mod 7
        // = 1. An opponent landing on the player's entry moves to the next one: 24 mod 13 = 11
        // becomes 12, and 25 mod 13 = 12 wraps to 0.
        int player, opponent, rules, venue;
    } cases[] = {
        {"distinct draws", {12, 11, 4, 5}, 12, 11, 4, 5},
        {"the same entry: the next one", {11, 11 + 13, 6, 6}, 11, 12, 6, 0},
        {"the last entry drawn twice: entry 0", {12, 25, 7, 11}, 12, 0, 0, 5},
        {"a roster wrestler", {3, 12, 0, 0}, 3, 12, 0, 0},
        {"negative draws", {-12, -11, -8, -7}, 12, 11, 1, 1},
        {"the smallest int", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, 11, 12, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script.planted.assign(c.draws.begin(), c.draws.end());
        unbuild(A::player);
        unbuild(A::opponent);
        // Nonzero, so resetting the cut scene to 0 is visible.
        A::currentCutScene = 5;
        A::Instance->hook_randomizeRestExhibitionParameters();
        EXPECT_TRUE(script.planted.empty()) << "four draws";
        EXPECT_EQ(entryOf(A::player), c.player);
        EXPECT_EQ(entryOf(A::opponent), c.opponent);
        EXPECT_EQ(A::matchRules, c.rules);
        EXPECT_EQ(A::matchVenue, c.venue);
        EXPECT_EQ(A::difficultyLevel, 2);
        EXPECT_EQ(A::currentCutScene, 0);
    }
    // Whatever is drawn: two wrestlers of the carousel, rules 0-6 and venues 0-5.
    for (int i = 0; i < 300; ++i) {
        unbuild(A::player);
        unbuild(A::opponent);
        A::Instance->hook_randomizeRestExhibitionParameters();
        ASSERT_NE(entryOf(A::player), entryOf(A::opponent));
        ASSERT_TRUE(entryOf(A::player) >= 0 && entryOf(A::player) < 13);
        ASSERT_TRUE(entryOf(A::opponent) >= 0 && entryOf(A::opponent) < 13);
        ASSERT_TRUE(A::matchRules >= 0 && A::matchRules <= 6);
        ASSERT_TRUE(A::matchVenue >= 0 && A::matchVenue <= 5);
    }
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

TEST_F(WrestlerMenuTest, TheCameraTurnsAndEasesBackToRest) {
    // 508 is just short of a whole turn of 512, so two frames of +2 reach 510 and then wrap to 0.
    A::cawCameraAngle = 508;
    A::cawCameraY = 300;
    A::cawCameraDistance = 50;
    A::cawLookAtY = 0;
    // The turn runs for four frames, then stops at 4.
    A::cawAnimation = 4;
    menuFrame();
    EXPECT_EQ(A::cawCameraAngle, 510);
    menuFrame();
    EXPECT_EQ(A::cawCameraAngle, 0) << "wrapped past a whole turn";
    menuFrame();
    menuFrame();
    EXPECT_EQ(A::cawCameraAngle, 4);
    // 30/256 of the way each frame, shifted down (towards minus infinity):
    // y 300 -> 276 -> 255 -> 236 -> 220, distance 50 -> 73 -> 93 -> 111 -> 127,
    // look-at 0 -> 11 -> 21 -> 30 -> 38.
    EXPECT_EQ(std::vector<int>({A::cawCameraY, A::cawCameraDistance, A::cawLookAtY}),
              std::vector<int>({220, 127, 38}));
    // One count down per frame, so four frames end the animation.
    EXPECT_EQ(A::cawAnimation, 0);
}

TEST_F(WrestlerMenuTest, TheExhibitionMenuAsPainted) {
    caws(1);
    // One created wrestler gives 12 entries in the row below.
    menuFrame();
    // The grey gradient over the whole screen.
    const auto fills = g->ofKind(DrawKind::FillRect);
    // The first fill is the gradient's dark end, and the gradient is drawn as many fills.
    ASSERT_GE(fills.size(), 51u);
    EXPECT_EQ(fills.front().color & 0xFFFFFF, 0x212121);
    // One inactive dot on top, the twelve wrestlers' dots below, entry 0 highlighted.
    const auto plain = drawn(defaultpkg::Outfit::DotPlain);
    ASSERT_EQ(plain.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(plain[i].rect.x + plain[i].rect.w / 2, dotX(i, 12)) << i;
        EXPECT_EQ(plain[i].rect.y, kDotsY) << "hanging below the row's line";
        // Image 1 of the plain dot marks the highlighted entry, and image 0 the others.
        EXPECT_EQ(plain[i].index, i == 0 ? 1 : 0);
    }
    const auto top = drawn(defaultpkg::Outfit::DotLocked);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].rect.x + top[0].rect.w / 2, 240);
    // The first-level row sits at y 4 with its single dot drawn locked, since that level is
    // inactive in the sub menu.
    EXPECT_EQ(top[0].rect.y, 4);
    // Both arrows, idle; the title and the name strip.
    const auto left = drawn(defaultpkg::Outfit::CarouselLeft),
               right = drawn(defaultpkg::Outfit::CarouselRight);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    // Image 1 of an arrow is its idle state.
    EXPECT_EQ(left[0].index, 1);
    EXPECT_EQ(left[0].rect.x + left[0].rect.w / 2, kLeftArrowX);
    EXPECT_EQ(right[0].rect.x + right[0].rect.w / 2, kRightArrowX);
    EXPECT_EQ(right[0].rect.y + right[0].rect.h / 2, kArrowY);
    const auto shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Pick player"), shown.end()) << g->listing();
    EXPECT_FALSE(filled({0, 130, 480, 42}, 0x000000)) << "no locked notice";

    // Held on the right arrow it lights; picking the opponent retitles the menu.
    touch->press(kRightArrowX, kArrowY);
    A::wrestlersSelectedCount = 1;
    A::selectedPlayer = 5;
    menuFrame();
    // Image 0 of the arrow is shown while it is held.
    EXPECT_EQ(drawn(defaultpkg::Outfit::CarouselRight)[0].index, 0);
    const auto retitled = texts();
    EXPECT_NE(std::find(retitled.begin(), retitled.end(), "Pick opponent"), retitled.end());
}

TEST_F(WrestlerMenuTest, ThePlayersPickShowsTheLockedNotice) {
    // The player took entry 2, and the highlight starts on entry 1, which is shown.
    A::wrestlersSelectedCount = 1;
    A::selectedPlayer = 2;
    A::selectedWrestlerSubMenuList = 1;
    A::lastWrestlerLoaded = 1;
    menuFrame();
    // One right step lands on the player's pick. No preview is scheduled there, so wrestlerLoaded
    // stays true and no frame asks for a load.
    tapFrames(kRightArrowX, kArrowY);
    ASSERT_EQ(A::selectedWrestlerSubMenuList, 2);
    EXPECT_TRUE(A::wrestlerLoaded) << "no load for the player's pick";
    settle();
    for (int i = 0; i < 20; ++i) {
        menuFrame();
        ASSERT_NE(A::_lastTrigger, Trigger::LOAD_WRESTLER);
    }
    // The black strip behind the notice is the same rectangle that the previous test found absent.
    EXPECT_TRUE(filled({0, 130, 480, 42}, 0x000000));
    const auto shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Already taken"), shown.end());
    const auto taken = drawn(defaultpkg::Outfit::DotLocked);
    ASSERT_EQ(taken.size(), 2u) << "the top dot and the pick's";
    // The pick's dot is drawn locked, in place of its plain dot, at entry 2's position in the
    // 11-dot row.
    EXPECT_EQ(taken[1].rect.x + taken[1].rect.w / 2, dotX(2, 11));
}

TEST_F(WrestlerMenuTest, TheCareerMenuAsPainted) {
    // Two slots plus the new-wrestler entry give three entries on the first level, which is active
    // here.
    career(2);
    menuFrame();
    // The slots and the new-wrestler entry as kind 2 dots, active on the first level.
    const auto dots = drawn(defaultpkg::Outfit::DotPlain);
    ASSERT_EQ(dots.size(), 3u);
    // On the first level the career's row is drawn at the top, y 4.
    EXPECT_EQ(dots[0].rect.y, 4);
    const auto title = texts();
    // The name strip shows the highlighted slot's name, slot 0's.
    EXPECT_NE(std::find(title.begin(), title.end(), "CAW0"), title.end()) << g->listing();
    EXPECT_TRUE(drawn(defaultpkg::Outfit::CarouselLeft).size() == 1u);

    // The second level: the slots' row inactive (drawn locked), its own two entries as
    // kind 4 dots below, the chosen slot's name in the strip.
    A::secondWrestlerMenuLevel = true;
    A::_currentView = View::WrestlerSubMenu;
    menuFrame();
    EXPECT_EQ(drawn(defaultpkg::Outfit::DotLocked).size(), 3u);
    const auto second = drawn(defaultpkg::Outfit::DotPlain);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].rect.y, kDotsY);
    EXPECT_EQ(second[0].rect.x + second[0].rect.w / 2, dotX(0, 2));
    // Entry 0 of the two is highlighted, so it uses image 1.
    EXPECT_EQ(second[0].index, 1);
    EXPECT_EQ(drawn(defaultpkg::Outfit::CarouselLeft).size(), 1u) << "two entries step";

    // Only the new-wrestler entry: nothing to step through.
    career(0);
    menuFrame();
    EXPECT_TRUE(drawn(defaultpkg::Outfit::CarouselLeft).empty()) << "one entry: no arrows";
}

TEST_F(WrestlerMenuTest, TheLoadingViewPaintsTheMenuWithTheBusySign) {
    // The tick number is fixed, so the recording does not depend on any earlier test.
    A::tickNumber = 5;
    g->clear();
    A::prePaint(g);
    A::_enterScreenFrame(0, 0, A::SCREEN_WIDTH, A::SCREEN_HEIGHT);
    // The loading view's painter runs alone, with no tick and no pointer frame. It draws the busy
    // image once, at the screen's centre (240, 160).
    A::Instance->paintView_LoadWrestler();
    A::_endIf();
    const auto busy = drawn(defaultpkg::Outfit::Busy);
    ASSERT_EQ(busy.size(), 1u);
    EXPECT_EQ(busy[0].rect.x + busy[0].rect.w / 2, 240);
    EXPECT_EQ(busy[0].rect.y + busy[0].rect.h / 2, 160);
    EXPECT_TRUE(drawn(defaultpkg::Outfit::CarouselLeft).empty()) << "no arrows while loading";
}

} // namespace
