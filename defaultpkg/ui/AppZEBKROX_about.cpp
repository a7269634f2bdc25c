// The two screens of long texts: the about screen's pages, and the ending credits,
// which roll over the arena while the player's wrestler holds a winning or losing
// pose, then wait, fade to black and post trigger 92.
//
// The credits run through three states on the game clock (_clock): 0 while the text
// rolls (until the view's text box cannot scroll further), 1 for two seconds, 2 while
// the black cover fades in over about three seconds and holds for 1.5 more.
//
// Sections:
//   [SECTION] About screen
//   [SECTION] Ending credits

#include <algorithm>

#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "defaultpkg/ui/TextBox.h"
#include "defaultpkg/ui/UiLocal.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

namespace {

constexpr std::int32_t CREDITS_ROLLING = 0;
constexpr std::int32_t CREDITS_WAITING = 1;
constexpr std::int32_t CREDITS_FADING = 2;
constexpr std::int32_t WAIT_MILLIS = 2000;
constexpr std::int32_t FADE_MILLIS = 4000;
// The cover is opaque after three quarters of the fade; the rest is held black.
constexpr std::int32_t FADE_IN_MILLIS = (FADE_MILLIS * 3) >> 2;
constexpr std::int32_t BLACK_HOLD_MILLIS = 500;
constexpr std::int32_t OPAQUE = 255;

constexpr std::int32_t CAMERA_SHOT_CREDITS = 18;
constexpr std::int32_t CAMERA_EASING = 100;
constexpr std::int32_t ANIMATION_WON = 32;
constexpr std::int32_t ANIMATION_LOST = 31;
// Animation steps a second; a step is 256 units of animation time.
constexpr std::int64_t POSE_STEPS_PER_SECOND = 36;

using A = AppZEBKROX;

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] About screen
// ---------------------------------------------------------------------------

// Page 0 names the application and its version from the application properties.
AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_AboutView() {
    if (selectedAboutPage >= 1)
        return getString(selectedAboutPage + Text::ABOUT_FIRST_PAGE);
    Ref<StringBuffer> sb = initStringBuffer(getString(Text::ABOUT_FIRST_PAGE));
    expandTag(sb, 0, getAppProperty(new String(u"MIDlet-Version")));
    expandTag(sb, 1, getAppProperty(new String(u"MIDlet-Name")));
    return sb->toString();
}

// ---------------------------------------------------------------------------
// [SECTION] Ending credits
// ---------------------------------------------------------------------------

void AppZEBKROX::changeEndingCreditsState(std::int32_t state) {
    endingCreditsState = state;
    endingCreditsStateStartTime = _clock->getTime();
    switch (state) {
    case CREDITS_ROLLING:
        endingCreditsFadeOutAmount = 0;
        endingCreditsStateDuration = -1;
        setCamera(CAMERA_SHOT_CREDITS, CAMERA_EASING);
        if (player != nullptr)
            player->setAnimation(player == winner ? ANIMATION_WON : ANIMATION_LOST);
        break;
    case CREDITS_WAITING:
        endingCreditsStateDuration = WAIT_MILLIS;
        break;
    case CREDITS_FADING:
        endingCreditsStateDuration = FADE_MILLIS;
        endingCreditsFadeOutAmount = 0;
        break;
    default:
        break;
    }
}

void AppZEBKROX::hook_initEndingCredits() {
    hook_playMenuMusic();
    changeEndingCreditsState(CREDITS_ROLLING);
}

void AppZEBKROX::hook_tickEndingCredits() {
    const std::int32_t now = _clock->getTime();
    const std::int32_t t = now - endingCreditsStateStartTime;
    switch (endingCreditsState) {
    case CREDITS_ROLLING: {
        // The box scrolls by itself. A view without a box has nothing to roll.
        Ref<TextBox> box = getTextBoxComponent();
        if (box == nullptr || !box->canScrollDown())
            changeEndingCreditsState(CREDITS_WAITING);
        break;
    }
    case CREDITS_WAITING:
        if (t > WAIT_MILLIS)
            changeEndingCreditsState(CREDITS_FADING);
        break;
    case CREDITS_FADING:
        if (endingCreditsFadeOutAmount < OPAQUE)
            endingCreditsFadeOutAmount = static_cast<std::int32_t>(
                std::min<std::int64_t>(std::int64_t{t} * 256 / FADE_IN_MILLIS, OPAQUE));
        if (endingCreditsFadeOutAmount == OPAQUE && t > FADE_MILLIS + BLACK_HOLD_MILLIS)
            _lastTrigger = Trigger::LOADED;
        break;
    default:
        break;
    }
    if (player != nullptr)
        player->animationTime = static_cast<std::int32_t>(now * POSE_STEPS_PER_SECOND / 1000 * 256);
    tickCamera(CAMERA_EASING);
}

// Leaving after a cut scene that put the additional character in the opponent's slot
// gives the slot its own character back.
void AppZEBKROX::hook_exitEndingCredits() {
    if (additionalModelSwitched)
        switchSecondaryCharacter();
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_EndingCredits() {
    Ref<StringBuffer> sb = initStringBuffer(getString(Text::CREDITS_FIRST));
    sb->append(u"||");
    if (Ref<String> second = getString(Text::CREDITS_SECOND))
        sb->append(second);
    return sb->toString();
}

void AppZEBKROX::paintView_EndingCredits() {
    paintGameIntro();
    if (Ref<TextBox> box = getTextBoxComponent())
        box->paint(graphics);
    paintButtons(false);
    if (endingCreditsState == CREDITS_FADING)
        fillTransparentRect(graphics, 0, 0, cw, ch, endingCreditsFadeOutAmount << 24);
    paintPointerFlash();
}

} // namespace defaultpkg
