// The action ring at the lower right of the match screen, drawn once a frame after
// the HUD. What it shows follows the player's collar mode (the action phase):
//
//   0  idle: the side bubble closing; the reversal pads while a result shows
//   1  free: the centre action, the side bubble with the directional action, and
//      the charge sector of a held charged action
//   2, 3  grapple: up to four grapple moves on the direction pads
//   4, 5  battle: the prompted pad, lit while held, and the struggle compass
//   6  reversal window: the pads of the directions the opponent's move still needs
//
// It keeps its own animation state (collarAnimPos opens the bubble or the pads from
// 0 to 6) and draws the charge of the held action that the controls measured
// (collarAngle). In battles it still sets the results the next logic step reads: the
// prompt with its change tick and the two battle speeds it ramps (they draw from the
// game's generator among the painters' own draws, so moving them would change every
// match). Nothing is allocated: a frame's pads are on the stack.

#include "com/velmora/memory/Checks.h"
#include "defaultpkg/match/TouchControls.h"
#include "defaultpkg/matchview/MatchViewLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using namespace TouchControl;

constexpr std::int32_t OPEN = 6;

// A hard grapple shows its side icon 18 images on.
constexpr std::int32_t HARD_ICONS = 18;
constexpr std::int32_t IDLE_ICON = 26;
// A lock-up held longer than this makes the ring tremble.
constexpr std::int32_t TREMBLE_TICKS = 72;
constexpr std::int32_t SECTOR_SIZE = 78;
constexpr std::int32_t CENTRE_DISC = 34;

// The centre choice: the grapple cap's id stands for "no reversal result".
constexpr std::int32_t CENTRE_IDLE = Outfit::GrappleCap;

// pieAnim: the reversal's result shows while the pads close.
constexpr std::int32_t PIE_MISSED = 2;
constexpr std::int32_t PIE_DONE = 3;

// Reversal marks of a pad.
constexpr std::int32_t MARK_ASKED = 4;
constexpr std::int32_t MARK_NONE = -1;
constexpr std::int32_t MARK_JUST_REVERSED = 0;

// How far the pads and the bubble travel: the base slides in by 55, the icon out
// by 68 (reversals), 64 (grapples and battles) or 72 (the bubble).
constexpr std::int32_t BASE_TRAVEL = 55;
constexpr std::int32_t REVERSAL_TRAVEL = 68;
constexpr std::int32_t PAD_TRAVEL = 64;
constexpr std::int32_t BUBBLE_TRAVEL = 72;

// How each pad is drawn (TouchControls.h holds where it is touched, its key and its
// reversal bit): base outfit, overlay image and the direction it lies in.
struct PadShape {
    std::int32_t base;
    std::int32_t overlay;
    std::int32_t dx;
    std::int32_t dy;
};
constexpr PerPad<PadShape> PAD_SHAPES{{
    {Outfit::PadUp, 3, 0, -1},
    {Outfit::PadRight, 0, 1, 0},
    {Outfit::PadDown, 1, 0, 1},
    {Outfit::PadLeft, 2, -1, 0},
}};
// The order the pads are drawn in, one pass after the other; the reversal openings of
// collarActions[1..4] follow it too.
constexpr std::array<std::int32_t, Pad::COUNT> DRAWING_ORDER{Pad::RIGHT, Pad::LEFT, Pad::DOWN, Pad::UP};
// The order of the pad values a grapple or a struggle leaves in collarActions[1..4],
// which is also the order a grapple's moves take the pads in, from the lowest bit:
// battleDirection's.
constexpr const std::array<std::int32_t, Pad::COUNT>& VALUE_ORDER = BATTLE_PADS;
// The mark of a struggle's prompted pad: its bit while the pad is held, 16 times it
// while waiting for the press.
constexpr PerPad<std::int32_t> PROMPT_MARKS{8, 4, 2, 1};

