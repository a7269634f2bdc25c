/*
 * Tests the Display singleton and a canvas's defaults. Display::getDisplay hands out one shared
 * Display per key (null here) until deleteDisplay drops it, and setCurrent changes the current
 * screen without firing show or hide hooks. A fresh canvas reports a 480 × 320 size and no key or
 * pointer capabilities. CountingCanvas counts hook calls so each test can tell which overrides
 * were reached. Both tests that obtain a display delete it at the end, so the next one starts from
 * a fresh display.
 */
#include "javax/microedition/lcdui/Display.h"

#include <gtest/gtest.h>

#include "javax/microedition/lcdui/Canvas.h"
#include "javax/microedition/midlet/MIDlet.h"

using com::velmora::memory::Reference;
using javax::microedition::lcdui::Canvas;
using javax::microedition::lcdui::Display;
using javax::microedition::lcdui::Displayable;

namespace {

class CountingCanvas : public Canvas {
public:
    using Canvas::pointerPressed;
    void showNotify() override { ++shows; }
    void hideNotify() override { ++hides; }
    void pointerPressed(int, int) override { ++plainPresses; }
    // Plain public counters, read directly by the tests; they start at zero for each new canvas.
    int shows = 0, hides = 0, plainPresses = 0;
};

TEST(DisplayTest, OneDisplayUntilDeletedThenAFreshOne) {
    Reference<Display> first = Display::getDisplay(nullptr);
    EXPECT_EQ(Display::getDisplay(nullptr), first);
    Reference<CountingCanvas> canvas(new CountingCanvas());
    first->setCurrent(canvas);
    // Only the display's own slot is dropped; `first` still holds a reference, so the old object
    // stays usable for the checks below.
    Display::deleteDisplay(nullptr);
    Reference<Display> second = Display::getDisplay(nullptr);
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(second->getCurrent(), nullptr);
    EXPECT_EQ(first->getCurrent(), canvas); // the old one lives on while held
    Display::deleteDisplay(nullptr);
}

TEST(DisplayTest, SetCurrentChangesOnlyWhichScreenIsCurrent) {
    Reference<Display> display = Display::getDisplay(nullptr);
    Reference<CountingCanvas> a(new CountingCanvas()), b(new CountingCanvas());
    display->setCurrent(a);
    display->setCurrent(a);
    // Null does not clear the current screen; the next check shows it is still `a`.
    display->setCurrent(nullptr);
    EXPECT_EQ(display->getCurrent(), a);
    display->setCurrent(b);
    EXPECT_EQ(display->getCurrent(), b);
    EXPECT_EQ(a->refCount, 1); // released by the display
    // setCurrent alone fires neither showNotify nor hideNotify on either canvas.
    EXPECT_EQ(a->shows + a->hides + b->shows + b->hides, 0);
    EXPECT_TRUE(display->vibrate(100));
    Display::deleteDisplay(nullptr);
}

TEST(DisplayTest, CanvasIsALandscapeScreenWithoutKeysOrPointerHooks) {
    Reference<CountingCanvas> canvas(new CountingCanvas());
    EXPECT_EQ(canvas->getWidth(), 480);
    EXPECT_EQ(canvas->getHeight(), 320);
    EXPECT_FALSE(canvas->hasPointerEvents());
    EXPECT_FALSE(canvas->hasPointerMotionEvents());
    EXPECT_FALSE(canvas->hasRepeatEvents());
    EXPECT_TRUE(canvas->isDoubleBuffered());
    EXPECT_EQ(canvas->getGameAction(50), 0);
    EXPECT_EQ(canvas->getKeyCode(1), 0);
    // A pointer event with an id is not forwarded to the one without.
    Reference<Displayable> screen = canvas;
    // Calls the three-argument overload (with id 7) through the Displayable base; the override of
    // the two-int form must not see it.
    screen->pointerPressed(1, 2, 7);
    EXPECT_EQ(canvas->plainPresses, 0);
    screen->pointerPressed(1, 2);
    EXPECT_EQ(canvas->plainPresses, 1);
    canvas->invokeShowNotify();
    EXPECT_EQ(canvas->shows, 1);
    // sizeChanged swaps the reported size: after (320, 480), getWidth is 320.
    canvas->sizeChanged(320, 480);
    EXPECT_EQ(canvas->getWidth(), 320);
}

} // namespace
