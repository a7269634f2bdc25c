// The pin and submission struggles as the action ring shows them: battlePosition runs
// from 0 to 1000, high in the player's favour, and moves each step by the speed of a
// correct pad, a wrong one or none (the controls apply them); the pad asked for
// changes every battleDirectionChangeInterval ticks, set from the health of the
// wrestler underneath. Also the reversal pie's animation.

#include "defaultpkg/match/MatchLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t HELD_ATTRIBUTE = 2;
constexpr std::int32_t BATTLE_MIDDLE = 500;
// Battle prompts: right, down and left (up is never asked).
constexpr std::int32_t BATTLE_PROMPTS = 3;

// Speeds in battlePosition per step from the constants' steps per 1000.
void setBattleSpeeds(std::int32_t noKey, std::int32_t correct, std::int32_t full) {
    A::battleNoKeySpeed = A::battleWrongKeySpeed = (full / noKey) * 2;
    A::battleCorrectKeySpeed = (full / correct) * 2;
}

void newPrompt() {
    A::battleDirection = A::getPositiveRandom(BATTLE_PROMPTS);
    A::battleDirectionChangeTick = A::gameTick;
}

} // namespace

void AppZEBKROX::setPieAnim(std::int32_t pie) {
    pieAnim = pie;
    pieAnimState = 0;
    pieAnimFrameTime = 1;
    pieAnimTimer = 1;
}

void AppZEBKROX::initPin(bool pinnerIsPlayer) {
    createFxGameMessage(pinsScore(matchRules) ? Text::PIN_SCORED
                        : pinnerIsPlayer      ? Text::PLAYER_PINS
                                              : Text::PLAYER_PINNED);
    const std::int32_t h = (pinnerIsPlayer ? opponent : player)->health;
    const std::int32_t q = h * h / 1000;
    // One step from the pinner's end.
    battlePosition = pinnerIsPlayer ? BATTLE_WON - 1 : BATTLE_LOST;
    newPrompt();
    if (pinnerIsPlayer) {
        battleDirectionChangeInterval = 151 + (-137 * q) / 1000;
        setBattleSpeeds(CGameConstants::PLAYER_PIN_NO_KEY, CGameConstants::PLAYER_PIN_CORRECT_KEY, 1000);
    } else {
        battleDirectionChangeInterval = 21 + (105 * q) / 1000;
        setBattleSpeeds(CGameConstants::OPPONENT_PIN_NO_KEY, CGameConstants::OPPONENT_PIN_CORRECT_KEY, 1000);
    }
    pinCounter = 0;
}

void AppZEBKROX::initSubmission(bool holderIsPlayer) {
    createFxGameMessage(hasTimeLimit(matchRules) ? Text::HOLD_SCORED
                        : holderIsPlayer         ? Text::PLAYER_HOLDS
                                                 : Text::PLAYER_HELD);
    const Wrestler& held = *(holderIsPlayer ? opponent : player);
    const Wrestler& holder = *(holderIsPlayer ? player : opponent);
    std::int32_t v = 12 * (held.attributes[HELD_ATTRIBUTE] - holder.attributes[HELD_ATTRIBUTE]) + held.health;
    v = v < 0 ? 0 : v <= 1000 ? v * v : 1000000;
    const std::int32_t q = v / 1000;
    battlePosition = BATTLE_MIDDLE;
    newPrompt();
    if (holderIsPlayer) {
        battleDirectionChangeInterval = 86 + (-72 * q) / 1000;
        setBattleSpeeds(CGameConstants::PLAYER_SUBMISSION_NO_KEY,
                        CGameConstants::PLAYER_SUBMISSION_CORRECT_KEY, -1000);
    } else {
        battleDirectionChangeInterval = 43 + (57 * q) / 1000;
        setBattleSpeeds(CGameConstants::OPPONENT_SUBMISSION_NO_KEY,
                        CGameConstants::OPPONENT_SUBMISSION_CORRECT_KEY, -1000);
    }
}

} // namespace defaultpkg