// One pad as this frame draws it: its base `a` from its open place, its icon `b`
// out from the centre.
struct PadLook {
    bool shown = false;
    std::int32_t a = 0;
    std::int32_t b = 0;
    bool pressed = false;
    std::int32_t icon = 0;
    std::int32_t iconTime = 0;
};
using PadLooks = PerPad<PadLook>;

std::int32_t baseTravel(std::int32_t pos) {
    return BASE_TRAVEL * (OPEN - pos) / OPEN;
}

void drawOutfit(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t time) {
    A::drawOutfit(A::graphics, id, x, y, time);
}

// Pass 1: the touch discs under the icons and the pad bases.
void paintPadBases(const PadLooks& looks) {
    for (const std::int32_t pad : DRAWING_ORDER) {
        const PadLook& p = looks[pad];
        const PadShape& shape = PAD_SHAPES[pad];
        if (!p.shown)
            continue;
        A::drawPadTouchFeedback(RING_X + shape.dx * p.b, RING_Y + shape.dy * p.b, p.pressed);
        drawOutfit(shape.base, RING_X - shape.dx * p.a, RING_Y - shape.dy * p.a, 0);
    }
}

// Passes 2 and 3: the gloss over the bases, then the icons.
void paintPadTops(const PadLooks& looks) {
    for (const std::int32_t pad : DRAWING_ORDER)
        if (looks[pad].shown)
            drawOutfit(Outfit::PadOverlay, RING_X - PAD_SHAPES[pad].dx * looks[pad].a,
                       RING_Y - PAD_SHAPES[pad].dy * looks[pad].a, PAD_SHAPES[pad].overlay);
    for (const std::int32_t pad : DRAWING_ORDER)
        if (looks[pad].shown)
            drawOutfit(looks[pad].icon, RING_X + PAD_SHAPES[pad].dx * looks[pad].b,
                       RING_Y + PAD_SHAPES[pad].dy * looks[pad].b, looks[pad].iconTime);
}

// 36 further from 0; 0 stays.
std::int32_t rampAway(std::int32_t speed) {
    return speed > 0 ? speed + 36 : speed < 0 ? speed - 36 : 0;
}

// The side bubble of the last free phase closing.
void paintClosingBubble() {
    if (A::collarAnimPos > 0)
        A::collarAnimPos = A::max(0, A::collarAnimPos - 2);
    const std::int32_t pos = A::collarAnimPos;
    if (pos != 0 && pos != OPEN) {
        drawOutfit(Outfit::SideBubble, RING_X + baseTravel(pos), RING_Y, 0);
        drawOutfit(Outfit::ActionIcons, RING_X - BUBBLE_TRAVEL * pos / OPEN, RING_Y,
                   bitNumber(A::collarPreviousLeft));
    }
}

// The reversal pads: each pad the opponent's move asks for opens, the others close, and
// after a reversal's `result` they all close; the opening of the k-th pad drawn is
// collarActions[1 + k]. Once all have closed, the result has been shown and the pie
// ends. True when pads were painted.
bool paintReversalPads(bool result) {
    const std::int32_t asked = A::opponent->reverseDirections;
    PerPad<std::int32_t> marks{};
    std::int32_t sum = 0;
    for (std::int32_t k = 0; k < Pad::COUNT; ++k) {
        const std::int32_t pad = DRAWING_ORDER[k];
        marks[pad] = (asked & REVERSAL_BITS[pad]) != 0 ? MARK_ASKED : MARK_NONE;
        std::int32_t& opening = A::collarActions[1 + k];
        if (result)
            opening = A::max(0, opening - 2);
        else
            opening = A::limitBetween(opening + (marks[pad] == MARK_ASKED ? 2 : -2), 0, OPEN);
        sum += opening;
    }
    if (sum == 0) {
        // As setPieAnim(0) does.
        A::pieAnim = 0;
        A::pieAnimState = 0;
        A::pieAnimFrameTime = 1;
        A::pieAnimTimer = 1;
        return false;
    }
    PadLooks looks;
    for (std::int32_t k = 0; k < Pad::COUNT; ++k) {
        const std::int32_t pad = DRAWING_ORDER[k];
        const std::int32_t v = A::collarActions[1 + k];
        // The pad just reversed stays while it closes, its icon lit.
        if (A::lastReversedDir == REVERSAL_BITS[pad] && marks[pad] == MARK_NONE)
            marks[pad] = MARK_JUST_REVERSED;
        looks[pad] = {v != 0 && marks[pad] != MARK_NONE,   baseTravel(v),   REVERSAL_TRAVEL * v / OPEN,
                      A::downReversalKey == PAD_KEYS[pad], Outfit::PadMark, marks[pad] == MARK_ASKED ? 1 : 0};
    }
    paintPadBases(looks);
    paintPadTops(looks);
    return true;
}

