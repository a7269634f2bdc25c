// The match's 2D layers painted by the game's code with the built sample bundle on the
// headless screen, six pictures over a plain arena colour, kept as match-overlays.png
// (three across, two down) under $KROX_KEEP_FRAMES:
//
//   1  the whole overlay: the HUD at 1:23 of a timed match with a health drop in its
//      brightest flash, a tired wrestler's stamina flash, five lit stars under the
//      sweep and a full row running its highlight, a count-out number sliding in;
//      the ring in phase 1 with a half charge and the side bubble open, a finger on
//      its centre; the joystick; a sparkle burst with its glints, a pyro burst
//   2  the idle ring (phase 0) with a finger on it, the joystick disabled
//   3  three grapple pads, the left one held
//   4  a pin: the prompted pad and the compass at 300
//   5  a reversal window asking right and up, right just pressed
//   6  the charge sector at a quarter, the secondary action's full sector beside it
//
// The pixels whose colours the layers fix are checked where the layout puts them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/lang/String.h"
#include "support/PointerScript.h"
#include "support/SampleGameGLTest.h"
#include "support/VirtualPlatform.h"

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::CColors;
using defaultpkg::Wrestler;
using java::lang::String;
using A = AppZEBKROX;

constexpr std::uint32_t kArena = 0x3C4A5E;

class MatchOverlaysGLTest : public krox::test::SampleGameGLTest {
protected:
    void SetUp() override {
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        touch.emplace(platform.loop);
        A::_currentView = defaultpkg::View::Game;
        A::gameState = 1;
        A::joystickPointerIndex = -1;
        A::player->name = new String(u"Kavorath");
        A::opponent->name = new String(u"Beldrakon");
        for (Wrestler* w : {A::player.get(), A::opponent.get()}) {
            w->countOutStartTick = -1;
            w->health = w->displayedHealth = 1000;
            w->stamina = w->displayedStamina = 1000;
        }
    }
    void TearDown() override {
        touch.reset();
        SampleGameGLTest::TearDown();
    }

    // Starts a picture: the arena colour, the full-screen frame open.
    void begin() {
        A::prePaint(surface);
        A::useItem(static_cast<std::int32_t>(kArena));
        A::_enterScreenFrame(0, 0, A::SCREEN_WIDTH, A::SCREEN_HEIGHT);
    }
    // Ends it and adds it to the sheet.
    host::Frame end() {
        A::_endIf();
        host::Frame f = frame();
        A::graphics = nullptr;
        pages.push_back(f);
        return f;
    }
    static void joystick(int qx, int qy, int px, int py, bool enabled) {
        A::joystickPointerPressedX = qx;
        A::joystickPointerPressedY = qy;
        A::joystickPointerX = px;
        A::joystickPointerY = py;
        A::setColor(A::graphics,
                    enabled ? CColors::JOYSTICK_ARROW_OUTLINE : CColors::JOYSTICK_ARROW_DISABLED_OUTLINE);
        A::drawJoystick(1);
        A::setColor(A::graphics,
                    enabled ? CColors::JOYSTICK_ARROW_FILL : CColors::JOYSTICK_ARROW_DISABLED_FILL);
        A::drawJoystick(0);
    }
    // The ring of `phase` after it has stood open for a while.
    static void ring(int phase, int actions) {
        A::player->collarMode = phase;
        A::player->availableActions = actions;
        A::collarActionState = phase;
        // Open, but for the side bubble of phases 0 and 6, which has closed.
        A::collarAnimPos = phase == 0 || phase == 6 ? 0 : 5;
        // The charge as the logic step leaves it, then the ring that shows it.
        A::measureCharge();
        A::paintCollar();
    }
    void writeSheet() const {
        const char* directory = std::getenv("KROX_KEEP_FRAMES");
        if (!directory)
            return;
        host::Frame sheet;
        sheet.width = 3 * 480;
        sheet.height = 2 * 320;
        sheet.rgba.resize(static_cast<std::size_t>(sheet.width) * sheet.height * 4);
        for (std::size_t p = 0; p < pages.size(); ++p)
            for (int y = 0; y < 320; ++y) {
                const auto* from = pages[p].rgba.data() + static_cast<std::size_t>(y) * 480 * 4;
                auto* to = sheet.rgba.data() +
                           ((static_cast<std::size_t>(p / 3) * 320 + y) * sheet.width + (p % 3) * 480) * 4;
                std::copy(from, from + 480 * 4, to);
            }
        sheet.writePng(std::string(directory) + "/match-overlays.png");
    }
    // c over the arena colour by alpha a, per channel.
    static std::uint32_t blended(std::uint32_t c, int a) {
        std::uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int fg = (c >> shift) & 0xFF, bg = (kArena >> shift) & 0xFF;
            out |= static_cast<std::uint32_t>((fg * a + bg * (255 - a)) / 255) << shift;
        }
        return out;
    }

    testing_support::VirtualPlatform platform;
    std::optional<testing_support::PointerScript> touch;
    std::vector<host::Frame> pages;
};

