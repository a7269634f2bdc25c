// The action ring on the match view's fixture, frame by frame: how the bubble and
// the pads open and close with the phase, the held secondary action, the charge and
// its sector, the grapple pads, the reversal pads and a reversal's result, battle
// prompts with their speeds and sound, the centre disc, and drawCollar's clipped
// draws. Collar mode and action word are set as the match logic would leave them.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "defaultpkg/match/Wrestler.h"
#include "support/MatchViewFixture.h"

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::Wrestler;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::DrawnOutfit;
using testing_support::ScreenRect;
using A = AppZEBKROX;
namespace Property = defaultpkg::WrestlerProperty;

// Outfit indices of the ring's images as the view fixture's drawn() records them. The names follow
// what each test expects to find at that index.
constexpr int kBase = 57, kEmpty = 58, kFull = 59, kRim = 60, kCap = 61, kOverlay = 62, kPadRight = 63,
              kPadDown = 64, kPadLeft = 65, kPadUp = 66, kBubble = 67, kIcons = 68, kMark = 70, kRed = 71;
// These are bits of availableActions. The tests check which one lands in the centre and which on
// the side bubble.
constexpr int kPunch = 0x200, kGrapple = 0x80, kSpear = 0x8, kClothesline = 0x2;
constexpr int kFree = kPunch | kGrapple; // centre punch, side grapple

// Tests the ring through whole frames on the view fixture, reading back the recorded draws and the
// AppZEBKROX collar statics.
class ActionRingTest : public testing_support::MatchViewFixture {
protected:
    // SetUp stops if the base setup failed fatally. Otherwise it clears the joystick pointer and
    // fixes the prompt interval at 30, so every test starts from the same input.
    void SetUp() override {
        MatchViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        A::joystickPointerIndex = -1;
        A::battleDirectionChangeInterval = 30;
    }
    // One frame: the logic step's end (the charge measured), then the ring.
    void ringFrame(int phase, int actions = 0) {
        player().collarMode = phase;
        player().availableActions = actions;
        tick();
        A::measureCharge();
        paint([] { A::paintCollar(); });
    }
    // x of the first draw of `outfit`, -1 when it was not drawn.
    int firstX(int outfit) const {
        const std::vector<DrawnOutfit> d = drawn(outfit);
        return d.empty() ? -1 : d[0].rect.x;
    }
    // Index in the recording of the first draw of (outfit, image) at x, -1 when none.
    int order(int outfit, int image, int x) const {
        const std::vector<DrawnOutfit> all = drawn();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].outfit == outfit && all[i].index == image && all[i].rect.x == x)
                return static_cast<int>(i);
        return -1;
    }
    // Filled arcs are the discs: the held pad's and the centre's.
    std::vector<DrawCall> discs() const { return g->ofKind(DrawKind::FillArc); }
};

