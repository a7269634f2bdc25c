/*
 * Runs the game's class initialisers and finalisers from one X-macro list, KROX_GAME_CLASSES,
 * which is expanded once per direction with a small per-class macro that turns each entry into a
 * call. AppZEBKROX is called by hand ahead of the list in both directions. The list, with the
 * constant holder classes spliced in through KROX_CONSTANT_HOLDERS, fixes the order of every other
 * call. Teardown walks the same order as setup, not the reverse. A class joins by adding its
 * X(name) line and including its header here, and it must declare static __clinit and
 * __clfinalize, since the expansion names them directly.
 */
#include "defaultpkg/StaticData.h"

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/FlagOnlyClasses.h"
#include "defaultpkg/content/AudioFile.h"
#include "defaultpkg/content/AudioPlayer.h"
#include "defaultpkg/framework/AppCanvas.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/framework/Config.h"
#include "defaultpkg/framework/DummyCanvas.h"
#include "defaultpkg/framework/FrameworkInterfaces.h"
#include "defaultpkg/framework/Midp1PauseCanvas.h"
#include "defaultpkg/framework/TickerTask.h"
#include "defaultpkg/match/Wrestler.h"
#include "defaultpkg/ui/TextBox.h"

namespace defaultpkg {

namespace {

// Every game class after the game class, in ASCII order of name (upper case, then
// '_'); each class that joins the game takes its place in this list.
#define KROX_GAME_CLASSES(X)                                                                                 \
    X(AnimationBlender)                                                                                      \
    X(AppCanvas)                                                                                             \
    X(AssertionFailedException)                                                                              \
    X(AudioFile)                                                                                             \
    X(AudioPlayer)                                                                                           \
    KROX_CONSTANT_HOLDERS(X)                                                                                 \
    X(Clock)                                                                                                 \
    X(ClockExtension)                                                                                        \
    X(Config)                                                                                                \
    X(DummyCanvas)                                                                                           \
    X(GameStates)                                                                                            \
    X(ICustomKeySupport)                                                                                     \
    X(ICustomLanguageSupport)                                                                                \
    X(ICustomLifetimeSupport)                                                                                \
    X(ICustomTextBoxSupport)                                                                                 \
    X(IFontSupport)                                                                                          \
    X(IListSupport)                                                                                          \
    X(IPersistenceSupport)                                                                                   \
    X(ISoundManipulation)                                                                                    \
    X(ISplashSupport)                                                                                        \
    X(IThreadSupport)                                                                                        \
    X(IViewHandlerHooks)                                                                                     \
    X(Midp1PauseCanvas)                                                                                      \
    X(PaletteTools)                                                                                          \
    X(RepaintTicker)                                                                                         \
    X(TextBox)                                                                                               \
    X(TickerTask)                                                                                            \
    X(Wrestler)                                                                                              \
    X(_IAppCanvas)                                                                                           \
    X(_ICommandSupport)                                                                                      \
    X(_ILanguageSupport)                                                                                     \
    X(_IMainControl)                                                                                         \
    X(_ITextBoxSupport)

} // namespace

// Reached from MIDletEnvironment::initializeMIDletEnvironment before the game object is
// constructed.
void StaticData::__clinit() {
    // The game class is set up first, ahead of every listed class.
    AppZEBKROX::__clinit();
// Turns each list entry into a call, so X(Clock) becomes Clock::__clinit(); it is undefined right
// after, so the finaliser can define its own macro in the same pattern.
#define KROX_CLASS_INIT(name) name::__clinit();
    // Expands to one call per name in list order, from AnimationBlender through _ITextBoxSupport,
    // so moving a name in the list moves its setup.
    KROX_GAME_CLASSES(KROX_CLASS_INIT)
#undef KROX_CLASS_INIT
}

// Reached from MIDletEnvironment::finalizeMIDletEnvironment at termination, so the game class and
// every listed class are finalised in one pass.
void StaticData::__clfinalize() {
    // Also finalised first, so the listed classes are finalised after the game class's reference
    // statics have been released.
    AppZEBKROX::__clfinalize();
// The same expansion with __clfinalize, so X(TextBox) becomes TextBox::__clfinalize().
#define KROX_CLASS_FINALIZE(name) name::__clfinalize();
    // Same list and same order, so the last class initialised is also the last finalised.
    KROX_GAME_CLASSES(KROX_CLASS_FINALIZE)
#undef KROX_CLASS_FINALIZE
}

} // namespace defaultpkg
