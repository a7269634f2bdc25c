// The statics of the game class, generated from the area lists (StaticLists.h): their
// definitions (empty holders and zero scalars from program load), each area's
// initialiser, the class initialiser that runs the areas in declaration order, the
// finaliser that releases every reference, and the instance field initialiser.

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/content/AudioFile.h"
#include "defaultpkg/content/AudioPlayer.h"
#include "defaultpkg/framework/AppCanvas.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/framework/Config.h"
#include "defaultpkg/framework/TickerTask.h"
#include "defaultpkg/match/Wrestler.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/StringBuffer.h"
#include "java/lang/Thread.h"
#include "javax/microedition/lcdui/Display.h"
#include "javax/microedition/lcdui/Font.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/lcdui/Image.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/Object3D.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/World.h"

namespace defaultpkg {

com::velmora::memory::ArrayReference<std::int32_t> statics::sineTable() {
    auto table = com::velmora::memory::ArrayReference<std::int32_t>::create(129);
    std::int64_t c = std::int64_t{1} << 24;
    std::int64_t s = 0;
    for (std::int32_t i = 1; i <= 128; ++i) {
        std::int64_t nextC = c - ((c * 1263) >> 24) - ((s * 205882) >> 24);
        std::int64_t nextS = s + ((c * 205882) >> 24) - ((s * 1263) >> 24);
        c = nextC;
        s = nextS;
        table[i] = static_cast<std::int32_t>(s >> 8);
    }
    return table;
}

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
    // The wrestlers hold each other; without breaking the cycle first, releasing the
    // statics would leave both alive until exit, after the runtime is gone.
    if (player)
        player->opponent = nullptr;
    if (opponent)
        opponent->opponent = nullptr;
    KROX_ALL_STATICS(KROX_RELEASE_STATIC, KROX_SKIP_STATEMENT)
    __initialized = false;
}

void AppZEBKROX::__fieldInitializer() {
    _mainLoopTimer = nullptr;
    _mainLoopTask = nullptr;
}

} // namespace defaultpkg
