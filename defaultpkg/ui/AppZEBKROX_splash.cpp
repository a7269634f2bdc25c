// What the player sees between the start and the main menu: the four splash images,
// each for 3000 ms of the game clock, the continue button on the last one once the
// platform is initialised, and the plain white and black screens around them.
//
// Only one splash image is held at a time, in `splash`. An image that cannot be read
// leaves `splash` null: its screen is drawn without it and keeps its 3000 ms.

#include <cstring>
#include <vector>

#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/ui/UiLocal.h"
#include "java/io/PrintStream.h"
#include "java/lang/System.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/lcdui/Image.h"

namespace defaultpkg {

namespace {
constexpr std::int32_t kSplashMillis = 3000;
constexpr std::int32_t kLastSplash = 3;

// The bytes of the resource `name` after its PNG's IEND chunk, which no decoder reads.
std::int64_t bytesAfterPng(const AppZEBKROX::Ref<java::lang::String>& name) {
    AppZEBKROX::Ref<java::io::DataInputStream> in = AppZEBKROX::openResourceStream(name);
    if (in == nullptr)
        return 0;
    std::vector<std::uint8_t> bytes;
    auto block = AppZEBKROX::Array<std::int8_t>::create(65536);
    for (int n; (n = in->read(block, 0, block->length)) > 0;)
        bytes.insert(bytes.end(), block->elements, block->elements + n);
    in->close();
    std::size_t at = 8; // the signature; then length, type, data and CRC per chunk
    while (at + 8 <= bytes.size()) {
        const std::size_t length = std::size_t(bytes[at]) << 24 | std::size_t(bytes[at + 1]) << 16 |
                                   std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
        at += 12 + length;
        if (end)
            return at < bytes.size() ? static_cast<std::int64_t>(bytes.size() - at) : 0;
    }
    return 0;
}
} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Frames and plain screens
// ---------------------------------------------------------------------------

void AppZEBKROX::_enterScreenFrame(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    // The graphics' translation places the frame, the logical one is what touches and
    // screen elements are measured against: both are brought back to the screen.
    __if(x - graphics->getTranslateX(), y - graphics->getTranslateY(), w, h, x - _translatedX,
         y - _translatedY);
}

void AppZEBKROX::_paintPlainScreen(std::int32_t rgb) {
    if (!graphics)
        return;
    _enterScreenFrame(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    useItem(rgb);
    _endIf();
}

// The white screens paint only when a full repaint is due or the game is suspended.
void AppZEBKROX::paintView_InitialWait() {
    if (isFullRepaint())
        _paintPlainScreen(kWhite);
}

void AppZEBKROX::paintView_StartSplashShow() {
    paintView_InitialWait();
}

void AppZEBKROX::paintView_EnterSplashScreens() {
    paintView_InitialWait();
}

void AppZEBKROX::paintView_SplashScreensShown() {
    _paintPlainScreen(kBlack);
}

void AppZEBKROX::paintView_Intro() {
    _paintPlainScreen(kBlack);
}

// ---------------------------------------------------------------------------
// [SECTION] The splash sequence
// ---------------------------------------------------------------------------

void AppZEBKROX::_loadSplashImage(Ref<String> name) {
    splash = nullptr; // the earlier image goes before the next one is read
    splash = loadImage(name);
    if (splash == nullptr)
        reportProblem("the splash image " + name->toUtf8() +
                      " is missing or unreadable; its screen stays black");
    else if (firstCheckOf(name->toUtf8()))
        if (const std::int64_t unread = bytesAfterPng(name); unread > 0)
            reportProblem("the splash image " + name->toUtf8() + " has " + std::to_string(unread) +
                          " bytes after its end; they are not read");
}

#define KROX_SPLASH_OPERATIONS(name, file)                                                                   \
    void AppZEBKROX::loadSplash_##name() {                                                                   \
        _loadSplashImage(file);                                                                              \
    }                                                                                                        \
    void AppZEBKROX::unloadSplash_##name() {                                                                 \
        splash = nullptr;                                                                                    \
    }                                                                                                        \
    bool AppZEBKROX::paintSplash_##name(std::int32_t elapsed) {                                              \
        bool over = paintSplash(kSplashMillis, elapsed);                                                     \
        paintSplashButton(over);                                                                             \
        return over;                                                                                         \
    }
KROX_SPLASH_OPERATIONS(ZEB, ZEB_SPLASH_FILE)
KROX_SPLASH_OPERATIONS(Velmora, VELMORA_SPLASH_FILE)
KROX_SPLASH_OPERATIONS(Licensor, LICENSOR_SPLASH_FILE)
KROX_SPLASH_OPERATIONS(Game, GAME_SPLASH_FILE)
#undef KROX_SPLASH_OPERATIONS

bool AppZEBKROX::paintSplash(std::int32_t duration, std::int32_t elapsed) {
    if (isFullRepaint() && graphics) {
        _enterScreenFrame(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        useItem(kBlack);
        if (splash != nullptr)
            graphics->drawImage(splash, cw / 2, ch / 2, Graphics::HCENTER | Graphics::VCENTER);
        paintButtons(false);
        _endIf();
    }
    return elapsed >= duration;
}

void AppZEBKROX::hook_loadSplashScreen() {
    switch (_splashToShow) {
    case 0:
        Instance->loadSplash_ZEB();
        break;
    case 1:
        Instance->loadSplash_Velmora();
        break;
    case 2:
        Instance->loadSplash_Licensor();
        break;
    case 3:
        Instance->loadSplash_Game();
        break;
    default:
        break;
    }
    _splashStartTime = _clock->getTime();
}

void AppZEBKROX::hook_unloadSplashScreen() {
    switch (_splashToShow) {
    case 0:
        Instance->unloadSplash_ZEB();
        break;
    case 1:
        Instance->unloadSplash_Velmora();
        break;
    case 2:
        Instance->unloadSplash_Licensor();
        break;
    case 3:
        Instance->unloadSplash_Game();
        break;
    default:
        break;
    }
}

bool AppZEBKROX::hook_isSplashScreensToShow() {
    return true;
}

bool AppZEBKROX::hook_isPlatformInitializedAndSplashScreensShown() {
    return _platformInitialized && _splashScreensShown;
}

void AppZEBKROX::paintView_SplashScreen() {
    const std::int32_t elapsed = _clock->getTime() - _splashStartTime;
    bool over;
    switch (_splashToShow) {
    case 0:
        over = Instance->paintSplash_ZEB(elapsed);
        break;
    case 1:
        over = Instance->paintSplash_Velmora(elapsed);
        break;
    case 2:
        over = Instance->paintSplash_Licensor(elapsed);
        break;
    case 3:
        over = Instance->paintSplash_Game(elapsed);
        break;
    default:
        return;
    }
    if (!over)
        return;
    if (_splashToShow < kLastSplash) {
        Instance->hook_unloadSplashScreen();
        ++_splashToShow;
        requestRepaint(true);
        Instance->hook_loadSplashScreen();
    } else if (!_splashScreensShown) {
        // The game's own image stays; commands guarded by predicate 42 may appear now.
        _splashScreensShown = true;
        refreshCommands();
    }
}

} // namespace defaultpkg
