// View painting: once per frame the whole current view is painted by its painter,
// paintView_<View>, chosen by ViewId, between prePaint and postPaint. Every frame
// is a full repaint.

#include <array>

#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/framework/FrameworkLocal.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

namespace {

using Painter = void (AppZEBKROX::*)();

constexpr std::array<Painter, View::COUNT> kPainters = [] {
    std::array<Painter, View::COUNT> painters{};
#define KROX_PAINTER(number, view) painters[number] = &AppZEBKROX::paintView_##view;
    KROX_VIEWS(KROX_PAINTER)
#undef KROX_PAINTER
    return painters;
}();

// How long the test-mode banner stays after a toggle.
constexpr std::int32_t kTestModeBannerMillis = 2500;

} // namespace

void AppZEBKROX::_paintView(Ref<Graphics> g) {
    requestRepaint(true);
    _lastPaintTime = _clock->getTime();
    _repaintRequested = false;
    _fullRepaintPublic = _fullRepaintInternal;
    _fullRepaintInternal = false;
    prePaint(g);
    if (_currentView >= 1 && _currentView < View::COUNT) {
        Painter painter = kPainters[_currentView];
        if (painter)
            (Instance.get()->*painter)();
    }
    postPaint();
    _fullRepaintPublic = false;
    _viewAlreadyPainted = true;
    // Shown, and long enough for a finger to aim at it (frames of a suspended game are
    // painted on a paused clock: the view settles once it runs again).
    if (_clock->getTime() - _viewChangeTime >= NEW_VIEW_SETTLE_MS)
        _viewSettling = false;
}

void AppZEBKROX::prePaint(Ref<Graphics> g) {
    graphics = g;
    // The canvas graphics lives across frames: a frame a painter left open must not
    // shift the next frame.
    g->translate(-g->getTranslateX(), -g->getTranslateY());
    _translatedX = 0;
    _translatedY = 0;
    _itemStack[0] = SCREEN_WIDTH;
    _itemStack[1] = SCREEN_HEIGHT;
    itemStackStop = ItemFrame::BASE;
    _refusedItemFrames = 0;
    cw = SCREEN_WIDTH;
    ch = SCREEN_HEIGHT;
    setClip(graphics, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void AppZEBKROX::postPaint() {
    if (_testModeToggleTime > 0) {
        if (_testModeToggleTime < _clock->getTime() - kTestModeBannerMillis) {
            _testModeToggleTime = 0;
        } else {
            graphics->setColor(0xFFFFFF);
            graphics->fillRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
            graphics->setColor(0x000000);
            graphics->drawString(Ref<String>(new String(u"TST ")) + (_testModeOverHead != nullptr),
                                 SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2, Graphics::TOP | Graphics::HCENTER);
            requestRepaint(true);
        }
    }
    graphics = nullptr;
}

} // namespace defaultpkg
