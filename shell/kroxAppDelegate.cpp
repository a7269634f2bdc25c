/*
 * Handles the application lifecycle. On launch it builds the window and view, starts the MIDlet
 * and sets up audio. On resign or an audio interruption it freezes timers, ignores touches, pauses
 * the MIDlet and fades or disposes the players. Each activation after launch schedules activate
 * half a second later, which restores audio, timers and touches and re-notifies the current
 * Canvas. The static flags carry this state between the handlers.
 */
#include "shell/kroxAppDelegate.h"

#include <cstdio>

#include "com/velmora/m3g/GraphicsFlusher.h"
#include "com/velmora/platform/media/AudioMixer.h"
#include "com/velmora/platform/media/AudioPlayer.h"
#include "com/velmora/platform/sensor/AcceleratorEventDispatcher.h"
#include "defaultpkg/MIDletEnvironment.h"
#include "javax/microedition/lcdui/Canvas.h"
#include "javax/microedition/lcdui/Display.h"
#include "javax/microedition/midlet/MIDlet.h"
#include "platform/RunLoop.h"
#include "shell/Application.h"
#include "shell/ShellServices.h"
#include "shell/kroxView.h"
#include "shell/kroxViewController.h"

using com::velmora::memory::Reference;
using com::velmora::platform::media::AudioMixer;
using com::velmora::platform::media::AudioPlayer;
using javax::microedition::midlet::MIDlet;

