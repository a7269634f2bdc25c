/*
 * Turns the view-to-command list below into a compile-time table of bit masks, one ViewCommandSet
 * per row, and answers lookups by view. KROX_VIEW_COMMANDS is expanded once, with
 * KROX_VIEW_COMMAND_SET as its X. That helper macro is then undefined, so only the list, the table
 * and viewCommands stay visible to includers. A lookup is a linear scan of the table, so it works
 * in constant expressions as well as at run time.
 */
#pragma once
// The commands each view offers: X(view, command, ...) with the names of Ids.h. The
// view handler fills _viewCommands from this list; the bundle builder checks the view
// graph against it (every offered command has a row in its view, and no row names a
// command its view does not offer). Views not listed offer none.
//
// Numbers only, like Ids.h; it includes nothing of the runtime.

#include <cstdint>

#include "defaultpkg/Ids.h"

// Each row gives a view name first, then its command names, both unqualified.
// KROX_VIEW_COMMAND_SET adds the View:: prefix and opens the Command namespace for the rest. Every
// command value must lie in 0..63, because the table is a constant expression. An out-of-range or
// negative shift therefore stops compilation instead of giving a wrong mask. Naming a command
// twice in one row is harmless, since the bits are ORed. Listing a view twice makes viewCommands
// see only its first row.
#define KROX_VIEW_COMMANDS(X)                                                                                \
    X(OptionsMenu, CHOOSE, RETURN, CONTINUE_ITEM, VOLUME, RESET_GAME)                                        \
    X(Pause, CHOOSE, RESUME, CONTINUE_ITEM, VOLUME, HELP, QUIT_MATCH)                                        \
    X(Game, PAUSE, ENTER_RING, LEAVE_RING, HINT)                                                             \
    X(Hint, NEXT)                                                                                            \
    X(MatchOutro, OK, SKIP)                                                                                  \
    X(MatchOutroDecision, CHOOSE)                                                                            \
    X(GameIntro, SKIP, NEXT)                                                                                 \
    X(ConfirmQuitToMenu, ANSWER_YES, ANSWER_NO)                                                              \
    X(SplashScreen, EXIT, START)                                                                             \
    X(SplashScreensShown, EXIT)                                                                              \
    X(OpenBrowserConfirm, ANSWER_YES, ANSWER_NO)                                                             \
    X(BrowserMessage, OK)                                                                                    \
    X(ExitToOpenBrowserConfirm, ANSWER_YES, ANSWER_NO)                                                       \
    X(MainMenu, CHOOSE, PLAY, RESERVED, ABOUT, OPTIONS, GET_MORE_GAMES, HELP, QUIT_GAME)                     \
    X(InitializationFailed, OK)                                                                              \
    X(HelpMenu, RETURN, READ)                                                                                \
    X(Help, RETURN)                                                                                          \
    X(WrestlerMenu, CHOOSE, LEAVE)                                                                           \
    X(CawDeleteAlert, ANSWER_YES, ANSWER_NO)                                                                 \
    X(NoRoomForNewAlert, OK)                                                                                 \
    X(Rewards, OK, SKIP)                                                                                     \
    X(CharacterMenu, CHOOSE, LEAVE_GROUPS)                                                                   \
    X(CharacterGroupLocked, OK)                                                                              \
    X(CareerMenu, CHOOSE, LEAVE)                                                                             \
    X(Journal, RETURN)                                                                                       \
    X(EventConfirmation, RETURN, NEXT)                                                                       \
    X(SomethingUnlocked, NEXT)                                                                               \
    X(WrestlingStyleMenuEnter, OK)                                                                           \
    X(WrestlingStyleMenu, CHOOSE)                                                                            \
    X(WrestlingStyleAlert, ANSWER_YES, ANSWER_NO)                                                            \
    X(AddAttributesEnter, ANSWER_YES, AUTO_ASSIGN)                                                           \
    X(AttributesAssigned, OK)                                                                                \
    X(AddAttributesMenu, DONE, AUTO_ASSIGN, INFO)                                                            \
    X(AttributeInfo, OK)                                                                                     \
    X(FirstCareerAlert, ANSWER_YES, ANSWER_NO)                                                               \
    X(EndingCredits, SKIP)                                                                                   \
    X(GameIntroDecision, CHOOSE)                                                                             \
    X(GameIntroDecisionComment, NEXT)                                                                        \
    X(ConfirmResetGame, ANSWER_YES, ANSWER_NO)                                                               \
    X(AboutView, RETURN)                                                                                     \
    X(SavingNotPossibleAlert, OK)                                                                            \
    X(SaveCharacterFailed, OK)                                                                               \
    X(DeleteCawFailed, OK)                                                                                   \
    X(SaveAttributesFailed, OK)                                                                              \
    X(SaveGameFailed, OK)                                                                                    \
    X(SaveOptionsFailed, OK)                                                                                 \
    X(ResetGameFailed, OK)                                                                                   \
    X(CawEditor, CLOSE_EDITOR, CHOOSE, SAVE_WRESTLER)                                                        \
    X(CawVirtualKeyboard, CLOSE_EDITOR, CHOOSE, RETURN)                                                      \
    X(CawNameInvalid, OK)                                                                                    \
    X(CawColorPicker, CHOOSE, RETURN)                                                                        \
    X(CawSubColorPicker, CHOOSE, RETURN)                                                                     \
    X(CawEditorSubMenu, CLOSE_EDITOR, CHOOSE, RETURN)                                                        \
    X(CawEditorCloseConfirmation, ANSWER_YES, ANSWER_NO)                                                     \
    X(Rules, CHOOSE, RETURN)                                                                                 \
    X(Difficulty, CHOOSE, RETURN)                                                                            \
    X(Venue, CHOOSE, RETURN)                                                                                 \
    X(GameModeMenu, CHOOSE, RETURN)                                                                          \
    X(TutorialSelect, CHOOSE, RETURN, TUTORIAL_1, TUTORIAL_2, TUTORIAL_3)                                    \
    X(WrestlerSubMenu, CHOOSE, RETURN, LEAVE)                                                                \
    X(Summary, RETURN, FIGHT)

