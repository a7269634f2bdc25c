// The computer opponent's intention: every logic step without a tutorial each of the
// 13 AI states gets a weight from the situation in the ring, and a new state is drawn
// by weight when the current one is no longer wanted. The computer control of the
// wrestler logic carries the state out. Also the computer's reversal penalty.
//
// The weights are written as rules over one side (OpponentAi.h): here always the
// computer against the player, with the ai* statics and the shared generator.

#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/match/OpponentAi.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
constexpr std::int32_t STANDING = WrestlerProperty::STANDING;
constexpr std::int32_t HOLDS_WEAPON = WrestlerProperty::HOLDS_WEAPON;
constexpr std::int32_t TIRED = WrestlerProperty::TIRED;
constexpr std::int32_t KNOCKED = WrestlerProperty::KNOCKED;

// The first ticks of a match the computer only waits.
constexpr std::int32_t OPENING_TICKS = 71;
// How long a waiting computer keeps waiting, on difficulty 0 and above, and after how
// long waiting can no longer be drawn.
constexpr std::int32_t PATIENCE_EASY = 108;
constexpr std::int32_t PATIENCE = 36;
constexpr std::int32_t WAITED_TOO_LONG = 72;
constexpr std::int32_t RETREAT_TICKS = 144;
constexpr std::int32_t COUNT_OUT_RETURN_TICKS = 253;
constexpr std::int32_t RETURN_FORCED = 16777215;

constexpr std::int32_t REVERSAL_PENALTY = 300;
constexpr std::int32_t WEAPON_FORBIDDEN_TICKS = 36;

// The wrestler's style (aiProfile, a roster value) is one of these.
bool styleIs(const Wrestler& w, std::initializer_list<std::int32_t> styles) {
    for (std::int32_t s : styles)
        if (w.aiProfile == s)
            return true;
    return false;
}

bool isIn(const Wrestler& w, std::initializer_list<std::int32_t> states) {
    for (std::int32_t s : states)
        if (w.state == s)
            return true;
    return false;
}

bool has(const Wrestler& w, std::int32_t property) {
    return (w.properties & property) != 0;
}

bool inRing(const Wrestler& w) {
    return (w.collisionFlags & CollisionFlag::IN_RING) != 0;
}

bool runningAt(const Wrestler& w) {
    return isIn(w, {Wrestler::STATE_RUN, Wrestler::STATE_ROPE_REBOUND});
}

bool recoveringOrShowing(const Wrestler& w) {
    return isIn(w, {Wrestler::STATE_RECOVER, Wrestler::STATE_SHOWBOAT});
}

bool onTheCorner(const Wrestler& w) {
    return isIn(w, {Wrestler::STATE_CLIMB_CORNER, Wrestler::STATE_ON_CORNER});
}

// The pin's and the hold's weight: more the further ahead and the weaker the opponent.
std::int32_t finishingWeight(std::int32_t lead, const Wrestler& other) {
    std::int32_t w = 10;
    if (lead > 20)
        w += 20;
    if (lead > 40)
        w += 30;
    if (other.health < 100)
        w += 70;
    return w;
}

class Weighing {
public:
    explicit Weighing(const ai::Side& side)
        : s_(side), o_(side.self), p_(side.other), w_(side.weights), t_(A::gameTick) {}

    void weigh() {
        for (std::int32_t i = 0; i < ai::STATES; ++i)
            w_[i] = 0;
        if (t_ <= OPENING_TICKS || o_.collarMode == CollarMode::REVERSAL) {
            w_[ai::WAIT] = 1;
            return;
        }
        lead_ = o_.health == 0 ? -100 : 100 * (o_.health - p_.health) / o_.health;
        if (wait() || strike())
            return;
        retreat();
        if (run())
            return;
        corner();
        grapple();
        weapon();
        showboat();
        recover();
        if (pinOrHold())
            return;
        returnToRing();
    }

private:
    bool free(std::int32_t state) const { return s_.forbidden[state] < t_; }
    // Only `state` gets a weight, 1.
    void only(std::int32_t state) {
        for (std::int32_t i = 0; i < ai::STATES; ++i)
            w_[i] = 0;
        w_[state] = 1;
    }

    // True when the computer keeps waiting.
    bool wait() {
        if (!free(ai::WAIT) || s_.state != ai::WAIT)
            return false;
        const std::int32_t waited = t_ - s_.stateChangeTick;
        const std::int32_t patience = A::difficultyLevel == 0 ? PATIENCE_EASY : PATIENCE;
        if (waited <= patience) {
            w_[ai::WAIT] = 1;
            return true;
        }
        if (waited > WAITED_TOO_LONG)
            w_[ai::WAIT] = -1;
        return false;
    }

