#pragma once
// [SECTION] Statics: arena lights and camera.
// Up to 111 scene lights (the arrays of 111, and the pairs of the arrays of 222, are
// indexed by light number), their sets and the three light programs; the broadcast
// camera's placement and world-to-screen matrix. Every array is made here; the scalars
// keep their zero except the shot number and the distance factor (256 = 1.0).
// Entry format: StaticLists.h.

#define KROX_STATICS_ARENA_LIGHTS(X, RUN)                                                                    \
    X(std::int32_t, SCENE)                                                                                   \
    X(Array<Array<std::int32_t>>, lightLocations, newArray(4))                                               \
    X(Array<std::int16_t>, lightPositions, newArray(4995))                                                   \
    X(Array<std::int16_t>, lightUvs, newArray(3330))                                                         \
    X(Array<bool>, isSpotLight, newArray(LIGHT_COUNT))                                                       \
    X(Array<bool>, isLightOn, newArray(LIGHT_COUNT))                                                         \
    X(Array<std::int32_t>, lightLoc, newArray(LIGHT_COUNT))                                                  \
    X(Array<std::int32_t>, lightLocAB, newArray(2 * LIGHT_COUNT))                                            \
    X(Array<std::int32_t>, lightLocCD, newArray(2 * LIGHT_COUNT))                                            \
    X(Array<std::int32_t>, lightPos, newArray(LIGHT_COUNT))                                                  \
    X(Array<std::int32_t>, lightMinBrightness, newArray(LIGHT_COUNT))                                        \
    X(Array<std::int32_t>, lightMaxBrightness, newArray(LIGHT_COUNT))                                        \
    X(Array<Array<std::int32_t>>, lightSets, newArray(LIGHT_SETS))                                           \
    X(Array<Array<std::int32_t>>, lightFlashesForCameras, newRows(LIGHT_SETS, 8))                            \
    X(Array<bool>, lightProgramRunning, newArray(3))                                                         \
    X(Array<std::int32_t>, lightProgramStartTime, newArray(3))                                               \
    X(Array<std::int32_t>, lightProgramState, newArray(3))                                                   \
    X(Array<std::int32_t>, lightProgramStateStartTime, newArray(3))                                          \
    X(Array<bool>, lightProgramStateEntered, newArray(3))                                                    \
    X(std::int32_t, cameraNum, 5)                                                                            \
    X(Array<std::int32_t>, cameraValues, newArray(7))                                                        \
    X(std::int32_t, cameraPosX)                                                                              \
    X(std::int32_t, cameraPosY)                                                                              \
    X(std::int32_t, cameraPosZ)                                                                              \
    X(std::int32_t, cameraLookAtX)                                                                           \
    X(std::int32_t, cameraLookAtY)                                                                           \
    X(std::int32_t, cameraLookAtZ)                                                                           \
    X(std::int32_t, cameraFov)                                                                               \
    X(std::int32_t, cameraForwardX)                                                                          \
    X(std::int32_t, cameraForwardY)                                                                          \
    X(std::int32_t, cameraForwardZ)                                                                          \
    X(std::int32_t, cameraRightX)                                                                            \
    X(std::int32_t, cameraRightY)                                                                            \
    X(std::int32_t, cameraRightZ)                                                                            \
    X(std::int32_t, cameraUpX)                                                                               \
    X(std::int32_t, cameraUpY)                                                                               \
    X(std::int32_t, cameraUpZ)                                                                               \
    X(std::int32_t, cameraPersFactor)                                                                        \
    X(std::int32_t, cameraMatrix00)                                                                          \
    X(std::int32_t, cameraMatrix01)                                                                          \
    X(std::int32_t, cameraMatrix02)                                                                          \
    X(std::int32_t, cameraMatrix03)                                                                          \
    X(std::int32_t, cameraMatrix10)                                                                          \
    X(std::int32_t, cameraMatrix11)                                                                          \
    X(std::int32_t, cameraMatrix12)                                                                          \
    X(std::int32_t, cameraMatrix13)                                                                          \
    X(std::int32_t, cameraMatrix20)                                                                          \
    X(std::int32_t, cameraMatrix21)                                                                          \
    X(std::int32_t, cameraMatrix22)                                                                          \
    X(std::int32_t, cameraMatrix23)                                                                          \
    X(Array<float>, m3gCameraArray, newArray(16))                                                            \
    X(std::int32_t, ticksSinceCameraSet)                                                                     \
    X(std::int32_t, screenLocationX)                                                                         \
    X(std::int32_t, screenLocationY)                                                                         \
    X(std::int32_t, cameraDistFactor, 256)                                                                   \
    X(std::int32_t, cameraShakeTick)                                                                         \
    X(std::int32_t, cameraShakeStartTick)                                                                    \
    X(std::int32_t, cameraFlashProbability)                                                                  \
    X(std::int32_t, cameraFlashProbabilityTarget)
