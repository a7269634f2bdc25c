/*
 * Defines each family of game ids once, as an X-macro list of X(number, name) entries, and expands
 * every list at least twice: into an unscoped std::int32_t enum inside a namespace named for the
 * family, and into an IdName array that idOf searches by name. Each expansion helper is #undef'd
 * straight after its use, so helpers never leak into the files that include the header. Beside the
 * listed names, most enums carry a few hand-written constants (counts, last ids, sentinels and
 * masks) that must be kept in step with their lists by hand. The custom-resource list carries a
 * third field, a priority, which is also expanded into the constexpr switch of isHighPriority.
 */
#pragma once
// The game's id numbers with their names: views, triggers and commands, operations,
// predicates, view flags, sounds, database tables, resource groups, match rules, cut
// scenes, the strings and outfits the code names, custom resources, and the groups and
// lists of the created-wrestler items. The game code and the bundle builder
// (tools/bundle) both use this header, so the readable sources in data/ can name what
// the tables number. A number the game shares with data/ has
// its name here and nowhere else (a CTest refuses local TRIGGER_, COMMAND_ and VIEW_
// constants in the game's sources).
//
// Views, operations and predicates are X-macro lists, X(number, name): a view's name
// is its painter's suffix (view 18 MainMenu is painted by paintView_MainMenu), an
// operation's or predicate's name is its hook's suffix (operation 26 enterMenu runs
// hook_enterMenu). The hook and painter declarations of the game class and the view
// handler's dispatch tables are generated from these same lists, so a number and its
// method cannot drift apart. Numbers missing from a list are unassigned: they paint
// nothing, do nothing or (predicates) answer false.
//
// This header holds numbers only; it includes nothing of the runtime.

#include <cstdint>
#include <string_view>

// ViewId 1..99: X(ViewId, painter suffix).
#define KROX_VIEWS(X)                                                                                        \
    X(1, OptionsMenu)                                                                                        \
    X(2, SoundSelected)                                                                                      \
    X(3, Pause)                                                                                              \
    X(4, PauseSoundSelected)                                                                                 \
    X(5, Game)                                                                                               \
    X(6, Hint)                                                                                               \
    X(7, MatchOutro)                                                                                         \
    X(8, MatchOutroDecision)                                                                                 \
    X(9, GameIntro)                                                                                          \
    X(10, OpenGame)                                                                                          \
    X(11, ConfirmQuitToMenu)                                                                                 \
    X(12, SplashScreen)                                                                                      \
    X(13, SplashScreensShown)                                                                                \
    X(14, InitialWait)                                                                                       \
    X(15, OpenBrowserConfirm)                                                                                \
    X(16, BrowserMessage)                                                                                    \
    X(17, ExitToOpenBrowserConfirm)                                                                          \
    X(18, MainMenu)                                                                                          \
    X(19, Intro)                                                                                             \
    X(20, InitializationFailed)                                                                              \
    X(21, SimpleOutro)                                                                                       \
    X(22, Outro)                                                                                             \
    X(23, HelpMenu)                                                                                          \
    X(24, Help)                                                                                              \
    X(25, WrestlerMenu)                                                                                      \
    X(26, CawDeleteAlert)                                                                                    \
    X(27, DeleteCaw)                                                                                         \
    X(28, NoRoomForNewAlert)                                                                                 \
    X(29, LoadCharacterMenu)                                                                                 \
    X(30, LoadCareerMenu)                                                                                    \
    X(31, LoadAddAttributesMenu)                                                                             \
    X(32, LoadRewards)                                                                                       \
    X(33, LoadWrestlingStyleMenu)                                                                            \
    X(34, Rewards)                                                                                           \
    X(35, CharacterMenu)                                                                                     \
    X(36, CharacterGroupLocked)                                                                              \
    X(37, CareerMenu)                                                                                        \
    X(38, Journal)                                                                                           \
    X(39, EventConfirmation)                                                                                 \
    X(40, SomethingUnlocked)                                                                                 \
    X(41, WrestlingStyleMenuEnter)                                                                           \
    X(42, WrestlingStyleMenu)                                                                                \
    X(43, WrestlingStyleAlert)                                                                               \
    X(44, AddAttributesEnter)                                                                                \
    X(45, AttributesAssigned)                                                                                \
    X(46, AddAttributesMenu)                                                                                 \
    X(47, AttributeInfo)                                                                                     \
    X(48, SaveAttributes)                                                                                    \
    X(49, FirstCareerAlert)                                                                                  \
    X(50, EndingCredits)                                                                                     \
    X(51, SaveGame)                                                                                          \
    X(52, GameIntroDecision)                                                                                 \
    X(53, GameIntroDecisionComment)                                                                          \
    X(54, ConfirmResetGame)                                                                                  \
    X(55, ResetGame)                                                                                         \
    X(56, AboutView)                                                                                         \
    X(57, EnterSplashScreens)                                                                                \
    X(58, StartSplashShow)                                                                                   \
    X(59, LoadGetMoreGamesSimple)                                                                            \
    X(60, SavingNotPossibleAlert)                                                                            \
    X(61, LoadCharacterMenuAndSaveNewUnlocks)                                                                \
    X(62, SaveCharacter)                                                                                     \
    X(63, SaveCharacterFailed)                                                                               \
    X(64, DeleteCawFailed)                                                                                   \
    X(65, SaveAttributesFailed)                                                                              \
    X(66, SaveOptions)                                                                                       \
    X(67, SaveGameFailed)                                                                                    \
    X(68, SaveOptionsFailed)                                                                                 \
    X(69, ResetGameFailed)                                                                                   \
    X(70, LoadCawEditor)                                                                                     \
    X(71, CawEditor)                                                                                         \
    X(72, LoadCawItem)                                                                                       \
    X(73, CawVirtualKeyboard)                                                                                \
    X(74, CawNameInvalid)                                                                                    \
    X(75, CawColorPicker)                                                                                    \
    X(76, CawSubColorPicker)                                                                                 \
    X(77, LoadPickedColor)                                                                                   \
    X(78, CawEditorSubMenu)                                                                                  \
    X(79, CawEditorCloseConfirmation)                                                                        \
    X(84, Rules)                                                                                             \
    X(85, Difficulty)                                                                                        \
    X(86, Venue)                                                                                             \
    X(87, GameModeMenu)                                                                                      \
    X(88, TutorialSelect)                                                                                    \
    X(90, LoadWrestlerMenu)                                                                                  \
    X(91, WrestlerSubMenu)                                                                                   \
    X(92, LoadWrestler)                                                                                      \
    X(93, Summary)                                                                                           \
    X(94, EnterInitialLoad)                                                                                  \
    X(95, LoadMenuFirst)                                                                                     \
    X(96, LoadMenu)                                                                                          \
    X(97, LoadOutro)                                                                                         \
    X(98, LoadSimpleOutro)                                                                                   \
    X(99, LoadGame)

