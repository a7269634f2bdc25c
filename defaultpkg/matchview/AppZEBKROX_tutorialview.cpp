// The tutorial on screen: the instruction bubble over the upper left of every match
// frame, growing open and shrinking away as the tutorial logic ramps it, its text
// scrolling slowly when taller than the bubble; and the hint page (view 6). Which
// instruction shows, and when, is the tutorial logic's.
//
// The scroll keeps its statics from one instruction to the next, so a new one starts
// where the last one stopped; it waits on gameTick, so it stands still while the match
// logic is paused.

#include <algorithm>

#include "defaultpkg/matchview/MatchViewLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t FULL = 1024;
constexpr std::int32_t CLOSING = 3072;
constexpr std::int32_t BUBBLE_X = 16, BUBBLE_Y = 54, BUBBLE_W = 328;
constexpr std::int32_t RIM = 0xE3E3E3, BODY = 0x111111;
constexpr std::int32_t HEADER_FONT = 1, TEXT_FONT = 2;
constexpr std::int32_t TEXT_X = 6, TEXT_Y = 4;
constexpr std::int32_t TEXT_BOX_HEIGHT = 1000;
constexpr std::int32_t TOP_LEFT = 20;
// Match ticks of the pause at each turn and page.
constexpr std::int32_t SCROLL_PAUSE = 108;

// The bubble's size in 1024ths: growing slowly, then fast; shrinking past CLOSING.
std::int32_t bubbleScale(std::int32_t t) {
    if (t < FULL)
        return t * t >> 10;
    if (t <= CLOSING)
        return FULL;
    return FULL - ((t - CLOSING) * (t - CLOSING) >> 10);
}

// One frame of the scroll, in a text area `height` tall.
void scrollInstruction(std::int32_t height, std::int32_t lineHeight) {
    const std::int32_t y = A::alertY;
    if (y + A::tutorialActionHeight < height && A::alertDir < 0) {
        A::alertDir = lineHeight;
        A::alertDirChangeTick = A::gameTick + SCROLL_PAUSE;
    } else if (y >= 0 && A::alertDir > 0) {
        A::alertDir = -1;
        A::alertDirChangeTick = A::gameTick + SCROLL_PAUSE;
    } else if (A::gameTick >= A::alertDirChangeTick) {
        if (A::gameTick == A::alertDirChangeTick || y == 0 || (y - 1) % height != 0 || A::alertDir >= 0)
            A::alertY = y + A::alertDir;
        else
            A::alertDirChangeTick = A::gameTick + SCROLL_PAUSE; // a page has gone by
    }
}

} // namespace

void AppZEBKROX::paintTutorialAction() {
    if (tutorialState == 0 || tutorialAction == -1)
        return;
    const std::int32_t scale = bubbleScale(tutorialActionTick);
    const std::int32_t fh = getFontHeight(TEXT_FONT);
    const std::int32_t h = std::clamp(tutorialActionHeight, 2 * fh, 4 * fh);
    enterScaledElement(element::pack(BUBBLE_X, BUBBLE_Y, BUBBLE_W, h + 8), scale);
    drawRoundedFill(RIM);
    __if(1, 1, cw - 2, ch - 2, 1, 1);
    drawRoundedFill(BODY);
    _endIf();
    if (scale == FULL) {
        __if(TEXT_X, TEXT_Y, cw - 2 * TEXT_X, ch - TEXT_Y, TEXT_X, TEXT_Y);
        const Ref<String> text = tutorialAction >= 0 ? getString(tutorialAction) : nullptr;
        drawMultiLineStringNoScroll(graphics, 0, alertY, cw, TEXT_BOX_HEIGHT, text, HEADER_FONT, TEXT_FONT,
                                    TOP_LEFT, true);
        scrollInstruction(ch, fh);
        _endIf();
    }
    _endIf();
}

void AppZEBKROX::paintTutorialHint() {
    paintBackground(CUIBackground::MATCH);
    darkenBackground(64);
    paintTextBox(element::pack(20, 62, 440, 198), element::pack(232, 70, 20, 14),
                 element::pack(232, 236, 20, 14), false);
    paintButtons(false);
}

void AppZEBKROX::paintView_Hint() {
    paintTutorialHint();
    paintPointerFlash();
}

} // namespace defaultpkg