namespace defaultpkg {

// A view and its commands as a bit set: bit c for command c.
struct ViewCommandSet {
    // A View constant, compared by plain equality in viewCommands.
    std::int32_t view;
    // Bit c set means command c is offered. For example, if ANSWER_YES were 2 and ANSWER_NO were
    // 3, a row naming both would store 4 | 8 = 12.
    std::uint64_t commands;
};

namespace detail {
template <typename... Commands> constexpr std::uint64_t commandBits(Commands... commands) {
    return ((std::uint64_t{1} << commands) | ... | std::uint64_t{0});
}
} // namespace detail

// The immediately invoked lambda limits using namespace Command to the command list, so command
// names cannot leak into or clash with the surrounding code. It is evaluated during constant
// initialisation of the table. The trailing comma lets the consecutive expansions form one
// brace-enclosed initialiser list.
#define KROX_VIEW_COMMAND_SET(view, ...)                                                                     \
    ViewCommandSet{View::view, [] {                                                                          \
                       using namespace Command;                                                              \
                       return detail::commandBits(__VA_ARGS__);                                              \
                   }()},
// Rows keep the order of KROX_VIEW_COMMANDS. inline constexpr gives every translation unit that
// includes this header the same single array.
inline constexpr ViewCommandSet kViewCommandSets[] = {KROX_VIEW_COMMANDS(KROX_VIEW_COMMAND_SET)};
#undef KROX_VIEW_COMMAND_SET

// The commands `view` offers, bit c for command c.
constexpr std::uint64_t viewCommands(std::int32_t view) {
    // First match wins. The cost grows with the number of rows, which is fine for a table of this
    // size.
    for (const ViewCommandSet& set : kViewCommandSets)
        if (set.view == view)
            return set.commands;
    // Views without a row, and any number that is not a listed view, offer no commands, so every
    // bit test against the result fails.
    return 0;
}

} // namespace defaultpkg
