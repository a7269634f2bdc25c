// The match logic: the view-handler operations that start, pause, resume and stop it,
// the per-frame step (operation 9: the match clock, then tickGameLogic) and the rules
// of the ten match kinds that decide it, and the result announced by trigger 67 or 68
// once both wrestlers have come to rest.
//
// Sections:
//   [SECTION] Operations
//   [SECTION] The logic step
//   [SECTION] Rules
//   [SECTION] The end of a match
//
// Rules 0-6 start when the rules message has slid past (its end rings the bell and
// sets matchState 1); the tutorials (7-9) start with the logic. Match time is gameTick,
// two ticks a step.

#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/match/TutorialSteps.h"
#include "java/lang/StringBuffer.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// gameState.
constexpr std::int32_t GAME_STOPPED = 0;
constexpr std::int32_t GAME_RUNNING = 1;
constexpr std::int32_t GAME_PAUSED = 2;

constexpr std::int32_t RULES_MESSAGE_MS = 2500;
constexpr std::int32_t MUSIC_FADE_OUT_MS = 1000;
// Ticks alone outside the ring before the count-out.
constexpr std::int32_t COUNT_OUT_TICKS = 10 * TICKS_PER_SECOND;
// The loser cannot cross the ropes again while the match view lasts.
constexpr std::int32_t LOSER_RECOVERY_TICKS = 3600;
// The ring commands' status bits.
constexpr std::int32_t CAN_ENTER_RING = 1;
constexpr std::int32_t CAN_EXIT_RING = 2;
constexpr std::int32_t HINT_PENDING = 4;

bool decided() {
    return A::matchState == A::MATCH_STATE_WON || A::matchState == A::MATCH_STATE_LOST;
}

// Crossing the ropes, or about to.
bool crossingRopes(const Wrestler& w) {
    return w.state >= Wrestler::STATE_APPROACH_RING_EDGE && w.state <= Wrestler::STATE_EXIT_RING_RIGHT;
}

bool carries(const Wrestler& w) {
    return w.state == Wrestler::STATE_LIFT || w.state == Wrestler::STATE_CARRY ||
           w.state == Wrestler::STATE_CARRY_WALK;
}

bool grapples(const Wrestler& w) {
    return (w.state == Wrestler::STATE_GRAPPLE || w.state == Wrestler::STATE_HARD_GRAPPLE) &&
           w.opponent->state == Wrestler::STATE_GRAPPLED;
}

// A grapple ends with the grappler's move, but once the match is decided no move is
// offered (only getting up is): both let go and stand, or neither would ever come to
// rest and the result would never be posted.
void letGoOfTheGrapple(Wrestler& w) {
    w.setState(Wrestler::STATE_STAND);
    w.opponent->setState(Wrestler::STATE_STAND);
}

// States in which a match may end: standing, walking or running...
bool atRest(const Wrestler& w) {
    return w.state >= Wrestler::STATE_STAND && w.state <= Wrestler::STATE_RUN_AT_OPPONENT;
}
// ... and for the loser also lying, or being put into a hold or a pin.
bool loserAtRest(const Wrestler& w) {
    return atRest(w) || w.state == Wrestler::STATE_LYING_ON_BACK ||
           w.state == Wrestler::STATE_LYING_ON_STOMACH || w.state == Wrestler::STATE_RECEIVE_HOLD_SETUP ||
           w.state == Wrestler::STATE_RECEIVE_PIN_SETUP;
}