TEST_F(ActionRingTest, TheBubbleAndThePadsFollowThePhase) {
    // Each frame sets a phase and actions, then checks collarAnimPos and where the probe outfit
    // was first drawn. The bubble sits 9 pixels further right for each step still to open:
    // position 1 is 380 + 5 * 9 = 425. The pads sit as far left, so position 3 is at 380 - 27.
    struct Frame {
        int phase, actions;
        int animPos;
        int probe, probeX; // the first draw of outfit `probe` lies at x, -1: none
    };
    struct Sequence {
        const char* what;
        std::vector<Frame> frames;
    } sequences[] = {
        {"0 -> 1 opens the bubble at 1, one step a frame to 6",
         {{0, 0, 0, kBubble, -1},
          {1, kFree, 1, kBubble, 425},
          {1, kFree, 2, kBubble, 416},
          {1, kFree, 3, kBubble, 407},
          {1, kFree, 4, kBubble, 398},
          {1, kFree, 5, kBubble, 389},
          {1, kFree, 6, kBubble, 380},
          {1, kFree, 6, kBubble, 380}}},
        {"1 -> 2 opens the pads at 3",
         {{1, kFree, 1, kBubble, 425},
          {2, 0x4000, 3, kPadRight, 380 - 27},
          {2, 0x4000, 4, kPadRight, 380 - 18},
          {2, 0x4000, 5, kPadRight, 380 - 9},
          {2, 0x4000, 6, kPadRight, 380}}},
        {"6 after 1 closes the bubble from 1",
         {{1, kFree, 1, kBubble, 425},
          {1, kFree, 2, kBubble, 416},
          {6, 0, 1, kBubble, 425},
          {6, 0, 0, kBubble, -1}}},
        {"a lost side action closes one step a frame, a new one opens from 1",
         {{1, kFree, 1, kBubble, 425},
          {1, kFree, 2, kBubble, 416},
          {1, kFree, 3, kBubble, 407},
          {1, kPunch, 2, kBubble, 416},
          {1, kPunch, 1, kBubble, 425},
          {1, kPunch | kSpear, 1, kBubble, 425},
          {1, kPunch | kGrapple, 1, kBubble, 425},
          {1, kPunch, 0, kBubble, -1}}},
        {"out of idle the pads open from 1; back in idle they are gone",
         {{2, 0x4000, 1, kPadRight, 380 - 45},
          {2, 0x4000, 2, kPadRight, 380 - 36},
          {0, 0, 0, kPadRight, -1}}},
    };
    for (const Sequence& s : sequences) {
        // The ring statics persist between frames. Zeroing them before each sequence keeps one
        // sequence's opening out of the next.
        A::collarActionState = A::collarAnimPos = 0;
        for (int i = 0; i < 5; ++i)
            A::collarActions[i] = 0;
        for (std::size_t f = 0; f < s.frames.size(); ++f) {
            const Frame& fr = s.frames[f];
            ringFrame(fr.phase, fr.actions);
            EXPECT_EQ(A::collarAnimPos, fr.animPos) << s.what << ", frame " << f;
            EXPECT_EQ(firstX(fr.probe), fr.probeX) << s.what << ", frame " << f;
            // collarActionState follows the phase the frame was given.
            EXPECT_EQ(A::collarActionState, fr.phase);
        }
    }
}

TEST_F(ActionRingTest, AnOpenBubbleLiesOverTheCentre) {
    // Seven frames in phase 1 open the bubble fully, to position 6.
    for (int i = 0; i < 7; ++i)
        ringFrame(1, kFree);
    ASSERT_EQ(A::collarAnimPos, 6);
    EXPECT_EQ(drawn(kBubble).size(), 1u) << "no sliding bubble at 6";
    // This is the index of the punch icon in the centre. The open bubble and the grapple icon must
    // come later in the recording, drawn over it.
    const int centre = order(kIcons, 9, 380);
    ASSERT_GE(centre, 0) << "the punch in the centre";
    EXPECT_GT(order(kBubble, 0, 380), centre);
    EXPECT_GT(order(kIcons, 7, 308), centre) << "the grapple's icon on the open bubble";

    // Into a reversal window the bubble closes, showing the last side action.
    ringFrame(6);
    EXPECT_EQ(A::collarPreviousLeft, kGrapple);
    EXPECT_GE(order(kIcons, 7, 380 - 72 * 1 / 6), 0);
}

TEST_F(ActionRingTest, AHeldSecondaryActionTakesTheCentre) {
    // Two frames open the bubble to position 2. Holding the button with the secondary action then
    // selects the side action.
    ringFrame(1, kFree);
    ringFrame(1, kFree);
    A::gameActionButtonPressed = true;
    A::gameSecondaryAction = true;
    ringFrame(1, kFree);
    EXPECT_EQ(A::collarAnimPos, 1) << "no side action: 2 + 1 - 2";
    EXPECT_EQ(firstX(kBubble), 425) << "the bubble closing";
    ASSERT_EQ(discs().size(), 1u) << "its pad held";
    EXPECT_EQ(discs()[0].rect.x, 308 + 45 - 45);
    ringFrame(1, kFree);
    EXPECT_EQ(A::collarAnimPos, 0);
    EXPECT_EQ(firstX(kBubble), -1) << "no bubble while the bubble's action is in the centre";
    // The grapple moves into slot 0, the centre, and slot 3 stays empty.
    EXPECT_EQ(A::collarActions[0], kGrapple);
    EXPECT_EQ(A::collarActions[3], 0);
    EXPECT_GE(order(kIcons, 7, 380), 0) << "the grapple's icon in the centre";
    EXPECT_EQ(drawn(kFull).size(), 1u) << "the whole sector";
    EXPECT_EQ(drawn(kRim).size(), 1u);
}

