#pragma once
// [SECTION] Statics: created-wrestler editor.
// The name keyboard (its keys in defaultpkg/editor/KeyboardKeys.h), the two colour pickers
// (colors is the PALETTE array itself at start, the editor points it at SKIN_COLORS while
// a skin colour is picked), the preview's orbit camera and the editor's navigation and
// loading state. Entry format: StaticLists.h.

#include "defaultpkg/editor/KeyboardKeys.h"

// clang-format off
#define KROX_STATICS_CAW_EDITOR(X, RUN)                                                                      \
    X(Array<char16_t>, KEY_IDS, arrayOf(KROX_KEY_IDS)) /* KeyboardKeys.h */                                  \
    X(std::int32_t, selectedKeyId)                                                                           \
    X(std::int32_t, basicKeyWidth)                                                                           \
    X(std::int32_t, basicKeyHeight)                                                                          \
    X(std::int32_t, keyStartX)                                                                               \
    X(std::int32_t, keyStartY)                                                                               \
    X(bool, pointerSelect)                                                                                   \
    X(std::int32_t, cawNameInvalidReasonStringIndex)                                                         \
    X(Array<std::int32_t>, PALETTE,                                                                          \
      arrayOf(0x949494, 0xFD5B13, 0xD9FD13, 0x13FD13, 0x13FDDF, 0x135BFD, 0x9713FD, 0xFD139D))               \
    X(Array<std::int32_t>, SKIN_COLORS,                                                                      \
      arrayOf(0xBE907C, 0xB68765, 0xA57155, 0x8D6047, 0x694337, 0x4A2B28, 0x321E1C, 0x3D6F3D))               \
    X(Array<std::int32_t>, colors, PALETTE)                                                                  \
    X(std::int32_t, selectedMainColor)                                                                       \
    X(std::int32_t, selectedSubColor)                                                                        \
    X(std::int32_t, lastCawColorLoaded)                                                                      \
    X(bool, subColorAlreadySelected)                                                                         \
    X(std::int32_t, pointerSelectedMainColor, -1)                                                            \
    X(std::int32_t, pointerSelectedSubColor, -1)                                                             \
    X(std::int32_t, rowCount)                                                                                \
    X(std::int32_t, colorPickerStartX)                                                                       \
    X(std::int32_t, colorPickerStartY)                                                                       \
    X(std::int32_t, colorKeyWidth)                                                                           \
    X(std::int32_t, colorKeyHeight)                                                                          \
    X(std::int32_t, colorPickerBgWidth)                                                                      \
    X(std::int32_t, colorPickerBgHeight)                                                                     \
    X(std::int32_t, subColorPickerStartX)                                                                    \
    X(std::int32_t, subColorPickerStartY)                                                                    \
    X(std::int32_t, subColorPickerColorKeyWidth)                                                             \
    X(std::int32_t, subColorPickerColorKeyHeight)                                                            \
    X(std::int32_t, subColorPickerBgWidth)                                                                   \
    X(std::int32_t, subColorPickerBgHeight)                                                                  \
    X(std::int32_t, cawCameraY, 100)                                                                         \
    X(std::int32_t, cawCameraDistance, 250)                                                                  \
    X(std::int32_t, cawCameraAngle, 200)                                                                     \
    X(std::int32_t, cawLookAtY, 100)                                                                         \
    X(std::int32_t, cawAnimation)                                                                            \
    X(std::int32_t, currentItemGroup)                                                                        \
    X(bool, secondCawEditorLevel)                                                                            \
    X(std::int32_t, cawSecondLevelStartId)                                                                   \
    X(std::int32_t, lastCawItemLoaded)                                                                       \
    X(bool, cawItemLoaded)                                                                                   \
    X(std::int32_t, loadCawItemDelay)                                                                        \
    X(std::int32_t, cawItemMinLoadTime)                                                                      \
    X(std::int32_t, pointerPressedHighlightedListItemIndex)                                                  \
    X(bool, pointerPressedInCawDot)                                                                          \
    X(bool, doNotHandleCawEditorDotPointerSupport)                                                           \
    X(std::int8_t, lastType)                                                                                 \
    X(bool, lastShowInfo)
// clang-format on
