#pragma once
// Shared fixture of the intro's and the cut scenes' tests: MatchFixture (the match
// tables, both wrestlers reset, clocks at 0, sounds recorded) with the intro view
// current, the arena lights created for venue 0 and the statics the intro reads but
// no earlier test resets (the light scene, the crowd flashes, the extra character's
// look, the trigger).
//
// introFrame() is one frame of the intro view on stepped clocks: directIntroFrame()
// (both clocks advance 60 ms, the director, operation 7, runs, the view's text box
// ticks), then the effects driver with masks 1 and 6.
// runIntro() plays frames until the scene posts trigger 92, moving on from the
// declaration's text (state 1) as a player would after a second, and notes every
// intro state entered with the wrestler entering.
//
//     launch(0, 3);                      // cut scene 0 at venue 3
//     std::vector<IntroStep> log = runIntro();

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/match/EntrancePaths.h"
#include "defaultpkg/ui/TextBox.h"
#include "support/MatchFixture.h"

namespace testing_support {

// An intro state entered, with the wrestler then entering.
struct IntroStep {
    int state;
    bool opponentEnters;
    bool operator==(const IntroStep&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const IntroStep& e) {
        return os << e.state << (e.opponentEnters ? "o" : "p");
    }
};

// One frame of the intro view's director on stepped clocks: both clocks advance 60 ms,
// operation 7 runs, then the view's text box ticks, as the view handler ticks it.
constexpr int kIntroFrameMs = 60;
inline void directIntroFrame() {
    using A = defaultpkg::AppZEBKROX;
    A::_clock->_time += kIntroFrameMs;
    A::gameClock->_time += kIntroFrameMs;
    A::Instance->hook_tickGameIntro();
    if (A::_textBox)
        A::_textBox->_tick();
}

class IntroFixture : public MatchFixture {
protected:
    static constexpr int INTRO_FRAME_MS = kIntroFrameMs;

    void SetUp() override {
        MatchFixture::SetUp();
        if (HasFatalFailure())
            return;
        A::_currentView = defaultpkg::View::GameIntro;
        A::matchVenue = 0;
        A::SCENE = 0;
        A::createSceneLights();
        A::cameraFlashProbability = 0;
        A::cameraFlashProbabilityTarget = 0;
        A::additionalModelSwitched = false;
        A::matchRules = defaultpkg::MatchRule::STANDARD;
        A::_lastTrigger = defaultpkg::Trigger::NONE;
        A::_clock->_time = 1000;
        A::gameClock->_time = 1000;
    }

    // Cut scene `id` in the arena of `venue`, as the intro view's entry launches it.
    static void launch(int id, int venue = 0) {
        A::matchVenue = venue;
        A::SCENE = defaultpkg::entrance::sceneOfVenue(venue);
        A::_lastTrigger = defaultpkg::Trigger::NONE;
        A::launchCutScene(id);
    }

    static void introFrame() {
        directIntroFrame();
        A::fxPaint(1);
        A::fxPaint(6);
    }

    static A::Ref<defaultpkg::Wrestler> entering() { return A::isOpponentIntro ? A::opponent : A::player; }

    // Frames until trigger 92 (at most `frames`); `look` runs after each frame in which
    // a state was entered (also for the state the launch entered, before any frame).
    std::vector<IntroStep> runIntro(int frames = 3000, const std::function<void()>& look = {}) {
        std::vector<IntroStep> log{{A::introState, A::isOpponentIntro}};
        if (look)
            look();
        for (int f = 0; f < frames && A::_lastTrigger != defaultpkg::Trigger::LOADED; ++f) {
            const int before = A::introState;
            const bool opponentBefore = A::isOpponentIntro;
            // The player reads the declaration for a second, then moves on.
            if (A::introState == 1 && A::_clock->_time - A::introStateStartTime >= 1000)
                A::Instance->hook_nextIntroState();
            else
                introFrame();
            if (A::introState != before || A::isOpponentIntro != opponentBefore) {
                log.push_back({A::introState, A::isOpponentIntro});
                if (look)
                    look();
            }
        }
        return log;
    }
};

} // namespace testing_support