// OperationId 1..125: X(OperationId, hook suffix).
#define KROX_OPERATIONS(X)                                                                                   \
    X(1, handleToggling)                                                                                     \
    X(2, startGameLogic)                                                                                     \
    X(3, pauseGameLogic)                                                                                     \
    X(4, resumeGameLogic)                                                                                    \
    X(5, stopGameLogic)                                                                                      \
    X(6, initIntro)                                                                                          \
    X(7, tickGameIntro)                                                                                      \
    X(8, skipIntro)                                                                                          \
    X(9, tickGame)                                                                                           \
    X(10, enterRing)                                                                                         \
    X(11, exitRing)                                                                                          \
    X(12, setMatchWin)                                                                                       \
    X(13, setMatchLose)                                                                                      \
    X(14, initGame)                                                                                          \
    X(15, tickMatchOutro)                                                                                    \
    X(16, initMatchOutro)                                                                                    \
    X(17, skipMatchOutro)                                                                                    \
    X(18, nextIntroState)                                                                                    \
    X(19, exitIntroState)                                                                                    \
    X(20, progressCareer)                                                                                    \
    X(21, enterGame)                                                                                         \
    X(22, enableBrowser)                                                                                     \
    X(23, disableBrowser)                                                                                    \
    X(24, tryOpenBrowser)                                                                                    \
    X(25, tryOpenBrowserBeforeExit)                                                                          \
    X(26, enterMenu)                                                                                         \
    X(27, tickVerticalMenu)                                                                                  \
    X(28, enterAboutScreen)                                                                                  \
    X(29, initialize)                                                                                        \
    X(30, toggleSounds)                                                                                      \
    X(31, initCareerMenu)                                                                                    \
    X(32, initRewards)                                                                                       \
    X(33, tickRewards)                                                                                       \
    X(34, skipRewardsAnimation)                                                                              \
    X(35, autoAssignAttributes)                                                                              \
    X(36, initAddAttributes)                                                                                 \
    X(37, initAddAttributesMenu)                                                                             \
    X(38, tickAddAtributesMenu)                                                                              \
    X(39, tickWrestlingStyleMenu)                                                                            \
    X(40, setWrestlingStyle)                                                                                 \
    X(41, setAttributes)                                                                                     \
    X(42, autoAssignPrimaryAttributes)                                                                       \
    X(43, tickJournal)                                                                                       \
    X(44, deleteCaw)                                                                                         \
    X(45, setCaw)                                                                                            \
    X(46, setFirstNewCaw)                                                                                    \
    X(47, initWrestlerMenu)                                                                                  \
    X(48, initCareerEvent)                                                                                   \
    X(49, giveRewardAttributePoints)                                                                         \
    X(50, giveNotAssignedAttributePointsRemaining)                                                           \
    X(51, nextEvent)                                                                                         \
    X(52, checkCareerMenuSelection)                                                                          \
    X(53, gameOver)                                                                                          \
    X(54, nextGameIntroDecisionComment)                                                                      \
    X(55, exitGameIntroDecision)                                                                             \
    X(56, tickEndingCredits)                                                                                 \
    X(57, initEndingCredits)                                                                                 \
    X(58, exitEndingCredits)                                                                                 \
    X(59, setLoadingBarTypeToMiddle)                                                                         \
    X(60, setLoadingBarTypeFromMiddle)                                                                       \
    X(61, initSaveGame)                                                                                      \
    X(62, tickAboutView)                                                                                     \
    X(63, loadSplashScreen)                                                                                  \
    X(64, unloadSplashScreen)                                                                                \
    X(65, loadSplashResources)                                                                               \
    X(66, enterBrowserFromGetMoreGamesSimple)                                                                \
    X(67, exitBrowserFromGetMoreGamesSimple)                                                                 \
    X(68, newCharacterSaveFailed)                                                                            \
    X(69, leaveCawEditorWithoutSave)                                                                         \
    X(70, initCawEditor)                                                                                     \
    X(71, initCawEditorMenu)                                                                                 \
    X(72, applyCawEditorChanges)                                                                             \
    X(73, declineCawEditorChanges)                                                                           \
    X(74, tickCawEditor)                                                                                     \
    X(75, initCawEditorSubMenu)                                                                              \
    X(76, initLoadCawItem)                                                                                   \
    X(77, tickLoadCawItem)                                                                                   \
    X(78, enterLoadPickedColor)                                                                              \
    X(79, tickLoadPickedColor)                                                                               \
    X(80, newCharacterSaved)                                                                                 \
    X(81, initCawSave)                                                                                       \
    X(82, initCawVirtualKeyboard)                                                                            \
    X(83, tickCawVirtualKeyboard)                                                                            \
    X(84, applyCawVirtualKeyboardChanges)                                                                    \
    X(85, declineCawVirtualKeyboardChanges)                                                                  \
    X(86, inputChar)                                                                                         \
    X(87, initCawColorPicker)                                                                                \
    X(88, tickCawColorPicker)                                                                                \
    X(89, tickCawSubColorPicker)                                                                             \
    X(90, initCawSubColorPicker)                                                                             \
    X(91, applyCawColorPickerChanges)                                                                        \
    X(92, declineCawColorPickerChanges)                                                                      \
    X(93, enterCawColorPicker)                                                                               \
    X(94, enterCawSubColorPicker)                                                                            \
    X(95, initLoadCawCharacter)                                                                              \
    X(96, tickOptionsMenu)                                                                                   \
    X(101, initRules)                                                                                        \
    X(102, initTutorial)                                                                                     \
    X(103, initGameMode)                                                                                     \
    X(104, tickWrestlerMenu)                                                                                 \
    X(105, initWrestlerSubMenu)                                                                              \
    X(106, initLoadWrestler)                                                                                 \
    X(107, tickLoadWrestler)                                                                                 \
    X(108, setPlayer)                                                                                        \
    X(109, setDifficulty)                                                                                    \
    X(110, tickDifficulty)                                                                                   \
    X(111, setRules)                                                                                         \
    X(112, tickRules)                                                                                        \
    X(113, setVenue)                                                                                         \
    X(114, tickVenue)                                                                                        \
    X(115, increaseWrestlerSelectedCount)                                                                    \
    X(116, setPlayerSelectionMode)                                                                           \
    X(117, setOpponentSelectionMode)                                                                         \
    X(118, randomizeRestExhibitionParameters)                                                                \
    X(119, tickPlatformInitialization)                                                                       \
    X(120, playMenuMusic)                                                                                    \
    X(121, setLoadingBarTypeNormal)                                                                          \
    X(122, initLoadMenu)                                                                                     \
    X(123, initLoadEngine)                                                                                   \
    X(124, initLoadGame)                                                                                     \
    X(125, playCrowdAmbience)

// PredicateId 1..63: X(PredicateId, hook suffix).
#define KROX_PREDICATES(X)                                                                                   \
    X(1, isSelectedItemTogglable)                                                                            \
    X(2, isRematchSelected)                                                                                  \
    X(3, showEnterRing)                                                                                      \
    X(4, showExitRing)                                                                                       \
    X(5, showHint)                                                                                           \
    X(6, isExhibitionMode)                                                                                   \
    X(7, isMatchOutroFinished)                                                                               \
    X(8, isIntroTextBoxShown)                                                                                \
    X(9, isGameIntroNeeded)                                                                                  \
    X(10, isGameRunning)                                                                                     \
    X(11, isIngameHelpAvailable)                                                                             \
    X(12, canOpenBrowser)                                                                                    \
    X(13, canOpenBrowserWithoutExitingApplication)                                                           \
    X(14, isBrowserOpeningLater)                                                                             \
    X(15, showMessageAfterExit)                                                                              \
    X(16, isFullOutro)                                                                                       \
    X(17, isVolumeControlInPauseMenu)                                                                        \
    X(18, hasRewardsAnimationEnded)                                                                          \
    X(19, isAttributePointsLeft)                                                                             \
    X(20, isSomethingUnlocked)                                                                               \
    X(21, isAttributePointsGained)                                                                           \
    X(22, isCareerMode)                                                                                      \
    X(23, isRoomForNewCharacter)                                                                             \
    X(24, isNewCharacterSelected)                                                                            \
    X(25, isNewCharacter)                                                                                    \
    X(26, isDeleteCawSelected)                                                                               \
    X(27, isPrimaryWrestlerMenuNeeded)                                                                       \
    X(28, isCharacterGroupLocked)                                                                            \
    X(29, isNotAssignedAttributePointsRemaining)                                                             \
    X(30, isWrestlingStyleNotSelectedButShouldBe)                                                            \
    X(31, isCutSceneNeededAfterMatchOutro)                                                                   \
    X(32, isWrestlingStyleMenuNeeded)                                                                        \
    X(33, isExistingCareerExist)                                                                             \
    X(34, isCareerModeSelected)                                                                              \
    X(35, isLastCutScene)                                                                                    \
    X(36, isTutorialNeeded)                                                                                  \
    X(37, isBackToGameIntro)                                                                                 \
    X(38, isGameOverAfterGameIntro)                                                                          \
    X(39, isMoreGameIntroDecisionComments)                                                                   \
    X(40, isResetInOptionsMenu)                                                                              \
    X(41, isSplashScreensToShow)                                                                             \
    X(42, isPlatformInitializedAndSplashScreensShown)                                                        \
    X(43, isGetMoreGamesSimpleEnabled)                                                                       \
    X(44, wasBrowserEnteredFromGetMoreGamesSimple)                                                           \
    X(45, isEnoughSpaceForSaving)                                                                            \
    X(46, isCawOptionLocked)                                                                                 \
    X(47, isCawVirtualKeyboardNeeded)                                                                        \
    X(48, isCawNameValid)                                                                                    \
    X(49, isCawColorPickerNeeded)                                                                            \
    X(50, isDoneSelected)                                                                                    \
    X(51, isPrimaryCawEditorMenuNeeded)                                                                      \
    X(52, isSubColorPickerNeeded)                                                                            \
    X(53, isCawEditorCloseConfirmationNeeded)                                                                \
    X(54, isCawEditorVirtualKeyboardSelectNeeded)                                                            \
    X(55, isOptionsChanged)                                                                                  \
    X(59, isTutorialSelected)                                                                                \
    X(60, isExhibitionModeSelected)                                                                          \
    X(61, isOpponentSelected)                                                                                \
    X(62, isBackSoftkey)                                                                                     \
    X(63, isCharacterLocked)