// Phases 0 and 6: the bubble closes, the reversal pads open or close, then the ring
// with its centre: a reversal's result, or the idle icon.
void paintIdleRing(Wrestler& me) {
    paintClosingBubble();
    const bool result = A::pieAnim == PIE_MISSED || A::pieAnim == PIE_DONE;
    const std::int32_t centre = !result                    ? CENTRE_IDLE
                                : A::pieAnim == PIE_MISSED ? COutfits::COMPASS_RED
                                                           : COutfits::COMPASS_GREEN;
    bool padPasses = false;
    if ((A::collarActionState == CollarMode::REVERSAL && me.canReverse()) || result)
        padPasses = paintReversalPads(result);
    if (!padPasses)
        A::drawActionButtonTouchFeedback(RING_X, RING_Y, centre != CENTRE_IDLE);
    drawOutfit(Outfit::RingBase, RING_X, RING_Y, 0);
    if (centre == CENTRE_IDLE)
        drawOutfit(Outfit::ActionIcons, RING_X, RING_Y, IDLE_ICON);
    else
        drawOutfit(centre, RING_X, RING_Y, 0);
}

// The free phase's two actions: the centre's (the tap's) and the side bubble's (the
// hold's). A held secondary action is the one the button performs: it takes the centre.
struct FreeActions {
    std::int32_t centre, side;
};
FreeActions freeActions(const Wrestler& me) {
    const std::int32_t w = me.availableActions;
    if ((w & SECONDARY_ACTIONS) != 0 && A::gameActionButtonPressed && A::gameSecondaryAction)
        return {w & SECONDARY_ACTIONS, 0};
    return {w & PRIMARY_ACTIONS, w & SECONDARY_ACTIONS};
}

// The side bubble opens for a new side action and closes without one, showing the last
// side action while it closes.
void animateSideBubble(std::int32_t side) {
    const std::int32_t previousSide = A::collarActions[3];
    if (side != 0 && side != previousSide)
        A::collarAnimPos = 1;
    if (previousSide != 0)
        A::collarPreviousLeft = previousSide;
    if (side == 0)
        A::collarAnimPos = A::max(0, A::collarAnimPos - 2);
}

// A carry that has lasted (the throw is offered while lifting and carrying) trembles
// the ring on alternate frames: the ring's x.
std::int32_t ringX(const Wrestler& me) {
    const bool carrying = (me.availableActions & A::ACTION_THROW) != 0 && me.state != Wrestler::STATE_LIFT;
    const bool trembling = carrying && A::gameTick - me.carryStartTick > TREMBLE_TICKS;
    return trembling ? RING_X + 2 * (A::tickNumber & 1) : RING_X;
}

// Under the centre icon: the sector of a charged action's charge (as the controls
// measured it), the full sector while a secondary action is held, or else the ring
// base again, over the inner ends of the bubble.
void paintChargeSector(bool charged, std::int32_t rx) {
    A::Ref<A::Graphics> g = A::graphics;
    if (charged) {
        A::drawCollar(g, RING_X, RING_Y, Outfit::ChargeEmpty, Outfit::ChargeFull, SECTOR_SIZE,
                      A::collarAngle);
        drawOutfit(Outfit::RingRim, RING_X, RING_Y, 0);
    } else if (A::gameSecondaryAction) {
        A::drawCollar(g, RING_X, RING_Y, Outfit::ChargeEmpty, Outfit::ChargeFull, SECTOR_SIZE, TURN);
        drawOutfit(Outfit::RingRim, RING_X, RING_Y, 0);
    } else {
        drawOutfit(Outfit::RingBase, rx, RING_Y, 0);
    }
}

