// The career timeline: a mini scale of 10000 fame across the screen with tiny stars,
// and the main scale of 3000 fame with its rims, the groove, the magma bar filled up
// to the fame with its glowing head, and the fame stars standing on it. Each star
// takes room on the scale (its sprite's width in fame), so the timeline runs on fame
// plus the room of the stars passed. Two cameras ease toward keeping the fame in the
// middle of each scale; a backward move jumps.
//
// Fame from the game file may be any int: the scale's fame and pixel products wrap as
// 32-bit ints do.

#include <algorithm>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/career/CareerLocal.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/ui/PackedElement.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t FP_SHIFT = 12;
constexpr std::int32_t FP_ONE = 1 << FP_SHIFT;
constexpr std::int32_t CAMERA_FAME_LEAD = 1500;
constexpr std::int32_t MINI_CAMERA_FAME_LEAD = 5000;
// Closer than this (in FP) a camera jumps to its target; otherwise it eases a fifth.
constexpr std::int32_t CAMERA_SNAP = 1000;

// Fame across each scale's width.
constexpr std::int32_t MAIN_SPAN = 3000;
constexpr std::int32_t MINI_SPAN = 10000;
// A star's sprite width in fame is these over the frame's width.
constexpr std::int32_t MAIN_TITLE_GAP = 234000;
constexpr std::int32_t MAIN_GAP = 156000;
constexpr std::int32_t MINI_TITLE_GAP = 170000;
constexpr std::int32_t MINI_GAP = 150000;

constexpr PackedElement MINI = element::pack(0, 133, 480, 18);
constexpr PackedElement MAIN = element::pack(0, 63, 480, 78);
constexpr std::int32_t STRIP_WIDTH = 60;
constexpr std::int32_t GROOVE_WIDTH = 27;
constexpr std::int32_t MAGMA_WIDTH = 34;
// The head glows whole on a star, half of it elsewhere.
constexpr std::int32_t HEAD_HALF = 17;
constexpr std::int32_t HEAD_LEAD = 11;
constexpr std::int32_t HEAD_SPARKLE_LEAD = 13;

constexpr std::int32_t RIM_DARK = 0x333333;
constexpr std::int32_t RIM_LIGHT = 0xFFFFFF;

constexpr std::int8_t BAR_LAYER = 2;
constexpr std::int8_t BURST_LAYER = 4;

// a * b / c in 64 bits, wrapped to an int.
std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(a) * b / c);
}

// Eases a camera toward target (FP); backward and short moves jump.
void easeCamera(std::int32_t& camera, std::int32_t target) {
    const std::int64_t d = static_cast<std::int64_t>(target) - camera;
    if (d < CAMERA_SNAP)
        camera = target;
    else
        camera = static_cast<std::int32_t>(camera + d * FP_ONE / (5 * FP_ONE));
}

// A rim: one light-centred gradient line pair either side of the middle.
void rimGradient(std::int32_t y, std::int32_t height) {
    A::fillHorizontalGradientRect(A::graphics, 0, y, A::cw / 2, height, RIM_DARK, RIM_LIGHT);
    A::fillHorizontalGradientRect(A::graphics, A::cw / 2, y, A::cw / 2, height, RIM_LIGHT, RIM_DARK);
}

void rimLine(std::int32_t y) {
    A::graphics->setColor(0x000000);
    A::graphics->fillRect(0, y, A::cw, 1);
}

// The timeline value of star i: its fame plus the gaps of the stars before it.
template <typename Visit> void forEachStar(std::int32_t titleGap, std::int32_t gap, Visit visit) {
    std::int32_t room = 0;
    for (std::int32_t i = 0; i < A::numberOfStars; ++i) {
        const bool title = A::STARS_TYPE[i];
        visit(i, wrapAdd(A::STARS_FAME[i], room), title);
        room = wrapAdd(room, (title ? titleGap : gap) / A::cw);
    }
}

} // namespace