namespace defaultpkg {

namespace View {
// The enum is unscoped but wrapped in a namespace. Callers write View::MainMenu, yet the value
// converts to std::int32_t without a cast, so it compares directly with plain int32_t ids. The
// namespace, not the enum, keeps names apart, which matters because names recur across families:
// TUTORIAL_1 is 37 in Command, 7 in MatchRule and 29 in CutScene, and ANSWER_YES is 3 in Command
// but 408 in Text.
enum : std::int32_t {
    // 0 lies below the list's first number, 1, so NONE can never be mistaken for a real view.
    NONE = 0, // before the first view and after quitting
// Each entry X(18, MainMenu) expands to MainMenu = 18, with a trailing comma, so the hand-written
// enumerators after the list need no separator of their own.
#define KROX_VIEW_ENUM(number, name) name = number,
    // The list skips 80-83 and 89, and no constant exists for those numbers. FIRST, just below, is
    // written as the enumerator InitialWait rather than as 14, so it follows that view if its
    // number ever changes.
    KROX_VIEWS(KROX_VIEW_ENUM)
#undef KROX_VIEW_ENUM
        FIRST = InitialWait, // entered by the view handler at start-up
    // Written by hand. It must stay above the largest listed view, 99, so that an array of COUNT
    // entries indexed by ViewId reaches index 99. Index 0 (NONE) and the unassigned numbers also
    // get a slot in such an array.
    COUNT = 100,             // ViewId-indexed arrays have this many entries
};
} // namespace View

namespace Operation {
// Operations expand the same way as views, one enumerator per hook suffix. For example, 124 is
// initLoadGame and 125 is playCrowdAmbience. Numbers 97-100 are absent from the list and get no
// constant.
enum : std::int32_t {
    // 0 sits below the list's first operation, 1, so it marks "no operation" without colliding
    // with a hook.
    NONE = 0,
#define KROX_OPERATION_ENUM(number, name) name = number,
    // LAST, written by hand just below, is 125, the highest listed operation, playCrowdAmbience.
    // An operation added above 125 would leave LAST behind unless it is raised too.
    KROX_OPERATIONS(KROX_OPERATION_ENUM)
#undef KROX_OPERATION_ENUM
        LAST = 125,
};
} // namespace Operation

// A PredicateId byte: bits 0-6 the predicate (0 = always true), bit 7 negates it.
namespace Predicate {
// A stored predicate byte is split with the two masks below. byte & NUMBER_MASK picks the
// predicate, and byte & NEGATE says whether its answer is inverted. Worked example: 0x80 | 23 =
// 151. Then 151 & 0x7F = 23, which is isRoomForNewCharacter, and 151 & 0x80 = 0x80, so that answer
// is inverted.
enum : std::int32_t {
    // Number 0 is not used by any listed predicate, since the list starts at 1, so it is free to
    // mean "no condition".
    ALWAYS = 0,
#define KROX_PREDICATE_ENUM(number, name) name = number,
    // The listed predicates run 1-55 and 59-63. LAST, just below, is 65, two beyond the last
    // listed one, so it counts unlisted numbers as well.
    KROX_PREDICATES(KROX_PREDICATE_ENUM)
#undef KROX_PREDICATE_ENUM
        LAST = 65, // 56-58, 64 and 65 have no hook and answer false
    // 0x7F keeps bits 0-6, so predicate numbers up to 127 fit in the byte. Every listed number,
    // and LAST at 65, lies well inside that range.
    NUMBER_MASK = 0x7F,
    // 0x80 is bit 7, the one bit NUMBER_MASK drops. The two masks therefore split a byte without
    // overlap: NUMBER_MASK | NEGATE is 0xFF.
    NEGATE = 0x80,
};
} // namespace Predicate

// TriggerId: commands 0-63 (see Command), the events below, and minus a game action
// that no command took.
#define KROX_TRIGGERS(X)                                                                                     \
    X(64, TIMEOUT)                                                                                           \
    X(65, ANY_KEY)                                                                                           \
    X(66, VOLUME_CHANGED)                                                                                    \
    X(67, LOSE)                                                                                              \
    X(68, WIN)                                                                                               \
    X(69, TUTORIAL_OVER)                                                                                     \
    X(70, TUTORIAL_DIALOGUE) /* a dialogue of the tutorial is due */                                         \
    X(71, DECISION_REACHED)  /* a cut scene reached a decision */                                            \
    X(72, MATCH_OUTRO_DONE)                                                                                  \
    X(73, MATCH_OUTRO_CUT_SCENE)                                                                             \
    X(74, GET_MORE_GAMES_READY)                                                                              \
    X(75, ABOUT_PAGE)        /* horizontal list paging of the about screen */                                \
    X(76, CAREER_MENU_FIRST) /* career menu choices 76, 77, 78 */                                            \
    X(77, CAREER_MENU_SECOND)                                                                                \
    X(78, CAREER_MENU_THIRD)                                                                                 \
    X(80, DIFFICULTY_PAGE)                                                                                   \
    X(81, RULES_PAGE)                                                                                        \
    X(82, VENUE_PAGE)                                                                                        \
    X(83, LOAD_WRESTLER)                                                                                     \
    X(84, WRESTLING_STYLE_PAGE)                                                                              \
    X(85, JOURNAL_PAGE)                                                                                      \
    X(86, EDITOR_CHANGES_DONE)                                                                               \
    X(87, COLOR_PICKED)                                                                                      \
    X(88, KEYBOARD_INPUT)                                                                                    \
    X(89, LIST_ITEM_ACTIVATED)                                                                               \
    X(90, EDITOR_SAVE_KEY) /* the save icon key of the wrestler editor */                                    \
    X(91, PLATFORM_INITIALIZED)                                                                              \
    X(92, LOADED)                                                                                            \
    X(93, LOADED_AFTER_FAILED_SAVE)

namespace Trigger {
// Only the events from 64 up are listed here. TriggerIds 0-63 are the Command enumerators
// themselves, so code that posts a command can pass, for example, Command::BACK (59) as the
// TriggerId.
enum : std::int32_t {
    // -1 lies below both the command range 0-63 and the events 64-93, so it cannot be read as
    // either.
    NONE = -1, // nothing posted in _lastTrigger
    // 64 equals Command::COUNT, so events begin right after the last command id, 63. TIMEOUT, the
    // first listed event, has this same value.
    FIRST_EVENT = 64,
#define KROX_TRIGGER_ENUM(number, name) name = number,
    // Events run 64-93 with 79 left unassigned. The career menu triggers 76-78 are consecutive, so
    // CAREER_MENU_FIRST + k for k = 0, 1, 2 gives the three of them in order.
    KROX_TRIGGERS(KROX_TRIGGER_ENUM)
#undef KROX_TRIGGER_ENUM
};
} // namespace Trigger

// Command ids 0-63, each also the TriggerId it fires. Commands 0-52 are labelled by
// loaded string 167 + id, 53-63 by the built-in labels 3-13. Commands have no names of
// their own; these follow their labels. Of the built-in ones only EXIT and START are
// offered by a view.
#define KROX_COMMANDS(X)                                                                                     \
    X(0, OK)                                                                                                 \
    X(2, CLOSE_EDITOR)                                                                                       \
    X(3, ANSWER_YES)                                                                                         \
    X(4, ANSWER_NO)                                                                                          \
    X(6, CHOOSE) /* the primary command: a list item posts it */                                             \
    X(7, RETURN)                                                                                             \
    X(10, SKIP)                                                                                              \
    X(11, TEXT_BOX_MORE)                                                                                     \
    X(12, PAUSE)                                                                                             \
    X(15, LEAVE)                                                                                             \
    X(16, RESUME)                                                                                            \
    X(17, CONTINUE_ITEM)                                                                                     \
    X(18, READ)                                                                                              \
    X(21, ENTER_RING)                                                                                        \
    X(22, LEAVE_RING)                                                                                        \
    X(23, DONE)                                                                                              \
    X(24, LEAVE_GROUPS)                                                                                      \
    X(25, NEXT)                                                                                              \
    X(26, AUTO_ASSIGN)                                                                                       \
    X(27, INFO)                                                                                              \
    X(28, FIGHT)                                                                                             \
    X(29, HINT)                                                                                              \
    X(30, SAVE_WRESTLER)                                                                                     \
    X(31, VOLUME)                                                                                            \
    X(32, MUSIC)                                                                                             \
    X(33, EFFECTS)                                                                                           \
    X(34, PLAY)                                                                                              \
    X(35, RESERVED) /* offered by the main menu, never enabled */                                            \
    X(36, ABOUT)                                                                                             \
    X(37, TUTORIAL_1)                                                                                        \
    X(38, TUTORIAL_2)                                                                                        \
    X(39, TUTORIAL_3)                                                                                        \
    X(40, OPTIONS)                                                                                           \
    X(42, GET_MORE_GAMES)                                                                                    \
    X(44, HELP)                                                                                              \
    X(45, QUIT_GAME)                                                                                         \
    X(48, RESET_GAME)                                                                                        \
    X(50, QUIT_MATCH)                                                                                        \
    X(53, SELECT) /* built-in label 3, "Select" */                                                           \
    X(54, EXIT)                                                                                              \
    X(55, CONTINUE)                                                                                          \
    X(56, YES)                                                                                               \
    X(57, NO)                                                                                                \
    X(58, MORE)                                                                                              \
    X(59, BACK)                                                                                              \
    X(60, ACCEPT)                                                                                            \
    X(61, START)                                                                                             \
    X(62, YES_ALTERNATIVE)                                                                                   \
    X(63, NO_ALTERNATIVE)

namespace Command {
// Command ids double as TriggerIds 0-63. Numbers missing from the list, such as 1, 5, 8, 9, 41 and
// 51, have no name here but still lie inside the command range counted by COUNT.
enum : std::int32_t {
    // -128 lies far outside the ids 0-63 and below every trigger value, including Trigger::NONE
    // (-1). It is also the smallest value a signed 8-bit integer can hold.
    EMPTY = -128, // an empty CommandSlot
    // 64 ids, 0-63. This is the same value as Trigger::FIRST_EVENT, the point where the event
    // triggers begin.
    COUNT = 64,
    // Worked example: CHOOSE (6) takes loaded string 6 + 167 = 173, QUIT_MATCH (50) takes 217, and
    // the last one, 52, takes 219. Commands 53-63 take built-in label id - 50, so SELECT (53) is
    // label 3 and NO_ALTERNATIVE (63) is label 13. Text::OPTIONS_TITLE (207) and Text::HELP_TITLE
    // (211) equal 167 + 40 and 167 + 44, the label strings of OPTIONS and HELP.
    LAST_LOADED_LABEL = 52, // commands up to here take _loadedStrings[id + 167]
#define KROX_COMMAND_ENUM(number, name) name = number,
    // The listed commands follow the hand-written constants. Each enumerator carries its own
    // explicit value, so the order of declaration does not change any number.
    KROX_COMMANDS(KROX_COMMAND_ENUM)
#undef KROX_COMMAND_ENUM
};
} // namespace Command

// CommandSlot: the index into _currentCommands, and the CommandTable value of a command.
#define KROX_COMMAND_SLOTS(X)                                                                                \
    X(0, PRIMARY)                                                                                            \
    X(1, SECONDARY)                                                                                          \
    X(2, MENU_ITEM) /* never a slot: the command is appended to the view's menu */                           \
    X(3, SECONDARY_ALTERNATIVE)                                                                              \
    X(4, KEY)  /* a key without a game action */                                                             \
    X(5, FIRE) /* the fire key; the primary soft key when slot 0 is empty */

namespace CommandSlot {
// A slot value is both an index into _currentCommands and the value a CommandTable row gives a
// command. COUNT, 6, covers slots 0-5. An array of COUNT entries indexed by slot therefore
// includes an entry at 2, even though MENU_ITEM is never used as a slot.
enum : std::int32_t {
#define KROX_COMMANDSLOT_ENUM(number, name) name = number,
    KROX_COMMAND_SLOTS(KROX_COMMANDSLOT_ENUM)
#undef KROX_COMMANDSLOT_ENUM
        COUNT = 6,
};
} // namespace CommandSlot

// TransitionTarget values other than views 1-99 and junctions 100 and up.
namespace Target {
// A TransitionTarget is read by range. The four negative values below are special actions, 0 means
// no transition, 1-99 are views and 100 and up are junctions. Because the specials count down from
// -1 to -4, a single test for target < 0 separates them from views and junctions.
enum : std::int32_t {
    NOTHING = 0,
    // QUIT shares the value -1 with Trigger::NONE and Sound::NONE. Only the number is shared; each
    // namespace gives it its own meaning.
    QUIT = -1,
    SELECTED_MENU_ITEM = -2,
    HANDLED = -3,
    BACK = -4,
    // 100 equals View::COUNT, so the highest view, 99, sits just below the first junction and the
    // two ranges never overlap.
    FIRST_JUNCTION = 100,
};
} // namespace Target

// ViewComponentKind, bits 0-7 of view-table column 2.
#define KROX_COMPONENTS(X)                                                                                   \
    X(0, NONE)                                                                                               \
    X(1, TEXT_BOX)                                                                                           \
    X(2, LIST)                                                                                               \
    X(3, LOADING)

namespace Component {
// The kind is the low byte of view-table column 2, recovered as column & 0xFF. The values 0-3 only
// ever set the lowest two bits, and the ViewFlag bits, 24 and up, never reach into that byte.
enum : std::int32_t {
// A column that carries only flags decodes as kind NONE. For example, SOFTKEYS_CENTRE alone is
// 0x02000000, whose low byte is 0.
#define KROX_COMPONENT_ENUM(number, name) name = number,
    KROX_COMPONENTS(KROX_COMPONENT_ENUM)
#undef KROX_COMPONENT_ENUM
};
} // namespace Component

// View-table column 2 flags above the component kind.
#define KROX_VIEW_FLAGS(X)                                                                                   \
    X(1 << 24, SOFTKEYS_STACKED) /* the soft keys as a two-entry list */                                     \
    X(1 << 25, SOFTKEYS_CENTRE)  /* the primary soft key as one centred button */                            \
    X(1 << 26, LIST_SELECTION)   /* the list box highlights its selection */

namespace ViewFlag {
// Flags are OR-ed over the kind in the same int32_t. A list view that highlights its selection
// stores LIST | LIST_SELECTION = 2 | 0x04000000 = 0x04000002, and column & LIST_SELECTION tests
// for the flag. The highest flag, 1 << 26, leaves the sign bit, 31, clear, so the column stays
// positive.
enum : std::int32_t {
#define KROX_VIEWFLAG_ENUM(number, name) name = number,
    KROX_VIEW_FLAGS(KROX_VIEWFLAG_ENUM)
#undef KROX_VIEWFLAG_ENUM
};
} // namespace ViewFlag

// SoundId 0-37: the index of the sound descriptors and of the player pool. 31 is the
// menu music, 32-36 the entrance themes (32 for any wrestler without a theme of its
// own), 37 the crowd ambience; the others are effects.
#define KROX_SOUNDS(X)                                                                                       \
    X(0, PYRO)                                                                                               \
    X(1, CLICK)                                                                                              \
    X(2, SHOWBOAT)                                                                                           \
    X(3, KICK)                                                                                               \
    X(4, PUNCH)                                                                                              \
    X(5, WEAPON_PICK_UP)                                                                                     \
    X(6, WEAPON_DROP)                                                                                        \
    X(7, ROLL)                                                                                               \
    X(8, RECOVER)                                                                                            \
    X(9, CLOTHESLINE)                                                                                        \
    X(10, ELBOW_DROP)                                                                                        \
    X(11, DIVE_LANDING)                                                                                      \
    X(12, SPEAR)                                                                                             \
    X(13, ARMED_STRIKE)                                                                                      \
    X(14, SLAM)                                                                                              \
    X(15, WHIP)                                                                                              \
    X(16, GRAPPLE_REVERSAL)                                                                                  \
    X(17, LIFT)                                                                                              \
    X(18, THROW_SLAM)                                                                                        \
    X(19, FINISHER_IMPACT)                                                                                   \
    X(20, COLLAR_GRAPPLE)                                                                                    \
    X(21, BATTLE_PROMPT)                                                                                     \
    X(22, SPECIAL_FULL)                                                                                      \
    X(23, REVERSAL_CLOSED)                                                                                   \
    X(24, PLAYER_REVERSAL)                                                                                   \
    X(25, FAME_TICK)                                                                                         \
    X(26, FAME_TALLY_END)                                                                                    \
    X(27, RING_BELL)                                                                                         \
    X(28, MAJOR_MILESTONE)                                                                                   \
    X(29, MINOR_MILESTONE)                                                                                   \
    X(30, REWARD)                                                                                            \
    X(31, MENU_MUSIC)                                                                                        \
    X(32, ENTRANCE_DEFAULT)                                                                                  \
    X(33, ENTRANCE_A)                                                                                        \
    X(34, ENTRANCE_B)                                                                                        \
    X(35, ENTRANCE_C)                                                                                        \
    X(36, ENTRANCE_D)                                                                                        \
    X(37, CROWD)

namespace Sound {
// One SoundId indexes both the sound descriptors and the player pool, so any table indexed by it
// holds COUNT, 38, entries for ids 0-37. COUNT, just below, is written by hand and must grow with
// the list.
enum : std::int32_t {
#define KROX_SOUND_ENUM(number, name) name = number,
    KROX_SOUNDS(KROX_SOUND_ENUM)
#undef KROX_SOUND_ENUM
        COUNT = 38,
    // -1 lies below the first id, 0, so it can mark "no sound" without indexing either the
    // descriptors or the pool.
    NONE = -1,
};
} // namespace Sound

// Database table numbers.
#define KROX_TABLES(X)                                                                                       \
    X(0, VIEWS)                                                                                              \
    X(1, COMMANDS)                                                                                           \
    X(2, JUNCTION_STARTS)                                                                                    \
    X(3, JUNCTIONS)                                                                                          \
    X(4, TRANSITIONS)                                                                                        \
    X(5, STRING_GROUPS)                                                                                      \
    X(6, OUTFIT_GROUPS)                                                                                      \
    X(7, SOUNDS)                                                                                             \
    X(8, RESOURCE_GROUPS)                                                                                    \
    X(9, CUSTOM_RESOURCES)                                                                                   \
    X(10, CAW_ITEMS)                                                                                         \
    X(11, ANIMATIONS)                                                                                        \
    X(12, ROSTER)                                                                                            \
    X(13, FAME_MILESTONES)                                                                                   \
    X(14, MOVES)                                                                                             \
    X(16, ACTION_STATES)                                                                                     \
    X(17, STYLE_ATTRIBUTES)

namespace Table {
// Table numbers run 0-17 with 15 unassigned. kTableNames, built from the same list, therefore has
// 17 entries and none for 15, so idOf on that array never returns 15.
enum : std::int32_t {
#define KROX_TABLE_ENUM(number, name) name = number,
    KROX_TABLES(KROX_TABLE_ENUM)
#undef KROX_TABLE_ENUM
};
} // namespace Table

// Resource groups that the code names; data/groups.txt names them all, with their
// masks, and the bundle builder checks that it agrees with this list.
#define KROX_RESOURCE_GROUPS(X)                                                                              \
    X(1, PLATFORM)        /* the platform initialisation at start-up */                                      \
    X(2, SPLASH)          /* the splash screens */                                                           \
    X(3, COLLECT_GARBAGE) /* a load that shares a bit with it is followed by a collection */                 \
    X(6, MATCH)           /* added by the match-loading view */                                              \
    X(19, TUTORIAL1)      /* added for match rules 7 to 9 */                                                 \
    X(20, TUTORIAL2)                                                                                         \
    X(21, TUTORIAL3)                                                                                         \
    X(22, CUT_SCENES1) /* added for the career's cut-scenes */                                               \
    X(23, CUT_SCENES2)                                                                                       \
    X(24, CUT_SCENES3)                                                                                       \
    X(25, CUT_SCENE26)                                                                                       \
    X(48, STRING_CHECK) /* the strings of the developer string check */

namespace Group {
// These are group numbers as the code names them. The tutorial groups 19-21 and the cut-scene
// groups 22-25 are consecutive, so TUTORIAL1 + k gives the k-th tutorial group for k = 0, 1, 2,
// and CUT_SCENES1 + k the k-th cut-scene group for k = 0, 1, 2.
enum : std::int32_t {
#define KROX_GROUP_ENUM(number, name) name = number,
    KROX_RESOURCE_GROUPS(KROX_GROUP_ENUM)
#undef KROX_GROUP_ENUM
};
} // namespace Group

// MatchRuleId 0-9, the static matchRules: the rules of the coming match, named after
// their labels (loaded string 238 + rule). 7 to 9 are the three tutorials.
#define KROX_MATCH_RULES(X)                                                                                  \
    X(0, STANDARD)                                                                                           \
    X(1, STREET_FIGHT)                                                                                       \
    X(2, WEAPONS)                                                                                            \
    X(3, TIME_LIMIT)                                                                                         \
    X(4, SUBMISSION)                                                                                         \
    X(5, TIMED_HOLDS)                                                                                        \
    X(6, KNOCKOUT)                                                                                           \
    X(7, TUTORIAL_1)                                                                                         \
    X(8, TUTORIAL_2)                                                                                         \
    X(9, TUTORIAL_3)

namespace MatchRule {
// Rule r's name is loaded string 238 + r, so STREET_FIGHT (1) is 239 and KNOCKOUT (6) is 244.
// Text::RULES_TEXTS starts at 245, which is 238 + MENU_COUNT, directly after the names of the
// seven menu rules. The tutorial rules 7-9 lie outside the menu range 0 to MENU_COUNT - 1.
enum : std::int32_t {
#define KROX_MATCHRULE_ENUM(number, name) name = number,
    KROX_MATCH_RULES(KROX_MATCHRULE_ENUM)
#undef KROX_MATCHRULE_ENUM
        MENU_COUNT = 7, // rules 0-6 are offered by the rules menu
};
} // namespace MatchRule

// CutSceneId 0-32, the static currentCutScene, named after its place in the career:
// brand 1 and brand 0 are the two brands the player chooses between; the summer,
// autumn and winter events are held at venues 3, 4 and 5.
#define KROX_CUT_SCENES(X)                                                                                   \
    X(0, MATCH_INTRO)          /* the plain entrance intro of a match */                                     \
    X(1, CAREER_OPENING)       /* a new career's first scene; offers tutorial 1 */                           \
    X(2, CAREER_SECOND_LESSON) /* offers tutorial 2 */                                                       \
    X(3, CAREER_OPENING_END)   /* ends the opening event */                                                  \
    X(4, SPECIAL_MATCH_INTRO)  /* the match the player cannot win; plays on into 5 */                        \
    X(5, SPECIAL_MATCH_BEFORE)                                                                               \
    X(6, SPECIAL_MATCH_AFTER)                                                                                \
    X(7, BRAND_CHOICE)                                                                                       \
    X(8, BRAND1_FIRST_MATCH)   /* the player enters first */                                                 \
    X(9, BRAND1_THIRD_LESSON)  /* offers tutorial 3 */                                                       \
    X(10, BRAND1_STYLE_CHOICE) /* opens the wrestling-style menu */                                          \
    X(11, BRAND0_FIRST_MATCH)                                                                                \
    X(12, BRAND0_THIRD_LESSON)                                                                               \
    X(13, BRAND0_STYLE_CHOICE)                                                                               \
    X(14, SUMMER_FIRST_MATCH)                                                                                \
    X(15, SUMMER_TITLE_INTRO) /* plays on into 16 */                                                         \
    X(16, SUMMER_TITLE_BEFORE)                                                                               \
    X(17, SUMMER_TITLE_WON)                                                                                  \
    X(18, SUMMER_TITLE_LOST)                                                                                 \
    X(19, AUTUMN_FIRST_MATCH)                                                                                \
    X(20, AUTUMN_TITLE_INTRO)                                                                                \
    X(21, AUTUMN_TITLE_BEFORE)                                                                               \
    X(22, AUTUMN_TITLE_WON)                                                                                  \
    X(23, AUTUMN_TITLE_LOST)                                                                                 \
    X(24, WINTER_FIRST_MATCH)                                                                                \
    X(25, WINTER_TITLE_INTRO)                                                                                \
    X(26, WINTER_TITLE_BEFORE)                                                                               \
    X(27, WINTER_TITLE_WON)                                                                                  \
    X(28, WINTER_TITLE_LOST)                                                                                 \
    X(29, TUTORIAL_1)                                                                                        \
    X(30, TUTORIAL_2)                                                                                        \
    X(31, TUTORIAL_3)                                                                                        \
    X(32, AMATEUR_MATCH)

namespace CutScene {
// Numbers 0-32 are contiguous, so an array indexed by CutSceneId has 33 entries. The three annual
// events repeat a five-scene block starting at 14, 19 and 24. For example, SUMMER_TITLE_WON 17 + 5
// gives AUTUMN_TITLE_WON 22, and another + 5 gives WINTER_TITLE_WON 27. The brand 0 scenes 11-13
// sit 3 above the brand 1 scenes 8-10.
enum : std::int32_t {
#define KROX_CUTSCENE_ENUM(number, name) name = number,
    KROX_CUT_SCENES(KROX_CUTSCENE_ENUM)
#undef KROX_CUTSCENE_ENUM
};
} // namespace CutScene

// Loaded strings (ids 0-532) that the code names; a range is named by the id its
// offsets count from.
// The texts themselves are data/strings/en.txt.
#define KROX_TEXTS(X)                                                                                        \
    X(2, ABOUT_FIRST_PAGE)                                                                                   \
    X(4, OPEN_LATER)                                                                                         \
    X(5, OPEN_BROWSER_CONFIRM)                                                                               \
    X(6, CAW_ITEM_NAMES) /* item k, groups first, is 6 + k */                                                \
    X(44, STYLE_NAMES)   /* style s is 44 + s */                                                             \
    X(50, STYLE_DESCRIPTIONS)                                                                                \
    X(56, STYLE_CONFIRM)    /* {0}, the style */                                                             \
    X(57, ATTRIBUTE_NAMES)  /* attribute i is 57 + i */                                                      \
    X(65, ATTRIBUTE_LABELS) /* attribute k is 65 + k */                                                      \
    X(73, ATTRIBUTE_INFOS)                                                                                   \
    X(81, POINTS_LEFT)          /* {0}, the points */                                                        \
    X(82, ADD_ATTRIBUTES_ENTER) /* {0}, the points */                                                        \
    X(83, ATTRIBUTES_IMPROVED)                                                                               \
    X(84, STYLE_MENU_ENTER)                                                                                  \
    X(85, CAW_DELETE_ALERT)                                                                                  \
    X(86, NO_ROOM_FOR_NEW_CAW)                                                                               \
    X(87, FIRST_CAREER_ALERT)                                                                                \
    X(88, CAW_NAME_EMPTY)                                                                                    \
    X(89, CAW_NAME_TAKEN)                                                                                    \
    X(90, EVENT_TITLE)                                                                                       \
    X(91, EVENT_MATCH) /* {0} opponent, {1} rules */                                                         \
    X(92, EVENT_CAREER_OPENING)                                                                              \
    X(93, EVENT_SUMMER) /* 93-95, {0} the wrestler; by the annual event played */                            \
    X(96, EVENT_BRAND_CHOICE)                                                                                \
    X(97, EVENT_BRAND1_FIRST_MATCH) /* 97-100, {0} the wrestler */                                           \
    X(98, EVENT_BRAND0_FIRST_MATCH)                                                                          \
    X(99, EVENT_BRAND1_LESSON)                                                                               \
    X(100, EVENT_BRAND0_LESSON)                                                                              \
    X(101, EVENT_CONFIRMATION_CUTSCENE_8_ZORVANDE)                                                           \
    X(102, EVENT_CONFIRMATION_CUTSCENE_8_VREK)                                                               \
    X(103, EVENT_CONFIRMATION_CUTSCENE_10_ZORVANDE)                                                          \
    X(104, EVENT_CONFIRMATION_CUTSCENE_10_VREK)                                                              \
    X(106, CHARACTER_GROUP_LOCKED)                                                                           \
    X(107, CLOSE_EDITOR_CONFIRM)                                                                             \
    X(108, CLOSE_NEW_CHARACTER_CONFIRM)                                                                      \
    X(112, JOURNAL_PAGES)       /* statistics, unlocks */                                                    \
    X(114, JOURNAL_PAGE_TEXTS)  /* {0}-{5}, one per page */                                                  \
    X(116, CAREER_MENU_ENTRIES) /* three */                                                                  \
    X(118, JOURNAL_TITLE)                                                                                    \
    X(119, TITLE_ZORVANDE)                                                                                   \
    X(120, TITLE_VREK)                                                                                       \
    X(121, UNLOCKED_MOVES)                                                                                   \
    X(122, UNLOCKED_ITEMS)                                                                                   \
    X(123, UNLOCKED_SHIRTS) /* 123-129 hold {0}, the count */                                                \
    X(124, UNLOCKED_FOOTWEAR)                                                                                \
    X(125, UNLOCKED_MASKS)                                                                                   \
    X(126, UNLOCKED_PANTS)                                                                                   \
    X(127, UNLOCKED_GLOVES)                                                                                  \
    X(128, UNLOCKED_PADS)                                                                                    \
    X(129, UNLOCKED_TATTOOS)                                                                                 \
    X(130, UNLOCKED_ATTRIBUTE_POINTS)                                                                        \
    X(131, ATTRIBUTE_POINTS_GAINED) /* {0}, the points */                                                    \
    X(132, UNLOCKED_TITLE)                                                                                   \
    X(133, TITLE_WON)                                                                                        \
    X(134, SIGNATURE_MOVE_NAMES) /* finisher k is 134 + k */                                                 \
    X(145, DEFAULT_CAW_NAMES)    /* five */                                                                  \
    X(150, ROSTER_NAMES)         /* roster index k is 150 + k */                                             \
    X(207, OPTIONS_TITLE)                                                                                    \
    X(211, HELP_TITLE)                                                                                       \
    X(220, CREDITS_FIRST)                                                                                    \
    X(221, CREDITS_SECOND)                                                                                   \
    X(230, DIFFICULTY_NAMES) /* one per difficulty level */                                                  \
    X(234, DIFFICULTY_TEXTS) /* one per difficulty level */                                                  \
    X(238, RULE_NAMES)       /* rule r (0-6) is 238 + r */                                                   \
    X(245, RULES_TEXTS)      /* one per rule of the rules menu */                                            \
    X(252, PICK_PLAYER)                                                                                      \
    X(253, PICK_OPPONENT)                                                                                    \
    X(254, WRESTLER_TAKEN)                                                                                   \
    X(256, VENUE_VREK)                                                                                       \
    X(257, VENUE_ZORVANDE)                                                                                   \
    X(263, VENUE_TEXTS)  /* one per venue */                                                                 \
    X(269, SUMMARY_TEXT) /* {0}-{4} */                                                                       \
    X(278, PLAY_TITLE)                                                                                       \
    X(288, FINISHER) /* game messages from here on are drawn in the default font */                          \
    X(299, PLAYER_PINS)                                                                                      \
    X(300, PLAYER_PINNED)                                                                                    \
    X(301, PLAYER_HOLDS)                                                                                     \
    X(302, PLAYER_HELD)                                                                                      \
    X(303, HOLD_SCORED)    /* a hold under rules that score it */                                            \
    X(304, PIN_SCORED)     /* a pin under rules that score it */                                             \
    X(305, RULES_MESSAGE)  /* {0}, the rule's name */                                                        \
    X(306, WINNER_MESSAGE) /* {0}, the winner's name */                                                      \
    X(308, TALLY_COMEBACK) /* 308-315 the tally lines: {0} fame, {1} multiplier */                           \
    X(309, TALLY_WIN_STREAK)                                                                                 \
    X(310, TALLY_SIGNATURE_MOVE)                                                                             \
    X(311, TALLY_STYLE_ACTIONS)                                                                              \
    X(312, TALLY_REVERSALS)                                                                                  \
    X(313, TALLY_SHOWBOATS)                                                                                  \
    X(314, TALLY_ESCAPES)                                                                                    \
    X(315, TALLY_TITLE)                                                                                      \
    X(317, TALLY_GAINED)     /* {0}, the fame so far */                                                      \
    X(318, TALLY_TOTAL)      /* {0}, the final fame */                                                       \
    X(319, BONUS_FACTOR)     /* {0}, the percent */                                                          \
    X(320, COUNT)            /* "{0}", a count-out number */                                                 \
    X(321, MATCH_OUTRO_LIST) /* the rematch, then the menu */                                                \
    X(323, RESULT_WON)                                                                                       \
    X(324, RESULT_LOST)                                                                                      \
    X(325, NO_BROWSER)                                                                                       \
    X(326, AFTER_EXIT)                                                                                       \
    X(327, EXIT_CONFIRM)                                                                                     \
    X(332, HELP_TEXTS)                                                                                       \
    X(333, HELP_MOVES)                                                                                       \
    X(335, HELP_RULES)                                                                                       \
    X(336, TALKER_ANNOUNCER)                                                                                 \
    X(337, TALKER_TRAINER)                                                                                   \
    X(338, TALKER_MANAGER)                                                                                   \
    X(339, ANNOUNCER_LINES) /* 339-353, {0}-{6} */                                                           \
    X(354, CUTSCENE_LINES)  /* 354-407, {0} wrestler, {1} brand, {2} other brand */                          \
    X(408, ANSWER_YES)                                                                                       \
    X(410, ANSWER_JOIN_BRAND1) /* 411 joins brand 0 */                                                       \
    X(412, PAUSED)                                                                                           \
    X(413, LOADING)                                                                                          \
    X(414, SAVING)                                                                                           \
    X(415, RESETTING)                                                                                        \
    X(417, OPTIONS)                                                                                          \
    X(419, HELP)                                                                                             \
    X(420, ABOUT)                                                                                            \
    X(421, DIFFICULTY)                                                                                       \
    X(422, CAREER_TITLE)                                                                                     \
    X(423, STYLE_ALERT_TITLE)                                                                                \
    X(425, RULES)                                                                                            \
    X(426, VENUE)                                                                                            \
    X(427, SUMMARY)                                                                                          \
    X(430, REWARDS_TITLE) /* the unlock list and the attribute points */                                     \
    X(431, STYLE_TITLE)                                                                                      \
    X(432, ATTRIBUTES_TITLE)                                                                                 \
    X(433, SECTION_COUNTER) /* "{0}/{1}" */                                                                  \
    X(435, CONFIRM_RESET)                                                                                    \
    X(438, CONFIRM_QUIT)                                                                                     \
    X(440, CAW_EDITOR_EXTRA_ENTRY)                                                                           \
    X(441, OUTRO_URL)                                                                                        \
    X(442, OUTRO_TEXT)                                                                                       \
    X(443, VALUE_ITEM) /* "{0}: {1}", a label and its value */                                               \
    X(445, VALUE_OFF)                                                                                        \
    X(446, VALUE_FIRST) /* the values 1, 2, ... follow */                                                    \
    X(449, BOX_TEXTS)   /* a view's text box text k > 0 is string 449 + k */

namespace Text {
// Several ranges are packed end to end. SIGNATURE_MOVE_NAMES at 134, with
// CawItem::SIGNATURE_MOVE_COUNT at 11, fills 134-144. DEFAULT_CAW_NAMES then takes five, 145-149,
// and ROSTER_NAMES begins at 150. Likewise, the eight attributes fill 57-64, 65-72 and 73-80 for
// names, labels and infos, and POINTS_LEFT follows at 81.
enum : std::int32_t {
#define KROX_TEXT_ENUM(number, name) name = number,
    // Box text k starts at 1, so a view's first box text is string 450, and 449 itself serves only
    // as the base of the offset. The highest named id, 449, is below 532, the last loaded string
    // id given in the heading above.
    KROX_TEXTS(KROX_TEXT_ENUM)
#undef KROX_TEXT_ENUM
};
} // namespace Text

// Outfits (sprite ids 0-111) that the code names, with the names data/outfits gives
// them (the bundle builder checks that it agrees); a sliced picture is named by its
// first quadrant.
#define KROX_OUTFITS(X)                                                                                      \
    X(0, ListUp)                                                                                             \
    X(1, ListDown)                                                                                           \
    X(2, VolumeMinus)                                                                                        \
    X(3, VolumePlus)                                                                                         \
    X(4, CarouselLeft)                                                                                       \
    X(5, CarouselRight)                                                                                      \
    X(6, TextBoxUp)                                                                                          \
    X(7, TextBoxDown)                                                                                        \
    X(8, SectionLeft)                                                                                        \
    X(9, SectionRight)                                                                                       \
    X(10, Lock)                                                                                              \
    X(11, IconBack)                                                                                          \
    X(12, IconMenu)                                                                                          \
    X(13, IconSkip)                                                                                          \
    X(14, IconPause)                                                                                         \
    X(15, IconResume)                                                                                        \
    X(17, IconDone)                                                                                          \
    X(18, TapFlash)                                                                                          \
    X(19, RewardRevealed)                                                                                    \
    X(20, RewardHidden)                                                                                      \
    X(21, FameStarBig)                                                                                       \
    X(22, FameStarSmall)                                                                                     \
    X(23, TimelineGroove)                                                                                    \
    X(24, Magma)                                                                                             \
    X(25, TinyStarSmall)                                                                                     \
    X(26, TinyStarBig)                                                                                       \
    X(27, MiniStrip)                                                                                         \
    X(28, AttributeBar) /* the attribute rows' bar pieces */                                                 \
    X(29, MinusPlus)                                                                                         \
    X(30, StatBarCap)    /* 0, 1 inner and outer cap growing right; 2, 3 growing left */                     \
    X(31, StatBarMarker) /* 1 growing right, 3 growing left */                                               \
    X(32, NewMark)                                                                                           \
    X(33, PortraitAnnouncer)                                                                                 \
    X(34, PortraitRival)                                                                                     \
    X(35, PortraitManager)                                                                                   \
    X(36, DotPlain)                                                                                          \
    X(37, DotLocked)                                                                                         \
    X(44, SparkFire) /* 45-47 the same sparks recoloured */                                                  \
    X(48, Glint)                                                                                             \
    X(57, RingBase)                                                                                          \
    X(58, ChargeEmpty)                                                                                       \
    X(59, ChargeFull)                                                                                        \
    X(60, RingRim)                                                                                           \
    X(61, GrappleCap)                                                                                        \
    X(62, PadOverlay)                                                                                        \
    X(63, PadRight)                                                                                          \
    X(64, PadDown)                                                                                           \
    X(65, PadLeft)                                                                                           \
    X(66, PadUp)                                                                                             \
    X(67, SideBubble)                                                                                        \
    X(68, ActionIcons)                                                                                       \
    X(69, DemoArrows)                                                                                        \
    X(70, PadMark)                                                                                           \
    X(71, CompassRed)                                                                                        \
    X(72, CompassGreen)                                                                                      \
    X(73, CompassArrow)                                                                                      \
    X(74, HudBarCaps)                                                                                        \
    X(75, HudBarFill)                                                                                        \
    X(76, HudStars)                                                                                          \
    X(77, ClockDigits)                                                                                       \
    X(78, HudBadge)                                                                                          \
    X(79, Nameplate)                                                                                         \
    X(80, RunSwipe)                                                                                          \
    X(81, GmgButtonFill)                                                                                     \
    X(82, GmgButtonFillDouble)                                                                               \
    X(83, GmgButtonCap)                                                                                      \
    X(84, GmgButtonCapDouble)                                                                                \
    X(85, MenuBackground)   /* quadrants 85-88 */                                                            \
    X(89, CareerBackground) /* quadrants 89-92 */                                                            \
    X(93, PanelTexture)                                                                                      \
    X(94, MenuButtonFill)                                                                                    \
    X(95, MenuButtonFillDouble)                                                                              \
    X(96, MenuButtonCap)                                                                                     \
    X(97, MenuButtonCapDouble)                                                                               \
    X(98, ButtonPattern)                                                                                     \
    X(103, LoadingBarEnds)                                                                                   \
    X(104, LoadingBarMiddle)                                                                                 \
    X(105, MenuShadow)                                                                                       \
    X(106, Busy)

namespace Outfit {
// A sliced picture is named once, by its first quadrant, and the others are reached by offset.
// MenuBackground 85 covers 85-88, and CareerBackground starts at 89, right after it. Sprite ids
// between the listed ones, such as 16, 38-43, 49-56, 99-102 and 107-111, have no constant here.
// 45-47 are reached only as SparkFire + 1 to + 3.
enum : std::int32_t {
#define KROX_OUTFIT_ENUM(number, name) name = number,
    KROX_OUTFITS(KROX_OUTFIT_ENUM)
#undef KROX_OUTFIT_ENUM
};
} // namespace Outfit

// CustomResourceId 0-21: X(id, name, priority). The loader runs the high-priority
// ones (the 3D loads) before outfit images, sounds and strings, the low-priority ones
// (saved data, the outro logo, get-more-games) after them; table 9 gives each its group.
#define KROX_CUSTOM_RESOURCES(X)                                                                             \
    X(0, STORE_OPTIONS, LOW)                                                                                 \
    X(1, RESTORE_OPTIONS, LOW)                                                                               \
    X(2, STORE_GAME, LOW)                                                                                    \
    X(3, RESTART_GAME, LOW)                                                                                  \
    X(4, RESTORE_GAME, LOW)                                                                                  \
    X(5, UNLOAD_ENGINE, HIGH)                                                                                \
    X(6, UNLOAD_STAGE, HIGH)                                                                                 \
    X(7, UNLOAD_CHARACTER1, HIGH)                                                                            \
    X(8, UNLOAD_CHARACTER2, HIGH)                                                                            \
    X(9, LOAD_ENGINE, HIGH)                                                                                  \
    X(10, LOAD_STAGE, HIGH)                                                                                  \
    X(11, LOAD_CHARACTER1, HIGH)                                                                             \
    X(12, LOAD_CHARACTER2, HIGH)                                                                             \
    X(13, RESET_GAME, LOW)                                                                                   \
    X(14, CHANGE_LANGUAGE, HIGH)                                                                             \
    X(15, LOAD_OUTRO_SPLASH, LOW)                                                                            \
    X(16, STORE_GAME_WITH_OPTIONS, LOW)                                                                      \
    X(17, STORE_NEW_UNLOCKS, LOW)                                                                            \
    X(18, RESTORE_NEW_UNLOCKS, LOW)                                                                          \
    X(19, GMG_INIT, LOW)                                                                                     \
    X(20, GMG_ADVERT, LOW)                                                                                   \
    X(21, RESERVED, LOW) /* does nothing */

namespace CustomResource {
// The priority field is the list's third argument. Every helper passed to KROX_CUSTOM_RESOURCES
// must therefore accept three arguments, even when it ignores the priority as this one does, or
// the preprocessor rejects the call.
enum : std::int32_t {
#define KROX_CUSTOMRESOURCE_ENUM(number, name, priority) name = number,
    KROX_CUSTOM_RESOURCES(KROX_CUSTOMRESOURCE_ENUM)
#undef KROX_CUSTOMRESOURCE_ENUM
        COUNT = 22,
    // LAST is COUNT - 1, which is 21, the RESERVED entry. COUNT itself is written by hand as 22
    // and must grow with the list; LAST then follows it automatically.
    LAST = COUNT - 1,
};

// An enum class, so LOW and HIGH do not spill into CustomResource:: beside the resource names, and
// they cannot be compared with a plain int32_t id by accident. Each list entry's third field names
// one of them.
enum class Priority { LOW, HIGH };

// Maps a CustomResourceId to its list priority through a generated switch. Worked example: id 10,
// LOAD_STAGE, expands to case 10: return Priority::HIGH == Priority::HIGH, which is true. Id 13,
// RESET_GAME, gives Priority::LOW == Priority::HIGH, which is false. Because the function is
// constexpr, it can also be evaluated at compile time, for instance inside a static_assert.
constexpr bool isHighPriority(std::int32_t id) {
    // Every list entry becomes a case label. Two resources given the same number would make a
    // duplicate case, which the compiler rejects, whereas the enum above would accept the
    // duplicate without complaint.
    switch (id) {
#define KROX_CUSTOMRESOURCE_PRIORITY(number, name, priority)                                                 \
    case number:                                                                                             \
        return Priority::priority == Priority::HIGH;
        // Expands to one case per listed resource, 22 cases for ids 0-21, in list order. Each case
        // returns straight away, so no case falls through into the next.
        KROX_CUSTOM_RESOURCES(KROX_CUSTOMRESOURCE_PRIORITY)
#undef KROX_CUSTOMRESOURCE_PRIORITY
    default:
        // Any id that is not listed, such as -1 or COUNT (22), answers false, the same answer a
        // LOW entry gives.
        return false;
    }
}
} // namespace CustomResource

// CawItemId 0-26: the six groups of the created-wrestler item tree (table 10) and
// their lists, each list named after what it holds; the leaf lists (the name and the
// five colours) hold a typed or picked value instead of choices. The choices follow
// from 27, list by list in id order, as many as each list's catalogue has rows
// (defaultpkg/statics/CawCatalogues.h); the eleven signature moves come last.
#define KROX_CAW_ITEMS(X)                                                                                    \
    X(0, GROUP_NAME)                                                                                         \
    X(1, GROUP_BODY)                                                                                         \
    X(2, GROUP_OUTFIT)                                                                                       \
    X(3, GROUP_HAIR)                                                                                         \
    X(4, GROUP_TATTOO)                                                                                       \
    X(5, GROUP_SIGNATURE_MOVE)                                                                               \
    X(6, NAME)                                                                                               \
    X(7, BODY_TYPES)                                                                                         \
    X(8, SKIN_COLOR)                                                                                         \
    X(9, FACES)                                                                                              \
    X(10, SHIRTS)                                                                                            \
    X(11, SHIRT_COLOR)                                                                                       \
    X(12, PANTS)                                                                                             \
    X(13, PANTS_COLOR)                                                                                       \
    X(14, FOOTWEARS)                                                                                         \
    X(15, MASKS)                                                                                             \
    X(16, PADS)                                                                                              \
    X(17, GLOVES)                                                                                            \
    X(18, HAIR_STYLES)                                                                                       \
    X(19, HAIR_COLOR)                                                                                        \
    X(20, FACIAL_HAIRS)                                                                                      \
    X(21, FACIAL_HAIR_COLOR)                                                                                 \
    X(22, TATTOOS_LEFT_ARM)                                                                                  \
    X(23, TATTOOS_RIGHT_ARM)                                                                                 \
    X(24, TATTOOS_BACK)                                                                                      \
    X(25, TATTOOS_FRONT)                                                                                     \
    X(26, SIGNATURE_MOVES)

namespace CawItem {
// Items 0-5 are the groups and 6-26 are their lists. Choices start at FIRST_CHOICE, 27, just past
// the last list, SIGNATURE_MOVES (26). The constants fit together: choices 27-95 are the catalogue
// rows, 96 - 27 = 69 of them, and the signature moves then take 96-106.
enum : std::int32_t {
#define KROX_CAWITEM_ENUM(number, name) name = number,
    KROX_CAW_ITEMS(KROX_CAWITEM_ENUM)
#undef KROX_CAWITEM_ENUM
        FIRST_CHOICE = 27,
    // Worked example: choice k of SIGNATURE_MOVES is item 96 + k. Finisher 3 is therefore item 99,
    // and its name is loaded string Text::SIGNATURE_MOVE_NAMES + 3 = 137.
    FIRST_SIGNATURE_MOVE = 96, // choice k of SIGNATURE_MOVES is finisher k
    // 11 matches the width of the signature move name range in Text: 145 - 134 = 11.
    SIGNATURE_MOVE_COUNT = 11,
    // Written by hand, and equal to FIRST_SIGNATURE_MOVE + SIGNATURE_MOVE_COUNT = 96 + 11. A
    // catalogue row added before the signature moves would need both FIRST_SIGNATURE_MOVE and
    // COUNT raised by one.
    COUNT = 107,
};
} // namespace CawItem

// Name tables for the bundle builder and diagnostics, in number order.
struct IdName {
    // The number exactly as the list writes it. For view flags this is the shifted bit, for
    // example 1 << 24, not the bit's position.
    std::int32_t id;
    // The list name, turned into a string literal by #name, so it keeps the source spelling, for
    // example "MainMenu" or "ANSWER_YES". A string literal has static storage, so this view of it
    // never dangles.
    std::string_view name;
};

// Turns X(18, MainMenu) into IdName{18, "MainMenu"}, followed by a comma. Aggregate initialisation
// accepts that comma after the last element. Each array is therefore sized by its list, not by the
// family's COUNT constant.
#define KROX_ID_NAME(number, name) IdName{number, #name},
// 94 entries: views 1-79, 84-88 and 90-99. It is not View::COUNT long and cannot be indexed by
// ViewId.
inline constexpr IdName kViewNames[] = {KROX_VIEWS(KROX_ID_NAME)};
// 121 entries, for operations 1-96 and 101-125, in number order.
inline constexpr IdName kOperationNames[] = {KROX_OPERATIONS(KROX_ID_NAME)};
// 60 entries, for predicates 1-55 and 59-63. ALWAYS and LAST are hand-written, so they are not
// among them.
inline constexpr IdName kPredicateNames[] = {KROX_PREDICATES(KROX_ID_NAME)};
// Only the 29 events, 64-78 and 80-93, are in this array. The name of a trigger from 0 to 63 has
// to be looked up in kCommandNames instead.
inline constexpr IdName kTriggerNames[] = {KROX_TRIGGERS(KROX_ID_NAME)};
// 49 entries, commands 0-50 with gaps plus 53-63. The hand-written EMPTY, COUNT and
// LAST_LOADED_LABEL are not included.
inline constexpr IdName kCommandNames[] = {KROX_COMMANDS(KROX_ID_NAME)};
// Six entries, slots 0-5, including MENU_ITEM.
inline constexpr IdName kCommandSlotNames[] = {KROX_COMMAND_SLOTS(KROX_ID_NAME)};
inline constexpr IdName kComponentNames[] = {KROX_COMPONENTS(KROX_ID_NAME)};
// 17 entries, tables 0-14, 16 and 17.
inline constexpr IdName kTableNames[] = {KROX_TABLES(KROX_ID_NAME)};
// 38 entries, sounds 0-37. Sound::NONE is not included.
inline constexpr IdName kSoundNames[] = {KROX_SOUNDS(KROX_ID_NAME)};
inline constexpr IdName kGroupNames[] = {KROX_RESOURCE_GROUPS(KROX_ID_NAME)};
// Three entries whose ids are the bit values 0x01000000, 0x02000000 and 0x04000000, not the bit
// positions.
inline constexpr IdName kViewFlagNames[] = {KROX_VIEW_FLAGS(KROX_ID_NAME)};
inline constexpr IdName kMatchRuleNames[] = {KROX_MATCH_RULES(KROX_ID_NAME)};
// 33 entries, cut scenes 0-32 in order, so entry k here has id k.
inline constexpr IdName kCutSceneNames[] = {KROX_CUT_SCENES(KROX_ID_NAME)};
inline constexpr IdName kTextNames[] = {KROX_TEXTS(KROX_ID_NAME)};
inline constexpr IdName kOutfitNames[] = {KROX_OUTFITS(KROX_ID_NAME)};
// 27 entries, the groups and lists 0-26 only. The choice items 27-106 have no names here, so idOf
// on this array never returns a choice id.
inline constexpr IdName kCawItemNames[] = {KROX_CAW_ITEMS(KROX_ID_NAME)};
#undef KROX_ID_NAME
// The custom-resource list passes three arguments, so it needs its own helper that drops the
// priority. The two-argument KROX_ID_NAME would not accept the call.
#define KROX_ID_NAME_PRIORITY(number, name, priority) IdName{number, #name},
// 22 entries, resources 0-21. The priority is not kept here; isHighPriority answers that from the
// id.
inline constexpr IdName kCustomResourceNames[] = {KROX_CUSTOM_RESOURCES(KROX_ID_NAME_PRIORITY)};
#undef KROX_ID_NAME_PRIORITY

// The id of `name` in `table`, or -1.
template <std::size_t N> constexpr std::int32_t idOf(const IdName (&table)[N], std::string_view name) {
    // Scans the array in order and returns the first entry whose name matches byte for byte, so
    // the match is case-sensitive. N is deduced from the array reference, so any of the k...Names
    // arrays can be passed without a size. Worked example: idOf(kViewNames, "MainMenu") returns
    // 18, while idOf(kViewNames, "mainmenu") returns -1. Because it is constexpr, the lookup can
    // also run at compile time.
    for (const IdName& entry : table)
        if (entry.name == name)
            return entry.id;
    // -1 lies outside every listed number, since all are 0 or above, so it is never a found id. It
    // does have the same value as Trigger::NONE, Sound::NONE and Target::QUIT, so a failed lookup
    // that is passed on unchecked reads as one of those.
    return -1;
}

} // namespace defaultpkg
