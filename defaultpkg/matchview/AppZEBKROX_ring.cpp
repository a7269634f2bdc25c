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
// 0 to 6) and three results the next logic step reads: collarAngle, the charge of
// the held action; and in battles the prompt with its change tick and the two
// battle speeds it ramps. Nothing is allocated: a frame's pads are on the stack.

#include "com/velmora/memory/Checks.h"
#include "defaultpkg/matchview/MatchViewLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t OPEN = 6;
constexpr std::int32_t PHASE_IDLE = 0;
constexpr std::int32_t PHASE_FREE = 1;
constexpr std::int32_t PHASE_HARD_GRAPPLE = 3;
constexpr std::int32_t PHASE_PIN = 4;
constexpr std::int32_t PHASE_SUBMISSION = 5;
constexpr std::int32_t PHASE_REVERSAL = 6;

// The action word's parts.
constexpr std::int32_t CENTRE_ACTIONS = 0x1403B27;
constexpr std::int32_t SIDE_ACTIONS = 0x8000D8;
constexpr std::int32_t CHARGED_ACTIONS = 0x1000B02;
constexpr std::int32_t GRAPPLE_MOVES = 0x3FC000;
constexpr std::int32_t HARD_SIDE_ACTION = 0x80;
constexpr std::int32_t LOCK_UP = 0x400000;
// A hard grapple shows its side icon 18 images on.
constexpr std::int32_t HARD_ICONS = 18;
constexpr std::int32_t IDLE_ICON = 26;
// A lock-up held longer than this makes the ring tremble.
constexpr std::int32_t TREMBLE_TICKS = 72;
constexpr std::int32_t SECTOR_SIZE = 78;
constexpr std::int32_t CENTRE_DISC = 34;
constexpr std::int32_t FULL_TURN = 512;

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

// The four direction pads in drawing order, which is also the order of the
// reversal openings in collarActions[1..4]: base outfit, overlay image, direction,
// the opponent's reversal bit and the key that presses it.
struct Pad {
    std::int32_t base;
    std::int32_t overlay;
    std::int32_t dx;
    std::int32_t dy;
    std::int32_t reversalBit;
    std::int32_t key;
};
enum PadIndex : std::int32_t { RIGHT, LEFT, DOWN, UP, PAD_COUNT };
constexpr Pad RING_PADS[PAD_COUNT] = {
    {Outfit::PadRight, 0, 1, 0, 1, A::KEY_6},
    {Outfit::PadLeft, 2, -1, 0, 4, A::KEY_4},
    {Outfit::PadDown, 1, 0, 1, 2, A::KEY_8},
    {Outfit::PadUp, 3, 0, -1, 8, A::KEY_2},
};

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
using PadLooks = PadLook[PAD_COUNT];

std::int32_t baseTravel(std::int32_t pos) {
    return BASE_TRAVEL * (OPEN - pos) / OPEN;
}

void drawOutfit(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t time) {
    A::drawOutfit(A::graphics, id, x, y, time);
}

// Pass 1: the touch discs under the icons and the pad bases.
void paintPadBases(const PadLooks& looks) {
    for (std::int32_t i = 0; i < PAD_COUNT; ++i) {
        const PadLook& p = looks[i];
        if (!p.shown)
            continue;
        A::drawPadTouchFeedback(RING_X + RING_PADS[i].dx * p.b, RING_Y + RING_PADS[i].dy * p.b, p.pressed);
        drawOutfit(RING_PADS[i].base, RING_X - RING_PADS[i].dx * p.a, RING_Y - RING_PADS[i].dy * p.a, 0);
    }
}

// Passes 2 and 3: the gloss over the bases, then the icons.
void paintPadTops(const PadLooks& looks) {
    for (std::int32_t i = 0; i < PAD_COUNT; ++i)
        if (looks[i].shown)
            drawOutfit(Outfit::PadOverlay, RING_X - RING_PADS[i].dx * looks[i].a,
                       RING_Y - RING_PADS[i].dy * looks[i].a, RING_PADS[i].overlay);
    for (std::int32_t i = 0; i < PAD_COUNT; ++i)
        if (looks[i].shown)
            drawOutfit(looks[i].icon, RING_X + RING_PADS[i].dx * looks[i].b,
                       RING_Y + RING_PADS[i].dy * looks[i].b, looks[i].iconTime);
}