    // True when a weapon in hand decides it: strike, nothing else weighed.
    bool strike() {
        if (!free(ai::STRIKE))
            return false;
        if (has(o_, HOLDS_WEAPON) && inRing(o_) == inRing(p_)) {
            w_[ai::STRIKE] = 1;
            return true;
        }
        std::int32_t& w = w_[ai::STRIKE];
        if (styleIs(o_, {0, 2}))
            w += 20;
        if (p_.health > 800)
            w += 50;
        if (p_.stamina < 200)
            w += 50;
        if (has(o_, STANDING))
            w += 30;
        if (recoveringOrShowing(p_))
            w += 30;
        if (runningAt(p_))
            w = 0;
        return false;
    }

    void retreat() {
        if (!free(ai::RETREAT))
            return;
        std::int32_t& w = w_[ai::RETREAT];
        if (p_.state == Wrestler::STATE_COLLAR)
            w += 20;
        if (!has(o_, STANDING))
            w += 30;
        if (o_.stamina < p_.stamina / 2)
            w += 30;
        if (onTheCorner(p_))
            w += 30;
        if (t_ - s_.stateChangeTick > RETREAT_TICKS || !inRing(o_))
            w = 0;
    }

    // True when the player runs while still recovering from a move: the computer runs
    // too, and nothing else is weighed.
    bool run() {
        if (!free(ai::RUN) || has(o_, TIRED))
            return false;
        if (runningAt(p_) && p_.recoveryUntilTick > t_) {
            only(ai::RUN);
            return true;
        }
        std::int32_t& w = w_[ai::RUN];
        if ((p_.collisionFlags & CollisionFlag::INSIDE_ROPES) != 0 && inRing(o_))
            w += 20;
        if (styleIs(o_, {1, 5}))
            w += 30;
        if (!inRing(o_) || has(o_, HOLDS_WEAPON))
            w = 0;
        if (inRing(o_) != inRing(p_))
            w = 0;
        return false;
    }

    void corner() {
        if (!free(ai::CORNER))
            return;
        std::int32_t& w = w_[ai::CORNER];
        if ((o_.collisionFlags & CollisionFlag::CORNERS) != 0 && o_.state != Wrestler::STATE_ON_CORNER)
            w += 20;
        if (!has(p_, STANDING))
            w += 20;
        if (has(p_, KNOCKED))
            w += 20;
        if (styleIs(o_, {1}))
            w += 20;
        if (recoveringOrShowing(p_))
            w += 20;
        if (has(o_, HOLDS_WEAPON) || !inRing(o_) || onTheCorner(p_))
            w = 0;
    }

    void grapple() {
        if (!free(ai::GRAPPLE))
            return;
        std::int32_t& w = w_[ai::GRAPPLE];
        if (has(o_, STANDING) && has(p_, STANDING) && o_.state != Wrestler::STATE_COLLAR)
            w += 40;
        if (has(p_, KNOCKED))
            w += 30;
        if (o_.special == METER_FULL)
            w += 40;
        if (has(o_, HOLDS_WEAPON) || !has(p_, STANDING) || runningAt(p_))
            w = 0;
    }

    void weapon() {
        if (!free(ai::WEAPON) || has(o_, HOLDS_WEAPON) ||
            (p_.availableActions & A::ACTION_PICK_UP_WEAPON) != 0)
            return;
        std::int32_t lying = -1;
        for (std::int32_t i = 0; i < A::weaponCount && lying < 0; ++i)
            if (A::weaponState[i] == WEAPON_LYING)
                lying = i;
        if (lying < 0)
            return;
        s_.weaponIndex = lying;
        std::int32_t& w = w_[ai::WEAPON];
        if (styleIs(o_, {6}))
            w += 30;
        if (A::matchRules == MatchRule::STREET_FIGHT)
            w += 30;
        if (lead_ < -80)
            w += 50;
    }

    void showboat() {
        if (!free(ai::SHOWBOAT) || o_.special >= METER_FULL || has(o_, HOLDS_WEAPON))
            return;
        std::int32_t& w = w_[ai::SHOWBOAT];
        w += 10;
        if (!has(p_, STANDING))
            w += 10;
        if (styleIs(o_, {3}))
            w += 10;
    }

    void recover() {
        if (free(ai::RECOVER) && (o_.availableActions & A::ACTION_RECOVER) != 0 && !has(o_, HOLDS_WEAPON))
            w_[ai::RECOVER] += 100 - o_.stamina / 10;
    }

    // True when the rules force the pin or the hold.
    bool pinOrHold() {
        if (!ai::mayPinOrHold(o_, p_))
            return false;
        const std::int32_t rules = A::matchRules;
        // Time-limit matches score pins and holds, timed-holds matches holds, so the
        // computer takes any it can; submission and timed-holds matches know no pins,
        // and a submission match forces the hold only on a wrestler without health.
        if (rules != MatchRule::SUBMISSION && rules != MatchRule::TIMED_HOLDS &&
            p_.state == Wrestler::STATE_LYING_ON_BACK && free(ai::PIN)) {
            if (rules == MatchRule::TIME_LIMIT) {
                only(ai::PIN);
                return true;
            }
            w_[ai::PIN] += finishingWeight(lead_, p_);
        } else if (p_.state == Wrestler::STATE_LYING_ON_STOMACH && free(ai::SUBMISSION)) {
            if (rules == MatchRule::TIME_LIMIT || rules == MatchRule::TIMED_HOLDS ||
                (rules == MatchRule::SUBMISSION && p_.health == 0)) {
                only(ai::SUBMISSION);
                return true;
            }
            w_[ai::SUBMISSION] += finishingWeight(lead_, p_);
        }
        return false;
    }

