// The touch controls' feedback on the match view's fixture: the joystick arrow's
// shaft, dot and head, the struggle compass's window, pulse band and arrow, and the
// discs under a pressed pad and under the centre button (scripted touches).

#include <gtest/gtest.h>

#include <vector>

#include "support/MatchViewFixture.h"

namespace {

using defaultpkg::AppZEBKROX;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::DrawnOutfit;
using testing_support::ScreenRect;
using A = AppZEBKROX;

class TouchFeedbackTest : public testing_support::MatchViewFixture {
protected:
    void SetUp() override {
        MatchViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The pointer script is built only once the base set-up has passed, and it feeds the
        // fixture's platform loop.
        touch.emplace(platform.loop);
        // A pointer index of -1 means no touch is the joystick's, so any live touch can light the
        // centre button until a test sets this.
        A::joystickPointerIndex = -1;
    }
    // Point lists of the filled triangles in draw order; for the joystick arrow these are shaft,
    // shaft, head.
    std::vector<std::vector<int>> triangles() const {
        std::vector<std::vector<int>> out;
        for (const DrawCall& c : g->ofKind(DrawKind::FillTriangle))
            out.push_back(c.points);
        return out;
    }
    // The centre button's disc in a frame of the current touches.
    void buttonFrame(bool enabled = true, int x = 380, int y = 163) {
        frame([&] {
            // A second call in the same frame adds no disc, so the flag is cleared before each
            // frame, or later frames would show nothing.
            A::touchFeedbackDrawnInThisRender = false;
            A::drawActionButtonTouchFeedback(x, y, enabled);
        });
    }
    // The joystick's dot and the touch discs are both filled arcs.
    std::vector<DrawCall> discs() const { return g->ofKind(DrawKind::FillArc); }
};

// The arrow is drawn about the press point, which lands on (160, 160) on this fixture's screen.
// Dragging 50 to the right stretches the shaft from x 160 to 210 and puts the head beyond it. A
// grow of 1 widens the shaft's half-width from 1 to 2 and the head's from 4 to 5, lengthens the
// head from 14 to 15 and widens the dot from 8 to 9.
TEST_F(TouchFeedbackTest, TheJoystickArrow) {
    struct Case {
        const char* what;
        int qx, qy, px, py, grow;
        std::vector<std::vector<int>> triangles; // shaft, shaft, head
        ScreenRect dot;
    } cases[] = {
        {"finger on the press point: a point shaft, the head to the right",
         100,
         200,
         100,
         200,
         0,
         {{160, 161, 160, 159, 160, 161}, {160, 159, 160, 161, 160, 159}, {160, 164, 160, 156, 174, 160}},
         {156, 156, 8, 8}},
        {"dragged right, outline pass",
         100,
         200,
         150,
         200,
         1,
         {{160, 162, 160, 158, 210, 162}, {160, 158, 210, 162, 210, 158}, {210, 165, 210, 155, 225, 160}},
         {156, 156, 9, 9}},
    };
    for (const Case& c : cases) {
        A::joystickPointerPressedX = c.qx;
        A::joystickPointerPressedY = c.qy;
        A::joystickPointerX = c.px;
        A::joystickPointerY = c.py;
        paint([&] {
            A::setColor(A::graphics, 0xD82714);
            A::drawJoystick(c.grow);
        });
        EXPECT_EQ(triangles(), c.triangles) << c.what;
        ASSERT_EQ(discs().size(), 1u) << c.what;
        EXPECT_EQ(discs()[0].rect, c.dot) << c.what;
        // The triangles take the colour from setColor with the alpha forced to 0xFF.
        for (const DrawCall& t : g->ofKind(DrawKind::FillTriangle))
            EXPECT_EQ(t.color, static_cast<int>(0xFFD82714u)) << c.what << ": the caller's colour, opaque";
    }

    // Dragged down: the head's tip lies 13 below the finger (the angle of (0, 50) is 129).
    A::joystickPointerX = 100;
    // The press point stays at (100, 200), so this is a straight drag of 50 downward.
    A::joystickPointerY = 250;
    paint([] { A::drawJoystick(0); });
    ASSERT_EQ(triangles().size(), 3u);
    EXPECT_EQ(triangles()[2][4], 159);
    // The tip's y is 223: the press point's 200 moved by the same -40 as above, plus 50 of shaft
    // and the head's tip 13 below the finger.
    EXPECT_EQ(triangles()[2][5], 250 - 40 + 13);
}

// The 50-pixel green window is centred at x 355 (380 - 25) for direction 0 and value 0, and value
// 1000 slides it 50 to the left to x 305. Direction 2 slides it to the right (500 gives 380), and
// direction 1 slides it up (1000 gives y 88).
TEST_F(TouchFeedbackTest, TheCompassWindowFollowsTheBalance) {
    struct Case {
        int direction, value;
        ScreenRect green; // the clip of the green compass
        int arrowX, arrowY;
    } cases[] = {
        {0, 0, {355, 138, 50, 50}, 404, 163},    // all green, the arrow at the right edge
        {0, 1000, {305, 138, 50, 50}, 354, 163}, // the window off the compass: all red
        {2, 500, {380, 138, 50, 50}, 380 - 0 + 1, 163}, {1, 1000, {355, 88, 50, 50}, 380, 163 - 25 - 1},
        {3, 0, {355, 138, 50, 50}, 380, 163 - 25 + 1},
    };
    for (const Case& c : cases) {
        A::battleDirection = c.direction;
        paint([&] { A::drawCompass(380, 163, c.value); });
        // Each compass draws each of the three outfits exactly once.
        const std::vector<DrawnOutfit> red = drawn(71), green = drawn(72), arrow = drawn(73);
        ASSERT_EQ(red.size(), 1u);
        ASSERT_EQ(green.size(), 1u);
        ASSERT_EQ(arrow.size(), 1u);
        EXPECT_EQ(red[0].clip, (ScreenRect{0, 0, 480, 320}));
        EXPECT_EQ(green[0].clip, c.green) << "direction " << c.direction << " value " << c.value;
        EXPECT_EQ(arrow[0].rect.x, c.arrowX) << "direction " << c.direction << " value " << c.value;
        EXPECT_EQ(arrow[0].rect.y, c.arrowY) << "direction " << c.direction << " value " << c.value;
        EXPECT_EQ(arrow[0].index, c.direction);
        // The green window's clip must not leak into later drawing.
        EXPECT_EQ(g->clipRectangle(), (ScreenRect{0, 0, 480, 320})) << "the clip restored";
    }
}

// For direction 0, value 0 gives a band 6 high at y 160, centred on 163, and 512 fills all 50. The
// sweep below checks every seventh value from 0 to 1000 for directions 0 and 1.
TEST_F(TouchFeedbackTest, ThePulseBandIsNeverThinnerThanSixPixels) {
    struct Case {
        int direction, value;
        ScreenRect band;
    } cases[] = {{0, 0, {355, 160, 50, 6}}, {0, 512, {355, 138, 50, 50}}, {2, 200, {355, 143, 50, 41}},
                 {1, 0, {377, 138, 6, 50}}, {3, 512, {355, 138, 50, 50}}, {1, 1000, {377, 138, 6, 50}}};
    for (const Case& c : cases) {
        A::battleDirection = c.direction;
        paint([&] { A::drawCompass(380, 163, c.value); });
        EXPECT_EQ(drawn(73)[0].clip, c.band) << "direction " << c.direction << " value " << c.value;
    }
    for (int d : {0, 1}) {
        A::battleDirection = d;
        for (int value = 0; value <= 1000; value += 7) {
            paint([&] { A::drawCompass(380, 163, value); });
            const ScreenRect band = drawn(73)[0].clip;
            // Direction 0's band is horizontal, so its height is the thickness; direction 1's is
            // vertical, so its width is.
            const int thickness = d == 0 ? band.h : band.w;
            ASSERT_GE(thickness, 6) << "value " << value;
            ASSERT_LE(thickness, 50) << "value " << value;
        }
    }
}

TEST_F(TouchFeedbackTest, APressedPadHasADisc) {
    paint([] {
        // A pad drawn as not pressed adds no disc.
        A::drawPadTouchFeedback(448, 163, false);
        A::drawPadTouchFeedback(380, 95, true);
    });
    ASSERT_EQ(discs().size(), 1u);
    // The disc is 90 across and centred on the pressed pad at (380, 95): 380 - 45 = 335 and 95 -
    // 45 = 50.
    EXPECT_EQ(discs()[0].rect, (ScreenRect{335, 50, 90, 90}));
    EXPECT_EQ(discs()[0].color, kDisc);
}

TEST_F(TouchFeedbackTest, TheCentreButtonLightsOnceUnderALiveTouch) {
    touch->press(380, 163).frame();
    buttonFrame(true, 382, 163);
    ASSERT_EQ(discs().size(), 1u) << "a finger on the centre";
    // A diameter of 97 (48 each side plus the centre pixel) is placed on the call's (382, 163),
    // not on the finger's (380, 163).
    EXPECT_EQ(discs()[0].rect, (ScreenRect{334, 115, 97, 97})) << "drawn where the ring is";
    EXPECT_EQ(discs()[0].color, kDisc);
    EXPECT_TRUE(A::touchFeedbackDrawnInThisRender);

    buttonFrame(false);
    ASSERT_EQ(discs().size(), 1u);
    EXPECT_EQ(discs()[0].color, kDisabledDisc);

    // The second finger, pointer 1, also lies within reach of the centre.
    touch->press(390, 170, 1);
    buttonFrame();
    EXPECT_EQ(discs().size(), 1u) << "two fingers on the button, one disc";
    frame([] {
        A::touchFeedbackDrawnInThisRender = false;
        A::drawActionButtonTouchFeedback(380, 163, true);
        A::drawActionButtonTouchFeedback(380, 163, true);
    });
    EXPECT_EQ(discs().size(), 1u) << "one disc a frame";

    // Pointer 0 now belongs to the joystick, so only pointer 1 can light the button.
    A::joystickPointerIndex = 0;
    buttonFrame();
    EXPECT_EQ(discs().size(), 1u) << "the second finger still lights it";
    touch->release(390, 170, 1);
    buttonFrame();
    EXPECT_TRUE(discs().empty()) << "the joystick's touch and a released one light nothing";
}

// A touch lights the button only when it is less than 48 pixels from the centre. At 47 it is lit
// and at 48 it is not. The diagonal (34, 34) is about 48.1 away and stays unlit, while (33, 33) is
// about 46.7 away and is lit.
TEST_F(TouchFeedbackTest, TheButtonReachesFortyEightPixels) {
    struct Case {
        int x, y;
        bool lit;
    } cases[] = {{380 + 47, 163, true},
                 {380 + 48, 163, false},
                 {380, 163 - 47, true},
                 {380 + 34, 163 + 34, false},
                 {380 - 33, 163 + 33, true}};
    for (const Case& c : cases) {
        touch->press(c.x, c.y, 7);
        buttonFrame();
        EXPECT_EQ(discs().size(), c.lit ? 1u : 0u) << c.x << ", " << c.y;
        // The release and two further frames run before the next case presses pointer 7 again.
        touch->release(c.x, c.y, 7);
        touch->frames(2);
    }
}

} // namespace
