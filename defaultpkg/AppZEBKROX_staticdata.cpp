// The statics of the game class, generated from the area lists (StaticLists.h): their
// definitions (empty holders and zero scalars from program load), each area's
// initialiser, the class initialiser that runs the areas in declaration order, the
// finaliser that releases every reference, and the instance field initialiser.

#include "defaultpkg/AppCanvas.h"
#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Clock.h"
#include "defaultpkg/Config.h"
#include "defaultpkg/TextBox.h"
#include "defaultpkg/TickerTask.h"
#include "javax/microedition/lcdui/Display.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

bool AppZEBKROX::__initialized = false;

KROX_ALL_STATICS(KROX_DEFINE_STATIC, KROX_SKIP_STATEMENT)

#define KROX_DEFINE_AREA_INITIALISER(area, list)                                                             \
    void AppZEBKROX::__clinit_##area() {                                                                     \
        using namespace statics;                                                                             \
        list(KROX_ASSIGN_STATIC, KROX_RUN_STATEMENT)                                                         \
    }
KROX_STATIC_AREAS(KROX_DEFINE_AREA_INITIALISER)
#undef KROX_DEFINE_AREA_INITIALISER

void AppZEBKROX::__clinit() {
    if (__initialized)
        return;
    __initialized = true;
#define KROX_RUN_AREA_INITIALISER(area, list) __clinit_##area();
    KROX_STATIC_AREAS(KROX_RUN_AREA_INITIALISER)
#undef KROX_RUN_AREA_INITIALISER
}

void AppZEBKROX::__clfinalize() {
    KROX_ALL_STATICS(KROX_RELEASE_STATIC, KROX_SKIP_STATEMENT)
    __initialized = false;
}

void AppZEBKROX::__fieldInitializer() {
    _mainLoopTimer = nullptr;
    _mainLoopTask = nullptr;
}

} // namespace defaultpkg