// Phase 1: the centre action, the side action in its bubble, the charge sector.
void paintFreeRing(Wrestler& me) {
    const auto [c, s] = freeActions(me);
    animateSideBubble(s);
    // A hard grapple's side icon.
    const std::int32_t k0 =
        (me.availableActions & A::ACTION_GRAPPLE) != 0 && me.isHardGrapple() ? HARD_ICONS : 0;
    const std::int32_t pos = A::collarAnimPos;
    const std::int32_t a = baseTravel(pos);
    const std::int32_t b = BUBBLE_TRAVEL * pos / OPEN;
    const std::int32_t rx = ringX(me);

    const bool charged = (c & CHARGED_ACTIONS) != 0;
    if (charged || pos == 0)
        A::drawActionButtonTouchFeedback(rx, RING_Y, true);
    drawOutfit(Outfit::RingBase, rx, RING_Y, 0);
    if (pos != 0 && pos != OPEN) {
        if (s == 0 && A::gameActionButtonPressed)
            A::drawPadTouchFeedback(RING_X - BUBBLE_TRAVEL + a, RING_Y, true);
        drawOutfit(Outfit::SideBubble, RING_X + a, RING_Y, 0);
        drawOutfit(Outfit::ActionIcons, RING_X - b, RING_Y,
                   k0 + bitNumber(s != 0 ? s : A::collarPreviousLeft));
    }
    paintChargeSector(charged, rx);
    if (c != 0) {
        drawOutfit(Outfit::ActionIcons, rx, RING_Y, bitNumber(c));
    } else {
        A::setColor(A::graphics, 0x000000);
        A::fillEllipse(A::graphics, RING_X - CENTRE_DISC / 2, RING_Y - CENTRE_DISC / 2, CENTRE_DISC,
                       CENTRE_DISC);
    }
    if (pos == OPEN && s != 0) {
        drawOutfit(Outfit::SideBubble, RING_X, RING_Y, 0);
        drawOutfit(Outfit::ActionIcons, RING_X - BUBBLE_TRAVEL, RING_Y, k0 + bitNumber(s));
    }

    A::collarActions[0] = c;
    A::collarActions[1] = 0;
    A::collarActions[2] = 0;
    A::collarActions[3] = s;
    A::collarActions[4] = 0;
}

// How far the pads of a grapple or a struggle are open: the ring's opening, but a
// struggle's prompted pad opens in the first ticks after a change and closes over the
// last ones before the next.
std::int32_t padOpening(bool battle) {
    const std::int32_t pos = A::collarAnimPos;
    if (!battle)
        return pos;
    const std::int32_t e = A::gameTick - A::battleDirectionChangeTick;
    const std::int32_t due = A::gameTick - A::battleDirectionChangeInterval;
    if (e <= 5)
        return e;
    if (A::battleDirectionChangeTick < due + 4)
        return A::battleDirectionChangeTick - due + 3;
    return pos;
}

// A grapple's moves on the pads: the lowest move on the first pad of VALUE_ORDER, and so
// on; the match logic offers no more than four.
PerPad<std::int32_t> grappleMoves(const Wrestler& me) {
    PerPad<std::int32_t> values{};
    std::int32_t moves = me.availableActions & PAD_MOVES;
    KROX_ASSERT(AppZEBKROX::countBits(moves) <= Pad::COUNT, "more grapple moves than pads");
    for (std::int32_t k = 0; k < Pad::COUNT && moves != 0; ++k) {
        const std::int32_t lowest = moves & -moves;
        values[VALUE_ORDER[k]] = lowest;
        moves ^= lowest;
    }
    return values;
}