TEST_F(ActionRingTest, TheChargeFillsOverItsTicksAndEmptiesOnRelease) {
    // primaryActionTickCount is 40, and the press is stamped 2 ticks ahead. The expected angle is
    // held * 512 / 37, capped at 512.
    A::gamePrimaryActionTickCount = 40;
    ringFrame(1, kClothesline);
    A::gameActionButtonPressed = true;
    A::gameActionButtonPressedTick = A::gameTick + 2;
    std::vector<int> angles;
    for (int i = 0; i < 24; ++i) {
        ringFrame(1, kClothesline);
        angles.push_back(A::collarAngle);
        const int held = A::gameTick - A::gameActionButtonPressedTick + 1;
        // For example, at held 35 the angle is 17920 / 37 = 484, and held 37 reaches 512 exactly.
        EXPECT_EQ(A::collarAngle, std::min(512, held * 512 / 37)) << "frame " << i;
    }
    EXPECT_EQ(angles.front(), 512 / 37);
    EXPECT_EQ(angles[17], 484) << "35 ticks of 37";
    EXPECT_EQ(angles[18], 512) << "full after 37 ticks";
    EXPECT_EQ(angles.back(), 512) << "and full while held";
    EXPECT_EQ(drawn(kFull).size(), 1u) << "the full sector, unclipped";
    EXPECT_EQ(drawn(kEmpty).size(), 0u);

    // Releasing empties the charge at once: the angle goes to 0 and only the empty sector is
    // drawn.
    A::gameActionButtonPressed = false;
    ringFrame(1, kClothesline);
    EXPECT_EQ(A::collarAngle, 0);
    EXPECT_EQ(drawn(kFull).size(), 0u) << "the empty sector only";
    EXPECT_EQ(drawn(kEmpty).size(), 1u);
}

TEST_F(ActionRingTest, TheChargeSectorIsDrawnInClippedStrips) {
    // drawCollar at (100, 100) draws the empty base, then the full image through clip strips, then
    // a black edge line from the centre. 0 and 1 draw no full part, and 512 draws it whole with no
    // base. The edge points up at 128, right at 256, down at 384 and left at 511. The strip count
    // depends on how many distinct edge x values the sector's rows have.
    struct Case {
        int amount;
        int fullDraws; // strips and blocks
        bool base;
        std::vector<int> line; // the edge, empty for none
    } cases[] = {
        {0, 0, true, {}},
        {1, 0, true, {}},
        {64, 5, true, {100, 100, 74, 74}},
        {120, 1, true, {100, 100, 96, 64}}, // every row's edge x is 96: one strip
        {128, 1 + 1, true, {100, 100, 100, 64}},
        {256, 1, true, {100, 100, 136, 100}},
        {384, 1 + 2, true, {100, 100, 100, 136}},
        {511, 2, true, {100, 100, 64, 100}},
        {512, 1, false, {}},
    };
    for (const Case& c : cases) {
        paint([&] { A::drawCollar(A::graphics, 100, 100, kEmpty, kFull, 78, c.amount); });
        EXPECT_EQ(static_cast<int>(drawn(kFull).size()), c.fullDraws) << "amount " << c.amount;
        EXPECT_EQ(drawn(kEmpty).size(), c.base ? 1u : 0u) << "amount " << c.amount;
        const std::vector<DrawCall> lines = g->ofKind(DrawKind::DrawLine);
        if (c.line.empty()) {
            EXPECT_TRUE(lines.empty()) << "amount " << c.amount;
        } else {
            ASSERT_EQ(lines.size(), 1u) << "amount " << c.amount;
            EXPECT_EQ(lines[0].points, c.line) << "amount " << c.amount;
            EXPECT_EQ(lines[0].color & 0xFFFFFF, 0) << "a black edge";
        }
        EXPECT_EQ(g->clipRectangle(), (ScreenRect{0, 0, 480, 320})) << "the clip restored";
    }

    // At 64 the five strips step one pixel left a row, from the centre row up to the
    // edge's end, each row in exactly one strip.
    paint([] { A::drawCollar(A::graphics, 100, 100, kEmpty, kFull, 78, 64); });
    std::set<int> rows, rights;
    for (const DrawnOutfit& d : drawn(kFull)) {
        // Every strip starts at x 0, so its width is its right edge. Five distinct widths
        // therefore means one strip per edge x.
        EXPECT_EQ(d.clip.x, 0);
        rights.insert(d.clip.w);
        for (int r = d.clip.y; r < d.clip.y + d.clip.h; ++r)
            EXPECT_TRUE(rows.insert(r).second) << "row " << r << " twice";
    }
    EXPECT_EQ(rights.size(), 5u) << "one strip per edge x";
    // Rows 74 to 100 inclusive make 27 rows, from the edge's end at 74 down to the centre row.
    EXPECT_EQ(*rows.begin(), 74);
    EXPECT_EQ(*rows.rbegin(), 100);
    EXPECT_EQ(rows.size(), 27u);
}

