#pragma once
// The tutorials' player (shell/TutorialPilot.h) at the logic level: its touches go to
// the game as the canvas delivers them, through a PointerScript, and its ring commands
// run the command's operation as the match view's button does.
//
//     TutorialPilot pilot;
//     touchFrame([&](PointerScript& t) { pilot.fingers(t); });

#include "shell/TutorialPilot.h"
#include "support/PointerScript.h"

namespace testing_support {

class TutorialPilot {
public:
    void fingers(PointerScript& t) {
        ScriptFingers fingers{t};
        pilot_.fingers(fingers);
    }

private:
    struct ScriptFingers final : shell::Fingers {
        explicit ScriptFingers(PointerScript& script) : t(script) {}
        void press(int x, int y, int id) override { t.press(x, y, id); }
        void move(int x, int y, int id) override { t.move(x, y, id); }
        void release(int x, int y, int id) override { t.release(x, y, id); }
        void ringCommand(bool enter) override {
            using A = defaultpkg::AppZEBKROX;
            if (enter)
                A::Instance->hook_enterRing();
            else
                A::Instance->hook_exitRing();
        }
        PointerScript& t;
    };

    shell::TutorialPilot pilot_;
};

} // namespace testing_support