// A struggle's prompt on its pad: the pad's mark, 16 times it while the pad is not
// yet held.
PerPad<std::int32_t> promptMarks() {
    PerPad<std::int32_t> values{};
    if (A::battleDirection >= 0 && A::battleDirection < Pad::COUNT) {
        const std::int32_t pad = BATTLE_PADS[A::battleDirection];
        values[pad] = PROMPT_MARKS[pad] * (A::battleDirectionPressed ? 1 : 16);
    }
    return values;
}

// The struggle's next prompt once the current one has lasted its interval: never the
// same again, never up; the speeds ramp away from 0 (a hold's no-key speed, or every
// fourth tick the correct-key speed).
void nextBattlePrompt(const Wrestler& me, std::int32_t phase) {
    if (A::battleDirectionChangeTick >= A::gameTick - A::battleDirectionChangeInterval)
        return;
    std::int32_t next;
    do
        next = A::getPositiveRandom(3);
    while (next == A::battleDirection);
    A::battleDirection = next;
    A::battleDirectionChangeTick = A::gameTick;
    if (phase == CollarMode::SUBMISSION && me.state == Wrestler::STATE_HOLD)
        A::battleNoKeySpeed = rampAway(A::battleNoKeySpeed);
    else if ((A::gameTick & 3) == 0)
        A::battleCorrectKeySpeed = rampAway(A::battleCorrectKeySpeed);
    A::playSoundEffect(Sound::BATTLE_PROMPT, 100);
}

// Phases 2 to 5 (and any other): grapple moves or the battle prompt on the pads.
void paintPadRing(Wrestler& me, std::int32_t phase) {
    const bool battle = isStruggleMode(phase);
    const bool grapple = isGrappleMode(phase);
    const std::int32_t pos = padOpening(battle);
    std::int32_t a = baseTravel(pos);
    std::int32_t b = PAD_TRAVEL * pos / OPEN;
    PerPad<std::int32_t> values{};
    std::int32_t icon = Outfit::ActionIcons;
    if (grapple) {
        values = grappleMoves(me);
        if (A::gameTick - me.stateStartTick > TREMBLE_TICKS) {
            b -= A::tickNumber & 1;
            a += 2 * (A::tickNumber & 1);
        }
    } else if (battle) {
        icon = Outfit::PadMark;
        values = promptMarks();
    }

    PadLooks looks;
    for (std::int32_t pad = 0; pad < Pad::COUNT; ++pad) {
        const std::int32_t v = values[pad];
        const std::int32_t bit = bitNumber(v);
        looks[pad] = {pos != 0 && v != 0,
                      a,
                      b,
                      bit < 4 || A::downGrappleKey == PAD_KEYS[pad],
                      icon,
                      icon == Outfit::PadMark ? (bit > 3 ? 1 : 0) : bit};
    }
    paintPadBases(looks);
    drawOutfit(Outfit::RingBase, RING_X, RING_Y, 0);
    paintPadTops(looks);

    if (grapple) {
        drawOutfit(Outfit::ChargeEmpty, RING_X, RING_Y, 0);
        drawOutfit(Outfit::RingRim, RING_X, RING_Y, 0);
    }
    if (battle) {
        A::drawCompass(RING_X, RING_Y, BATTLE_WON - A::battlePosition);
        nextBattlePrompt(me, phase);
        drawOutfit(Outfit::RingRim, RING_X, RING_Y, 0);
    }
    if (grapple)
        drawOutfit(Outfit::GrappleCap, RING_X, RING_Y, 0);

    A::collarActions[0] = 0;
    for (std::int32_t k = 0; k < Pad::COUNT; ++k)
        A::collarActions[1 + k] = values[VALUE_ORDER[k]];
}

} // namespace