TEST_F(ActionRingTest, GrapplePadsShowUpToFourMoves) {
    // Three grapple bits fill slots 1 to 3, the right, down and left pads.
    const int three = 0x4000 | 0x20000 | 0x40000;
    for (int i = 0; i < 6; ++i)
        ringFrame(2, three);
    ASSERT_EQ(A::collarAnimPos, 6);
    // Right, down, left from the lowest bit; icons 64 out from the centre.
    std::vector<std::pair<int, int>> icons;
    // Each icon's position is packed as x * 1000 + y. For example, 444163 is (444, 163), 64 right
    // of the centre at 380.
    for (const DrawnOutfit& d : drawn(kIcons))
        icons.push_back({d.index, d.rect.x * 1000 + d.rect.y});
    EXPECT_EQ(icons, (std::vector<std::pair<int, int>>{{14, 444163}, {18, 316163}, {17, 380227}}));
    EXPECT_EQ(drawn(kPadUp).size(), 0u);
    EXPECT_EQ(drawn(kOverlay).size(), 3u);
    EXPECT_EQ(A::collarActions[1], 0x4000);
    EXPECT_EQ(A::collarActions[2], 0x20000);
    EXPECT_EQ(A::collarActions[3], 0x40000);
    EXPECT_EQ(A::collarActions[4], 0);
    EXPECT_TRUE(discs().empty()) << "no pad held";
    EXPECT_EQ(drawn(kCap).size(), 1u);

    // With downGrappleKey at KEY_4 the left pad is held, shown as a 90 by 90 disc centred on (316,
    // 163).
    A::downGrappleKey = A::KEY_4;
    ringFrame(2, three);
    ASSERT_EQ(discs().size(), 1u) << "the left pad held";
    EXPECT_EQ(discs()[0].rect, (ScreenRect{316 - 45, 163 - 45, 90, 90}));

    // A grapple held long trembles on odd frames.
    A::downGrappleKey = 0;
    // The state started 80 ticks ago, which counts as long. On the odd tickNumber this frame
    // reaches, the pad shifts 2 pixels left and the icon 1.
    player().stateStartTick = A::gameTick - 80;
    A::tickNumber = 10;
    ringFrame(2, three); // tickNumber 11
    EXPECT_EQ(firstX(kPadRight), 380 - 2);
    EXPECT_EQ(drawn(kIcons)[0].rect.x, 443);

    // Four moves fill all four pads.
    ringFrame(3, three | 0x100000);
    EXPECT_EQ(A::collarActions[4], 0x100000);
    EXPECT_EQ(drawn(kPadUp).size(), 1u);
}

TEST_F(ActionRingTest, AFifthGrappleMoveIsNotShown) {
    const int five = 0x4000 | 0x8000 | 0x20000 | 0x40000 | 0x100000;
#ifdef KROX_CHECKS
    // With KROX_CHECKS, a fifth move ends the process with that message. Otherwise the up pad
    // keeps the fourth move in bit order and the fifth is dropped.
    EXPECT_DEATH(ringFrame(2, five), "more grapple moves than pads");
#else
    ringFrame(2, five);
    EXPECT_EQ(A::collarActions[4], 0x40000) << "up takes the fourth move only";
#endif
}

