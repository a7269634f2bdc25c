// The touch widgets under scripted touches: buttons, corner icon keys, the soft-key
// layouts of a view, the stacked soft keys, the button face, the tap flash and the
// section header, drawn on a recording Graphics with small stand-in outfits.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "java/lang/String.h"
#include "support/BoxText.h"
#include "support/GameScreenTest.h"
#include "support/OutfitFixtures.h"
#include "support/PointerScript.h"
#include "support/RecordingGame.h"
#include "support/RecordingGraphics.h"
#include "support/Strings.h"
#include "support/ViewTables.h"
#include "support/VirtualPlatform.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using java::lang::String;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::DrawnOutfit;
using testing_support::OutfitBuilder;
using testing_support::PointerScript;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
namespace element = defaultpkg::element;
using A = AppZEBKROX;
using krox::test::str;

// The centre button used throughout: x 146, y 284, 188 wide and 32 high, so its middle is (146 +
// 94, 284 + 16) = (240, 300), the point most touches aim at.
constexpr defaultpkg::PackedElement kCentre = element::pack(146, 284, 188, 32);
// What _lastTrigger reads on a frame that posted nothing; the tests expect it back one frame after
// a post, which is how "posted once" is checked.
constexpr int kNone = defaultpkg::Trigger::NONE;
// The command an unused soft-key slot holds; the layouts draw no key for it, and a label of
// nullptr goes with it in the cases below.
constexpr int kEmpty = defaultpkg::Command::EMPTY;

// Views whose table row carries soft-key flags in these tests.
constexpr int kPlainView = 20, kListView = 21, kCentreView = 22;

// Each test paints widgets inside frames on a RecordingGraphics and reads back what was drawn,
// with touches scripted between frames.
class ButtonsTest : public testing_support::GameScreenTest {
protected:
    // Only these two views get soft-key flags; kPlainView keeps its row at zero. kListView gives
    // the stacked pair of entries at y 250 and 284, and kCentreView puts a primary command on the
    // centre button.
    void describe(testing_support::ViewTables& tables) override {
        tables.view(kListView).flags = 0x01;   // bit 24
        tables.view(kCentreView).flags = 0x02; // bit 25
    }
    // The base SetUp must succeed first; after a fatal failure there it returns, so nothing is
    // installed on a half-built screen.
    void SetUp() override {
        GameScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        // A RecordingGame as the instance lets a test set its predicates, as the splash test does
        // for predicate 42.
        A::Instance = new testing_support::RecordingGame();
        // Font slot 1 is the one button labels are drawn with, and slot 7 the section header's
        // counter, as the tests check through fontSlot.
        A::_registerPlatformSystemFont(1, 0xFFFFFF);
        A::_registerPlatformSystemFont(7, 0xFFFFFF);

        // The outfit table is cleared before the small outfits are installed by id. Anchor 3 draws
        // an image centred on its point, which is why expected rects subtract half a size, e.g.
        // 443 - 14 for a 28-wide icon.
        testing_support::resetOutfits();
        // Outfits 6 to 9 take two 24 by 14 images, unlit and lit; 8 and 9 are the section header's
        // left and right arrows.
        for (int id = 6; id <= 9; ++id)
            OutfitBuilder().anchor(3).image(24, 14).image(24, 14).install(id);
        // The icon-key outfits 11 to 17: image 0 unlit, image 1 lit.
        for (int id = 11; id <= 17; ++id)
            OutfitBuilder().anchor(3).image(28, 24).image(28, 24).install(id);
        // The tap flash, 24 by 24 and centred, so it lands 12 px up and left of the release point.
        OutfitBuilder().anchor(3).image(24, 24).install(18);
        // The face's middle piece, image 0 up and image 1 pressed; 41 rows tall, of which the face
        // uses only 32.
        OutfitBuilder().image(24, 41).image(24, 41).install(94);
        // The face's caps: 0 left up, 1 right up, 2 left pressed, 3 right pressed.
        OutfitBuilder().image(24, 41).image(24, 41).image(24, 41).image(24, 41).install(96);
        // One tile of the pattern laid over the face in a 7 by 3 grid.
        OutfitBuilder().image(28, 15).install(98);
        // Seven 12 by 12 images for the soft-key shadow; the face test checks only the left
        // pieces, indices 0 and 1.
        OutfitBuilder b;
        for (int i = 0; i < 7; ++i)
            b.image(12, 12);
        b.install(105);

        // Every frame draws into this graphics, and drawn(), faces() and ofKind() read its
        // recorded calls.
        g = new RecordingGraphics();
        touch.emplace(platform.loop);
        // A running state is needed for a release to post; NothingIsPostedWhileSuspended shows the
        // other case.
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        // -1 means no finger drives the joystick, so every finger can press buttons until a test
        // sets an index.
        A::joystickPointerIndex = -1;
    }

