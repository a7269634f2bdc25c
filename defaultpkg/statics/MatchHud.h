#pragma once
// [SECTION] Statics: match HUD and touch controls.
// The action ring (the collar, its pie animation), the HUD's power bars and star
// flashes, and the tutorial's action bubble. Only the two arrays and the bubble are
// given values; the flash positions start at 0 on purpose, so the first frame of the
// first match starts its star flashes from position 0. Entry format: StaticLists.h.

#define KROX_STATICS_MATCH_HUD(X, RUN)                                                                       \
    X(Array<std::int32_t>, collarActions, newArray(5))                                                       \
    X(std::int32_t, collarActionState)                                                                       \
    X(std::int32_t, collarAnimPos)                                                                           \
    X(std::int32_t, collarPreviousLeft)                                                                      \
    X(std::int32_t, collarAngle)                                                                             \
    X(std::int32_t, lastReversedDir)                                                                         \
    X(std::int32_t, pieAnim)                                                                                 \
    X(bool, touchFeedbackDrawnInThisRender)                                                                  \
    X(std::int32_t, pieAnimState)                                                                            \
    X(std::int32_t, pieAnimFrameTime)                                                                        \
    X(std::int32_t, pieAnimTimer)                                                                            \
    X(std::int32_t, collarActionStateChangeTick)                                                             \
    X(Array<std::int32_t>, powerBarFlashCount, newArray(4))                                                  \
    X(std::int32_t, barPlayerFlashPos)                                                                       \
    X(std::int32_t, barEnemyFlashPos)                                                                        \
    X(std::int32_t, prevEffectTick)                                                                          \
    X(std::int32_t, alertY, 0)                                                                               \
    X(std::int32_t, alertDir, 1)                                                                             \
    X(std::int32_t, alertDirChangeTick)