TEST_F(ActionRingTest, ReversalPadsOpenCloseAndShowTheReversedOne) {
    // The opponent in its collar plus phase 6 make a reversal window. The test skips when
    // canReverse does not allow one.
    opponent().state = Wrestler::STATE_COLLAR;
    player().collarMode = 6;
    if (!player().canReverse())
        GTEST_SKIP() << "Wrestler::canReverse is still the stub of its block";
    // Bits 1 and 8 are right and up, so only those two pads open.
    opponent().reverseDirections = 1 | 8; // right and up
    std::vector<std::vector<int>> openings;
    for (int i = 0; i < 4; ++i) {
        ringFrame(6);
        openings.push_back(
            {A::collarActions[1], A::collarActions[2], A::collarActions[3], A::collarActions[4]});
    }
    // Both open pads step through 3, 5 and 6, then stay at 6.
    EXPECT_EQ(openings,
              (std::vector<std::vector<int>>{{3, 0, 0, 3}, {5, 0, 0, 5}, {6, 0, 0, 6}, {6, 0, 0, 6}}));
    EXPECT_EQ(firstX(kPadRight), 380);
    EXPECT_EQ(drawn(kPadUp).size(), 1u);
    EXPECT_EQ(drawn(kPadLeft).size() + drawn(kPadDown).size(), 0u);
    for (const DrawnOutfit& d : drawn(kMark))
        EXPECT_EQ(d.index, 1) << "both still asked for";
    EXPECT_TRUE(discs().empty()) << "no centre disc over the pads' passes";

    // The controls take the right press: its bit goes, the pad closes with its icon lit.
    opponent().reverseDirections = 8;
    A::lastReversedDir = 1;
    A::downReversalKey = A::KEY_6;
    ringFrame(6);
    EXPECT_EQ(A::collarActions[1], 4);
    const std::vector<DrawnOutfit> marks = drawn(kMark);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].rect.x, 380 + 68 * 4 / 6);
    EXPECT_EQ(marks[0].index, 0) << "lit";
    EXPECT_EQ(marks[1].index, 1) << "up still waits";
    ASSERT_EQ(discs().size(), 1u) << "the right pad held";
    // Two more frames close it from 4 through 2 to 0, after which the right pad is no longer
    // drawn.
    ringFrame(6);
    ringFrame(6);
    EXPECT_EQ(A::collarActions[1], 0);
    EXPECT_EQ(drawn(kPadRight).size(), 0u);
}

TEST_F(ActionRingTest, AMissedReversalTurnsTheCentreRedWhileThePadsClose) {
    // A missed reversal starts with pieAnim 2 and both pads at 6. In phase 0 the pads close by 2 a
    // frame, and the centre stays red until a frame after they reach 0. pieAnim drops to 0 in the
    // frame they close, and after that the centre shows icon 26.
    A::pieAnim = 2;
    A::collarActions[1] = 6;
    A::collarActions[4] = 6;
    opponent().reverseDirections = 1 | 8;
    struct Frame {
        int right, up;
        int centreOutfit, centreImage;
        int pie;
    } frames[] = {{4, 4, kRed, 0, 2}, {2, 2, kRed, 0, 2}, {0, 0, kRed, 0, 0}, {0, 0, kIcons, 26, 0}};
    for (const Frame& f : frames) {
        ringFrame(0);
        EXPECT_EQ(A::collarActions[1], f.right);
        EXPECT_EQ(A::collarActions[4], f.up);
        EXPECT_GE(order(f.centreOutfit, f.centreImage, 380), 0) << "opening " << f.right;
        EXPECT_EQ(A::pieAnim, f.pie) << "opening " << f.right;
        EXPECT_EQ(drawn(kPadRight).size(), f.right > 0 ? 1u : 0u);
    }
    // The pie animation counters end at 0, 1 and 1.
    EXPECT_EQ(A::pieAnimState, 0);
    EXPECT_EQ(A::pieAnimFrameTime, 1);
    EXPECT_EQ(A::pieAnimTimer, 1);
}