    // The default -1 is used where every outfit draw is wanted, as when checking that a view drew
    // only outfits.
    std::vector<DrawnOutfit> drawn(int outfit = -1) const {
        return testing_support::drawnOutfits(*g.get(), outfit);
    }
    // The faces drawn: the left caps (outfit 96, image 0 or 2) with whether they are pressed.
    struct Face {
        int x, y;
        // True when the left cap was drawn with its pressed image 2.
        bool pressed;
        bool operator==(const Face&) const = default;
    };
    // Every piece of a face is drawn twice, top rows and bottom rows. Keeping only the left cap's
    // upper draw yields one Face per button, e.g. a single {146, 284, false} for an idle centre
    // button.
    std::vector<Face> faces() const {
        std::vector<Face> out;
        // The right cap, images 1 and 3, is left out so that each button counts once.
        for (const DrawnOutfit& d : drawn(96))
            if ((d.index == 0 || d.index == 2) && d.clip.y == d.rect.y) // the upper half of the left cap
                out.push_back({d.rect.x, d.rect.y, d.index == 2});
        return out;
    }
};

// ---------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------

TEST_F(ButtonsTest, AReleaseWithinEightPixelsPostsTheCommand) {
    struct Case {
        int x, y;
        bool posts;
    };
    // The edges of the 8 px margin, both inclusive: x from 146 - 8 = 138 to 146 + 188 + 8 = 342,
    // and y from 284 - 8 = 276 to 284 + 32 + 8 = 324. One pixel further out does nothing.
    const Case cases[] = {
        {137, 300, false}, {138, 300, true}, {342, 300, true}, {343, 300, false},
        {240, 275, false}, {240, 276, true}, {240, 324, true}, {240, 325, false},
    };
    // Command 17 is what a successful release must leave in _lastTrigger.
    auto paint = [] { A::paintButton(kCentre, 17, str(u"Go")); };
    for (const Case& c : cases) {
        touch->press(c.x, c.y);
        frame(paint);
        EXPECT_EQ(A::_lastTrigger, kNone) << "a press posts nothing";
        ASSERT_EQ(faces().size(), 1u);
        // The face shows pressed only while the finger is inside the margin, so the pressed look
        // and the post agree at every edge.
        EXPECT_EQ(faces()[0], (Face{146, 284, c.posts})) << c.x << ", " << c.y << ": pressed while held";
        touch->release(c.x, c.y);
        frame(paint);
        // The post happens on the frame that sees the release, at the point of release.
        EXPECT_EQ(A::_lastTrigger, c.posts ? 17 : kNone) << c.x << ", " << c.y;
        EXPECT_FALSE(faces()[0].pressed) << "the release frame shows the face up";
        // A third frame brings _lastTrigger back to kNone, showing the command is not posted
        // again.
        frame(paint);
        EXPECT_EQ(A::_lastTrigger, kNone) << "posted once";
        // Every case ends with settle, so the next press starts with no touch carried over.
        settle();
    }
}

// A typed line's More (command 11) turns into Next (25) when the line ends, maybe under
// a finger still down: a touch acts only with the command the button had when it came
// down, so that the release does nothing then (the line is whole, as More would have
// made it). A touch the button did not see come down acts as the button is now.
TEST_F(ButtonsTest, ATouchActsWithTheCommandItCameDownOn) {
    constexpr int kMore = defaultpkg::Command::TEXT_BOX_MORE, kNext = defaultpkg::Command::NEXT;
    // The lambda captures the command by reference, so each frame paints the button with whatever
    // command is current at that moment.
    int command = kNone;
    auto paint = [&command] { A::paintButton(kCentre, command, str(u"Go")); };
    // down is the command for the first two frames with the finger down, up the command from the
    // third frame on; posts is what the release must leave.
    const struct {
        const char* what;
        int down, up, posts;
    } cases[] = {
        {"More throughout", kMore, kMore, kMore},
        {"More, then Next as the line ends", kMore, kNext, kNone},
        {"Next throughout", kNext, kNext, kNext},
        {"Next, then More", kNext, kMore, kNone},
        {"More again after a release that did nothing", kMore, kMore, kMore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        command = c.down;
        touch->press(240, 300);
        frame(paint);
        frame(paint);
        // The change comes while the finger is still held, after the button has seen the touch
        // come down.
        command = c.up;
        frame(paint);
        EXPECT_EQ(A::_lastTrigger, kNone) << "held";
        touch->release(240, 300);
        frame(paint);
        // Only a touch whose command did not change posts; otherwise the release leaves kNone.
        EXPECT_EQ(A::_lastTrigger, c.posts);
        frame(paint);
        EXPECT_EQ(A::_lastTrigger, kNone) << "posted once at most";
        settle();
    }
    // The empty frame sees the press without painting the button, so the button never sees this
    // touch come down.
    touch->press(200, 296);
    frame([] {});
    command = kNext;
    touch->release(200, 296);
    frame(paint);
    // Such a touch acts with the command the button shows at release, here Next.
    EXPECT_EQ(A::_lastTrigger, kNext) << "a touch that came down unseen";
    settle();
}

TEST_F(ButtonsTest, HeldButtonAndItsLabel) {
    // The finger then moves 10 px while staying inside the button, which keeps it pressed.
    auto paint = [] { A::paintButton(kCentre, 17, str(u"Go")); };
    touch->press(200, 300);
    frame(paint);
    touch->move(210, 300);
    for (int i = 0; i < 3; ++i) {
        frame(paint);
        EXPECT_TRUE(faces().at(0).pressed);
        EXPECT_EQ(A::_lastTrigger, kNone) << "held: nothing posted";
    }
    auto text = g->ofKind(DrawKind::Text);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, u"Go");
    // The label is centred on x 146 + 94 = 240.
    EXPECT_EQ(text[0].x, 146 + 94);
    // The system font draws a centred line from its top: 8 px above the centre.
    EXPECT_EQ(text[0].y + 8, 284 + 16 - 2) << "raised with the face";
    EXPECT_EQ(text[0].fontSlot, 1);
    touch->release(210, 300);
    frame(paint);
    // After the release it is back at the button's centre, y 300.
    EXPECT_EQ(g->ofKind(DrawKind::Text)[0].y + 8, 284 + 16);

    // A null label: no text, the button still works.
    settle();
    touch->tap(200, 300);
    // Two frames, one seeing the press and one the release, as with every tap in these tests.
    frame([] { A::paintButton(kCentre, 17, nullptr); });
    frame([] { A::paintButton(kCentre, 17, nullptr); });
    EXPECT_EQ(A::_lastTrigger, 17);
    EXPECT_TRUE(g->ofKind(DrawKind::Text).empty());
}