void AppZEBKROX::paintCollar() {
    Wrestler& me = *player;
    touchFeedbackDrawnInThisRender = false;
    const std::int32_t phase = me.collarMode;
    if (phase == collarActionState) {
        if (collarAnimPos < OPEN)
            ++collarAnimPos;
    } else {
        // From idle the bubble opens from 1, between other phases the pads from 3.
        collarAnimPos = collarActionState == CollarMode::IDLE ? 1 : phase != CollarMode::IDLE ? 3 : 0;
        collarActionState = phase;
        collarActionStateChangeTick = gameTick;
        if (phase == CollarMode::REVERSAL) {
            // The pads the opponent's move asks for start at opening 1, the others shut.
            const std::int32_t asked = opponent->reverseDirections;
            for (std::int32_t k = 0; k < Pad::COUNT; ++k)
                collarActions[1 + k] = (asked & REVERSAL_BITS[DRAWING_ORDER[k]]) != 0 ? 1 : 0;
        }
    }
    if (phase == CollarMode::IDLE || phase == CollarMode::REVERSAL)
        paintIdleRing(me);
    else if (phase == CollarMode::FREE)
        paintFreeRing(me);
    else
        paintPadRing(me, phase);
}

// ---------------------------------------------------------------------------
// [SECTION] The charge sector
// ---------------------------------------------------------------------------

void AppZEBKROX::drawCollar(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t base,
                            std::int32_t full, std::int32_t size, std::int32_t amount) {
    if (amount <= 1) {
        drawOutfit(g, base, x, y, 0);
        return;
    }
    if (amount >= TURN) {
        drawOutfit(g, full, x, y, 0);
        return;
    }
    saveClip(g);
    drawOutfit(g, base, x, y, 0);
    const std::int32_t outer = (size * 120) >> 8;
    const std::int32_t inner = (size * 100) >> 8;
    // The sector's edge from the centre: 0 points left, 128 up, 256 right, 384 down.
    const std::int32_t ex = sin(amount - 128, outer);
    const std::int32_t ey = sin(amount - 256, outer);
    const std::int32_t ey0 = sin(amount - 256, inner);

    // Along the edge, from the inner radius out, one clipped draw of the full sector
    // for each run of rows whose edge x is the same.
    if (ey != 0) {
        const std::int32_t m = ex * 4096 / abs(ey);
        const std::int32_t step = ey > 0 ? 1 : -1;
        std::int32_t r = y + ey0;
        std::int32_t xf = x * 4096 + m * abs(ey0);
        std::int32_t prev = (xf - m) >> 12;
        std::int32_t h = abs(ey0);
        const std::int32_t rows = abs(ey - ey0) + 1;
        for (std::int32_t j = 0; j < rows; ++j) {
            const std::int32_t xn = xf >> 12;
            if (j != rows - 1 && xn == prev) {
                ++h;
            } else {
                if (amount < 128)
                    setClip(g, 0, r, max(prev, xn), h + 1);
                else if (amount < 256)
                    setClip(g, 0, r, min(prev, xn), h + 1);
                else if (amount < 384)
                    setClip(g, min(prev, xn), r - h, SCREEN_WIDTH, h + 1);
                else
                    setClip(g, max(prev, xn), r - h, SCREEN_WIDTH, h + 1);
                drawOutfit(g, full, x, y, 0);
                prev = xn;
                h = 0;
            }
            xf += m;
            r += step;
        }
    }

    // The whole quarters the sector has passed.
    if (amount >= 128 && amount < 256) {
        setClip(g, 0, 0, SCREEN_WIDTH, y + ey);
        drawOutfit(g, full, x, y, 0);
    } else if (amount >= 256 && amount < 384) {
        setClip(g, 0, 0, SCREEN_WIDTH, y);
        drawOutfit(g, full, x, y, 0);
    } else if (amount >= 384) {
        setClip(g, 0, y + ey, SCREEN_WIDTH, size);
        drawOutfit(g, full, x, y, 0);
        setClip(g, 0, 0, SCREEN_WIDTH, y);
        drawOutfit(g, full, x, y, 0);
    }
    restoreClip(g);
    setColor(g, 0x000000);
    drawLine(g, x, y, x + ex, y + ey);
}

} // namespace defaultpkg
