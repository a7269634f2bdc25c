#pragma once
// [SECTION] Statics: view handler, pointer and application state.
// Thread slots, platform labels, pointer lock and splash sequence, the application
// super-state, the view handler's state, the application clock, the touch tracks, the
// exit URL and the effects' random state. Entry format: StaticLists.h.

#define KROX_STATICS_VIEW_HANDLER(X, RUN)                                                                    \
    RUN(CThreads::__clinit())                                                                                \
    X(Array<Ref<Thread>>, _threads, newArray(THREAD_SLOTS))                                                  \
    X(std::int32_t, _platformInitializationState, 0)                                                         \
    X(Array<Ref<String>>, _platformStrings, newArray(PLATFORM_STRING_COUNT))                                 \
    X(std::int64_t, _pointerLocker, 0)                                                                       \
    X(std::int64_t, _pointerLockElement, 0)                                                                  \
    X(std::int64_t, _pointerActionLockElement, 0)                                                            \
    X(bool, _pointerActOnRelease, false)                                                                     \
    X(bool, _pointerActOnDown, false)                                                                        \
    X(std::int32_t, _pointerActTime, 0)                                                                      \
    X(std::int32_t, _splashToShow, 0)                                                                        \
    X(bool, _splashScreensShown, false)                                                                      \
    X(std::int32_t, _splashStartTime, 0)                                                                     \
    X(std::int32_t, tickNumber, 0)                                                                           \
    X(std::int32_t, _applicationSuperState, SUPER_STATE_NOT_STARTED)                                         \
    X(bool, _ignorePauseEvents, false)                                                                       \
    X(bool, _systemIgnorePauseEvents, false)                                                                 \
    X(bool, _ignorePauseCurtain, false)                                                                      \
    X(bool, _platformInitialized, false)                                                                     \
    X(std::int32_t, _pointerCheatState, 0)                                                                   \
    X(std::int32_t, _pointerCheatTime, 0)                                                                    \
    X(Array<Array<std::int8_t>>, _viewCommands, newRows(View::COUNT, VIEW_COMMAND_BYTES))                    \
    X(Array<std::int32_t>, _selectedMenuItemIndices, newArray(View::COUNT))                                  \
    X(Ref<Clock>, _clock, new Clock(nullptr))                                                                \
    X(std::int32_t, _currentView, View::NONE)                                                                \
    X(std::int32_t, _lastTrigger, Trigger::NONE)                                                             \
    X(Array<std::int32_t>, _currentCommands, newArray(CommandSlot::COUNT))                                   \
    X(Array<std::int32_t>, _menuItems, newArray(MENU_ITEM_CAPACITY))                                         \
    X(std::int32_t, _menuItemCount, 0)                                                                       \
    X(std::int32_t, _entryTime, 0)                                                                           \
    X(std::int32_t, _timeout, NO_TIMEOUT)                                                                    \
    X(std::int32_t, _lastPaintTime, 0)                                                                       \
    X(bool, _repaintRequested, false)                                                                        \
    X(bool, _fullRepaintInternal, false)                                                                     \
    X(bool, _fullRepaintPublic, false)                                                                       \
    X(Ref<TextBox>, _textBox, nullptr)                                                                       \
    X(std::int32_t, _listItemCount, 0)                                                                       \
    X(std::int32_t, _selectedListItemIndex, 0)                                                               \
    X(bool, _viewSpecificOperationAlreadyPerformed, false)                                                   \
    X(bool, _viewSpecificThreadAlreadyStarted, false)                                                        \
    X(bool, _viewAlreadyPainted, false)                                                                      \
    X(bool, _inTransition, false)                                                                            \
    X(std::int32_t, _lastComponentPrimaryCommand, Command::EMPTY)                                            \
    X(Array<std::int32_t>, _lastView, newArray(View::COUNT))                                                 \
    X(std::int32_t, px, 0)                                                                                   \
    X(std::int32_t, py, 0)                                                                                   \
    X(Array<Array<std::int32_t>>, _pointerData, newRows(POINTER_TRACKS, POINTER_TRACK_LENGTH))               \
    X(std::int32_t, _pointerCount, 0)                                                                        \
    X(bool, _viewSettling, false)                                                                            \
    X(std::int32_t, _viewChangeTime, 0)                                                                      \
    X(Array<std::int32_t>, _heldTouches, newArray(4 * POINTER_TRACKS))                                       \
    X(std::int32_t, _heldTouchCount, 0)                                                                      \
    X(std::int32_t, _tx, 0)                                                                                  \
    X(std::int32_t, _ty, 0)                                                                                  \
    X(Ref<String>, _exitUrl, nullptr)                                                                        \
    X(std::int32_t, currentRandSeed, 0)