TEST_F(ButtonsTest, NothingIsPostedWhileSuspended) {
    // Suspended, a full tap through the button's middle leaves _lastTrigger at kNone.
    A::_applicationSuperState = A::SUPER_STATE_SUSPENDED;
    touch->tap(200, 300);
    frame([] { A::paintButton(kCentre, 17, nullptr); });
    frame([] { A::paintButton(kCentre, 17, nullptr); });
    EXPECT_EQ(A::_lastTrigger, kNone);
}

TEST_F(ButtonsTest, TheJoystickFingerNeverPressesAButtonInTheMatch) {
    auto paint = [] { A::paintButton(kCentre, 17, nullptr); };
    // Finger 0 drives the joystick and wanders onto the button; finger 1 taps it.
    A::_currentView = 5;
    // Finger 0 goes down before joystickPointerIndex names it, as if taken by the joystick on this
    // frame.
    touch->press(60, 250, 0);
    frame(paint);
    A::joystickPointerIndex = 0;
    touch->move(240, 300, 0);
    frame(paint);
    EXPECT_FALSE(faces().at(0).pressed) << "the joystick finger is skipped";
    touch->release(240, 300, 0);
    frame(paint);
    EXPECT_EQ(A::_lastTrigger, kNone);
    settle();

    // joystickPointerIndex is still 0, so finger 0 is again the joystick and only finger 1 can
    // press.
    touch->press(60, 250, 0);
    frame(paint);
    touch->press(240, 300, 1);
    frame(paint);
    EXPECT_TRUE(faces().at(0).pressed) << "the second finger presses it";
    touch->release(240, 300, 1);
    frame(paint);
    EXPECT_EQ(A::_lastTrigger, 17);

    // Outside the match the same finger is just a finger.
    touch->release(60, 250, 0);
    settle();
    // Outside the match finger 0 presses the button even though joystickPointerIndex still names
    // it.
    A::_currentView = kPlainView;
    touch->press(240, 300, 0);
    frame(paint);
    EXPECT_TRUE(faces().at(0).pressed);
}

TEST_F(ButtonsTest, ATrackWithoutPositionsIsSkipped) {
    touch->press(240, 300);
    frame([] {});
    // Forget the positions the track recorded: nothing to test it at.
    A::_pointerData[0][4] = 0;
    // The button is painted only after the track has been emptied, so it has never seen a position
    // for this touch.
    frame([] { A::paintButton(kCentre, 17, nullptr); });
    EXPECT_FALSE(faces().at(0).pressed);
}

// ---------------------------------------------------------------------------
// Corner icon keys
// ---------------------------------------------------------------------------

