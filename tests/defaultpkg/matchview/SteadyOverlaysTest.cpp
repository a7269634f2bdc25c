// The HUD and the action ring allocate nothing frame by frame: painted with the sample
// bundle's sprites and fonts into a software Graphics for 100 frames (bars easing and
// flashing, a full star row's highlight, a sweep with bursts, the timed clock, the
// ring through every phase with a held charge and battle prompts), with no count-out
// number changing, they make no heap allocation on this thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "com/velmora/memory/Allocation.h"
#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "support/SampleGameTest.h"

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::Wrestler;
using A = AppZEBKROX;

class SteadyOverlaysTest : public testing_support::SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        if (HasFatalFailure())
            return;
        screen = new javax::microedition::lcdui::Graphics(pixels.data(), 480, 320, 24, false);
        A::_currentView = defaultpkg::View::Game;
        A::gameState = 1;
        A::matchRules = defaultpkg::MatchRule::TIME_LIMIT;
        Wrestler& p = *A::player;
        Wrestler& o = *A::opponent;
        p.countOutStartTick = o.countOutStartTick = -1;
        p.health = 500;
        p.displayedHealth = 900; // a drop
        p.stamina = 100;
        p.displayedStamina = 100;
        p.setProperty(defaultpkg::WrestlerProperty::TIRED, true);
        p.special = 700;
        p.displayedSpecial = 300; // a sweep with bursts
        o.health = 900;
        o.displayedHealth = 200; // a rise
        o.stamina = o.displayedStamina = 800;
        o.special = o.displayedSpecial = 1000; // the runner
        A::gamePrimaryActionTickCount = 40;
        A::battleDirectionChangeInterval = 6;
    }

    // One match frame of the two layers; the ring's phase moves on every 12 frames.
    void frame(int n) {
        A::_clock->_time += 60;
        A::gameClock->_time += 60;
        A::gameTick += 2;
        A::tickNumber += 1;
        Wrestler& p = *A::player;
        static const int phases[][2] = {
            {0, 0}, {1, 0x200 | 0x80}, {1, 0x2}, {2, 0x4000 | 0x20000}, {4, 0}, {5, 0},
            {6, 0}, {1, 0x400000}};
        const int* phase = phases[(n / 12) % 8];
        p.collarMode = phase[0];
        p.availableActions = phase[1];
        A::gameActionButtonPressed = phase[1] == 0x2;
        if (A::gameActionButtonPressed && n % 12 == 0)
            A::gameActionButtonPressedTick = A::gameTick;
        A::prePaint(screen);
        A::_enterScreenFrame(0, 0, 480, 320);
        A::paintHud();
        A::paintCollar();
        A::setColor(A::graphics, 0xD3D2D2);
        A::drawJoystick(1);
        A::setColor(A::graphics, 0xFFFFFF);
        A::drawJoystick(0);
        A::_endIf();
        A::graphics = nullptr;
    }

    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(480 * 320);
    com::velmora::memory::Reference<javax::microedition::lcdui::Graphics> screen;
};

TEST_F(SteadyOverlaysTest, HudAndRingAllocateNothing) {
    for (int n = 0; n < 100; ++n)
        frame(n); // every phase once, and whatever is made on first use
    // Again a sweep, a drop and a rise to show.
    A::player->displayedSpecial = 300;
    A::player->displayedHealth = 900;
    A::opponent->displayedHealth = 200;
    const std::uint64_t before = com::velmora::memory::allocationCount();
    for (int n = 100; n < 200; ++n)
        frame(n);
    EXPECT_EQ(com::velmora::memory::allocationCount() - before, 0u);
    EXPECT_EQ(A::player->displayedSpecial, 700) << "the sweep ran";
    EXPECT_EQ(A::opponent->displayedHealth, 900) << "the rise ran";

    // A count-out number is a new text: that frame allocates, and the count sees it.
    A::player->countOutStartTick = A::gameTick - 34;
    const std::uint64_t counting = com::velmora::memory::allocationCount();
    frame(200);
    EXPECT_EQ(A::prevEffectTick, 1);
    EXPECT_GT(com::velmora::memory::allocationCount(), counting);
}

} // namespace