// A wrestler carried by a walking one hangs in front of its carrier.
void placeCarried(Wrestler& w) {
    if (w.state != Wrestler::STATE_CARRIED_WALK)
        return;
    const Wrestler& carrier = *w.opponent;
    w.direction = (carrier.direction + HALF_TURN) % TURN;
    w.displayDirection = (carrier.displayDirection + HALF_TURN) % TURN;
    w.x = carrier.x + A::sin(carrier.displayDirection + QUARTER_TURN, 12288);
    w.y = carrier.y + A::sin(carrier.displayDirection, 12288);
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Operations
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_startGameLogic() {
    gameClock->start();
    gameState = GAME_RUNNING;
    gameTick = 0;
    cameraShakeTick = cameraShakeStartTick = 0;
    // The tutorials have no rules message to wait for.
    matchState = isTutorialRule(matchRules) ? MATCH_STATE_STARTED : MATCH_STATE_NONE;
    Instance->notifyGameStart();
}

void AppZEBKROX::hook_pauseGameLogic() {
    gameClock->pause();
    gameState = GAME_PAUSED;
    stopMusic(MUSIC_FADE_OUT_MS);
}

void AppZEBKROX::hook_resumeGameLogic() {
    gameClock->start();
    gameState = GAME_RUNNING;
    gameResumed = true;
}

void AppZEBKROX::hook_stopGameLogic() {
    gameClock->stop();
    gameState = GAME_STOPPED;
    Instance->notifyGameEnd();
}

void AppZEBKROX::hook_tickGame() {
    gameClock->update();
    Instance->tickGameLogic();
}

// True while a match waits behind the pause and help screens, not while it runs: the
// screens of the pause menu show the match behind them by it.
bool AppZEBKROX::hook_isGameRunning() {
    return gameState == GAME_PAUSED;
}

void AppZEBKROX::endMatch(bool won) {
    matchState = won ? MATCH_STATE_WON : MATCH_STATE_LOST;
}

// ---------------------------------------------------------------------------
// [SECTION] The logic step
// ---------------------------------------------------------------------------

namespace {

void showRulesMessage() {
    A::initStringBuffer(A::getString(Text::RULES_MESSAGE));
    A::expandTag(A::sb, 0, A::getString(Text::RULE_NAMES + A::matchRules));
    const std::int32_t id =
        A::createFxMessageWithHorizontalSlide(A::sb->toString(), RULES_MESSAGE_MS, Sound::RING_BELL);
    if (id >= 0)
        return;
    // initGame has just emptied the effects list, so there is room; were there none,
    // the message's end would never come and the match would never start. Start it
    // now, as the message's end would.
    KROX_ASSERT(false, "no effect slot for the rules message");
    A::playSoundEffect(Sound::RING_BELL, 100);
    A::matchState = A::MATCH_STATE_STARTED;
    A::resetKeyEventBuffer();
}

void controlOpponent() {
    if (A::tutorialState == 0)
        A::tickAI();
    else
        tutorial::controlOpponent();
}

void publishRingCommands() {
    std::int32_t status = 0;
    if (A::matchState == A::MATCH_STATE_STARTED)
        status = (A::player->canEnterRing() ? CAN_ENTER_RING : 0) |
                 (A::player->canExitRing() ? CAN_EXIT_RING : 0) |
                 (A::Instance->hook_showHint() ? HINT_PENDING : 0);
    if (status == A::enterExitRingStatus)
        return;
    A::enterExitRingStatus = status;
    A::refreshCommands();
}

void applyRules();
void endTheMatch();

// What decides a match once the bell has rung: the computer's intention, the
// tutorial's lesson, the ring commands offered, the rules and the end.
void decide() {
    controlOpponent();
    if (decided())
        A::aiState = 0;
    A::tickTutorial();
    publishRingCommands();
    if (A::matchState == A::MATCH_STATE_STARTED)
        applyRules();
    if (decided())
        endTheMatch();
}

} // namespace

void AppZEBKROX::tickGameLogic() {
    if (gameTick == 0 && !isTutorialRule(matchRules))
        showRulesMessage();
    gameTick += TICKS_PER_STEP;
    tickControls();
    tutorial::gateKeys();
    player->tick();
    opponent->tick();
    placeCarried(*player);
    placeCarried(*opponent);
    // Before the bell the wrestlers move, but nothing decides anything.
    if (matchState != MATCH_STATE_NONE)
        decide();
    measureCharge();
}

// ---------------------------------------------------------------------------
// [SECTION] Rules
// ---------------------------------------------------------------------------

namespace {

void countOut() {
    Wrestler& p = *A::player;
    Wrestler& o = *A::opponent;
    const bool playerIn = p.isCollision(CollisionFlag::IN_RING);
    if (playerIn == o.isCollision(CollisionFlag::IN_RING)) {
        p.countOutStartTick = o.countOutStartTick = NOT_COUNTED;
    } else {
        Wrestler& outside = playerIn ? o : p;
        if (outside.countOutStartTick == NOT_COUNTED)
            outside.countOutStartTick = A::gameTick;
    }
    if (crossingRopes(p) || crossingRopes(o))
        p.countOutStartTick = o.countOutStartTick = NOT_COUNTED;
    if (o.countOutStartTick != NOT_COUNTED && A::gameTick - o.countOutStartTick > COUNT_OUT_TICKS)
        A::matchState = A::MATCH_STATE_WON;
    else if (p.countOutStartTick != NOT_COUNTED && A::gameTick - p.countOutStartTick > COUNT_OUT_TICKS)
        A::matchState = A::MATCH_STATE_LOST;
}

// The higher score wins, then the higher health; a draw goes to the computer.
void timeLimit() {
    if (A::gameTick < TIME_LIMIT_TICKS)
        return;
    const Wrestler& p = *A::player;
    const Wrestler& o = *A::opponent;
    const bool won = p.score != o.score ? p.score > o.score : p.health > o.health;
    A::matchState = won ? A::MATCH_STATE_WON : A::MATCH_STATE_LOST;
}

// The player's health is looked at first: both at 0 in one step lose the match.
void knockout() {
    if (A::player->health <= 0)
        A::matchState = A::MATCH_STATE_LOST;
    else if (A::opponent->health <= 0)
        A::matchState = A::MATCH_STATE_WON;
}

void applyRules() {
    if (hasCountOut(A::matchRules))
        countOut();
    if (hasTimeLimit(A::matchRules))
        timeLimit();
    if (A::matchRules == MatchRule::KNOCKOUT)
        knockout();
}

// ---------------------------------------------------------------------------
// [SECTION] The end of a match
// ---------------------------------------------------------------------------

void endTheMatch() {
    const bool won = A::matchState == A::MATCH_STATE_WON;
    Wrestler& winner = won ? *A::player : *A::opponent;
    Wrestler& loser = *winner.opponent;
    // The winner puts a carried loser down and gets up.
    if (winner.isProperty(WrestlerProperty::STANDING)) {
        if (carries(winner))
            winner.action(A::ACTION_THROW, 0);
        else if (carries(loser))
            loser.action(A::ACTION_THROW, 0);
        else if (grapples(winner) || grapples(loser))
            letGoOfTheGrapple(winner);
    } else {
        // A winner getting up out of its own pin or hold lets the loser go as the
        // pin's or hold's end would: only the winner's state ends the loser's, so a
        // loser left pinned or held would never come to rest and nothing be posted.
        if (winner.state == Wrestler::STATE_PIN && loser.state == Wrestler::STATE_PINNED)
            loser.setState(Wrestler::STATE_LYING_ON_BACK);
        else if (winner.state == Wrestler::STATE_HOLD && loser.state == Wrestler::STATE_IN_HOLD)
            loser.setState(Wrestler::STATE_LYING_ON_STOMACH);
        winner.action(A::ACTION_STAND_UP, 0);
    }
    loser.recoveryUntilTick = A::gameTick + LOSER_RECOVERY_TICKS;

    // A pin's count on screen finishes first.
    if (A::lastCounterMessageId >= 0 && fxSlotOf(A::lastCounterMessageId) >= 0 &&
        (A::player->state == Wrestler::STATE_PIN || A::opponent->state == Wrestler::STATE_PIN))
        return;
    if (!atRest(winner) || !loserAtRest(loser))
        return;
    // A knocked-out loser still on its feet goes down first.
    if (A::matchRules == MatchRule::KNOCKOUT && loser.isProperty(WrestlerProperty::STANDING)) {
        loser.setState(Wrestler::STATE_CRASH);
        return;
    }
    A::_lastTrigger = won ? CEvents::WIN : CEvents::LOSE;
}

} // namespace

} // namespace defaultpkg