TEST_F(ButtonsTest, IconKeyElementsAndEdges) {
    struct Case {
        bool left;
        int width;
        int x, y; // the touch
        bool on;
    };
    // Left (6, 284, 61, 32) for width 37; right (410, 284, 64, 32) for width 40.
    const Case cases[] = {
        {true, 37, 6, 284, true},     {true, 37, 67, 316, true},   {true, 37, 5, 300, false},
        {true, 37, 68, 300, false},   {true, 37, 30, 283, false},  {true, 37, 30, 317, false},
        {false, 40, 410, 284, true},  {false, 40, 474, 316, true}, {false, 40, 409, 300, false},
        {false, 40, 475, 300, false},
    };
    // The key's element is the width plus 24: 37 gives 61 at x 6, and on the right 40 gives 64 at
    // x 410 and 37 gives 61 at x 413, both ending at 474. Unlike paintButton there is no margin: 5
    // and 68 miss a key spanning 6 to 67, both ends included.
    for (const Case& c : cases) {
        auto paint = [&] { A::paintPointerIcon(55, c.width, 13, c.left); };
        touch->press(c.x, c.y);
        frame(paint);
        ASSERT_EQ(faces().size(), 1u);
        // A press is never needed to place the face: left keys always start at 6, and this right
        // key of width 40 at 410.
        EXPECT_EQ(faces()[0].x, c.left ? 6 : 410);
        EXPECT_EQ(faces()[0].pressed, c.on) << c.x << ", " << c.y;
        touch->release(c.x, c.y);
        bool activated = false;
        // paintPointerIcon's result is the activation, true only on the frame that sees the
        // release inside the key.
        frame([&] { activated = A::paintPointerIcon(55, c.width, 13, c.left); });
        EXPECT_EQ(activated, c.on) << c.x << ", " << c.y;
        EXPECT_EQ(A::_lastTrigger, c.on ? 55 : kNone);
        settle();
    }
}

TEST_F(ButtonsTest, ALitIconIsDrawnTwoPixelsHigher) {
    bool activated = true;
    // A right key of width 37 spans x 413 to 474; its icon, outfit 13, is centred on 413 + 30 =
    // 443 and 284 + 16 = 300.
    auto paint = [&] { activated = A::paintPointerIcon(55, 37, 13, false); };
    frame(paint);
    auto unlit = drawn(13);
    ASSERT_EQ(unlit.size(), 1u);
    EXPECT_EQ(unlit[0].index, 0);
    EXPECT_EQ(unlit[0].rect, (ScreenRect{413 + 30 - 14, 284 + 16 - 12, 28, 24}));
    EXPECT_FALSE(activated);

    touch->press(440, 300);
    frame(paint);
    auto lit = drawn(13);
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0].index, 1);
    // The lit image 1 is drawn 2 px higher at the same x.
    EXPECT_EQ(lit[0].rect.y, unlit[0].rect.y - 2);
    EXPECT_EQ(lit[0].rect.x, unlit[0].rect.x);
    EXPECT_FALSE(activated) << "held: not activated";

    touch->release(440, 300);
    frame(paint);
    EXPECT_TRUE(activated);
    // On the release frame the icon is back to image 0 while activated is true.
    EXPECT_EQ(drawn(13).at(0).index, 0);
    frame(paint);
    EXPECT_FALSE(activated) << "once per release";
}

// ---------------------------------------------------------------------------
// Soft-key layouts
// ---------------------------------------------------------------------------