TEST_F(MatchOverlaysGLTest, TheLayersOfTheMatchPicture) {
    Wrestler& p = *A::player;
    Wrestler& o = *A::opponent;
    const int nameHeight = A::getFontHeight(defaultpkg::CFonts::NAME);

    // 1. The whole overlay. A finger on the ring's centre.
    touch->press(380, 163).frame();
    A::_clock->_time = 10000;
    A::gameClock->_time = 50000;
    A::matchRules = defaultpkg::MatchRule::TIME_LIMIT;
    A::gameTick = 1312; // 1:23, and a tick on which a tired wrestler's stamina flashes
    A::tickNumber = 700;
    p.displayedHealth = 800;
    p.health = 600; // dropped this frame
    p.stamina = p.displayedStamina = 150;
    p.setProperty(defaultpkg::WrestlerProperty::TIRED, true);
    p.special = p.displayedSpecial = 500;
    A::barPlayerFlashPos = 2;
    o.health = 900;
    o.displayedHealth = 700;
    o.stamina = o.displayedStamina = 800;
    o.special = o.displayedSpecial = 1000;
    o.countOutStartTick = A::gameTick - 150; // the fourth second
    A::prevEffectTick = 3;
    // A pyro at (64, -128, 0), seen by a camera looking down +z (vx = x, vy = y,
    // vz = z + 1024, a unit a pixel there) at (304, 288); it went off 500 ms ago.
    A::cameraMatrix00 = A::cameraMatrix11 = A::cameraMatrix22 = 4096;
    A::cameraMatrix23 = 1024 * 4096;
    A::cameraPersFactor = 16384 * 1024;
    A::cameraUpY = 40;
    A::fxCreate(A::FX_PYRO_EXPLOSION, A::FX_LAYER_BEFORE_HUD, 1 | (2 << 10) | (1 << 19), 0, 250, 0, 2);
    A::_clock->_time += 500;
    // The ring: a clothesline held for 19 of its 38 ticks, the grapple on the bubble.
    A::gamePrimaryActionTickCount = 41;
    A::gameActionButtonPressed = true;
    A::gameActionButtonPressedTick = A::gameTick - 18;
    A::collarActions[3] = 0x80;
    // As the match frame layers them: effects under the HUD, the HUD, the ring, the
    // joystick, effects over them.
    begin();
    A::fxPaint(1);
    A::paintHud();
    ring(1, 0x2 | 0x80);
    joystick(40, 250, 120, 215, true);
    A::emitSparkles(A::FX_LAYER_AFTER_HUD, 170, 150, 1400, 1024, true);
    A::_clock->_time += 350;                     // the burst a third of its way
    A::gameClock->_time += 650;                  // the count-out number at rest
    A::_currentView = defaultpkg::View::Rewards; // where sparkles show
    A::fxPaint(6);
    A::_currentView = defaultpkg::View::Game;
    const host::Frame overlay = end();
    EXPECT_EQ(A::collarAngle, 256);
    EXPECT_EQ(A::prevEffectTick, 4);

    // 2. Idle, the joystick disabled.
    A::gameActionButtonPressed = false;
    A::collarActions[3] = 0;
    begin();
    ring(0, 0);
    joystick(60, 230, 140, 230, false);
    const host::Frame idle = end();
    touch->release(380, 163).frames(2);

    // 3. Three grapple pads, the left one held.
    A::downGrappleKey = A::KEY_4;
    begin();
    ring(2, 0x4000 | 0x20000 | 0x40000);
    const host::Frame grapple = end();
    A::downGrappleKey = 0;

    // 4. A pin: the prompted pad, right, and the compass at 300.
    p.state = Wrestler::STATE_PIN;
    A::battleDirection = 0;
    A::battleDirectionPressed = true;
    A::battlePosition = 700;
    A::battleDirectionChangeInterval = 40;
    A::battleDirectionChangeTick = A::gameTick - 10;
    begin();
    ring(4, 0);
    end();

    // 5. A reversal window asking right and up; right has just been pressed. Until the
    // wrestler may reverse (its logic is built apart) the closing pads of a done
    // reversal stand in.
    p.state = Wrestler::STATE_STAND;
    o.state = Wrestler::STATE_COLLAR;
    p.collarMode = 6;
    o.reverseDirections = 8;
    A::lastReversedDir = 1;
    A::downReversalKey = A::KEY_6;
    A::collarActions[1] = 6;
    A::collarActions[2] = A::collarActions[3] = 0;
    A::collarActions[4] = 6;
    if (!p.canReverse())
        A::pieAnim = 3;
    begin();
    ring(6, 0);
    end();
    A::pieAnim = 0;

    // 6. drawCollar: a quarter of the sector, and the whole of it.
    begin();
    A::drawOutfit(A::graphics, defaultpkg::Outfit::RingBase, 140, 163, 0);
    A::drawCollar(A::graphics, 140, 163, 58, 59, 78, 128);
    A::drawOutfit(A::graphics, defaultpkg::Outfit::RingRim, 140, 163, 0);
    A::drawOutfit(A::graphics, defaultpkg::Outfit::RingBase, 340, 163, 0);
    A::drawCollar(A::graphics, 340, 163, 58, 59, 78, 512);
    A::drawOutfit(A::graphics, defaultpkg::Outfit::RingRim, 340, 163, 0);
    end();

    writeSheet();

    // The HUD's colours: the band and its edge, the fills inside their clips, the white
    // segment of the drop at its brightest, the tired wrestler's missing stamina.
    EXPECT_TRUE(near(overlay, 150, 3, 0x1E1E1E));
    EXPECT_TRUE(near(overlay, 150, 7, 0xC0C7CD));
    EXPECT_TRUE(near(overlay, 100, nameHeight + 3, 0xE53218)) << "health, 600 of 1000";
    EXPECT_TRUE(near(overlay, 130, nameHeight + 3, 0xFEFEFE)) << "the 200 lost, white x 255 / 256";
    EXPECT_TRUE(near(overlay, 160, nameHeight + 3, 0x000000)) << "the empty bar beyond";
    EXPECT_TRUE(near(overlay, 120, nameHeight + 15, 0x7D293B)) << "0x7E2A3C x 255 / 256";
    EXPECT_TRUE(near(overlay, 380, nameHeight + 15, 0xFCBA27))
        << "the opponent's stamina, filled from the right";
    // The sector's edge at a half charge runs right from the centre, in black.
    bool edge = false;
    for (int y = 162; y <= 164; ++y)
        edge = edge || near(overlay, 402, y, 0x000000);
    EXPECT_TRUE(edge) << "the sector's edge";

    // The disabled joystick's fill along its shaft.
    bool shaft = false;
    for (int y = 188; y <= 191; ++y)
        shaft = shaft || near(idle, 170, y, CColors::JOYSTICK_ARROW_DISABLED_FILL);
    EXPECT_TRUE(shaft) << "the disabled fill on the shaft";

    // The held pad's disc, 0x9AFFFFFF over the arena beside the left pad's lobe.
    EXPECT_TRUE(near(grapple, 316, 123, blended(0xFFFFFF, 0x9A), 2));
    EXPECT_TRUE(near(grapple, 316, 113, kArena)) << "the disc is 45 pixels round";
}

} // namespace
