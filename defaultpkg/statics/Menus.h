#pragma once
// [SECTION] Statics: menus, lists and wrestler selection.
// List scrolling, the loading bar, the pointer flash, the soft-key button's place and
// the wrestler-selection menu with its preview. Only prevListPaintState is assigned,
// so the first list painted starts at its first item; the others keep the zero of
// program load. Entry format: StaticLists.h.

#define KROX_STATICS_MENUS(X, RUN)                                                                           \
    X(std::int32_t, firstVisibleListItem)                                                                    \
    X(std::int32_t, visibleListItemCount)                                                                    \
    X(bool, keepSelectedVisible)                                                                             \
    X(std::int32_t, lastSelectedListIndex)                                                                   \
    X(std::int32_t, prevListPaintState, -1)                                                                  \
    X(std::int32_t, loadingBarType)                                                                          \
    X(std::int32_t, progressBarAdd)                                                                          \
    X(std::int32_t, progressBarAddState)                                                                     \
    X(std::int32_t, loadingBackground)                                                                       \
    X(std::int32_t, pointerDownX)                                                                            \
    X(std::int32_t, pointerDownY)                                                                            \
    X(std::int32_t, pointerReleaseX)                                                                         \
    X(std::int32_t, pointerReleaseY)                                                                         \
    X(std::int32_t, pointerReleaseTick)                                                                      \
    X(std::int32_t, topSoftkeyButtonDistanceFromRightSide)                                                   \
    X(std::int32_t, wrestlersSelectedCount)                                                                  \
    X(std::int32_t, selectedPlayer)                                                                          \
    X(bool, secondWrestlerMenuLevel)                                                                         \
    X(std::int32_t, difficultyLevel)                                                                         \
    X(std::int32_t, characterLockedReasonStringIndex)                                                        \
    X(std::int32_t, selectionInWrestlerTime)                                                                 \
    X(std::int32_t, loadWrestlerDelay)                                                                       \
    X(std::int32_t, lastWrestlerLoaded)                                                                      \
    X(bool, wrestlerLoaded)
