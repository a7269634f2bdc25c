// The menu side of the game: the painters of the main menu, options, pause, help,
// about, match-setting, summary, confirmation and menu loading views; the hooks the
// view handler runs on them; and the texts their text boxes show.
//
// Sections:
//   [SECTION] View painters
//   [SECTION] Menu hooks
//   [SECTION] Match-setting hooks
//   [SECTION] Predicates
//   [SECTION] View texts

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/ui/TextBox.h"
#include "defaultpkg/ui/UiLocal.h"
#include "javax/microedition/lcdui/Image.h"

namespace defaultpkg {

namespace {

// BackgroundKind of the menu screens.
constexpr std::int32_t BACKGROUND_BLACK = 0;
constexpr std::int32_t BACKGROUND_MENU = 2;
constexpr std::int32_t BACKGROUND_MATCH = 3;
constexpr std::int32_t BACKGROUND_GREY = 6;
constexpr std::int32_t BACKGROUND_CAREER = 7;

// Titles and labels.
constexpr std::int32_t STRING_HELP_TITLE = 211;
constexpr std::int32_t STRING_PLAY_TITLE = 278;
constexpr std::int32_t STRING_PAUSED = 412;
constexpr std::int32_t STRING_LOADING = 413;
constexpr std::int32_t STRING_OPTIONS = 417;
constexpr std::int32_t STRING_HELP = 419;
constexpr std::int32_t STRING_ABOUT = 420;
constexpr std::int32_t STRING_DIFFICULTY = 421;
constexpr std::int32_t STRING_RULES = 425;
constexpr std::int32_t STRING_VENUE = 426;
constexpr std::int32_t STRING_SUMMARY = 427;

// View texts.
constexpr std::int32_t STRING_DIFFICULTY_TEXTS = 234;
constexpr std::int32_t STRING_RULES_TEXTS = 245;
constexpr std::int32_t STRING_VENUE_TEXTS = 263;
constexpr std::int32_t STRING_HELP_TEXTS = 332;
constexpr std::int32_t STRING_HELP_MOVES = 333;
constexpr std::int32_t STRING_HELP_RULES = 335;
constexpr std::int32_t STRING_CONFIRM_RESET = 435;
constexpr std::int32_t STRING_CONFIRM_QUIT = 438;

// Sideways page counts and the triggers their pages post.
constexpr std::int32_t DIFFICULTY_COUNT = 4;
constexpr std::int32_t RULES_COUNT = 7;
constexpr std::int32_t VENUE_COUNT = 6;
constexpr std::int32_t TRIGGER_ABOUT_PAGE = 75;
constexpr std::int32_t TRIGGER_DIFFICULTY_PAGE = 80;
constexpr std::int32_t TRIGGER_RULES_PAGE = 81;
constexpr std::int32_t TRIGGER_VENUE_PAGE = 82;

constexpr std::int32_t OUTFIT_MENU_BACKGROUND = 85;

// The rules text sits 5 px taller than the shared box 3 it is shown in.
constexpr PackedElement RULES_TEXT = element::pack(54, 152, 372, 92);

using A = AppZEBKROX;

// The help views show the paused match behind them while a match is on.
std::int32_t helpBackground() {
    return A::gameState == 0 ? BACKGROUND_MENU : BACKGROUND_MATCH;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] View painters
// ---------------------------------------------------------------------------

void AppZEBKROX::paintView_OptionsMenu() {
    paintListBoxScreen(getString(STRING_OPTIONS), BACKGROUND_MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_Pause() {
    paintListBoxScreen(getString(STRING_PAUSED), BACKGROUND_MATCH);
    paintPointerFlash();
}

void AppZEBKROX::paintView_ConfirmQuitToMenu() {
    paintMessageScreen(getString(STRING_PAUSED), BACKGROUND_MATCH);
    paintPointerFlash();
}

void AppZEBKROX::paintView_MainMenu() {
    paintMenuScreen(nullptr, BACKGROUND_MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_HelpMenu() {
    paintListBoxScreen(getString(STRING_HELP_TITLE), helpBackground());
    paintPointerFlash();
}

void AppZEBKROX::paintView_Help() {
    paintTextBoxScreen(getString(STRING_HELP), helpBackground(), false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_CharacterGroupLocked() {
    paintTextBoxScreen(nullptr, BACKGROUND_CAREER, false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_AboutView() {
    paintSectionTextBoxScreen(getString(STRING_ABOUT), getListItemLabel_AboutPage(selectedAboutPage),
                              selectedAboutPage, getListItemCount_AboutPage(), BACKGROUND_MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_Rules() {
    paintSectionTextBoxScreen(getString(STRING_RULES),
                              getListItemLabel_MatchRulesList(selectedMatchRulesList), selectedMatchRulesList,
                              getListItemCount_MatchRulesList(), BACKGROUND_GREY);
    paintPointerFlash();
}

void AppZEBKROX::paintView_Difficulty() {
    paintSectionTextBoxScreen(getString(STRING_DIFFICULTY),
                              getListItemLabel_DifficultyList(selectedDifficultyList), selectedDifficultyList,
                              getListItemCount_DifficultyList(), BACKGROUND_GREY);
    paintPointerFlash();
}

void AppZEBKROX::paintView_Venue() {
    paintSectionTextBoxScreen(getString(STRING_VENUE), getListItemLabel_VenueList(selectedVenueList),
                              selectedVenueList, getListItemCount_VenueList(), BACKGROUND_GREY);
    paintPointerFlash();
}

void AppZEBKROX::paintView_GameModeMenu() {
    paintMenuScreen(getString(STRING_PLAY_TITLE), BACKGROUND_MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_TutorialSelect() {
    paintMenuScreen(getString(STRING_PLAY_TITLE), BACKGROUND_MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_Summary() {
    paintTextBoxScreen(getString(STRING_SUMMARY), BACKGROUND_GREY, false);
    paintPointerFlash();
}

// The menu loading views show only their progress: no soft keys, no tap flash.
void AppZEBKROX::paintView_LoadWrestlerMenu() {
    paintProgressScreen(nullptr, STRING_LOADING, loadingBackground);
}

void AppZEBKROX::paintView_LoadMenuFirst() {
    paintProgressScreen(nullptr, STRING_LOADING, BACKGROUND_BLACK);
}

void AppZEBKROX::paintView_LoadMenu() {
    paintProgressScreen(nullptr, STRING_LOADING, loadingBackground);
}

// ---------------------------------------------------------------------------
// [SECTION] Menu hooks
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_enterMenu() {
    hook_playMenuMusic();
}

void AppZEBKROX::hook_tickVerticalMenu() {
    // Keys held into a menu must not act on it; touches drive the lists.
    resetAllKeys();
    resetAllActions();
    refreshCommands();
    _repaintRequested = true;
}

void AppZEBKROX::hook_tickOptionsMenu() {
    adjustSelectedOption();
    hook_tickVerticalMenu();
}

void AppZEBKROX::hook_enterAboutScreen() {
    selectedAboutPage = 0;
}

// The pages turn by the section header's arrows; the ticks keep them.
void AppZEBKROX::hook_tickAboutView() {
    selectedAboutPage =
        getSelectedItemInHorizontalList(getListItemCount_AboutPage(), selectedAboutPage, TRIGGER_ABOUT_PAGE);
}

void AppZEBKROX::hook_initLoadMenu() {
    loadingBackground =
        getOutfitImage(OUTFIT_MENU_BACKGROUND, 0) != nullptr ? BACKGROUND_MENU : BACKGROUND_BLACK;
}

void AppZEBKROX::hook_prepareLanguageMenu() {
    setSelectedListItemIndex(getSelectedLanguageIndex());
}

// ---------------------------------------------------------------------------
// [SECTION] Match-setting hooks
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_tickDifficulty() {
    selectedDifficultyList =
        getSelectedItemInHorizontalList(DIFFICULTY_COUNT, selectedDifficultyList, TRIGGER_DIFFICULTY_PAGE);
}

void AppZEBKROX::hook_tickRules() {
    selectedMatchRulesList =
        getSelectedItemInHorizontalList(RULES_COUNT, selectedMatchRulesList, TRIGGER_RULES_PAGE);
}

void AppZEBKROX::hook_tickVenue() {
    selectedVenueList = getSelectedItemInHorizontalList(VENUE_COUNT, selectedVenueList, TRIGGER_VENUE_PAGE);
}

void AppZEBKROX::hook_setDifficulty() {
    difficultyLevel = selectedDifficultyList;
}

void AppZEBKROX::hook_setRules() {
    matchRules = selectedMatchRulesList;
}

void AppZEBKROX::hook_initRules() {
    Ref<TextBox> box = getTextBoxComponent();
    if (box == nullptr)
        return; // a view table without its text box
    box->_init(expandElement(RULES_TEXT, 0, 5), CFonts::NAME, CFonts::SMALL, Command::TEXT_BOX_MORE);
    box->_setText(getTextForView_Rules());
}

// ---------------------------------------------------------------------------
// [SECTION] Predicates
// ---------------------------------------------------------------------------

bool AppZEBKROX::hook_isOptionsChanged() {
    return false;
}

bool AppZEBKROX::hook_isResetInOptionsMenu() {
    return true;
}

bool AppZEBKROX::hook_isIngameHelpAvailable() {
    return true;
}

// The tutorial is the last game mode.
bool AppZEBKROX::hook_isTutorialSelected() {
    return getSelectedListItemIndex() == getListItemCount_GameMode() - 1;
}

// ---------------------------------------------------------------------------
// [SECTION] View texts
// ---------------------------------------------------------------------------

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_ConfirmQuitToMenu() {
    return getString(STRING_CONFIRM_QUIT);
}

// During a match the help offers only the moves and the rules chapters.
AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_Help() {
    if (gameState == 0)
        return getString(STRING_HELP_TEXTS + selectedHelpChapter);
    return getString(selectedHelpChapter == 0 ? STRING_HELP_MOVES : STRING_HELP_RULES);
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_ConfirmResetGame() {
    return getString(STRING_CONFIRM_RESET);
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_Rules() {
    return getString(STRING_RULES_TEXTS + selectedMatchRulesList);
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_Difficulty() {
    return getString(STRING_DIFFICULTY_TEXTS + selectedDifficultyList);
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_Venue() {
    return getString(STRING_VENUE_TEXTS + selectedVenueList);
}

} // namespace defaultpkg