TEST_F(ButtonsTest, SoftKeyLayoutsOfAView) {
    struct Case {
        const char* name;
        int view;
        int primary;
        const char16_t* primaryLabel;
        int secondary;
        const char16_t* secondaryLabel;
        int icon; // outfit of the icon key, 0 none
        bool iconLeft;
        int iconPosts;      // what a release on the icon key posts
        int centrePosts;    // what a release on the centre button posts, kNone when none
        bool stacked;       // entries at y 250 and 284
        int extraRightIcon; // view 71's done key
    };
    // The centre button shows only where centrePosts is set: bit 25 with a primary label, the
    // match, views 7, 9, 34 and 53, and view 46 when its secondary is 26. The icon outfit and what
    // it posts come from the secondary when one is given, e.g. 2 with outfit 11, and from the
    // primary otherwise.
    const Case cases[] = {
        {"menu alone", kPlainView, 9, u"Menu", kEmpty, nullptr, 12, true, 9, kNone, false, 0},
        {"secondary decides", kPlainView, 9, u"Menu", 2, u"Back", 11, true, 2, kNone, false, 0},
        {"back commands", kPlainView, 24, u"Back", kEmpty, nullptr, 11, true, 24, kNone, false, 0},
        {"skip", kPlainView, kEmpty, nullptr, 10, u"Skip", 13, false, 10, kNone, false, 0},
        {"no icon", kPlainView, 30, u"Other", kEmpty, nullptr, 0, false, kNone, kNone, false, 0},
        {"nothing", kPlainView, kEmpty, nullptr, kEmpty, nullptr, 0, false, kNone, kNone, false, 0},
        {"bit 25", kCentreView, 23, u"Done", kEmpty, nullptr, 17, false, 23, 23, false, 0},
        {"bit 25 no label", kCentreView, kEmpty, nullptr, 16, u"Resume", 15, false, 16, kNone, false, 0},
        {"bit 24", kListView, 23, u"Done", 2, u"Back", 0, false, kNone, kNone, true, 0},
        {"match", 5, 12, u"Pause", kEmpty, nullptr, 14, false, 12, 12, false, 0},
        {"outro", 7, 30, u"Go", kEmpty, nullptr, 0, false, kNone, 30, false, 0},
        {"intro", 9, 30, u"Go", kEmpty, nullptr, 0, false, kNone, 30, false, 0},
        {"rewards", 34, 30, u"Go", kEmpty, nullptr, 0, false, kNone, 30, false, 0},
        {"decision comment", 53, 30, u"Go", kEmpty, nullptr, 0, false, kNone, 30, false, 0},
        {"editor", 71, 9, u"Menu", kEmpty, nullptr, 12, true, 9, kNone, false, 17},
        {"attributes", 46, 23, u"Done", 26, u"Assign", 0, false, kNone, 26, false, 0},
        {"attributes other", 46, 23, u"Done", 2, u"Back", 11, true, 2, kNone, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A::_currentView = c.view;
        // An absent label is passed as nullptr rather than an empty string, matching a key with no
        // command.
        Reference<String> primaryLabel = c.primaryLabel ? str(c.primaryLabel) : nullptr;
        Reference<String> secondaryLabel = c.secondaryLabel ? str(c.secondaryLabel) : nullptr;
        auto paint = [&] {
            A::paintPointerStyleSoftkeys(primaryLabel, secondaryLabel, c.primary, c.secondary);
        };
        frame(paint);

        std::vector<DrawnOutfit> icons;
        for (int id = 11; id <= 17; ++id)
            for (const DrawnOutfit& d : drawn(id))
                icons.push_back(d);
        // At most two icons: the case's own key and, for view 71, the done key on the right.
        std::size_t iconCount = (c.icon ? 1u : 0u) + (c.extraRightIcon ? 1u : 0u);
        ASSERT_EQ(icons.size(), iconCount);
        if (c.icon) {
            EXPECT_EQ(icons[0].outfit, c.icon);
            // The icon is centred in its key: 6 + 30 - 14 = 22 on the left, 413 + 30 - 14 = 429 on
            // the right.
            EXPECT_EQ(icons[0].rect.x, c.iconLeft ? 6 + 30 - 14 : 413 + 30 - 14);
        }
        if (c.extraRightIcon) {
            EXPECT_EQ(icons.back().outfit, c.extraRightIcon);
            EXPECT_EQ(icons.back().rect.x, 413 + 30 - 14);
        }
        // Faces are expected in drawing order: the icon key, the stacked pair or the centre
        // button, then the extra right key.
        std::vector<Face> expectedFaces;
        if (c.icon)
            expectedFaces.push_back({c.iconLeft ? 6 : 413, 284, false});
        if (c.stacked) {
            expectedFaces.push_back({146, 250, false});
            expectedFaces.push_back({146, 284, false});
        }
        if (c.centrePosts != kNone)
            expectedFaces.push_back({146, 284, false});
        if (c.extraRightIcon)
            expectedFaces.push_back({413, 284, false});
        EXPECT_EQ(faces(), expectedFaces);

        // x 30 lies inside the left key (6 to 67) and 440 inside the right one (413 to 474).
        if (c.icon) {
            int x = c.iconLeft ? 30 : 440;
            touch->tap(x, 300);
            frame(paint);
            frame(paint);
            EXPECT_EQ(A::_lastTrigger, c.extraRightIcon && !c.iconLeft ? 90 : c.iconPosts);
            settle();
        }
        if (c.extraRightIcon) {
            touch->tap(440, 300);
            frame(paint);
            frame(paint);
            EXPECT_EQ(A::_lastTrigger, 90);
            settle();
        }
        // (240, 300) is inside the centre button and, when stacked, inside the lower entry at y
        // 284, which posts the secondary command.
        touch->tap(240, 300);
        frame(paint);
        frame(paint);
        int centre = c.stacked ? c.secondary : c.centrePosts;
        EXPECT_EQ(A::_lastTrigger, centre);
        settle();
    }
}

TEST_F(ButtonsTest, SoftKeysTakeTheirFallbackSlots) {
    A::_currentView = kCentreView;
    // Labels are read from _loadedStrings at 167 plus the command, so these two are the labels for
    // commands 23 and 2.
    A::_loadedStrings[167 + 23] = str(u"Done");
    A::_loadedStrings[167 + 2] = str(u"Back");
    struct Case {
        int slots[6];
        int centre; // posted by the centre button, kNone when none
        int icon;   // the icon key's outfit
    };
    // The second case leaves slots 0 and 1 empty; slot 5 (23) and slot 3 (2) then give the same
    // layout as the first case. With only slot 5, the centre still posts 23 but the icon is outfit
    // 17.
    const Case cases[] = {
        {{23, 2, kEmpty, kEmpty, kEmpty, kEmpty}, 23, 11},
        {{kEmpty, kEmpty, kEmpty, 2, kEmpty, 23}, 23, 11}, // slots 5 and 3 stand in
        {{kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, 23}, 23, 17},
        {{kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}, kNone, 0},
    };
    for (const Case& c : cases) {
        for (int s = 0; s < 6; ++s)
            A::_currentCommands[s] = c.slots[s];
        // Set to 12 before each frame so that the check after the frame shows paintButtons resets
        // it to 0.
        A::topSoftkeyButtonDistanceFromRightSide = 12;
        auto paint = [] { A::paintButtons(false); };
        frame(paint);
        EXPECT_EQ(A::topSoftkeyButtonDistanceFromRightSide, 0);
        std::vector<DrawnOutfit> icons;
        for (int id = 11; id <= 17; ++id)
            for (const DrawnOutfit& d : drawn(id))
                icons.push_back(d);
        ASSERT_EQ(icons.size(), c.icon ? 1u : 0u);
        if (c.icon) {
            EXPECT_EQ(icons[0].outfit, c.icon);
        }
        touch->tap(240, 300);
        frame(paint);
        frame(paint);
        EXPECT_EQ(A::_lastTrigger, c.centre);
        settle();
    }
}

TEST_F(ButtonsTest, AFingerSlidesFromOneStackedEntryToTheOther) {
    A::_currentView = kListView;
    auto paint = [] { A::paintSoftkeysAsList(str(u"Done"), str(u"Back"), 23, 2); };
    // y 266 lies in the upper entry, which spans 250 to 282.
    touch->press(240, 266);
    frame(paint);
    EXPECT_EQ(faces(), (std::vector<Face>{{146, 250, true}, {146, 284, false}}));
    EXPECT_EQ(A::_lastTrigger, kNone);
    // Sliding to y 300, inside the lower entry at 284, moves the pressed look with the finger.
    touch->move(240, 300);
    frame(paint);
    EXPECT_EQ(faces(), (std::vector<Face>{{146, 250, false}, {146, 284, true}}));
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"Done", u"Back"}));
    touch->release(240, 300);
    frame(paint);
    // The release posts the command of the entry under the finger at that moment, not of the one
    // it came down on.
    EXPECT_EQ(A::_lastTrigger, 2) << "the secondary command";
    settle();

    // A plain tap on the first entry posts the primary command.
    touch->tap(240, 266);
    // A tap at y 266 stays in the upper entry, which posts the primary command, 23.
    frame(paint);
    frame(paint);
    EXPECT_EQ(A::_lastTrigger, 23);
}