// 36 further from 0; 0 stays.
std::int32_t rampAway(std::int32_t speed) {
    return speed > 0 ? speed + 36 : speed < 0 ? speed - 36 : 0;
}

// Phases 0 and 6: the bubble closes, the reversal pads open or close, then the ring
// with its centre.
void paintIdleRing(Wrestler& me) {
    if (A::collarAnimPos > 0)
        A::collarAnimPos = A::max(0, A::collarAnimPos - 2);
    const std::int32_t pos = A::collarAnimPos;
    if (pos != 0 && pos != OPEN) {
        drawOutfit(Outfit::SideBubble, RING_X + baseTravel(pos), RING_Y, 0);
        drawOutfit(Outfit::ActionIcons, RING_X - BUBBLE_TRAVEL * pos / OPEN, RING_Y,
                   bitNumber(A::collarPreviousLeft));
    }

    std::int32_t centre = CENTRE_IDLE;
    bool padPasses = false;
    const bool result = A::pieAnim == PIE_MISSED || A::pieAnim == PIE_DONE;
    if ((A::collarActionState == PHASE_REVERSAL && me.canReverse()) || result) {
        const std::int32_t asked = A::opponent->reverseDirections;
        std::int32_t marks[PAD_COUNT];
        std::int32_t sum = 0;
        for (std::int32_t i = 0; i < PAD_COUNT; ++i) {
            marks[i] = (asked & RING_PADS[i].reversalBit) != 0 ? MARK_ASKED : MARK_NONE;
            std::int32_t& opening = A::collarActions[i + 1];
            if (result)
                opening = A::max(0, opening - 2);
            else
                opening = A::limitBetween(opening + (marks[i] == MARK_ASKED ? 2 : -2), 0, OPEN);
            sum += opening;
        }
        if (result)
            centre = A::pieAnim == PIE_MISSED ? COutfits::COMPASS_RED : COutfits::COMPASS_GREEN;
        if (sum == 0) {
            // Every pad has closed: the result has been shown. As setPieAnim(0) does.
            A::pieAnim = 0;
            A::pieAnimState = 0;
            A::pieAnimFrameTime = 1;
            A::pieAnimTimer = 1;
        } else {
            padPasses = true;
            PadLooks looks;
            for (std::int32_t i = 0; i < PAD_COUNT; ++i) {
                const std::int32_t v = A::collarActions[i + 1];
                // The pad just reversed stays while it closes, its icon lit.
                if (A::lastReversedDir == RING_PADS[i].reversalBit && marks[i] == MARK_NONE)
                    marks[i] = MARK_JUST_REVERSED;
                looks[i] = {
                    v != 0 && marks[i] != MARK_NONE,        baseTravel(v),   REVERSAL_TRAVEL * v / OPEN,
                    A::downReversalKey == RING_PADS[i].key, Outfit::PadMark, marks[i] == MARK_ASKED ? 1 : 0};
            }
            paintPadBases(looks);
            paintPadTops(looks);
        }
    }

    if (!padPasses)
        A::drawActionButtonTouchFeedback(RING_X, RING_Y, centre != CENTRE_IDLE);
    drawOutfit(Outfit::RingBase, RING_X, RING_Y, 0);
    if (centre == CENTRE_IDLE)
        drawOutfit(Outfit::ActionIcons, RING_X, RING_Y, IDLE_ICON);
    else
        drawOutfit(centre, RING_X, RING_Y, 0);
}

