#pragma once
// The application delegate: start-up, resign and become active, audio interruptions
// and termination, each mapped onto the game MIDlet, the audio players and the
// current screen. Everything runs on the main run loop.

#include <memory>

#include "com/velmora/memory/Reference.h"
#include "javax/microedition/midlet/MIDlet.h"
#include "platform/AudioSession.h"

namespace shell {

class Application;
class kroxView;
class kroxViewController;

class kroxAppDelegate {
public:
    explicit kroxAppDelegate(Application& application);
    ~kroxAppDelegate();

    void applicationDidFinishLaunching();
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    kroxViewController* viewController() const { return viewController_.get(); }
    kroxView* contentView() const { return contentView_; }

    // The audio session's interruption listener.
    static void audioSessionNotification(kroxAppDelegate* delegate, host::AudioSession::Interruption state);
    // Half a second after a become-active: audio, timers and touches come back and the
    // current screen is shown again.
    static void activate();

    // Process-wide state of the shell.
    static bool _isLaunching;
    static bool _isIgnoringTouches;
    static bool _shouldFadeOutPlayers;
    static com::velmora::memory::Reference<javax::microedition::midlet::MIDlet> _midlet;

private:
    static void setAudioCategoryAndActivate();

    Application& application_;
    std::unique_ptr<kroxViewController> viewController_;
    kroxView* contentView_ = nullptr; // owned by the view controller
};

} // namespace shell
