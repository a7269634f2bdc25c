// Both wrestlers driven at random for 10,000 logic steps (20,000 match ticks), one test
// case per seed: the player by random joystick, flick and button inputs and random
// actions among those offered, the computer by a random intention every 36 ticks, a
// straight path to its target and random actions among those offered. After each
// wrestler's own tick: its state is one of the 92, it stands where the arena lets it
// (never past a limit, touching or not; a carried wrestler exactly in front of its
// carrier), its meters stay within 0-1000, its health never rises, and no wrestler
// waits more than 30 s in a state that only its partner ends. A failure names the seed and shows the last 50
// steps of both.
//
// The sanitizer build (KROX_SANITIZE) runs the first 5 seeds only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <sstream>
#include <string>

#include "support/MatchFixture.h"

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::Wrestler;
namespace Flag = defaultpkg::CollisionFlag;
namespace Arena = defaultpkg::Arena;
using A = AppZEBKROX;

#ifdef KROX_SANITIZE
constexpr int kSeeds = 5;
#else
constexpr int kSeeds = 50;
#endif
constexpr int kSteps = 10000;
constexpr int kAiPeriod = 36;         // ticks between intentions
constexpr int kLongestWait = 30 * 36; // 30 s of match time in ticks
constexpr int kHistory = 50;

bool partnerEnds(int s) {
    switch (s) {
    case 14:
    case 19:
    case 20:
    case 43:
    case 52:
    case 56:
    case 58:
    case 60:
    case 62:
    case 64:
    case 74:
    case 77:
    case 78:
    case 80:
    case 82:
        return true;
    default:
        return false;
    }
}

class WrestlerRandomTest : public testing_support::MatchFixture, public testing::WithParamInterface<int> {
protected:
    std::int64_t seed() const override { return GetParam(); }

    void SetUp() override {
        MatchFixture::SetUp();
        if (HasFatalFailure())
            return;
        rng.seed(static_cast<unsigned>(GetParam()));
        A::matchState = A::MATCH_STATE_STARTED;
        A::matchRules = GetParam() % defaultpkg::MatchRule::MENU_COUNT;
        // Weapons under the rules that have them.
        A::weaponCount = A::matchRules == 2 ? 2 : (A::matchRules == 1 || A::matchRules == 6) ? 1 : 0;
        for (int i = 0; i < A::weaponCount; ++i)
            A::insertWeapon(i);
        A::aiPrimaryReversalPossibility = 200;
        for (Wrestler* w : {&player(), &opponent()})
            for (int a = 0; a < 8; ++a)
                w->attributes[a] = 1 + static_cast<int>(rng() % 10);
        lastHealth[0] = lastHealth[1] = 1000;
    }