TEST_F(ButtonsTest, TheSplashButtonWaitsForTheSplashScreens) {
    // Command 40 sits in slot 5 with slot 0 empty; the button takes its command from there and its
    // label reads Start.
    A::_initPlatformBasicData();
    A::_currentCommands[0] = kEmpty;
    A::_currentCommands[5] = 40;
    // SetUp installed a RecordingGame, so the cast reaches its predicates table.
    auto* game = static_cast<testing_support::RecordingGame*>(A::Instance.get());
    for (bool ready : {false, true})
        for (bool show : {false, true}) {
            // Predicate 42 stands for the splash screens being done; of the four combinations only
            // ready and shown draws the button.
            game->predicates[42] = ready;
            frame([&] { A::paintSplashButton(show); });
            if (ready && show) {
                EXPECT_EQ(faces(), (std::vector<Face>{{146, 284, false}}));
                EXPECT_EQ(texts(), (std::vector<std::u16string>{u"Start"}));
                touch->tap(240, 300);
                frame([&] { A::paintSplashButton(show); });
                frame([&] { A::paintSplashButton(show); });
                EXPECT_EQ(A::_lastTrigger, 40);
            } else {
                // Any other combination draws nothing at all, not even a background.
                EXPECT_TRUE(g->calls.empty());
            }
        }
}

// ---------------------------------------------------------------------------
// Button face
// ---------------------------------------------------------------------------

