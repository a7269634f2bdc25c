// What the player sees between the start and the main menu: the plain white and
// black screens around the splash images.

#include "defaultpkg/AppZEBKROX.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

namespace {
constexpr std::int32_t kScreenWidth = 480;
constexpr std::int32_t kScreenHeight = 320;
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kBlack = 0x000000;
} // namespace

void AppZEBKROX::_paintPlainScreen(std::int32_t rgb) {
    Ref<Graphics> g = graphics;
    if (!g)
        return;
    const std::int32_t tx = g->getTranslateX(), ty = g->getTranslateY();
    const std::int32_t cx = g->getClipX(), cy = g->getClipY(), cw = g->getClipWidth(), ch = g->getClipHeight();
    // A frame over the whole screen at the screen's origin.
    g->translate(-tx, -ty);
    g->setClip(0, 0, kScreenWidth, kScreenHeight);
    g->setColor(rgb);
    g->fillRect(0, 0, kScreenWidth, kScreenHeight);
    g->translate(tx, ty);
    g->setClip(cx, cy, cw, ch);
}

// The white screens paint only when a full repaint is due or the game is suspended.
void AppZEBKROX::paintView_InitialWait() {
    if (_fullRepaintPublic || _applicationSuperState == SUPER_STATE_SUSPENDED)
        _paintPlainScreen(kWhite);
}

void AppZEBKROX::paintView_StartSplashShow() { paintView_InitialWait(); }

void AppZEBKROX::paintView_EnterSplashScreens() { paintView_InitialWait(); }

void AppZEBKROX::paintView_SplashScreensShown() { _paintPlainScreen(kBlack); }

void AppZEBKROX::paintView_Intro() { _paintPlainScreen(kBlack); }

} // namespace defaultpkg