void AppZEBKROX::paintTimeline(std::int32_t fame) {
    const std::int32_t mainFame = wrapAdd(fame, magmaFameAdd);
    const std::int32_t miniFame = wrapAdd(fame, miniMagmaFameAdd);
    easeCamera(cameraFameFP, wrapMul(wrapAdd(mainFame, -CAMERA_FAME_LEAD), FP_ONE));
    easeCamera(miniCameraFameFP, wrapMul(wrapAdd(miniFame, -MINI_CAMERA_FAME_LEAD), FP_ONE));
    const std::int32_t cam = cameraFameFP >> FP_SHIFT;
    const std::int32_t mini = miniCameraFameFP >> FP_SHIFT;
    const Ref<Graphics> g = graphics;

    // The mini scale: the strip filled up to the fame, empty beyond, and tiny stars.
    _if(MINI, 0, 0);
    {
        // Kept within the frame: beyond it both parts look the same, and the pieces
        // drawn stay a screenful.
        const std::int32_t split = std::clamp(mulDiv(wrapAdd(miniFame, -mini), cw, MINI_SPAN), 0, cw);
        for (std::int32_t i = 0; i < split / STRIP_WIDTH + 2; ++i) {
            saveClip(g);
            setClip(g, 0, 0, split, ch);
            drawOutfit(g, Outfit::MiniStrip, STRIP_WIDTH * i, ch / 2, 1);
            restoreClip(g);
        }
        for (std::int32_t j = 0; j < (cw - split) / STRIP_WIDTH + 2; ++j) {
            saveClip(g);
            setClip(g, split, 0, cw, ch);
            drawOutfit(g, Outfit::MiniStrip, split + STRIP_WIDTH * j, ch / 2, 0);
            restoreClip(g);
        }
        const std::int32_t left = wrapAdd(mini, -MINI_TITLE_GAP / cw);
        const std::int32_t right = wrapAdd(mini, MINI_SPAN);
        forEachStar(MINI_TITLE_GAP, MINI_GAP, [&](std::int32_t i, std::int32_t v, bool title) {
            if (v <= left || v >= right)
                return;
            drawOutfit(g, title ? COutfits::FAME_STARS_TINY_BIG : COutfits::FAME_STARS_TINY_SMALL,
                       mulDiv(wrapAdd(v, -mini), cw, MINI_SPAN), ch / 2, fame >= STARS_FAME[i] ? 1 : 0);
        });
    }
    _endIf();

    // The main scale: upper rim, groove, magma and its head, the head's sparkles.
    _if(MAIN, 0, 0);
    const std::int32_t cy = ch / 2;
    rimGradient(cy - 14, 1);
    rimLine(cy - 15);
    rimGradient(cy - 17, 2);
    for (std::int32_t i = 0; i < cw / GROOVE_WIDTH + 2; ++i)
        drawOutfit(g, Outfit::TimelineGroove, GROOVE_WIDTH * i, cy, 0);
    const std::int32_t head = wrapAdd(mulDiv(wrapAdd(mainFame, -cam), cw, MAIN_SPAN), HEAD_LEAD);
    saveClip(g);
    setClip(g, 0, 0, wrapAdd(head, -MAGMA_WIDTH), ch);
    // The pieces past the frame's right edge are not drawn.
    const std::int32_t pieces = std::min(head / MAGMA_WIDTH, cw / MAGMA_WIDTH + 2);
    for (std::int32_t i = 0; i < pieces; ++i)
        drawOutfit(g, Outfit::Magma, MAGMA_WIDTH * i, cy, 0);
    restoreClip(g);
    saveClip(g);
    setClip(g, wrapAdd(head, -MAGMA_WIDTH), 0, fameInStar ? MAGMA_WIDTH : HEAD_HALF, ch);
    drawOutfit(g, Outfit::Magma, wrapAdd(head, -MAGMA_WIDTH), cy, 1);
    restoreClip(g);
    // Scales kept to what a sparkle burst can take, whatever the speed.
    const std::int32_t speed = std::clamp(rewardAnimationSpeed, 0, 1 << 16);
    emitSparkles(BAR_LAYER, wrapAdd(head, -HEAD_SPARKLE_LEAD), cy, speed / 2 + 800, speed * 2, false);
    _endIf();
    fxPaint(BAR_LAYER);

    // The main scale again: lower rim and the stars over the bar's sparkles.
    _if(MAIN, 0, 0);
    rimGradient(cy + 13, 1);
    rimLine(cy + 14);
    rimGradient(cy + 15, 2);
    std::int32_t burstX = 0;
    const std::int32_t left = wrapAdd(cam, -MAIN_TITLE_GAP / cw);
    const std::int32_t right = wrapAdd(cam, MAIN_SPAN);
    forEachStar(MAIN_TITLE_GAP, MAIN_GAP, [&](std::int32_t i, std::int32_t v, bool title) {
        if (v <= left || v >= right)
            return;
        const std::int32_t x = mulDiv(wrapAdd(v, -cam), cw, MAIN_SPAN);
        drawOutfit(g, title ? COutfits::FAME_STARS_BIG : COutfits::FAME_STARS_SMALL, x, cy,
                   fame >= STARS_FAME[i] ? 1 : 0);
        if (fame == STARS_FAME[i])
            burstX =
                x + (title ? COutfitData::FAME_STARS_BIG_WIDTH : COutfitData::FAME_STARS_SMALL_WIDTH) / 2;
    });
    if (paintStarExplosion) {
        for (std::int32_t pass = 0; pass < 3; ++pass) {
            emitSparkles(BURST_LAYER, burstX, cy + getPositiveRandom(32) - 16, 1024, 1000, true);
            emitSparkles(BURST_LAYER, burstX, cy + getPositiveRandom(32) - 16, 3200, 500, true);
        }
        paintStarExplosion = false;
    }
    _endIf();
}

} // namespace defaultpkg