TEST_F(ButtonsTest, ButtonFaceOfAThirtyTwoPixelButton) {
    for (bool pressed : {false, true}) {
        g->clear();
        A::prePaint(g);
        // _if sets the button's element, and drawSoftkeyBackground draws within it, clipped to the
        // button's rect.
        A::_if(kCentre, 0, 0);
        A::drawSoftkeyBackground(pressed);
        EXPECT_EQ(g->clipRectangle(), (ScreenRect{146, 284, 188, 32}));
        A::_endIf();

        // Every piece twice: its top 23 rows at y 0, its bottom 9 rows at y -9.
        std::vector<DrawnOutfit> caps = drawn(96), middles = drawn(94);
        ASSERT_EQ(caps.size(), 4u);
        ASSERT_EQ(middles.size(), 12u);
        // Six middle pieces step 24 px from 146 + 24 = 170 to 290, clipped at 146 + 164 = 310
        // where the right cap starts; 310 + 24 = 334 closes the face.
        for (std::size_t i = 0; i < middles.size(); i += 2) {
            int x = 146 + 24 + 24 * static_cast<int>(i / 2);
            EXPECT_EQ(middles[i].rect, (ScreenRect{x, 284, 24, 41}));
            EXPECT_EQ(middles[i].clip, (ScreenRect{146, 284, 164, 23}));
            EXPECT_EQ(middles[i + 1].rect, (ScreenRect{x, 284 - 9, 24, 41}));
            EXPECT_EQ(middles[i + 1].clip, (ScreenRect{146, 284 + 23, 164, 9}));
            EXPECT_EQ(middles[i].index, pressed ? 1 : 0);
        }
        EXPECT_EQ(middles.back().rect.x, 146 + 144);
        EXPECT_EQ(caps[0].index, pressed ? 2 : 0);
        EXPECT_EQ(caps[0].rect.x, 146);
        EXPECT_EQ(caps[2].index, pressed ? 3 : 1);
        EXPECT_EQ(caps[2].rect.x, 146 + 164);
        EXPECT_EQ(caps[3].clip, (ScreenRect{146, 284 + 23, 188, 9}));

        std::vector<DrawnOutfit> pattern = drawn(98);
        // Seven columns of 28 px by three rows of 15 px; the last tile sits at (146 + 168, 284 +
        // 30).
        ASSERT_EQ(pattern.size(), 7u * 3u);
        EXPECT_EQ(pattern.back().rect, (ScreenRect{146 + 168, 284 + 30, 28, 15}));
        ScreenRect clip = pattern[0].clip;
        // The pattern is clipped 4 px in on each side: 150 to 330 of a face spanning 146 to 334.
        EXPECT_EQ(clip.x, 150);
        EXPECT_EQ(clip.w, 180);
        EXPECT_EQ(clip.y + clip.h, pressed ? 284 + 28 : 284 + 32) << "the pressed pattern ends 4 px higher";
        // Released the pattern spans y 287 to 316; pressed it shifts to 285 to 312.
        EXPECT_EQ(clip.y, pressed ? 285 : 287);

        // The soft-key shadow: released 2 px in, pressed 5.
        std::vector<DrawnOutfit> shadow = drawn(105);
        ASSERT_FALSE(shadow.empty());
        bool sawLeft = false;
        for (const DrawnOutfit& d : shadow)
            if (d.index == 1 || d.index == 0) {
                // The shadow's left piece is drawn 6 px left of the inset edge: 142 released, 145
                // pressed.
                EXPECT_EQ(d.rect.x, 146 + (pressed ? 5 : 2) - 6);
                sawLeft = true;
            }
        EXPECT_TRUE(sawLeft);
    }
}

// ---------------------------------------------------------------------------
// Tap flash
// ---------------------------------------------------------------------------