    int draw(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    // One of the bits of `actions`, evenly; 0 for none.
    int anyOf(int actions) {
        const int n = A::countBits(actions);
        if (n == 0)
            return 0;
        int k = draw(n);
        for (int bit = 1; bit != 0; bit <<= 1)
            if ((actions & bit) != 0 && k-- == 0)
                return bit;
        return 0;
    }

    // What the controls and the AI would feed the logic before a step.
    void drive() {
        Wrestler& p = player();
        Wrestler& o = opponent();
        // The computer acts inside its own tick, on what that tick offered: not when
        // the tick changed its state.
        if (A::gameTick % kAiPeriod == 0) {
            A::aiState = draw(13);
            // Busy, calm or idle for a while: idle lets the states run their course.
            const int pace[] = {4, 16, 1 << 20};
            playerPace = pace[draw(3)];
            opponentPace = pace[draw(3)];
        }
        if (draw(opponentPace) == 0 && o.stateStartTick != A::gameTick)
            o.action(anyOf(o.availableActions), 4096);
        // A straight path from the computer's cell to its target.
        A::aiPath[0] = A::aiPathTargetIndex;
        A::aiPath[1] = o.gridIndex;
        A::aiPathCount = 2;

        if (draw(20) == 0) {
            A::gameKeys = draw(3) == 0 ? 0 : 1;
            A::gameKeyAngle = draw(512);
        }
        A::gameKeysDoubleTapped = draw(60) == 0 ? 1 << (2 * draw(4)) : 0;
        A::gameKeysTapped = 0;
        A::gameActionButtonPressed = draw(2) == 0;
        A::gameSecondaryAction = draw(4) == 0;
        A::gameLoadedAction = draw(3) == 0 ? 0 : anyOf(p.availableActions);
        A::collarAngle = draw(600);
        // The pin and submission battles: each leans one way, the pads push it about.
        const bool battle = p.collarMode == 4 || p.collarMode == 5;
        if (battle && !inBattle)
            lean = draw(61) - 30;
        inBattle = battle;
        A::battlePosition = A::limitBetween(A::battlePosition + lean + draw(121) - 60, 0, 1000);

        if (draw(playerPace) == 0)
            p.action(anyOf(p.availableActions), A::collarAngle << 3);
        if (draw(3) == 0 && p.canReverse())
            p.reverse();
        if (draw(50) == 0 && (p.canEnterRing() || p.canExitRing()))
            p.enterOrExitRing();
        A::aiPrimaryReversalPossibility = A::limitBetween(A::aiPrimaryReversalPossibility, 0, 1000);
    }

    // How far a wrestler stands past where the arena lets it: beyond the ring's or the
    // barrier's limit, or inside the apron's square outside.
    static int excess(const Wrestler& w) {
        const int far = std::max(A::abs(w.x), A::abs(w.y));
        if ((w.collisionFlags & Flag::IN_RING) != 0)
            return far - Arena::RING_LIMIT;
        return std::max(far - Arena::BARRIER_LIMIT, Arena::APRON - far);
    }

    void afterTick(Wrestler& w) override {
        if (!failure.empty())
            return;
        const Wrestler& o = *w.opponent;
        const char* who = w.isPlayer ? "player" : "opponent";
        std::ostringstream why;
        if (w.state < 0 || w.state >= Wrestler::STATE_COUNT)
            why << who << " in state " << w.state;
        for (auto [name, value] : {std::pair{"health", w.health},
                                   {"stamina", w.stamina},
                                   {"special", w.special},
                                   {"knock rating", w.knockRating}})
            if (value < 0 || value > 1000)
                why << who << "'s " << name << " " << value << "; ";
        int& last = lastHealth[w.isPlayer ? 0 : 1];
        if (w.health > last)
            why << who << "'s health rose from " << last << " to " << w.health << "; ";
        last = w.health;
        if (w.state == Wrestler::STATE_CARRIED || w.state == Wrestler::STATE_CARRIED_WALK) {
            const int ex = o.x + A::cos(o.direction, Arena::CONTACT_DISTANCE);
            const int ey = o.y + A::sin(o.direction, Arena::CONTACT_DISTANCE);
            if (w.x != ex || w.y != ey)
                why << who << " carried at (" << w.x << ", " << w.y << "), not (" << ex << ", " << ey
                    << "); ";
        } else if (excess(w) > 0) {
            why << who << " at (" << w.x << ", " << w.y << ")"
                << (w.isCollision(Flag::IN_RING) ? " in" : " outside") << " the ring, opponent at (" << o.x
                << ", " << o.y << "); ";
        }
        if (partnerEnds(w.state) && A::gameTick - w.stateStartTick > kLongestWait)
            why << who << " waited " << A::gameTick - w.stateStartTick << " ticks in state " << w.state
                << "; ";
        if (!w.isPlayer) {
            history.push_back({A::gameTick, player().state, opponent().state});
            if (history.size() > kHistory)
                history.pop_front();
        }
        if (why.str().empty())
            return;
        std::ostringstream report;
        report << "seed " << GetParam() << ", tick " << A::gameTick << ": " << why.str()
               << "\nlast steps (tick: player opponent):";
        for (const Step& s : history)
            report << "\n  " << s.tick << ": " << s.player << " " << s.opponent;
        failure = report.str();
    }

    struct Step {
        int tick, player, opponent;
    };
    std::mt19937 rng;
    bool inBattle = false;
    int playerPace = 4;
    int opponentPace = 4;
    int lean = 0;
    int lastHealth[2] = {};
    std::deque<Step> history;
    std::string failure;
};

TEST_P(WrestlerRandomTest, StatesPositionsAndMetersStayInBounds) {
    for (int i = 0; i < kSteps && failure.empty(); ++i) {
        drive();
        step();
    }
    if (!failure.empty())
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Seeds, WrestlerRandomTest, testing::Range(1, kSeeds + 1));

} // namespace
