// Thread slots and the staged platform initialisation.
//
// Threads never run here (Thread::start does nothing), so the five slots are inert
// bookkeeping and the work their jobs describe runs on the main thread a step per
// frame: the platform initialisation as operation 119, one stage per call, then the
// load of resource group 1; the splash resources as operation 65.
//
// _platformInitializationState: 0 to 6 the stages, 7 to 19 the progress of the
// group-1 load, 20 done for good.

#include "defaultpkg/content/AudioPlayer.h"
#include "defaultpkg/framework/FrameworkLocal.h"
#include "java/lang/Thread.h"

namespace defaultpkg {

namespace {

constexpr std::int32_t FIRST_LOAD_STATE = 7;
constexpr std::int32_t LOAD_STATES = 12;
constexpr std::int32_t INITIALIZED = 20;
constexpr std::int32_t START_DELAY_MS = 500;
constexpr std::int32_t LOAD_STEP_SLEEP_MS = 10;

// One loader call for group 1; true when it completed.
bool tickPlatformLoad() {
    AppZEBKROX::Array<std::int8_t> groups = AppZEBKROX::readResourceGroupFromDatabase(Group::PLATFORM);
    if (AppZEBKROX::tickLoadingWithAdditionalOutfits(groups, nullptr))
        return true;
    // The loader keeps the total at 1 or more while a load runs.
    AppZEBKROX::_platformInitializationState =
        FIRST_LOAD_STATE + LOAD_STATES * AppZEBKROX::progressBar[1] / AppZEBKROX::progressBar[0];
    return false;
}

void runStage(std::int32_t state) {
    switch (state) {
    case 1:
        AppZEBKROX::_initFontSupport();
        break;
    case 2:
        AppZEBKROX::_initOutfitSupport();
        break;
    case 3:
        AppZEBKROX::_initTextBoxSupport();
        break;
    case 4:
        AppZEBKROX::_loadAudioData();
        AppZEBKROX::_musicOn = AudioPlayer::canPlayMp3();
        break;
    case 5:
        AppZEBKROX::_initStringSupport();
        break;
    default:
        break;
    }
}

void finishPlatformInitialization() {
    AppZEBKROX::_platformInitializationState = INITIALIZED;
    AppZEBKROX::_platformInitialized = true;
    AppZEBKROX::refreshCommands();
}

} // namespace

void AppZEBKROX::startThread(std::int32_t slot, std::int32_t priority) {
    Ref<Thread> thread(new Thread(Ref<java::lang::Runnable>(Instance)));
    thread->setPriority(priority);
    _threads[slot] = thread;
    thread->start();
}

void AppZEBKROX::run() {
    if (_threads == nullptr)
        return;
    Ref<Thread> current = Thread::currentThread();
    for (std::int32_t slot = 0; slot < THREAD_SLOTS; ++slot) {
        if (_threads[slot] == nullptr || _threads[slot] != current)
            continue;
        _runningThread(slot);
        if (!stopRequestedForCurrentThread(slot))
            _threads[slot] = nullptr;
        return;
    }
}

bool AppZEBKROX::stopRequestedForCurrentThread(std::int32_t slot) {
    return _threads == nullptr || _threads[slot] != Thread::currentThread();
}

void AppZEBKROX::hook_tickPlatformInitialization() {
    const std::int32_t state = _platformInitializationState;
    // Done is done: another call would start a new load of group 1, fading the music.
    if (state >= INITIALIZED)
        return;
    if (state < FIRST_LOAD_STATE) {
        runStage(state);
        _platformInitializationState = state + 1;
        return;
    }
    if (tickPlatformLoad()) {
        finishPlatformInitialization();
        _lastTrigger = Trigger::PLATFORM_INITIALIZED;
    }
}

void AppZEBKROX::hook_loadSplashResources() {
    if (tickLoadingWithAdditionalOutfits(readResourceGroupFromDatabase(Group::SPLASH), nullptr))
        _lastTrigger = Trigger::LOADED;
}

// The same work as one job; never started, since threads never run.
void AppZEBKROX::runThread_Initialization() {
    Thread::sleep(START_DELAY_MS);
    for (std::int32_t state = 1; state <= 5; ++state) {
        _platformInitializationState = state;
        runStage(state);
    }
    _platformInitializationState = FIRST_LOAD_STATE;
    while (!tickPlatformLoad())
        Thread::sleep(LOAD_STEP_SLEEP_MS);
    finishPlatformInitialization();
}

} // namespace defaultpkg