TEST_F(ButtonsTest, TapFlash) {
    struct Case {
        const char* name;
        int dx;
        bool flashes;
    };
    // Pressed at (100, 100), released dx px to the right.
    const Case cases[] = {{"tap", 0, true}, {"19 px", 19, true}, {"20 px", 20, false}, {"drag", 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This places the last release far behind tickNumber, so no flash is drawn before this
        // case's release.
        A::pointerReleaseTick = -100;
        auto paint = [] { A::paintPointerFlash(); };
        // Each tick advances tickNumber and paints, returning the flash draws of that frame.
        auto tick = [&] {
            ++A::tickNumber;
            frame(paint);
            return drawn(18);
        };
        touch->press(100, 100);
        EXPECT_TRUE(tick().empty());
        touch->move(100 + c.dx, 100);
        EXPECT_TRUE(tick().empty());
        touch->release(100 + c.dx, 100);
        EXPECT_TRUE(tick().empty()) << "not on the release frame";
        // The release point is stored even for a drag that gets no flash.
        EXPECT_EQ(A::pointerReleaseX, 100 + c.dx) << "the release point moves either way";
        EXPECT_EQ(A::pointerReleaseY, 100);
        // The touch is gone from here on: the flash finishes without it.
        for (int n = 1; n <= 4; ++n) {
            std::vector<DrawnOutfit> flash = tick();
            // A flash draws n copies n ticks after the release, for n from 1 to 3, then none; a
            // move of 20 px or more draws none.
            std::size_t expected = c.flashes && n <= 3 ? static_cast<std::size_t>(n) : 0u;
            ASSERT_EQ(flash.size(), expected) << "tick " << n;
            for (const DrawnOutfit& d : flash)
                EXPECT_EQ(d.rect, (ScreenRect{100 + c.dx - 12, 100 - 12, 24, 24}));
        }
        // The flash runs from the stored point and tick with no pointer left down.
        EXPECT_EQ(A::_pointerCount, 0);
    }
}

TEST_F(ButtonsTest, SoundSelectionViewsAreTheFlashAlone) {
    A::pointerReleaseX = 50;
    A::pointerReleaseY = 60;
    // Two ticks after the release, so each view draws the flash twice, adding up to 4.
    A::pointerReleaseTick = 10;
    A::tickNumber = 12;
    A::prePaint(g);
    // A local instance gives access to the view paint methods, which are called on an object
    // rather than statically.
    AppZEBKROX game;
    game.paintView_SoundSelected();
    EXPECT_EQ(drawn(18).size(), 2u);
    game.paintView_PauseSoundSelected();
    EXPECT_EQ(drawn(18).size(), 4u);
    // Every recorded call is an outfit draw, so these views paint nothing besides the flash.
    EXPECT_EQ(drawn().size(), g->calls.size());
}

// ---------------------------------------------------------------------------
// Section header
// ---------------------------------------------------------------------------

TEST_F(ButtonsTest, SectionHeaderCounterAndArrows) {
    // Counter format; the page is shown from 1, e.g. page 1 of 3 reads 2/3.
    A::_loadedStrings[433] = str(u"{0}/{1}");
    struct Case {
        int page, count;
        std::u16string counter;
        bool left, right;
    };
    // The left arrow shows only after the first page and the right only before the last; a single
    // page shows neither.
    const Case cases[] = {
        {0, 1, u"1/1", false, false},
        {1, 3, u"2/3", true, true},
        {0, 3, u"1/3", false, true},
        {2, 3, u"3/3", true, false},
    };
    for (const Case& c : cases) {
        frame([&] { A::paintSectionHeader(str(u"Venue"), c.page, c.count); });
        auto text = g->ofKind(DrawKind::Text);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text[0].text, c.counter);
        // The counter is centred on 54 + 186 = 240, its line centred on 64 + 15 = 79, in font slot
        // 7.
        EXPECT_EQ(text[0].x, 54 + 186);
        EXPECT_EQ(text[0].y + 8, 64 + 15);
        EXPECT_EQ(text[0].fontSlot, 7);
        auto left = drawn(8), right = drawn(9);
        ASSERT_EQ(left.size(), c.left ? 1u : 0u) << c.page << "/" << c.count;
        ASSERT_EQ(right.size(), c.right ? 1u : 0u) << c.page << "/" << c.count;
        if (c.left) {
            // Both arrows are 36 px elements at y 93, left at x 14 and right at 430; the 24 by 14
            // images are centred on x + 18 and 111.
            EXPECT_EQ(left[0].rect, (ScreenRect{14 + 18 - 12, 93 + 18 - 7, 24, 14}));
        }
        if (c.right) {
            EXPECT_EQ(right[0].rect, (ScreenRect{430 + 18 - 12, 93 + 18 - 7, 24, 14}));
        }
    }
}

TEST_F(ButtonsTest, SectionArrowReactsWithinSixteenPixels) {
    A::_loadedStrings[433] = str(u"{0}/{1}");
    auto paint = [] { A::paintSectionHeader(str(u"Venue"), 1, 3); };
    struct Case {
        int x, y;
        bool on;
    };
    // The right arrow (430, 93, 36, 36), with a 16 px margin: x 414 .. 482.
    const Case cases[] = {{448, 111, true},  {414, 111, true}, {413, 111, false}, {448, 145, true},
                          {448, 146, false}, {448, 77, true},  {448, 76, false}};
    // With a 16 px margin the right arrow (430, 93, 36, 36) reacts from x 414 to 482 and y 77 to
    // 145, both ends included.
    for (const Case& c : cases) {
        touch->press(c.x, c.y);
        frame(paint);
        // Image 1 is the lit arrow while a finger is held within the margin.
        EXPECT_EQ(drawn(9).at(0).index, c.on ? 1 : 0) << c.x << ", " << c.y << ": lit while held";
        touch->release(c.x, c.y);
        frame(paint);
        settle();
    }
}

TEST_F(ButtonsTest, SectionArrowsTurnTheScreensPage) {
    A::_loadedStrings[433] = str(u"{0}/{1}");
    // On this view the header's arrows change selectedMatchRulesList themselves.
    A::_currentView = 84; // the match rules, seven pages
    A::selectedMatchRulesList = 1;
    auto paint = [] { A::paintSectionHeader(str(u"Rules"), A::selectedMatchRulesList, 7); };
    touch->tap(448, 111);
    frame(paint);
    frame(paint);
    EXPECT_EQ(A::selectedMatchRulesList, 2) << "the right arrow: the next page";
    // Turning a page also posts 81.
    EXPECT_EQ(A::_lastTrigger, 81);
    settle();
    // (32, 111) is the centre of the left arrow.
    touch->tap(32, 111);
    frame(paint);
    frame(paint);
    EXPECT_EQ(A::selectedMatchRulesList, 1) << "the left arrow: the page before";
    settle();
    // A press alone, even over two frames, does not turn the page.
    touch->press(448, 111);
    frame(paint);
    frame(paint);
    EXPECT_EQ(A::selectedMatchRulesList, 1) << "held: nothing yet";
    touch->release(448, 111);
    frame(paint);
    // The page turns on the frame that sees the release.
    EXPECT_EQ(A::selectedMatchRulesList, 2) << "on release";
}

} // namespace