TEST_F(ActionRingTest, BattlePromptsChangeWithTheirSpeedsAndSound) {
    A::battleDirectionChangeInterval = 0; // a new prompt every frame
    struct Case {
        // Each case sets the starting speeds and counts 1000 prompt changes. The correct-key speed
        // ramps only when rampsCorrect holds and gameTick is a multiple of 4. The no-key speed
        // ramps at every change when rampsNoKey holds. A ramp moves a speed 36 further from zero,
        // so a zero speed never moves.
        const char* what;
        int phase, state;
        int correct, noKey; // starting speeds
        bool rampsCorrect, rampsNoKey;
    } cases[] = {
        {"pin", 4, Wrestler::STATE_PIN, 40, -20, true, false},
        {"submission, the player holding", 5, Wrestler::STATE_HOLD, -40, -20, false, true},
        {"submission, the player held", 5, Wrestler::STATE_IN_HOLD, -40, 20, true, false},
        {"no speed", 4, Wrestler::STATE_PIN, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        player().state = c.state;
        A::battleDirection = 0;
        A::battleDirectionChangeTick = A::gameTick;
        A::battleCorrectKeySpeed = c.correct;
        A::battleNoKeySpeed = c.noKey;
        sounds.clear();
        int changes = 0, correctRamps = 0, noKeyRamps = 0;
        while (changes < 1000) {
            const int previous = A::battleDirection;
            const int correct = A::battleCorrectKeySpeed, noKey = A::battleNoKeySpeed;
            ringFrame(c.phase);
            // Frames that did not start a new prompt are skipped.
            if (A::battleDirectionChangeTick != A::gameTick)
                continue;
            ++changes;
            // Every change picks a prompt from 0 to 2 that differs from the one before.
            ASSERT_NE(A::battleDirection, previous) << c.what;
            ASSERT_TRUE(A::battleDirection >= 0 && A::battleDirection <= 2) << c.what << ": never up";
            auto away = [](int v) { return v > 0 ? v + 36 : v < 0 ? v - 36 : 0; };
            const bool quarter = (A::gameTick & 3) == 0;
            ASSERT_EQ(A::battleCorrectKeySpeed, c.rampsCorrect && quarter ? away(correct) : correct)
                << c.what;
            ASSERT_EQ(A::battleNoKeySpeed, c.rampsNoKey ? away(noKey) : noKey) << c.what;
            correctRamps += A::battleCorrectKeySpeed != correct ? 1 : 0;
            noKeyRamps += A::battleNoKeySpeed != noKey ? 1 : 0;
        }
        // Sound 21 plays once per change, and nothing else is logged.
        EXPECT_EQ(sounds.count(21), 1000) << c.what;
        EXPECT_EQ(static_cast<int>(sounds.plays.size()), 1000) << c.what;
        EXPECT_EQ(correctRamps > 0, c.rampsCorrect && c.correct != 0) << c.what;
        EXPECT_EQ(noKeyRamps, c.rampsNoKey ? 1000 : 0) << c.what;
    }
}

TEST_F(ActionRingTest, TheBattlePadOpensLightsAndCloses) {
    // The interval is 20. After six frames open the ring, a down prompt starts at position 700.
    // Each frame records its pad's offset from the centre y of 163 until the next change.
    A::battleDirectionChangeInterval = 20;
    for (int i = 0; i < 6; ++i)
        ringFrame(4);
    ASSERT_EQ(A::collarAnimPos, 6);
    A::battleDirection = 1; // down
    A::battlePosition = 700;
    A::battleDirectionChangeTick = A::gameTick;
    std::vector<int> downX; // the pad base's y offset from the centre, by frame
    for (int i = 0; i < 12; ++i) {
        ringFrame(4);
        const std::vector<DrawnOutfit> pad = drawn(kPadDown);
        downX.push_back(pad.empty() ? -1 : 163 - pad[0].rect.y);
        if (A::battleDirectionChangeTick == A::gameTick)
            break;
    }
    // Opening at e = 2, 4 ticks since the change, open from 6, closing 5, 3, 1 over
    // the last ticks before the next change at 22.
    EXPECT_EQ(downX, (std::vector<int>{36, 18, 0, 0, 0, 0, 0, 0, 9, 27, 45}));
    EXPECT_EQ(drawn(72).size(), 1u) << "the compass";

    // A new left prompt that has not been pressed shows the waiting mark and no disc. Pressing it
    // lights the mark, draws the disc and sets slot 3 to 1.
    A::battleDirection = 2;
    A::battleDirectionChangeTick = A::gameTick;
    A::battleDirectionPressed = false;
    ringFrame(4);
    ringFrame(4);
    ASSERT_EQ(drawn(kMark).size(), 1u);
    EXPECT_EQ(drawn(kMark)[0].index, 1) << "waiting";
    EXPECT_TRUE(discs().empty());
    A::battleDirectionPressed = true;
    ringFrame(4);
    EXPECT_EQ(drawn(kMark)[0].index, 0) << "lit while held";
    ASSERT_EQ(discs().size(), 1u);
    EXPECT_EQ(A::collarActions[3], 1) << "left 1, held";
}

TEST_F(ActionRingTest, TheSmallestRandomIntPromptsLeft) {
    A::battleDirection = 0;
    A::battleDirectionChangeTick = A::gameTick - 100;
    // The next random int is planted as INT_MIN. Taken as 2147483648, it gives 2147483648 mod 3 =
    // 2, since 3 * 715827882 = 2147483646.
    script().planted = {INT_MIN};
    ringFrame(4);
    EXPECT_EQ(A::battleDirection, 2) << "2^31 mod 3, not -2";
}

TEST_F(ActionRingTest, TheCentreDiscIsDisabledWhenIdle) {
    // A touch held on the centre at (380, 163) gets the centre disc drawn every frame. Its colour
    // shows whether the phase offers an action.
    touch.emplace(platform.loop);
    touch->press(380, 163).frame();
    struct Case {
        int phase, actions, colour;
    } cases[] = {{0, 0, kDisabledDisc}, {1, kPunch, kDisc}, {1, kClothesline, kDisc}, {0, 0, kDisabledDisc}};
    for (const Case& c : cases) {
        player().collarMode = c.phase;
        player().availableActions = c.actions;
        frame([] { A::paintCollar(); });
        ASSERT_EQ(discs().size(), 1u) << "phase " << c.phase;
        EXPECT_EQ(discs()[0].color, c.colour) << "phase " << c.phase;
        // The 97-pixel disc is centred on (380, 163): 332 + 48 and 115 + 48.
        EXPECT_EQ(discs()[0].rect, (ScreenRect{332, 115, 97, 97}));
    }
}

TEST_F(ActionRingTest, ALongLockUpTremblesAndAHardGrappleShowsItsOwnIcon) {
    // In CARRY, started 100 ticks ago, the base shifts 2 pixels right on alternate frames. LIFT
    // does not tremble.
    player().state = Wrestler::STATE_CARRY;
    player().carryStartTick = A::gameTick - 100;
    std::vector<int> xs;
    for (int i = 0; i < 4; ++i) {
        ringFrame(1, 0x400000);
        xs.push_back(drawn(kBase)[0].rect.x);
    }
    EXPECT_EQ(xs, (std::vector<int>{382, 380, 382, 380})) << "2 pixels on odd tickNumbers";
    player().state = Wrestler::STATE_LIFT;
    ringFrame(1, 0x400000);
    EXPECT_EQ(drawn(kBase)[0].rect.x, 380) << "not while lifting";

    // With the opponent knocked, the test expects a hard grapple and skips when isHardGrapple
    // reports otherwise.
    opponent().setProperty(Property::KNOCKED, true);
    if (!player().isHardGrapple())
        GTEST_SKIP() << "Wrestler::isHardGrapple is still the stub of its block";
    for (int i = 0; i < 7; ++i)
        ringFrame(1, kFree);
    // The hard grapple shows the grapple icon 7 offset by 18, at the side position 308.
    EXPECT_GE(order(kIcons, 7 + 18, 308), 0);
}

} // namespace
