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

// Sideways page count (the rules menu offers MatchRule::MENU_COUNT rules, the venue
// menu VENUE_COUNT venues).
constexpr std::int32_t DIFFICULTY_COUNT = 4;

// The rules text sits 5 px taller than the shared box 3 it is shown in.
constexpr PackedElement RULES_TEXT = element::pack(54, 152, 372, 92);

using A = AppZEBKROX;

// The help views show the paused match behind them while a match is on.
std::int32_t helpBackground() {
    return A::gameState == 0 ? CUIBackground::MENU : CUIBackground::MATCH;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] View painters
// ---------------------------------------------------------------------------

void AppZEBKROX::paintView_OptionsMenu() {
    paintListBoxScreen(getString(Text::OPTIONS), CUIBackground::MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_Pause() {
    paintListBoxScreen(getString(Text::PAUSED), CUIBackground::MATCH);
    paintPointerFlash();
}

void AppZEBKROX::paintView_ConfirmQuitToMenu() {
    paintMessageScreen(getString(Text::PAUSED), CUIBackground::MATCH);
    paintPointerFlash();
}

void AppZEBKROX::paintView_MainMenu() {
    paintMenuScreen(nullptr, CUIBackground::MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_HelpMenu() {
    paintListBoxScreen(getString(Text::HELP_TITLE), helpBackground());
    paintPointerFlash();
}

void AppZEBKROX::paintView_Help() {
    paintTextBoxScreen(getString(Text::HELP), helpBackground(), false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_CharacterGroupLocked() {
    paintTextBoxScreen(nullptr, CUIBackground::CAREER, false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_AboutView() {
    paintSectionTextBoxScreen(getString(Text::ABOUT), getListItemLabel_AboutPage(selectedAboutPage),
                              selectedAboutPage, getListItemCount_AboutPage(), CUIBackground::MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_Rules() {
    paintSectionTextBoxScreen(getString(Text::RULES), getListItemLabel_MatchRulesList(selectedMatchRulesList),
                              selectedMatchRulesList, getListItemCount_MatchRulesList(), CUIBackground::GREY);
    paintPointerFlash();
}

void AppZEBKROX::paintView_Difficulty() {
    paintSectionTextBoxScreen(getString(Text::DIFFICULTY),
                              getListItemLabel_DifficultyList(selectedDifficultyList), selectedDifficultyList,
                              getListItemCount_DifficultyList(), CUIBackground::GREY);
    paintPointerFlash();
}

void AppZEBKROX::paintView_Venue() {
    paintSectionTextBoxScreen(getString(Text::VENUE), getListItemLabel_VenueList(selectedVenueList),
                              selectedVenueList, getListItemCount_VenueList(), CUIBackground::GREY);
    paintPointerFlash();
}

void AppZEBKROX::paintView_GameModeMenu() {
    paintMenuScreen(getString(Text::PLAY_TITLE), CUIBackground::MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_TutorialSelect() {
    paintMenuScreen(getString(Text::PLAY_TITLE), CUIBackground::MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_Summary() {
    paintTextBoxScreen(getString(Text::SUMMARY), CUIBackground::GREY, false);
    paintPointerFlash();
}

// The menu loading views show only their progress: no soft keys, no tap flash.
void AppZEBKROX::paintView_LoadWrestlerMenu() {
    paintProgressScreen(nullptr, Text::LOADING, loadingBackground);
}

void AppZEBKROX::paintView_LoadMenuFirst() {
    paintProgressScreen(nullptr, Text::LOADING, CUIBackground::BLANK);
}

void AppZEBKROX::paintView_LoadMenu() {
    paintProgressScreen(nullptr, Text::LOADING, loadingBackground);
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
    requestRepaint(false);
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
        getSelectedItemInHorizontalList(getListItemCount_AboutPage(), selectedAboutPage, Trigger::ABOUT_PAGE);
}

void AppZEBKROX::hook_initLoadMenu() {
    loadingBackground =
        getOutfitImage(Outfit::MenuBackground, 0) != nullptr ? CUIBackground::MENU : CUIBackground::BLANK;
}

void AppZEBKROX::hook_prepareLanguageMenu() {
    setSelectedListItemIndex(getSelectedLanguageIndex());
}

// ---------------------------------------------------------------------------
// [SECTION] Match-setting hooks
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_tickDifficulty() {
    selectedDifficultyList =
        getSelectedItemInHorizontalList(DIFFICULTY_COUNT, selectedDifficultyList, Trigger::DIFFICULTY_PAGE);
}

void AppZEBKROX::hook_tickRules() {
    selectedMatchRulesList =
        getSelectedItemInHorizontalList(MatchRule::MENU_COUNT, selectedMatchRulesList, Trigger::RULES_PAGE);
}

void AppZEBKROX::hook_tickVenue() {
    selectedVenueList = getSelectedItemInHorizontalList(VENUE_COUNT, selectedVenueList, Trigger::VENUE_PAGE);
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
    return getString(Text::CONFIRM_QUIT);
}

// During a match the help offers only the moves and the rules chapters.
AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_Help() {
    if (gameState == 0)
        return getString(Text::HELP_TEXTS + selectedHelpChapter);
    return getString(selectedHelpChapter == 0 ? Text::HELP_MOVES : Text::HELP_RULES);
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_ConfirmResetGame() {
    return getString(Text::CONFIRM_RESET);
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_Rules() {
    return getString(Text::RULES_TEXTS + selectedMatchRulesList);
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_Difficulty() {
    return getString(Text::DIFFICULTY_TEXTS + selectedDifficultyList);
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_Venue() {
    return getString(Text::VENUE_TEXTS + selectedVenueList);
}

} // namespace defaultpkg
