// The entrance light programs: three scripted light shows on the application clock.
// Program 0 accompanies the opponent's entrance, program 1 the player's, program 2
// only switches the truss lights of set 15 on. Each program is a small state machine
// ticked by the intro: a tick first runs the entry actions of a state just entered,
// then tests its way out; a transition takes effect at once, its new state's entry
// actions on the next tick (unless the transition runs some itself). The actions
// switch sets on, colour them and start light effects on the effects list, which
// every program change clears.
//
// The orders below are the order of the effects on the list and of the draws from
// the shared generator.

#include <initializer_list>

#include "defaultpkg/match/MatchLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t PROGRAMS = 3;
constexpr std::int32_t PROGRAM_HEAL = 0;
constexpr std::int32_t PROGRAM_FACE = 1;
constexpr std::int32_t PROGRAM_TRUSS = 2;
constexpr std::int32_t TRUSS_SET = 15;
constexpr std::int32_t WHITE = 0xFFFFFF;
constexpr std::int32_t FULL = 1024;
constexpr std::int32_t ENDLESS = -1;

// The sets of lights beside the entrance and on the far side that twinkle.
constexpr std::initializer_list<std::int32_t> WALL_SETS = {9, 10, 11, 12, 18, 19, 20};
constexpr std::initializer_list<std::int32_t> HEAL_TWINKLE_SETS = {9, 10, 11, 12, 18, 19, 20, 17};

std::int32_t now() {
    return A::_clock->getTime();
}
std::int32_t since(std::int32_t start) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now()) - static_cast<std::uint32_t>(start));
}
std::int32_t pick(std::int32_t n) {
    return A::getPositiveRandom(n);
}

void on(std::int32_t set) {
    A::turnSceneLightSetOn(set);
}
void colour(std::int32_t set, std::int32_t column) {
    A::setSceneLightSetColor(set, column, false);
}
void white(std::int32_t set) {
    A::setSceneLightSetColor(set, WHITE, true);
}
// The brightness of the set's first light, where its fades start.
std::int32_t current(std::int32_t set) {
    return A::getSceneLightBrightness(A::lightSets[set][0]);
}
void fadeOut(std::int32_t set, std::int32_t ms, std::int32_t delay = 0) {
    A::fxCreate(A::FX_FADE_LIGHT_SET, A::FX_LAYER_AFTER_HUD, set, ms, current(set), 0, delay);
}
void moveTo(std::int32_t set, std::int32_t position, std::int32_t ms) {
    A::fxCreate(A::FX_MOVE_LIGHT_SET, A::FX_LAYER_AFTER_HUD, set, position, ms, 0, 0);
}
void twinkle(std::int32_t set) {
    A::fxCreate(A::FX_TWINKLE_LIGHT_SET, A::FX_LAYER_AFTER_HUD, set, ENDLESS, 300, 200, 0);
}
void darkenAll() {
    for (std::int32_t light = 0; light < A::LIGHT_COUNT; ++light) {
        A::setSceneLightColor(light, WHITE, true);
        A::setSceneLightBrightness(light, 0);
        A::turnSceneLightOff(light);
    }
}

void enter(std::int32_t program, std::int32_t state) {
    A::lightProgramState[program] = state;
    A::lightProgramStateStartTime[program] = now();
    A::lightProgramStateEntered[program] = true;
}
// Whether the state's entry actions are due, clearing the mark.
bool entering(std::int32_t program) {
    const bool due = A::lightProgramStateEntered[program];
    A::lightProgramStateEntered[program] = false;
    return due;
}
void stop(std::int32_t program) {
    A::resetSceneLightEffects();
    darkenAll();
    A::lightProgramRunning[program] = false;
}

// ---------------------------------------------------------------------------
// Program 1
// ---------------------------------------------------------------------------

// The outer spot lights sweep and pulse in warm colours, their middle lights dark.
void faceSweep() {
    for (std::int32_t set : {0, 2}) {
        on(set);
        colour(set, 15 + pick(45));
    }
    for (std::int32_t set : {0, 2})
        moveTo(set, FULL, 800);
    for (std::int32_t set : {0, 2})
        A::createFxStroboSet(set, 800, 0, 0, 400);
    A::turnSceneLightOff(1);
    A::turnSceneLightOff(7);
}

