#pragma once
// [SECTION] Statics: fame, rewards and attributes.
// The fame timeline's stars, the reward animation with its icons, and the attribute
// points being assigned. All start empty; the career fills them. Fame values marked FP
// have 12 fraction bits. Entry format: StaticLists.h.

#define KROX_STATICS_FAME(X, RUN)                                                                            \
    X(Array<std::int32_t>, STARS_FAME, newArray(MAX_STARS))                                                  \
    X(Array<bool>, STARS_TYPE, newArray(MAX_STARS))                                                          \
    X(std::int32_t, numberOfStars)                                                                           \
    X(std::int32_t, cameraFameFP)                                                                            \
    X(std::int32_t, miniCameraFameFP)                                                                        \
    X(std::int32_t, magmaFameAdd)                                                                            \
    X(std::int32_t, miniMagmaFameAdd)                                                                        \
    X(std::int32_t, rewardAnimationFame)                                                                     \
    X(std::int32_t, rewardAnimationFameFP)                                                                   \
    X(std::int32_t, rewardAnimationCurrentFameEndFP)                                                         \
    X(std::int32_t, rewardAnimationFameEnd)                                                                  \
    X(std::int32_t, rewardAnimationSpeed)                                                                    \
    X(std::int32_t, currentRewardAnimationState)                                                             \
    X(bool, fameInStar)                                                                                      \
    X(bool, paintStarExplosion)                                                                              \
    X(std::int32_t, animationStarCount)                                                                      \
    X(std::int32_t, nextAnimationStarIndex)                                                                  \
    X(Array<Array<std::int32_t>>, FAME_ANIMATION_STARS, newRows(10, 5))                                      \
    X(Array<std::int32_t>, REWARD_ICON_COUNT, newArray(4))                                                   \
    X(Array<std::int32_t>, CURRENTLY_DRAWN_ICONS, newArray(4))                                               \
    X(Array<std::int32_t>, CURRENTLY_DRAWN_ICONS_IN_CURRENT_STAR, newArray(4))                               \
    X(Array<bool>, CURRENTLY_DRAWN_ICONS_EXPLODE, newArray(4))                                               \
    X(std::int32_t, newIconVisibleStartedTime)                                                               \
    X(Array<char16_t>, FAME_STRING, newArray(10))                                                            \
    X(std::int32_t, fameStringLength)                                                                        \
    X(Array<std::int8_t>, CURRENT_ATTRIBUTE_POINTS, newArray(ATTRIBUTE_COUNT))                               \
    X(Array<std::int8_t>, START_ATTRIBUTE_POINTS, newArray(ATTRIBUTE_COUNT))                                 \
    X(std::int32_t, attributePointsLeft)                                                                     \
    X(std::int32_t, attributePointsLeftStart)                                                                \
    X(std::int32_t, primaryAttribute1)                                                                       \
    X(std::int32_t, primaryAttribute2)                                                                       \
    X(std::int32_t, primary1PointsAutoAdd)                                                                   \
    X(std::int32_t, primary2PointsAutoAdd)                                                                   \
    X(Ref<String>, pointsLeftString, nullptr)
