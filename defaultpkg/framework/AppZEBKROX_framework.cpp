// The framework part of the game class: construction and type tests, the start in
// ten steps, pause, resume, show and hide with the application super state,
// destruction, the main loop on a Timer and the frame it runs.
//
// Super state (_applicationSuperState): 0 not started, 1 running (clock running,
// main-loop task scheduled), 2 suspended (clock paused, no task; frames still paint
// and fire a posted trigger, but do not tick).

#include "defaultpkg/framework/AppCanvas.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/framework/Config.h"
#include "defaultpkg/framework/FrameworkLocal.h"
#include "defaultpkg/framework/TickerTask.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/lang/System.h"
#include "javax/microedition/lcdui/Display.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "platform/ShellServices.h"

namespace defaultpkg {

using com::velmora::memory::Reference;

AppZEBKROX::AppZEBKROX() : MIDlet(Config::PROJECT_NAME) {
    __fieldInitializer();
}

AppZEBKROX::~AppZEBKROX() {
    _mainLoopTask = nullptr;
    _mainLoopTimer = nullptr;
}

// The MIDlet part has no class id; the Runnable part answers as Object does.
bool AppZEBKROX::instanceOf(ClassId id) {
    return id == CLASS_ID || _IMainControl::instanceOf(id) || ISoundManipulation::instanceOf(id) ||
           IFontSupport::instanceOf(id) || ICustomKeySupport::instanceOf(id) ||
           IPersistenceSupport::instanceOf(id) || _ICommandSupport::instanceOf(id) ||
           _ILanguageSupport::instanceOf(id) || ICustomLanguageSupport::instanceOf(id) ||
           _ITextBoxSupport::instanceOf(id) || ICustomTextBoxSupport::instanceOf(id) ||
           IListSupport::instanceOf(id) || IThreadSupport::instanceOf(id) || Object::instanceOf(id) ||
           ICustomLifetimeSupport::instanceOf(id) || ISplashSupport::instanceOf(id) ||
           IViewHandlerHooks::instanceOf(id);
}

void* AppZEBKROX::queryInterface(ClassId id) {
    if (id == CLASS_ID)
        return this;
    void* parts[] = {
        _IMainControl::queryInterface(id),
        ISoundManipulation::queryInterface(id),
        IFontSupport::queryInterface(id),
        ICustomKeySupport::queryInterface(id),
        IPersistenceSupport::queryInterface(id),
        _ICommandSupport::queryInterface(id),
        _ILanguageSupport::queryInterface(id),
        ICustomLanguageSupport::queryInterface(id),
        _ITextBoxSupport::queryInterface(id),
        ICustomTextBoxSupport::queryInterface(id),
        IListSupport::queryInterface(id),
        IThreadSupport::queryInterface(id),
        Object::queryInterface(id),
        ICustomLifetimeSupport::queryInterface(id),
        ISplashSupport::queryInterface(id),
        IViewHandlerHooks::queryInterface(id),
    };
    for (void* part : parts) {
        if (part)
            return part;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// [SECTION] Lifecycle
// ---------------------------------------------------------------------------

void AppZEBKROX::startApp() {
    _frameworkStartApp();
}

void AppZEBKROX::pauseApp() {
    _pauseAppImpl(true);
}

void AppZEBKROX::destroyApp(bool unconditional) {
    _frameworkDestroyApp(unconditional);
}

bool AppZEBKROX::_frameworkStartApp() {
    // Only the first call starts the game; later calls return true and change nothing.
    if (_applicationSuperState != SUPER_STATE_NOT_STARTED)
        return true;
    // Marking the state suspended before any set-up is what lets _startAppImpl at the end move it
    // to running, since _startAppImpl does nothing to the state unless it finds it suspended.
    _applicationSuperState = SUPER_STATE_SUSPENDED;
    _initializeRoot(Ref<AppZEBKROX>(this));
    // The properties give the cheats switch, the room a save needs and the about texts.
    if (!propertyFault.empty())
        reportProblem(
            "the application-properties file " + Config::PROJECT_NAME->toUtf8() + ".cfg " + propertyFault +
            (propertyCount == 0 ? "; defaults apply" : "; the entries it gave apply, defaults the rest"));
    _initPlatformBasicData();
    _initializeMainControl();
    // The catalogue and "/db" are read before command support and the view handler are set up, so
    // a failure ends the run before anything is shown.
    if (!_initializeDatabase()) {
        // Without its tables no view can be entered: end, as a failure, instead of
        // showing nothing (_initializeDatabase said which file).
        host::ShellServices::current().quit(1);
        return false;
    }
    _initializeCommandSupport();
    checkDocumentsFolder();
    _startAppImpl(true);
    // The canvas is made current on the display before the view handler is given it.
    appCanvas->_makeCurrent(display);
    _initializeViewHandler(appCanvas);
    return true;
}

void AppZEBKROX::_frameworkDestroyApp(bool) {
    // The clock is stopped and the main-loop task cancelled; sounds are stopped only once
    // _platformInitialized is set.
    _clock->stop();
    _stopMainLoop();
    if (_platformInitialized)
        _stopAllSoundsInstantly();
}

void AppZEBKROX::_initializeRoot(Ref<AppZEBKROX> instance) {
    Instance = instance;
    display = javax::microedition::lcdui::Display::getDisplay(instance);
    appCanvas = new AppCanvas();
}

// Actions, keys, pointer tracks and waiting touches are cleared on every call, even when the state
// check below then returns because the game is already running.
void AppZEBKROX::_startAppImpl(bool) {
    _actions = 0;
    resetAllKeys();
    _pointerCount = 0;
    _heldTouchCount = 0;
    if (_applicationSuperState != SUPER_STATE_SUSPENDED)
        return;
    // Going to running starts the clock, schedules a fresh main-loop task and asks for a full
    // repaint, which is painted at once.
    _applicationSuperState = SUPER_STATE_RUNNING;
    _clock->start();
    Instance->_startMainLoop();
    requestRepaint(true);
    appCanvas->_repaintGraphics();
}

void AppZEBKROX::_pauseAppImpl(bool fromSystem) {
    // System pauses, including those from _hideNotify, are dropped while either ignore flag is
    // set; a pause with fromSystem false is never dropped here.
    if (fromSystem && (_ignorePauseEvents || _systemIgnorePauseEvents))
        return;
    // Only a running game is paused, so a second pause in a row changes nothing.
    if (_applicationSuperState != SUPER_STATE_RUNNING)
        return;
    _applicationSuperState = SUPER_STATE_SUSPENDED;
    _actions = 0;
    resetAllKeys();
    _pointerCount = 0;
    _heldTouchCount = 0;
    requestRepaint(true);
    // The clock is paused before the task is cancelled, and the commands are refreshed before the
    // suspended frame is painted.
    _clock->pause();
    Instance->_pauseMainLoop();
    Instance->_commandsChanged();
    appCanvas->_repaintGraphics();
}

void AppZEBKROX::_resumeFromSuspendedState() {
    _startAppImpl(false);
}

// The canvas is repainted before the resume, and the resume does nothing unless the game was
// suspended.
void AppZEBKROX::_showNotify() {
    appCanvas->_repaintGraphics();
    _resumeFromSuspendedState();
}

void AppZEBKROX::_hideNotify() {
    _pauseAppImpl(true);
}

bool AppZEBKROX::isApplicationSuspended() {
    return _applicationSuperState == SUPER_STATE_SUSPENDED;
}

void AppZEBKROX::applicationPaused() {}
void AppZEBKROX::applicationResumed() {}

// ---------------------------------------------------------------------------
// [SECTION] Small members
// ---------------------------------------------------------------------------

void AppZEBKROX::_runningThread(std::int32_t slot) {
    // Slots 0 to 4 each run one thread body on Instance; any other slot runs nothing.
    switch (slot) {
    case 0:
        Instance->runThread_VmStopDetection();
        break;
    case 1:
        Instance->runThread_ResourceLoader();
        break;
    case 2:
        Instance->runThread_CharacterModelLoader();
        break;
    case 3:
        Instance->runThread_OpenBrowser();
        break;
    case 4:
        Instance->runThread_Initialization();
        break;
    default:
        break;
    }
}

void AppZEBKROX::runThread_VmStopDetection() {}
void AppZEBKROX::notifyGameStart() {}
void AppZEBKROX::notifyGameEnd() {}
void AppZEBKROX::initOperatorIntegration() {}
void AppZEBKROX::execute_restartGame() {}
void AppZEBKROX::ASSERT(bool, Ref<String>) {}

void AppZEBKROX::hook_initialize() {
    initCheats();
    initOperatorIntegration();
    firstEmptyFx = 0;
    // Every effect slot is marked free, from the last slot down to slot 0.
    for (std::int32_t slot = FX_SLOTS - 1; slot >= 0; --slot)
        fxType[slot] = 0;
    currentMaxId = 0;
    loadingBackground = 2;
    loadingBarType = 0;
    initializeCawEditorAndCaws();
    calcFameStars();
    // The wrestlers' look lists take the lengths the set-up gave the slots'.
    player->initParameters();
    opponent->initParameters();
}

// ---------------------------------------------------------------------------
// [SECTION] Main loop and frame
// ---------------------------------------------------------------------------

void AppZEBKROX::_initializeMainControl() {
    // The timer is made once, at start; each _startMainLoop schedules a new TickerTask on it, and
    // each pause cancels only the task.
    _mainLoopTimer = new java::util::Timer();
}

void AppZEBKROX::_startMainLoop() {
    _mainLoopTask = new TickerTask();
    // tickInterval serves as both the first delay and the period of the task.
    _mainLoopTimer->schedule(_mainLoopTask, tickInterval, tickInterval);
}

void AppZEBKROX::_pauseMainLoop() {
    // With no task scheduled, pausing does nothing, so repeated pauses and a stop after a pause
    // are harmless.
    if (!_mainLoopTask)
        return;
    _mainLoopTask->cancel();
    _mainLoopTask = nullptr;
}

void AppZEBKROX::_stopMainLoop() {
    // Stopping only cancels the task; the timer object is kept.
    _pauseMainLoop();
}

void AppZEBKROX::_paintAppCanvas(Ref<Graphics> g, std::int32_t width, std::int32_t height) {
    // Both branches paint the frame; only a running frame can be suspended while it paints, and
    // only that case needs the reset below.
    if (_applicationSuperState == SUPER_STATE_SUSPENDED) {
        Instance->_paintFrame(g, width, height);
    } else {
        Instance->_paintFrame(g, width, height);
        // Suspended during the frame: reset the drawing state and drop the graphics.
        if (_applicationSuperState == SUPER_STATE_SUSPENDED) {
            prePaint(g);
            postPaint();
        }
    }
    // The check and debug overlays are painted on top in both states.
    _paintFontCheckResults(g, width, height);
    _paintStringCheckResults(g, width, height);
    _paintPointerDebugEntryScreen(g);
}

void AppZEBKROX::_paintFrame(Ref<Graphics> g, std::int32_t width, std::int32_t height) {
    // Only a running frame ticks; a suspended frame skips the tick, the clock update, the
    // view-handler tick and the end-of-tick key clearing.
    if (_applicationSuperState != SUPER_STATE_SUSPENDED) {
        _tick();
        _clock->update();
        _tickViewHandler();
        // End of tick: what was released in this tick is no longer held.
        _actions &= ~_actionReleases;
        _actionReleases = 0;
        _actionsOnCurrentTick = 0;
        for (std::int32_t slot = KEY_SLOTS - 1; slot >= 0; --slot) {
            // For example, a key pressed and released within one tick has its bit set in both
            // _keyPresses and _keyReleases; the mask clears it here, so the key counted as held
            // for exactly that tick.
            _keyPresses[slot] = static_cast<std::int8_t>(_keyPresses[slot] & ~_keyReleases[slot]);
            _keyReleases[slot] = 0;
            _keyPressesOnCurrentTick[slot] = 0;
        }
    }
    // The clip is reset to the whole canvas before the view paints.
    setClip(g, 0, 0, width, height);
    _paintView(g);
    // A posted trigger fires on every frame, suspended or not.
    if (_lastTrigger != Trigger::NONE)
        _triggerNow(_lastTrigger);
}

void AppZEBKROX::_tick() {
    // tickNumber counts only running frames, because _paintFrame calls _tick only then.
    ++tickNumber;
    Instance->_performBufferedCommands();
    _tickAudioCommands();
}

bool AppZEBKROX::isFullRepaint() {
    // Every repaint while suspended is a full one.
    return _fullRepaintPublic || _applicationSuperState == SUPER_STATE_SUSPENDED;
}

void AppZEBKROX::requestRepaint(bool full) {
    _repaintRequested = true;
    // A partial request never clears a full request already made.
    if (full)
        _fullRepaintInternal = true;
}

std::int32_t AppZEBKROX::getGlobalTime() {
    // The time comes from _clock, which start, pause and stop drive along with the super state.
    return _clock->getTime();
}

std::int32_t AppZEBKROX::getPositiveRandom(std::int32_t n) {
    KROX_ASSERT(n > 0, "getPositiveRandom: the range must be positive");
    // n must be positive; the result comes from the clock's random integer, narrowed by
    // randomBelow.
    return randomBelow(Clock::nextRandomInt(), n);
}

} // namespace defaultpkg
