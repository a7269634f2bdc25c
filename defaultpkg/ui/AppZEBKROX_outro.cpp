// The screens shown when the player leaves: the outro (the publisher's logo, the web
// address and a closing text on black), its simple white form and their loading
// views; and the message screen of a failed initialisation.
//
// The logo is custom resource 15 and shares `splash` with the splash screens; a logo
// that cannot be read leaves it null, and the outro is drawn without it.

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/ui/UiLocal.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/lcdui/Image.h"

namespace defaultpkg {

void AppZEBKROX::execute_loadOutroSplash() {
    loadOutroSplash();
}

void AppZEBKROX::loadOutroSplash() {
    _loadSplashImage(ZEB_SPLASH_FILE);
}

bool AppZEBKROX::hook_isFullOutro() {
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] The full outro
// ---------------------------------------------------------------------------

void AppZEBKROX::paintView_Outro() {
    paintOutroScreen();
}

void AppZEBKROX::paintOutroScreen() {
    if (!isFullRepaint() || !graphics)
        return;
    _enterScreenFrame(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    useItem(kBlack);
    _endIf();
    paintOutroSplash();
    paintOutroURL();
    paintOutroSummary();
}

void AppZEBKROX::paintOutroSplash() {
    if (!isFullRepaint())
        return;
    _enterScreenFrame(0, 71, SCREEN_WIDTH, 74);
    if (splash != nullptr)
        graphics->drawImage(splash, cw / 2, ch / 2, CENTRED);
    _endIf();
}

void AppZEBKROX::paintOutroURL() {
    _enterScreenFrame(54, 146, 372, 30);
    drawItemName(CFonts::DEFAULT, getString(Text::OUTRO_URL), Graphics::TOP | Graphics::HCENTER);
    _endIf();
}

void AppZEBKROX::paintOutroSummary() {
    _enterScreenFrame(32, 183, 416, 72);
    useItem(kBlack);
    _endIf();
    _enterScreenFrame(54, 189, 372, 60);
    drawMultiLineStringNoScroll(graphics, 0, 0, cw, ch, getString(Text::OUTRO_TEXT), CFonts::DEFAULT,
                                CFonts::SMALL, CENTRED, true);
    _endIf();
}

// ---------------------------------------------------------------------------
// [SECTION] The simple outro, the loading views and the failed initialisation
// ---------------------------------------------------------------------------

void AppZEBKROX::paintView_SimpleOutro() {
    useItem(kWhite);
}

void AppZEBKROX::paintView_LoadOutro() {
    paintProgressScreen(nullptr, Text::LOADING, CUIBackground::BLANK);
}

void AppZEBKROX::paintView_LoadSimpleOutro() {
    paintView_LoadOutro();
}

void AppZEBKROX::paintView_InitializationFailed() {
    paintMessageScreen(nullptr, CUIBackground::BLANK);
    paintPointerFlash();
}

} // namespace defaultpkg