void faceCentre() {
    on(1);
    A::setSceneLightPosSet(1, 512);
    colour(1, pick(20));
    A::createFxStroboSet(1, 800, 0, 0, 400);
}

// The burst as the wrestler steps out: the spot lights fade, the walls twinkle.
void faceBurst() {
    A::resetSceneLightEffects();
    darkenAll();
    for (std::int32_t set : {0, 2}) {
        on(set);
        colour(set, pick(14));
        fadeOut(set, 500);
        A::setSceneLightPosSet(set, 512);
    }
    for (std::int32_t set : {3, 4, 5, 6}) {
        on(set);
        colour(set, 10);
        fadeOut(set, 800);
        moveTo(set, FULL, 800);
    }
    for (std::int32_t set : WALL_SETS) {
        on(set);
        colour(set, pick(60));
        twinkle(set);
    }
}

// On the way to state 3, at once.
void faceWalkStart() {
    A::resetSceneLightEffects();
    darkenAll();
    on(12);
    twinkle(12);
    for (std::int32_t set : {3, 4}) {
        on(set);
        colour(set, 20);
    }
    A::createFxStroboSet(3, ENDLESS, 0, 460, 250);
    A::createFxStroboSet(4, ENDLESS, 0, 360, 300);
}

// Every 960 ms of the walk: the sweep again, a chase down the wall rows, and the
// towers' lower spots swinging back and forth.
void faceWalk() {
    faceSweep();
    for (std::int32_t k = 0; k < 6; ++k) {
        const std::int32_t set = 23 + k;
        on(set);
        fadeOut(set, 150, 150 * k);
        A::setSceneLightSetBrightness(set, 0);
    }
    const std::int32_t target = 256 - A::lightPos[9];
    for (std::int32_t set : {3, 4})
        moveTo(set, target, 800);
}

// ---------------------------------------------------------------------------
// Program 0
// ---------------------------------------------------------------------------

// Set 0 sweeps from position 0, set 1 stands in the middle, set 2 at 1024; the last
// light of sets 0 and 2 points the other way.
void healBeams() {
    A::setSceneLightPosSet(0, 0);
    A::setSceneLightPos(2, FULL);
    A::setSceneLightPosSet(1, 512);
    A::setSceneLightPosSet(2, FULL);
    A::setSceneLightPos(8, 0);
}

void healSpot(std::int32_t set, std::int32_t max) {
    on(set);
    white(set);
    A::setSceneLightSetBrightnessBoundaries(set, 0, max);
}

void healFlare() {
    A::resetSceneLightEffects();
    for (std::int32_t set : {0, 1, 2}) {
        on(set);
        white(set);
    }
    healBeams();
    for (std::int32_t set : WALL_SETS) {
        on(set);
        white(set);
    }
    for (std::int32_t set : {0, 1, 2, 9, 10, 11, 12, 18, 19, 20, 17})
        fadeOut(set, 500);
}

void healGlow() {
    for (std::int32_t set : HEAL_TWINKLE_SETS) {
        on(set);
        colour(set, 62 + pick(8));
        twinkle(set);
    }
    for (std::int32_t set : {0, 1, 2}) {
        on(set);
        colour(set, 62 + pick(8));
    }
    healBeams();
    A::createFxStroboSet(0, ENDLESS, 0, 0, 300);
    A::createFxStroboSet(1, ENDLESS, 0, 0, 350);
    A::createFxStroboSet(2, ENDLESS, 0, 0, 200);
}

// Sets swung across the floor and faded, in turn.
void healSwing(std::int32_t first, std::int32_t second, bool bounded) {
    for (std::int32_t set : {first, second}) {
        on(set);
        white(set);
        moveTo(set, FULL, 800);
        fadeOut(set, 800);
        if (bounded)
            A::setSceneLightSetBrightnessBoundaries(set, 0, 700);
    }
}

} // namespace