namespace shell {

// Cleared by the first applicationDidBecomeActive, so the activation that comes with launch does
// not run activate.
bool kroxAppDelegate::_isLaunching = true;
bool kroxAppDelegate::_isIgnoringTouches = false;
// An interruption sets this false, so the resign that may follow does not fade players it already
// disposed. Each later resign or activate sets it back to true.
bool kroxAppDelegate::_shouldFadeOutPlayers = false;
Reference<MIDlet> kroxAppDelegate::_midlet;

namespace {
kroxAppDelegate* theDelegate = nullptr;

// The guard makes repeated calls harmless. A resign followed by an interruption begins ignoring
// interaction events once, and the single activate ends it once.
void beginIgnoringTouches() {
    if (!kroxAppDelegate::_isIgnoringTouches) {
        kroxAppDelegate::_isIgnoringTouches = true;
        Application::shared()->beginIgnoringInteractionEvents();
    }
}

void endIgnoringTouches() {
    if (kroxAppDelegate::_isIgnoringTouches) {
        kroxAppDelegate::_isIgnoringTouches = false;
        Application::shared()->endIgnoringInteractionEvents();
    }
}
} // namespace

kroxAppDelegate::kroxAppDelegate(Application& application) : application_(application) {
    theDelegate = this;
    // These flags are static and outlive any instance, so a new delegate in the same process
    // starts from the launch state.
    _isLaunching = true;
    _isIgnoringTouches = false;
    _shouldFadeOutPlayers = false;
    // A launch starts with the timers running, whatever state an earlier run in this
    // process ended in (a run that ended while resigned left them frozen).
    endIgnoringTimer();
}

kroxAppDelegate::~kroxAppDelegate() {
    if (theDelegate == this)
        theDelegate = nullptr;
}

void kroxAppDelegate::setAudioCategoryAndActivate() {
    host::AudioSession& session = host::AudioSession::current();
    session.setCategory(AudioPlayer::canPlayMusic() ? host::AudioSession::Category::SoloAmbientSound
                                                    : host::AudioSession::Category::AmbientSound);
    session.setActive(true);
}

void kroxAppDelegate::applicationDidFinishLaunching() {
    std::string error;
    // On either failure the failure is recorded and launch stops before the MIDlet starts, so the
    // later handlers find no MIDlet.
    if (!application_.createWindow(&error)) {
        std::fprintf(stderr, "krox: %s\n", error.c_str());
        application_.noteFailure(error);
        return;
    }
    viewController_ = std::make_unique<kroxViewController>(application_);
    contentView_ = viewController_->view();
    if (!contentView_) {
        const std::string why = "cannot draw on the screen: " + viewController_->loadError();
        std::fprintf(stderr, "krox: %s\n", why.c_str());
        application_.noteFailure(why);
        return;
    }
    com::velmora::platform::sensor::AcceleratorEventDispatcher::init();
    // The flusher needs the view before startApp lets the MIDlet draw.
    com::velmora::m3g::GraphicsFlusher::getInstance()->setView(contentView_);

    _midlet = defaultpkg::MIDletEnvironment::initializeMIDletEnvironment();
    if (_midlet)
        _midlet->startApp();

    application_.setIdleTimerDisabled(true);
    host::AudioSession::current().initialize(
        [this](host::AudioSession::Interruption state) { audioSessionNotification(this, state); });
    setAudioCategoryAndActivate();
    // Set after launch so the first resign fades the players.
    _shouldFadeOutPlayers = true;
    application_.makeKeyAndVisible();
}

void kroxAppDelegate::applicationWillResignActive() {
    beginIgnoringTimer();
    beginIgnoringTouches();
    if (_midlet)
        _midlet->pauseApp();
    if (_shouldFadeOutPlayers) {
        AudioPlayer::fadeOutPlayers();
        AudioMixer::fadeOutPlayers();
    }
    _shouldFadeOutPlayers = true;
}

void kroxAppDelegate::applicationDidBecomeActive() {
    if (_isLaunching) {
        _isLaunching = false;
        return;
    }
    host::RunLoop& loop = host::RunLoop::main();
    // Audio, timers and touches come back only when this delayed call runs activate, not at the
    // moment of activation.
    loop.addTimer(loop.clock().now() + 0.5, 0, &kroxAppDelegate::activate);
}

void kroxAppDelegate::activate() {
    // The session is made active before the players restart. After the timers and touches resume,
    // a current Canvas is told it is shown again. Other displayables are skipped because
    // queryInterface gives null for them.
    setAudioCategoryAndActivate();
    AudioPlayer::restartPlayers();
    AudioMixer::restart();
    AudioPlayer::fadeInPlayers();
    AudioMixer::fadeInPlayers();
    _shouldFadeOutPlayers = true;
    endIgnoringTimer();
    endIgnoringTouches();
    if (!_midlet)
        return;
    Reference<javax::microedition::lcdui::Display> display =
        javax::microedition::lcdui::Display::getDisplay(nullptr);
    Reference<javax::microedition::lcdui::Displayable> current = display->getCurrent();
    if (!current)
        return;
    auto* canvas = static_cast<javax::microedition::lcdui::Canvas*>(
        current->queryInterface(javax::microedition::lcdui::Canvas::CLASS_ID));
    if (canvas)
        canvas->invokeShowNotify();
}

// Begin pauses everything and deactivates the session. End only reactivates the session, so timers
// and touches stay frozen until activate runs.
void kroxAppDelegate::audioSessionNotification(kroxAppDelegate* delegate,
                                               host::AudioSession::Interruption state) {
    switch (state) {
    case host::AudioSession::Interruption::Begin:
        if (_midlet)
            _midlet->pauseApp();
        beginIgnoringTimer();
        beginIgnoringTouches();
        _shouldFadeOutPlayers = false;
        AudioPlayer::disposePlayers();
        host::AudioSession::current().setActive(false);
        break;
    case host::AudioSession::Interruption::End:
        setAudioCategoryAndActivate();
        break;
    }
}

void kroxAppDelegate::applicationWillTerminate() {
    // The flusher goes first, then the MIDlet is destroyed and its environment finalized, then the
    // sensor and audio are cleaned up.
    com::velmora::m3g::GraphicsFlusher::deleteInstance();
    if (_midlet) {
        _midlet->invokeDestroyApp(false);
        defaultpkg::MIDletEnvironment::finalizeMIDletEnvironment(_midlet);
        _midlet = nullptr;
    }
    com::velmora::platform::sensor::AcceleratorEventDispatcher::cleanup();
    AudioPlayer::cleanup();
}

} // namespace shell
