#pragma once
// Shared fixture of the tutorials' tests: MatchFixture with a tutorial match started as
// the views start one (start(rule): the tutorial's venue and cut scene, then
// operations 14 and 2), played on frames of the match view.
//
// play() runs frames with TutorialPilot's fingers until the tutorial posts trigger 69
// (or a frame limit), noting each tutorial state entered; a dialogue it asks for
// (trigger 70) is shown as the match view hands it over: the tutorial's cut scene
// runs its lines, the player moving on from each, and its view is left again.
// KROX_TUTORIAL_TRACE=1 prints a line a frame: the tutorial's state, text, bubble and
// completion, and each wrestler's state, actions and place.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/match/MatchVocabulary.h"
#include "defaultpkg/match/TutorialSteps.h"
#include "support/MatchFixture.h"
#include "support/TutorialPilot.h"

namespace testing_support {

// A dialogue shown: the tutorial state that asked for it, its first line and count.
struct TutorialDialogue {
    int state, first, count;
    bool operator==(const TutorialDialogue&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const TutorialDialogue& d) {
        return os << "{state " << d.state << ": " << d.first << " x" << d.count << "}";
    }
};

class TutorialFixture : public MatchFixture {
protected:
    // A tutorial match of `rule` (7, 8 or 9) entered and started, in its first state.
    void start(int rule) {
        const defaultpkg::tutorial::Tutorial& t = defaultpkg::tutorial::kTutorials[std::size_t(rule - 7)];
        A::matchVenue = t.venue;
        A::currentCutScene = t.cutScene;
        startMatch(rule);
        A::_lastTrigger = defaultpkg::Trigger::NONE;
        states = {A::tutorialState};
        dialogues.clear();
    }

    // Frames of the pilot until trigger 69; false when `frames` ran out first.
    bool play(int frames) {
        for (int f = 0; f < frames; ++f) {
            const int before = A::tutorialState;
            touchMatchFrame([&](PointerScript& t) { pilot.fingers(t); });
            if (A::tutorialState != before)
                states.push_back(A::tutorialState);
            if (std::getenv("KROX_TUTORIAL_TRACE"))
                trace(f);
            if (posted == defaultpkg::Trigger::TUTORIAL_DIALOGUE)
                showDialogue();
            if (posted == defaultpkg::Trigger::TUTORIAL_OVER)
                return true;
        }
        return false;
    }

    // The tutorial's cut scene as the dialogue view runs it: its lines one after the
    // other, then the match view again.
    void showDialogue() {
        dialogues.push_back(
            {A::tutorialState, A::tutorialDialogueFirstStringIndex, A::tutorialDialogueCount});
        A::_currentView = defaultpkg::View::GameIntro;
        A::_lastTrigger = defaultpkg::Trigger::NONE;
        A::launchCutScene(A::currentCutScene);
        for (int f = 0; f < 100 && A::_lastTrigger == defaultpkg::Trigger::NONE; ++f) {
            A::Instance->hook_tickGameIntro();
            if (A::introState == 27 || A::introState == 28)
                A::Instance->hook_nextIntroState();
        }
        A::Instance->hook_exitIntroState();
        A::_currentView = defaultpkg::View::Game;
        A::_lastTrigger = defaultpkg::Trigger::NONE;
    }

    static void trace(int f) {
        const auto& p = *A::player;
        const auto& o = *A::opponent;
        std::printf(
            "%5d t%d act%d tick%d cmp%d | p st%d cm%d av%x (%d,%d) sp%d stm%d | o st%d av%x (%d,%d) "
            "ai%d kn%d rd%d\n",
            f, A::tutorialState, A::tutorialAction, A::tutorialActionTick,
            A::tutorialCompleteTick == defaultpkg::NOT_SCHEDULED ? -1 : A::tutorialCompleteTick - A::gameTick,
            p.state, p.collarMode, p.availableActions, p.x, p.y, p.special, p.stamina, o.state,
            o.availableActions, o.x, o.y, A::aiState, o.properties & 64 ? 1 : 0, o.reverseDirections);
    }

    TutorialPilot pilot;
    std::vector<int> states;
    std::vector<TutorialDialogue> dialogues;
};

} // namespace testing_support