// Phase 1: the centre action, the side action in its bubble, the charge sector.
void paintFreeRing(Wrestler& me) {
    A::Ref<A::Graphics> g = A::graphics;
    const std::int32_t w = me.availableActions;
    std::int32_t c = w & CENTRE_ACTIONS;
    std::int32_t s = w & SIDE_ACTIONS;
    // A held secondary action is the one the button performs: it takes the centre.
    if (s != 0 && A::gameActionButtonPressed && A::gameSecondaryAction) {
        c = s;
        s = 0;
    }
    const std::int32_t previousSide = A::collarActions[3];
    if (s != 0 && s != previousSide)
        A::collarAnimPos = 1;
    if (previousSide != 0)
        A::collarPreviousLeft = previousSide;
    if (s == 0)
        A::collarAnimPos = A::max(0, A::collarAnimPos - 2);

    const std::int32_t k0 = (w & HARD_SIDE_ACTION) != 0 && me.isHardGrapple() ? HARD_ICONS : 0;
    const std::int32_t pos = A::collarAnimPos;
    const std::int32_t a = baseTravel(pos);
    const std::int32_t b = BUBBLE_TRAVEL * pos / OPEN;
    // A lock-up that has lasted trembles the ring on alternate frames.
    const bool trembling = (w & LOCK_UP) != 0 && me.state != Wrestler::STATE_LIFT &&
                           A::gameTick - me.carryStartTick > TREMBLE_TICKS;
    const std::int32_t rx = trembling ? RING_X + 2 * (A::tickNumber & 1) : RING_X;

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

    if (charged) {
        if (!A::gameActionButtonPressed) {
            A::collarAngle = 0;
        } else {
            const std::int32_t ticks = A::gamePrimaryActionTickCount - 3;
            const std::int32_t held = A::gameTick - A::gameActionButtonPressedTick + 1;
            // A charge of 3 ticks or less is full at once.
            A::collarAngle = ticks > 0 ? A::min(FULL_TURN, held * FULL_TURN / ticks) : FULL_TURN;
        }
        A::drawCollar(g, RING_X, RING_Y, Outfit::ChargeEmpty, Outfit::ChargeFull, SECTOR_SIZE,
                      A::collarAngle);
        drawOutfit(Outfit::RingRim, RING_X, RING_Y, 0);
    } else if (A::gameSecondaryAction) {
        A::drawCollar(g, RING_X, RING_Y, Outfit::ChargeEmpty, Outfit::ChargeFull, SECTOR_SIZE, FULL_TURN);
        drawOutfit(Outfit::RingRim, RING_X, RING_Y, 0);
    } else {
        // Over the inner ends of the bubble.
        drawOutfit(Outfit::RingBase, rx, RING_Y, 0);
    }

    if (c != 0) {
        drawOutfit(Outfit::ActionIcons, rx, RING_Y, bitNumber(c));
    } else {
        A::setColor(g, 0x000000);
        A::fillEllipse(g, RING_X - CENTRE_DISC / 2, RING_Y - CENTRE_DISC / 2, CENTRE_DISC, CENTRE_DISC);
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

// Phases 2 to 5 (and any other): grapple moves or the battle prompt on the pads.
void paintPadRing(Wrestler& me, std::int32_t phase) {
    A::Ref<A::Graphics> g = A::graphics;
    const bool battle = phase == PHASE_PIN || phase == PHASE_SUBMISSION;
    const bool grapple = phase >= 2 && phase <= PHASE_HARD_GRAPPLE;

    std::int32_t pos = A::collarAnimPos;
    if (battle) {
        // The prompted pad opens in the first ticks after a change and closes over
        // the last ones before the next.
        const std::int32_t e = A::gameTick - A::battleDirectionChangeTick;
        const std::int32_t due = A::gameTick - A::battleDirectionChangeInterval;
        if (e <= 5)
            pos = e;
        else if (A::battleDirectionChangeTick < due + 4)
            pos = A::battleDirectionChangeTick - due + 3;
    }
    std::int32_t a = baseTravel(pos);
    std::int32_t b = PAD_TRAVEL * pos / OPEN;

    // Values in the order right, down, left, up.
    std::int32_t values[PAD_COUNT] = {0, 0, 0, 0};
    enum : std::int32_t { V_RIGHT, V_DOWN, V_LEFT, V_UP };
    std::int32_t icon = Outfit::ActionIcons;
    if (grapple) {
        std::int32_t moves = me.availableActions & GRAPPLE_MOVES;
        // The lowest move goes right, then down, left and up; the match logic offers
        // no more than four.
        KROX_ASSERT(AppZEBKROX::countBits(moves) <= PAD_COUNT, "more grapple moves than pads");
        for (std::int32_t slot = V_RIGHT; slot <= V_UP && moves != 0; ++slot) {
            const std::int32_t lowest = moves & -moves;
            values[slot] = lowest;
            moves ^= lowest;
        }
        if (A::gameTick - me.stateStartTick > TREMBLE_TICKS) {
            b -= A::tickNumber & 1;
            a += 2 * (A::tickNumber & 1);
        }
    } else if (battle) {
        icon = Outfit::PadMark;
        // Waiting (bits 4 and up) until the prompted direction is held.
        const std::int32_t scale = A::battleDirectionPressed ? 1 : 16;
        switch (A::battleDirection) {
        case 0:
            values[V_RIGHT] = 4 * scale;
            break;
        case 1:
            values[V_DOWN] = 2 * scale;
            break;
        case 2:
            values[V_LEFT] = 1 * scale;
            break;
        case 3:
            values[V_UP] = 8 * scale;
            break;
        default:
            break;
        }
    }

    PadLooks looks;
    const std::int32_t byPad[PAD_COUNT] = {values[V_RIGHT], values[V_LEFT], values[V_DOWN], values[V_UP]};
    for (std::int32_t i = 0; i < PAD_COUNT; ++i) {
        const std::int32_t v = byPad[i];
        const std::int32_t bit = bitNumber(v);
        looks[i] = {pos != 0 && v != 0,
                    a,
                    b,
                    bit < 4 || A::downGrappleKey == RING_PADS[i].key,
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
        A::drawCompass(RING_X, RING_Y, 1000 - A::battlePosition);
        if (A::battleDirectionChangeTick < A::gameTick - A::battleDirectionChangeInterval) {
            // A new prompt, never the last one; up is never asked.
            std::int32_t next;
            do
                next = A::getPositiveRandom(3);
            while (next == A::battleDirection);
            A::battleDirection = next;
            A::battleDirectionChangeTick = A::gameTick;
            if (phase == PHASE_SUBMISSION && me.state == Wrestler::STATE_HOLD)
                A::battleNoKeySpeed = rampAway(A::battleNoKeySpeed);
            else if ((A::gameTick & 3) == 0)
                A::battleCorrectKeySpeed = rampAway(A::battleCorrectKeySpeed);
            A::playSoundEffect(Sound::BATTLE_PROMPT, 100);
        }
        drawOutfit(Outfit::RingRim, RING_X, RING_Y, 0);
    }
    if (grapple)
        drawOutfit(Outfit::GrappleCap, RING_X, RING_Y, 0);

    A::collarActions[0] = 0;
    A::collarActions[1] = values[V_RIGHT];
    A::collarActions[2] = values[V_DOWN];
    A::collarActions[3] = values[V_LEFT];
    A::collarActions[4] = values[V_UP];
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
        collarAnimPos = collarActionState == PHASE_IDLE ? 1 : phase != PHASE_IDLE ? 3 : 0;
        collarActionState = phase;
        collarActionStateChangeTick = gameTick;
        if (phase == PHASE_REVERSAL) {
            // The pads the opponent's move asks for start at opening 1, the others shut.
            const std::int32_t asked = opponent->reverseDirections;
            for (std::int32_t i = 0; i < PAD_COUNT; ++i)
                collarActions[i + 1] = (asked & RING_PADS[i].reversalBit) != 0 ? 1 : 0;
        }
    }
    if (phase == PHASE_IDLE || phase == PHASE_REVERSAL)
        paintIdleRing(me);
    else if (phase == PHASE_FREE)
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
    if (amount >= FULL_TURN) {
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