    void returnToRing() {
        if (!free(ai::RETURN_TO_RING))
            return;
        std::int32_t& w = w_[ai::RETURN_TO_RING];
        if (o_.countOutStartTick != NOT_COUNTED && t_ - o_.countOutStartTick > COUNT_OUT_RETURN_TICKS)
            w += RETURN_FORCED;
        if (has(o_, HOLDS_WEAPON))
            w += 100;
        if (inRing(o_))
            w = 0;
    }

    const ai::Side& s_;
    const Wrestler& o_;
    const Wrestler& p_;
    const A::Array<std::int32_t>& w_;
    const std::int32_t t_;
    std::int32_t lead_ = 0;
};

} // namespace

namespace ai {

// Pins and holds are possible: never in a knockout match or the third tutorial,
// anywhere in street fights and weapons matches, otherwise only with the opponent in
// the ring; and only by a standing wrestler.
bool mayPinOrHold(const Wrestler& self, const Wrestler& other) {
    const std::int32_t rules = A::matchRules;
    if (rules == MatchRule::KNOCKOUT || rules == MatchRule::TUTORIAL_3)
        return false;
    if (rules != MatchRule::STREET_FIGHT && rules != MatchRule::WEAPONS && !inRing(other))
        return false;
    return has(self, STANDING);
}

void weighStates(const Side& side) {
    Weighing(side).weigh();
}

std::int32_t chooseState(const com::velmora::memory::ArrayReference<std::int32_t>& weights,
                         std::int32_t current, java::util::Random& random) {
    std::int32_t sum = 0;
    for (std::int32_t s = 0; s < STATES; ++s) {
        if (weights[s] >= FORCED)
            return s;
        if (weights[s] > 0)
            sum += weights[s];
    }
    if (sum == 0 || weights[current] >= 1)
        return -1;
    const std::int32_t r = randomBelow(random.nextInt(), sum);
    std::int32_t total = 0;
    for (std::int32_t s = 0; s < STATES; ++s) {
        if (weights[s] > 0)
            total += weights[s];
        if (total > r)
            return s;
    }
    return -1;
}

} // namespace ai

void AppZEBKROX::tickAI() {
    calculateAIProbabilities();
    const std::int32_t s = ai::chooseState(aiStateProbability, aiState, *Clock::_Random);
    if (s >= 0)
        setAIState(s);
}

void AppZEBKROX::calculateAIProbabilities() {
    ai::weighStates({*opponent, *player, aiState, aiStateChangeTick, aiStateForbidden, aiStateProbability,
                     aiWeaponIndex});
}

void AppZEBKROX::setAIState(std::int32_t s) {
    if (s == ai::CORNER && s != aiState) {
        // One of the ring's four corner cells, at random.
        const std::int32_t x = getPositiveRandom(100) < 50 ? Arena::CORNER_CENTRE : -Arena::CORNER_CENTRE;
        const std::int32_t y = getPositiveRandom(100) < 50 ? Arena::CORNER_CENTRE : -Arena::CORNER_CENTRE;
        aiPathTargetIndex = aiConvertToGridIndex(x, y, true);
    }
    aiPreviousState = aiState;
    aiState = s;
    aiPreviousStateChangeTick = aiStateChangeTick;
    aiStateChangeTick = gameTick;
}

void AppZEBKROX::setAIStateForbidden(std::int32_t ticks) {
    aiStateForbidden[aiState] = gameTick + ticks;
}

bool AppZEBKROX::hasAIStateElapsed(std::int32_t ticks) {
    return gameTick - aiStateChangeTick > ticks;
}

void AppZEBKROX::aiCheckWeaponTarget() {
    if (aiWeaponIndex >= 0 && aiWeaponIndex < WEAPON_SLOTS && weaponState[aiWeaponIndex] == WEAPON_LYING)
        return;
    for (std::int32_t i = 0; i < weaponCount; ++i) {
        if (weaponState[i] == WEAPON_LYING) {
            aiWeaponIndex = i;
            return;
        }
    }
    // Nothing to fetch: the intention rests for a while.
    setAIStateForbidden(WEAPON_FORBIDDEN_TICKS);
}

std::int32_t AppZEBKROX::aiReversalPossibilityPenalty(std::int32_t attribute) {
    if (unbeatableSergeant)
        return 0;
    if (attribute <= 0)
        return REVERSAL_PENALTY;
    return REVERSAL_PENALTY / attribute;
}

} // namespace defaultpkg
