#pragma once
// [SECTION] Statics: created-wrestler slots.
// The item lock, new-unlock and visited bit sets over CawItemId 0..106 (item i is bit
// i & 7 of byte i >> 3), the item tree, attribute maxima, and the five slots' career
// statistics and looks in parallel arrays. The looks and the name have a sixth entry,
// the working copy of the wrestler in the editor. Entry format: StaticLists.h.

#define KROX_STATICS_CAW_SLOTS(X, RUN)                                                                       \
    RUN(CCawEditorItems::__clinit())                                                                         \
    X(Array<std::int8_t>, CAW_ITEM_LOCKED, newArray(CAW_ITEM_BYTES))                                         \
    X(Array<Array<std::int8_t>>, CAW_ITEM_NEW_UNLOCKS, newRows(CAW_SLOTS, CAW_ITEM_BYTES))                   \
    X(Array<std::int8_t>, VISITED_CAW_ITEMS, newArray(CAW_ITEM_BYTES))                                       \
    X(Array<std::int8_t>, CAW_ITEM_CHILD_COUNT, newArray(CAW_ITEM_COUNT))                                    \
    X(Array<std::int8_t>, CAW_ITEM_FIRST_LEVEL_START_INDEX, newArray(6))                                     \
    X(Array<std::int8_t>, ATTRIBUTE_MAX_POINTS, newArray(ATTRIBUTE_COUNT))                                   \
    X(Array<Ref<String>>, CAW_NAME, newArray(CAW_SLOTS + 1))                                                 \
    X(Array<std::int32_t>, CAW_FAME, newArray(CAW_SLOTS))                                                    \
    X(Array<std::int32_t>, CAW_TOTAL_MATCH_COUNT, newArray(CAW_SLOTS))                                       \
    X(Array<std::int32_t>, CAW_TITLE_MATCH_COUNT, newArray(CAW_SLOTS))                                       \
    X(Array<std::int32_t>, CAW_MATCHES_WON, newArray(CAW_SLOTS))                                             \
    X(Array<std::int32_t>, CAW_TITLE_MATCHES_WON, newArray(CAW_SLOTS))                                       \
    X(Array<std::int32_t>, CAW_LONGEST_WIN_STREAK, newArray(CAW_SLOTS))                                      \
    X(Array<std::int32_t>, CAW_CURRENT_WIN_STREAK, newArray(CAW_SLOTS))                                      \
    X(Array<std::int32_t>, CAW_KAVORATH_MATCHES_PLAYED, newArray(CAW_SLOTS))                                 \
    X(Array<std::int32_t>, CAW_MAXOREON_MATCHES_PLAYED, newArray(CAW_SLOTS))                                 \
    X(Array<std::int32_t>, CAW_BELDRAKON_MATCHES_PLAYED, newArray(CAW_SLOTS))                                \
    X(Array<Array<std::int16_t>>, CAW_BODY, newArray(CAW_SLOTS + 1))                                         \
    X(Array<Array<std::int16_t>>, CAW_OUTFIT, newArray(CAW_SLOTS + 1))                                       \
    X(Array<Array<std::int16_t>>, CAW_HAIR, newArray(CAW_SLOTS + 1))                                         \
    X(Array<Array<std::int8_t>>, CAW_TATTOO, newArray(CAW_SLOTS + 1))                                        \
    X(Array<std::int8_t>, CAW_SIGNATURE_MOVE, newArray(CAW_SLOTS + 1))                                       \
    X(Array<Array<std::int8_t>>, CAW_ATTRIBUTES, newRows(CAW_SLOTS, ATTRIBUTE_COUNT))                        \
    X(Array<std::int8_t>, CAW_WRESTLING_STYLE, newArray(CAW_SLOTS))                                          \
    X(Array<std::int8_t>, CAW_BRAND, newArray(CAW_SLOTS))                                                    \
    X(Array<std::int8_t>, CAW_CAREER_PROGRESS, newArray(CAW_SLOTS))                                          \
    X(Array<bool>, CAW_CAREER_PROGRESSED, newArray(CAW_SLOTS))                                               \
    X(Array<std::int32_t>, CAW_RANDOM_SEED, newArray(CAW_SLOTS))                                             \
    X(Array<std::int8_t>, CAW_LAST_OPPONENT, newArray(CAW_SLOTS))                                            \
    X(Array<std::int8_t>, cawItemSecondLevelStartIndex, nullptr)                                             \
    X(Array<std::int8_t>, cawSlotsBeforeDelete, nullptr) /* game file + new marks; null: no delete */        \
    X(bool, newCharacter, false)                                                                             \
    X(std::int8_t, cawCount, 0)                                                                              \
    X(std::int32_t, selectedCawIndex, 0)                                                                     \
    X(std::int32_t, lastGivenFame, 0)                                                                        \
    X(std::int32_t, maxFame, 0)                                                                              \
    X(std::int32_t, totalOutfitItemCount, 0)                                                                 \
    X(std::int32_t, unlockedOutfitItemCount, 0)                                                              \
    X(Array<std::int32_t>, newUnlockedOutfitCategoryItemCounts, nullptr)                                     \
    X(std::int32_t, totalTattooItemCount, 0)                                                                 \
    X(std::int32_t, unlockedTattooItemCount, 0)                                                              \
    X(std::int32_t, newUnlockedTattooItemCount, 0)                                                           \
    X(std::int32_t, totalSignatureMoveCount, 0)                                                              \
    X(std::int32_t, unlockedSignatureMoveCount, 0)                                                           \
    X(Array<std::int32_t>, newUnlockedSignatureMoveCounts, nullptr)                                          \
    X(std::int32_t, careerOpponentIndex, 0)                                                                  \
    X(bool, unbeatableSergeant, false)
