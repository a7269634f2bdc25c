#pragma once
// [SECTION] Statics: match, controls, AI, cut scenes, tutorial and effects.
// The match state and tick, touch controls and struggle bars, weapons, outro, fame
// calculator and credits, rules and venue, the two wrestlers, the AI with its path
// grid, cut scenes and intros, the tutorial, cheats, the effects list and the match
// clock. Entry format: StaticLists.h.

#define KROX_STATICS_MATCH(X, RUN)                                                                           \
    X(Array<std::int8_t>, fxType, newArray(FX_SLOTS))                                                        \
    X(std::int32_t, firstEmptyFx, 0)                                                                         \
    X(std::int32_t, currentMaxId, 0)                                                                         \
    X(Ref<Clock>, gameClock, new Clock(_clock))