void AppZEBKROX::startLightProgram(std::int32_t program) {
    resetSceneLightEffects();
    for (std::int32_t light = 0; light < LIGHT_COUNT; ++light) {
        setSceneLightBrightness(light, 0);
        turnSceneLightOff(light);
    }
    for (std::int32_t p = 0; p < PROGRAMS; ++p) {
        lightProgramRunning[p] = false;
        lightProgramState[p] = 0;
    }
    if (program == PROGRAM_HEAL)
        startLpHeal();
    else if (program == PROGRAM_TRUSS)
        on(TRUSS_SET);
    else if (program != PROGRAM_FACE)
        return;
    lightProgramState[program] = 0;
    lightProgramStateStartTime[program] = now();
    lightProgramStateEntered[program] = true;
    lightProgramRunning[program] = true;
    lightProgramStartTime[program] = now();
}

void AppZEBKROX::startLpHeal() {
    for (std::int32_t set : HEAL_TWINKLE_SETS) {
        on(set);
        colour(set, 62 + pick(14));
        twinkle(set);
    }
}

void AppZEBKROX::tickLightPrograms() {
    for (std::int32_t p = 0; p < PROGRAMS; ++p) {
        if (!lightProgramRunning[p])
            continue;
        if (p == PROGRAM_HEAL)
            tickLpHeal(p);
        else if (p == PROGRAM_FACE)
            tickLpFace(p);
    }
}

void AppZEBKROX::tickLpFace(std::int32_t program) {
    const std::int32_t t = since(lightProgramStartTime[program]);
    const std::int32_t s = since(lightProgramStateStartTime[program]);
    const bool entry = entering(program);
    switch (lightProgramState[program]) {
    case 0:
        if (entry)
            faceSweep();
        if (s > 530)
            enter(program, 1);
        break;
    case 1:
        if (entry)
            faceCentre();
        if (t > 6930)
            enter(program, 2);
        else if (s > 430)
            enter(program, 0);
        break;
    case 2:
        if (entry)
            faceBurst();
        if (t > 7747) {
            enter(program, 3);
            faceWalkStart();
        }
        break;
    case 3:
        if (entry)
            faceWalk();
        colour(12, pick(60));
        if (t > 29110)
            enter(program, 4);
        else if (s > 960)
            enter(program, 3);
        break;
    default:
        stop(program);
        break;
    }
}

void AppZEBKROX::tickLpHeal(std::int32_t program) {
    const std::int32_t t = since(lightProgramStartTime[program]);
    const std::int32_t s = since(lightProgramStateStartTime[program]);
    const bool entry = entering(program);
    switch (lightProgramState[program]) {
    case 0:
        if (t > 70)
            enter(program, 1);
        break;
    case 1:
        if (entry) {
            healSpot(0, 800);
            setSceneLightPosSet(0, 0);
            setSceneLightPos(2, FULL);
            createFxStroboSet(0, ENDLESS, 605, 0, 375);
        }
        if (t > 490)
            enter(program, 2);
        break;
    case 2:
        if (entry) {
            healSpot(1, 900);
            setSceneLightPosSet(1, 512);
            createFxStroboSet(1, ENDLESS, 605, 0, 375);
        }
        if (t > 1200)
            enter(program, 3);
        break;
    case 3:
        if (entry) {
            healSpot(2, 800);
            setSceneLightPosSet(2, FULL);
            setSceneLightPos(8, 0);
            createFxStroboSet(2, ENDLESS, 605, 0, 375);
        }
        if (t > 13500)
            enter(program, 4);
        break;
    case 4:
        if (entry)
            healFlare();
        if (t > 15000)
            enter(program, 5);
        break;
    case 5:
        if (entry)
            healGlow();
        if (t > 22200)
            enter(program, 6);
        break;
    case 6:
    case 7: {
        const std::int32_t state = lightProgramState[program];
        if (entry)
            healSwing(state == 6 ? 3 : 5, state == 6 ? 4 : 6, state == 7);
        if (s > 450)
            enter(program, state == 6 ? 7 : 6);
        if (t > 29400)
            enter(program, 8);
        break;
    }
    default:
        stop(program);
        break;
    }
}

} // namespace defaultpkg
