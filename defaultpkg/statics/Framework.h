#pragma once
// [SECTION] Statics: framework, sound, strings and the sine table.
// The application objects, the item-frame stack, sound control with its files and
// players, the loaded texts and the quarter-wave sine table. Entry format: StaticLists.h.

#define KROX_STATICS_FRAMEWORK(X, RUN)                                                                       \
    X(Ref<String>, initFailedMessage, nullptr)                                                               \
    RUN(Config::__clinit()) /* the initialiser reads PROJECT_NAME further on */                              \
    X(std::int32_t, tickInterval, TICK_INTERVAL)                                                             \
    X(Ref<AppCanvas>, appCanvas, nullptr)                                                                    \
    X(Ref<Display>, display, nullptr)                                                                        \
    X(Ref<AppZEBKROX>, Instance, nullptr)                                                                    \
    X(Array<std::int8_t>, _testModeOverHead, nullptr)                                                        \
    X(std::int32_t, _testModeToggleTime, 0)                                                                  \
    X(Ref<Graphics>, graphics, nullptr)                                                                      \
    X(std::int32_t, cw, 0)                                                                                   \
    X(std::int32_t, ch, 0)                                                                                   \
    X(std::int32_t, _translatedX, 0)                                                                         \
    X(std::int32_t, _translatedY, 0)                                                                         \
    X(Array<std::int32_t>, _itemStack, newArray(ITEM_STACK_LENGTH))                                          \
    X(std::int32_t, itemStackStop, 0)                                                                        \
    X(std::int32_t, _refusedItemFrames, 0) /* frames past the stack's room, still to be closed */            \
    X(Ref<String>, _AUDIO_RESOURCE_NAME, u"/audio")                                                          \
    X(std::int32_t, _currentMusic, -1)                                                                       \
    X(std::int32_t, _nextMusic, -1)                                                                          \
    X(std::int32_t, _nextMusicVolume, 0)                                                                     \
    X(std::int32_t, _nextMusicDelay, 0)                                                                      \
    X(std::int32_t, _musicVolumeLevel, 3)                                                                    \
    X(std::int32_t, _effectVolumeLevel, 3)                                                                   \
    X(bool, _soundsInitialized, false)                                                                       \
    X(bool, _soundSystemPaused, false)                                                                       \
    X(bool, _musicOn, true)                                                                                  \
    X(bool, _ambienceOn, true)                                                                               \
    X(bool, _effectsOn, true)                                                                                \
    RUN(CSounds::__clinit())                                                                                 \
    X(Array<Ref<AudioFile>>, _soundFiles, newArray(Sound::COUNT))                                            \
    X(Array<Ref<AudioPlayer>>, _soundPlayers, newArray(Sound::COUNT))                                        \
    X(Ref<String>, _STRING_CHECK_RESOURCE_NAME, u"/$check")                                                  \
    RUN(CStrings::__clinit())                                                                                \
    X(Array<Ref<String>>, _loadedStrings, newArray(LOADED_STRING_COUNT))                                     \
    X(Array<std::int32_t>, _stringOffsets, newArray(LOADED_STRING_COUNT))                                    \
    X(Ref<String>, _stringCheckResult, nullptr)                                                              \
    X(Array<std::int32_t>, _sin, sineTable())
