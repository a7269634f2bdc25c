#pragma once
// [SECTION] Statics: input, database, drawing, text boxes and list selections.
// Keys and actions, record-store and database names, the loaded tables, the saved clip
// and colour of the drawing routines, text-layout state, the CRC table and the
// remembered selection of every list. Entry format: StaticLists.h.

#define KROX_STATICS_INPUT(X, RUN)                                                                           \
    X(std::int32_t, _cheatCode, -1)                                                                          \
    X(std::int64_t, _actions, 0)                                                                             \
    X(std::int64_t, _actionsOnCurrentTick, 0)                                                                \
    X(std::int64_t, _actionReleases, 0)                                                                      \
    X(Array<std::int8_t>, _keyPresses, newArray(KEY_SLOTS))                                                  \
    X(Array<std::int8_t>, _keyPressesOnCurrentTick, newArray(KEY_SLOTS))                                     \
    X(Array<std::int8_t>, _keyReleases, newArray(KEY_SLOTS))                                                 \
    X(std::int32_t, _lastKeyPress, 0)                                                                        \
    X(std::int32_t, _lastKeyPressTime, 0)                                                                    \
    X(std::int32_t, _buttonPressId, -1)                                                                      \
    X(std::int32_t, _buttonPressX, 0)                                                                        \
    X(std::int32_t, _buttonPressY, 0)                                                                        \
    X(std::int32_t, _buttonPressCommand, 0)                                                                  \
    X(std::int32_t, _lastKeyReleaseTime, 0)                                                                  \
    X(Array<std::int16_t>, _keyEventBuffer, newArray(16))                                                    \
    X(std::int32_t, _keyEventBufferReadIndex, -1)                                                            \
    X(std::int32_t, _keyEventBufferWriteIndex, 0)                                                            \
    X(Ref<String>, GAME_DATA_STORE, u"gd")                                                                   \
    X(Ref<String>, _DATABASE_RESOURCE_NAME, u"/db")                                                          \
    X(Ref<String>, _DATABASE_GAME_RESOURCE_NAME, u"/dbgame")                                                 \
    X(Ref<String>, _DATABASE_METADATA_NAME, u"/dbmeta")                                                      \
    X(std::int32_t, _dbTableCount, 0)                                                                        \
    X(std::int32_t, _dbTableGameCount, 0)                                                                    \
    X(Array<Array<std::int8_t>>, _dbTables, nullptr)                                                         \
    X(Array<Array<std::int8_t>>, _dbFieldLengths, nullptr)                                                   \
    X(Array<std::int16_t>, _dbRowCounts, nullptr)                                                            \
    X(Array<std::int8_t>, _dbResourceGroups, nullptr)                                                        \
    X(bool, _databaseFaultReported, false)                                                                   \
    X(std::int32_t, _argbColor, 0x00FF00FF)                                                                  \
    X(std::int32_t, _savedClipX, 0)                                                                          \
    X(std::int32_t, _savedClipY, 0)                                                                          \
    X(std::int32_t, _savedClipWidth, 0)                                                                      \
    X(std::int32_t, _savedClipHeight, 0)                                                                     \
    X(Array<Ref<TextBox>>, _textBoxes, newArray(5))                                                          \
    X(Array<std::int16_t>, _noScrollLineLengths, newArray(20))                                               \
    X(std::int16_t, _currentAlignment, 0)                                                                    \
    X(Array<std::int32_t>, _crcTable, nullptr)                                                               \
    X(std::int32_t, selectedIntroDecisionList, 0)                                                            \
    X(std::int32_t, selectedMatchOutroList, 0)                                                               \
    X(std::int32_t, selectedHelpChapter, 0)                                                                  \
    X(std::int32_t, selectedAboutPage, 0)                                                                    \
    X(std::int32_t, selectedCawEditorMenuList, 0)                                                            \
    X(std::int32_t, selectedCawEditorSubMenuList, 0)                                                         \
    X(std::int32_t, selectedWrestlerMenuList, 0)                                                             \
    X(std::int32_t, selectedGameMode, 0)                                                                     \
    X(std::int32_t, selectedWrestlerSubMenuList, 0)                                                          \
    X(std::int32_t, selectedDifficultyList, 0)                                                               \
    X(std::int32_t, selectedMatchRulesList, 0)                                                               \
    X(std::int32_t, selectedVenueList, 0)                                                                    \
    X(std::int32_t, selectedCareerMenuList, 0)                                                               \
    X(std::int32_t, selectedCharacterMenuList, 0)                                                            \
    X(std::int32_t, selectedWrestlingStyleList, 0)                                                           \
    X(std::int32_t, selectedAddAttributesList, 0)                                                            \
    X(std::int32_t, selectedJournalList, 0)
