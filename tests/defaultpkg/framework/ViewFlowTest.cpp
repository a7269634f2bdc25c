// The main paths through the game's views: the view handler over the tables compiled
// from data/ (views.txt and the command table), with a recording stand-in for the
// hooks. Predicates are answered per step, loads are finished by firing LOADED or
// LOADED_AFTER_FAILED_SAVE, timeouts by advancing the virtual clock. Each step checks
// the views entered in order and the operations run; every return to the main menu
// leaves the back history as it was right after the start-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/framework/AppCanvas.h"
#include "defaultpkg/framework/Clock.h"
#include "platform/ShellServices.h"
#include "support/RecordingGame.h"
#include "support/TempDirectory.h"
#include "support/VirtualPlatform.h"
#include "tools/bundle/Database.h"
#include "tools/bundle/Groups.h"
#include "tools/bundle/TableSource.h"
#include "tools/bundle/ViewGraph.h"

namespace {

namespace fs = std::filesystem;
using defaultpkg::AppZEBKROX;
namespace C = defaultpkg::Command;
namespace P = defaultpkg::Predicate;
namespace T = defaultpkg::Trigger;
namespace V = defaultpkg::View;
using Strings = std::vector<std::string>;
using Views = std::vector<int>;

// Step actions besides firing a trigger.
constexpr int kTimeout = 1000; // let the current view's timeout pass
// perform runs refreshCommands and fires nothing, so a step can change a predicate that guards a
// command without entering a view. kBootToSplash ends this way so that the START at the head of
// kBootFromSplash is accepted, where the START before it entered nothing.
constexpr int kRefresh = 1001; // a hook changed what predicates read: refreshCommands
// perform presses and releases in the same call with no frame between them, so the key acts as one
// tap within the step.
constexpr int kBackKey = 1002; // the right soft key pressed and released (Escape on the desktop)
// perform tests the three exact values first and then reads anything at or above kChoose as a menu
// choice. Trigger and command ids must therefore stay below 1000, or they are misread as these
// actions.
constexpr int kChoose = 2000;  // kChoose + c: select menu item c and fire the primary command
// constexpr so the encoded action can sit in the constant Path tables; perform recovers the
// command by subtracting kChoose, so choose(C::PLAY) is kChoose plus the id of PLAY.
constexpr int choose(int command) {
    return kChoose + command;
}

using Answer = std::pair<int, bool>;
// Answers are kept in the fixture's answered map and stay until overridden, so a predicate turned
// on in one step remains true in every later step of the same test.
Answer on(int predicate) {
    return {predicate, true};
}
// Needed to undo an earlier on(): answer() never resets a predicate it has already seen, it only
// fills in false for those never answered.
Answer off(int predicate) {
    return {predicate, false};
}

// One scripted step: walk applies the answers, clears both recorders, performs the action, then
// compares what the services and the game logged with the two lists.
struct Step {
    int action;                  // a trigger, or one of the actions above
    std::vector<Answer> answers; // predicate answers from this step on (all false at first)
    // An empty list means the action must enter no view, as with a command the current view
    // ignores; the current view is then left unchecked.
    Views views;                 // the views entered, in order
    // Compared after walk strips a leading "op:" from each log entry, so these names are written
    // without that prefix.
    Strings ops;                 // the operations run, in order
};
using Path = std::vector<Step>;

// The views the game reports entering, and its quits.
class RecordingServices final : public host::ShellServices {
public:
    // Called for each view the game reports entering; walk clears the list before every step, so
    // it holds only that step's views.
    void viewEntered(int view) override { entered.push_back(view); }
    // Records the status and then forwards to the base class, so the quit still takes its normal
    // course while the exit tests can read the statuses.
    void quit(int status) override {
        quits.push_back(status);
        host::ShellServices::quit(status);
    }
    Views entered;
    std::vector<int> quits;
};

// The database of the sample bundle, compiled once from data/.
const std::string& compiledDatabase() {
    // Function-local statics: the first test to call this compiles the database into one temporary
    // directory, and every later test in the run reuses it.
    static const testing_support::TempDirectory out{"flow-db"};
    // An immediately invoked lambda, so the compile happens once, during the first call's static
    // initialisation, and later calls skip it.
    static const bool compiled = [] {
        const std::string data = std::string(KROX_SOURCE_DIR) + "/data";
        bundle::Database db;
        bundle::readResourceGroups(data + "/groups.txt", db);
        bundle::readViewGraph(data + "/views.txt", db);
        // Every entry in data/tables goes to readTableSource, whatever its name, in whatever order
        // the directory iterator yields.
        for (const auto& entry : fs::directory_iterator(data + "/tables"))
            bundle::readTableSource(entry.path().string(), db);
        // SetUp copies dbmeta, db and dbgame from this directory, and copy_file throws when a
        // source is missing, so the write must produce all three.
        db.write(out.string());
        return true;
    }();
    (void)compiled;
    // Static, so the returned reference stays valid after the call.
    static const std::string path = out.string();
    return path;
}

// P1 with the splash screens: InitialWait to the last splash, and on to the main menu.
const Path kBootToSplash = {
    {kTimeout, {}, {V::EnterInitialLoad}, {}},
    {T::PLATFORM_INITIALIZED, {on(P::isSplashScreensToShow)}, {V::StartSplashShow}, {}},
    {T::LOADED, {}, {V::EnterSplashScreens}, {}},
    {kTimeout, {}, {V::SplashScreen}, {"loadSplashScreen"}},
    {C::START, {}, {}, {}}, // not before the splashes were shown
    {kRefresh, {on(P::isPlatformInitializedAndSplashScreensShown)}, {}, {}},
};
// Runs after kBootToSplash: START now enters SplashScreensShown because the refresh before it made
// the command available, and the menu load then ends in the main menu.
const Path kBootFromSplash = {
    {C::START, {}, {V::SplashScreensShown}, {"unloadSplashScreen"}},
    {kTimeout, {}, {V::LoadMenuFirst}, {"initialize", "initLoadEngine"}},
    {T::LOADED, {}, {V::MainMenu}, {"enterMenu"}},
};

// A quick match from the main menu to the match view (P3).
const Path kToQuickMatch = {
    {choose(C::PLAY), {}, {V::GameModeMenu}, {}},
    {C::CHOOSE, {}, {V::Summary}, {"initGameMode", "randomizeRestExhibitionParameters"}},
    {C::FIGHT, {}, {V::LoadGame}, {"initLoadGame"}},
    {T::LOADED, {}, {V::OpenGame}, {"initGame"}},
    {T::LOADED, {}, {V::Game}, {"startGameLogic", "enterGame"}},
};

// From the main menu into an existing career's menu (P10's first steps).
const Path kToCareerMenu = {
    {choose(C::PLAY), {}, {V::GameModeMenu}, {}},
    {C::CHOOSE,
     {on(P::isCareerModeSelected), on(P::isExistingCareerExist)},
     {V::LoadWrestlerMenu},
     {"initGameMode", "initLoadMenu"}},
    {T::LOADED,
     {on(P::isPrimaryWrestlerMenuNeeded)},
     {V::WrestlerMenu},
     {"setLoadingBarTypeNormal", "initWrestlerMenu"}},
    {C::CHOOSE, {}, {V::WrestlerSubMenu}, {"initWrestlerSubMenu"}},
    {C::CHOOSE, {on(P::isCareerMode)}, {V::LoadCareerMenu}, {"setCaw"}},
    {T::LOADED, {}, {V::CareerMenu}, {"setLoadingBarTypeNormal", "initCareerMenu"}},
};

// Taking the left path by value lets constant paths be chained, such as toMatch + matchToOutro,
// without changing either operand.
Path operator+(Path a, const Path& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test starts from a freshly initialised view handler standing in InitialWait, with every
// predicate false and both recorders empty.
class ViewFlowTest : public testing::Test {
protected:
    // The order matters: the services are installed before anything can report a view, the
    // database is copied and opened before the view handler starts, and every predicate is
    // answered false before the handler first reads one.
    void SetUp() override {
        host::ShellServices::install(&services);
        platform.loop.virtualClock().advance(0.0005); // whole milliseconds never truncate to one less
        AppZEBKROX::__clinit();
        game = new testing_support::RecordingGame();
        AppZEBKROX::Instance = game;
        // The three compiled database files are copied into the virtual platform's bundle
        // directory before _initializeDatabase runs.
        for (const char* name : {"dbmeta", "db", "dbgame"})
            fs::copy_file(fs::path(compiledDatabase()) / name,
                          fs::path(platform.files.bundleDirectory()) / name);
        ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
        // Started before the view handler; perform later compares _clock->getTime() with the
        // view's _timeout.
        AppZEBKROX::_clock->start();
        // Fills every predicate with false before the view handler evaluates anything.
        answer({});
        AppZEBKROX::_initializeViewHandler(nullptr);
        // InitialWait must be the only view entered at start; clearing both recorders afterwards
        // lets each test's first step see only its own effects.
        ASSERT_EQ(services.entered, Views{V::InitialWait});
        services.entered.clear();
        game->log.clear();
    }
    // Tear-down runs in reverse order: the statics are finalised while the services are still
    // installed, and only then are the services removed.
    void TearDown() override {
        AppZEBKROX::__clfinalize();
        host::ShellServices::install(nullptr);
    }

    // Every predicate false but those answered.
    void answer(const std::vector<Answer>& answers) {
        // Adds false only for predicates seen for the first time, so answers from earlier steps
        // persist.
        for (const defaultpkg::IdName& p : defaultpkg::kPredicateNames)
            if (!answered.count(p.id))
                answered[p.id] = false;
        // This step's answers override whatever the map held.
        for (const Answer& a : answers)
            answered[a.first] = a.second;
        // The whole map is handed to the game each step, so the game sees every predicate, not
        // only those this step changed.
        game->predicates = answered;
    }

    void perform(int action) {
        // Moves the virtual clock just far enough to reach the view's deadline, then fires TIMEOUT
        // directly. With _timeout 2500 and getTime 500, wait is 2000 ms, the clock advances 2.0
        // seconds, and getTime reaches 2500.
        if (action == kTimeout) {
            ASSERT_NE(AppZEBKROX::_timeout, AppZEBKROX::NO_TIMEOUT) << "the view has no timeout";
            AppZEBKROX::_clock->update();
            const int wait = AppZEBKROX::_timeout - AppZEBKROX::_clock->getTime();
            // A deadline already reached fails here, so a step never fires TIMEOUT without moving
            // the clock.
            ASSERT_GT(wait, 0);
            platform.loop.virtualClock().advance(wait / 1000.0);
            AppZEBKROX::_clock->update();
            // Confirms the millisecond-to-second conversion did not fall short of the deadline.
            ASSERT_GE(AppZEBKROX::_clock->getTime(), AppZEBKROX::_timeout);
            AppZEBKROX::_triggerNow(T::TIMEOUT);
        } else if (action == kRefresh) {
            AppZEBKROX::refreshCommands();
        } else if (action == kBackKey) {
            AppZEBKROX::_keyPressed(defaultpkg::AppCanvas::KEY_SOFT_RIGHT);
            AppZEBKROX::_keyReleased(defaultpkg::AppCanvas::KEY_SOFT_RIGHT);
        } else if (action >= kChoose) {
            const int command = action - kChoose;
            const int view = AppZEBKROX::_currentView;
            int index = -1;
            // When the command appears more than once, the last position wins.
            for (int i = 0; i < AppZEBKROX::_menuItemCount; ++i)
                if (AppZEBKROX::_menuItems[i] == command)
                    index = i;
            // Fails the step when the command is not in the menu, for example when the predicate
            // that adds it was never answered on.
            ASSERT_GE(index, 0) << "command " << command << " is not in the menu of view " << view;
            // The selection is stored per view; the CHOOSE fired next is expected to act on this
            // index.
            AppZEBKROX::_selectedMenuItemIndices[view] = index;
            AppZEBKROX::_triggerNow(C::CHOOSE);
        } else {
            // Any other value goes to _triggerNow unchanged, whether it is a trigger or a command
            // id.
            AppZEBKROX::_triggerNow(action);
        }
    }

    // Runs the steps; each checks the views entered and the operations run.
    void walk(const Path& path) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const Step& step = path[i];
            // The trace names the step index, its action value and the view before the action, so
            // a failure points at its step.
            SCOPED_TRACE("step " + std::to_string(i) + " (action " + std::to_string(step.action) +
                         ") in view " + std::to_string(AppZEBKROX::_currentView));
            // Answers go in before the action, so predicates read while the action runs already
            // see this step's values.
            answer(step.answers);
            services.entered.clear();
            game->log.clear();
            perform(step.action);
            Strings ops;
            // Entries that start with "op:" lose the prefix; any other entry is kept whole.
            for (const std::string& entry : game->log)
                ops.push_back(entry.rfind("op:", 0) == 0 ? entry.substr(3) : entry);
            EXPECT_EQ(services.entered, step.views);
            EXPECT_EQ(ops, step.ops);
            // When views were entered, the handler must end in the last of them; with none, the
            // current view is not checked.
            if (!step.views.empty()) {
                EXPECT_EQ(AppZEBKROX::_currentView, step.views.back());
            }
            // Each arrival in the main menu after the boot must leave the back history as it was
            // recorded then; during the boot itself bootHistory is still empty, so no check runs.
            if (AppZEBKROX::_currentView == V::MainMenu && !bootHistory.empty()) {
                EXPECT_EQ(history(), bootHistory) << "the back history on the return to the main menu";
            }
            // An ASSERT inside perform returns only from perform, so the walk stops here instead
            // of running later steps from a wrong state.
            if (HasFatalFailure())
                return;
        }
    }

    // Runs both boot paths and records the back history that later arrivals in the main menu are
    // compared with.
    void boot() {
        walk(kBootToSplash);
        walk(kBootFromSplash);
        // Stops the test when the boot did not end in the main menu.
        ASSERT_EQ(AppZEBKROX::_currentView, V::MainMenu);
        bootHistory = history();
    }

    // The back history has one entry per view; P1's expectation shows each boot view holding the
    // view it was entered from and every other entry 0.
    static Views history() {
        return Views(AppZEBKROX::_lastView->elements, AppZEBKROX::_lastView->elements + V::COUNT);
    }
    // Only the first _menuItemCount entries form the current menu.
    static Views menu() {
        return Views(AppZEBKROX::_menuItems->elements,
                     AppZEBKROX::_menuItems->elements + AppZEBKROX::_menuItemCount);
    }

    // Installed in SetUp and removed in TearDown; it collects the views entered and the quits.
    RecordingServices services;
    // Its loop's virtual clock is what kTimeout steps advance, and its files provide the bundle
    // directory the database is copied into.
    testing_support::VirtualPlatform platform;
    // Also set as AppZEBKROX::Instance; each step writes its predicates and reads and clears its
    // log.
    com::velmora::memory::Reference<testing_support::RecordingGame> game;
    // Predicate answers accumulated over the whole test.
    std::map<int, bool> answered;
    // Empty until boot() or the P1 test records it; while empty, walk skips the history check.
    Views bootHistory;
};

// Walks the boot in its two parts so the commands can be checked in between, when the splashes are
// shown but START has not yet been chosen.
TEST_F(ViewFlowTest, P1BootThroughTheSplashesToTheMainMenu) {
    walk(kBootToSplash);
    // The continue button once the splashes were shown; EXIT is there from the start.
    EXPECT_EQ(AppZEBKROX::_currentCommands[defaultpkg::CommandSlot::PRIMARY], C::START);
    EXPECT_EQ(AppZEBKROX::_currentCommands[defaultpkg::CommandSlot::SECONDARY], C::EXIT);
    walk(kBootFromSplash);
    // Set by hand because this test walks the boot without boot().
    bootHistory = history();
    // A failed step would make the history comparison meaningless, so the test stops first.
    ASSERT_FALSE(HasFailure());
    // Views outside the boot path keep 0.
    Views expected(V::COUNT, 0);
    for (auto [view, from] : {std::pair{V::EnterInitialLoad, V::InitialWait},
                              {V::StartSplashShow, V::EnterInitialLoad},
                              {V::EnterSplashScreens, V::StartSplashShow},
                              {V::SplashScreen, V::EnterSplashScreens},
                              {V::SplashScreensShown, V::SplashScreen},
                              {V::LoadMenuFirst, V::SplashScreensShown},
                              {V::MainMenu, V::LoadMenuFirst}})
        expected[view] = from;
    EXPECT_EQ(bootHistory, expected);
    // Play, About, Options, Help, Exit; never the reserved command 35.
    EXPECT_EQ(menu(), (Views{C::PLAY, C::ABOUT, C::OPTIONS, C::HELP, C::QUIT_GAME}));
    EXPECT_EQ(AppZEBKROX::_currentCommands[defaultpkg::CommandSlot::PRIMARY], C::CHOOSE);
}

// With isSplashScreensToShow left false, PLATFORM_INITIALIZED goes to Intro instead of the
// splashes. GET_MORE_GAMES_READY enters nothing by itself, and the load ending with
// isGetMoreGamesSimpleEnabled on gives the menu its extra item.
TEST_F(ViewFlowTest, P1VariantsWithoutSplashesAndWithMoreGames) {
    walk({
        {kTimeout, {}, {V::EnterInitialLoad}, {}},
        {T::PLATFORM_INITIALIZED, {}, {V::Intro}, {}},
        {kTimeout, {}, {V::LoadMenuFirst}, {"initialize", "initLoadEngine"}},
        {T::GET_MORE_GAMES_READY, {}, {}, {}},
        {T::LOADED, {on(P::isGetMoreGamesSimpleEnabled)}, {V::MainMenu}, {"enterMenu"}},
    });
    // The extra item sits between OPTIONS and HELP.
    EXPECT_EQ(menu(), (Views{C::PLAY, C::ABOUT, C::OPTIONS, C::GET_MORE_GAMES, C::HELP, C::QUIT_GAME}));
}

// Exhibition: player and opponent picked with a preview load, RETURN and LEAVE walking back, then
// difficulty, rules and venue, a won match, a rematch without intro, a lost match and the way back
// to the menu.
TEST_F(ViewFlowTest, P2ExhibitionMatch) {
    boot();
    walk({
        {choose(C::PLAY), {}, {V::GameModeMenu}, {}},
        {C::CHOOSE,
         {on(P::isExhibitionModeSelected)},
         {V::LoadWrestlerMenu},
         {"initGameMode", "initLoadMenu"}},
        {T::LOADED, {}, {V::WrestlerSubMenu}, {"setLoadingBarTypeNormal", "initWrestlerSubMenu"}},
        // The player's pick, a preview load, then the opponent.
        {C::CHOOSE,
         {},
         {V::WrestlerSubMenu},
         {"increaseWrestlerSelectedCount", "setPlayer", "initWrestlerSubMenu"}},
        {T::LOAD_WRESTLER, {}, {V::LoadWrestler}, {"initLoadWrestler"}},
        {T::LOADED, {}, {V::WrestlerSubMenu}, {"initWrestlerSubMenu"}},
        {C::CHOOSE, {on(P::isBackSoftkey)}, {V::Difficulty}, {"increaseWrestlerSelectedCount"}},
        // The back keys: to the opponent, to the player, and forward again.
        {C::RETURN, {}, {V::WrestlerSubMenu}, {"setOpponentSelectionMode", "initWrestlerSubMenu"}},
        {C::LEAVE, {}, {V::WrestlerSubMenu}, {"setPlayerSelectionMode", "initWrestlerSubMenu"}},
        {C::CHOOSE,
         {off(P::isBackSoftkey)},
         {V::WrestlerSubMenu},
         {"increaseWrestlerSelectedCount", "setPlayer", "initWrestlerSubMenu"}},
        {C::CHOOSE, {on(P::isBackSoftkey)}, {V::Difficulty}, {"increaseWrestlerSelectedCount"}},
        {C::CHOOSE, {}, {V::Rules}, {"setDifficulty", "initRules"}},
        {T::RULES_PAGE, {}, {V::Rules}, {"initRules"}},
        {C::CHOOSE, {}, {V::Venue}, {"setRules"}},
        {T::VENUE_PAGE, {}, {V::Venue}, {}},
        {C::CHOOSE, {}, {V::Summary}, {"setVenue"}},
        {C::FIGHT, {}, {V::LoadGame}, {"initLoadGame"}},
        {T::LOADED, {}, {V::OpenGame}, {"initGame"}},
        {T::LOADED, {on(P::isGameIntroNeeded)}, {V::GameIntro}, {"initIntro", "playCrowdAmbience"}},
        {C::SKIP, {}, {}, {"skipIntro"}},
        {T::LOADED,
         {},
         {V::Game},
         {"exitIntroState", "progressCareer", "initGame", "startGameLogic", "enterGame"}},
        {T::WIN, {}, {V::MatchOutro}, {"setMatchWin", "initMatchOutro"}},
        {T::MATCH_OUTRO_DONE, {}, {V::MatchOutroDecision}, {"stopGameLogic"}},
        // Rematch, without an intro this time.
        {C::CHOOSE, {on(P::isRematchSelected), off(P::isGameIntroNeeded)}, {V::LoadGame}, {"initLoadGame"}},
        {T::LOADED, {off(P::isRematchSelected)}, {V::OpenGame}, {"initGame"}},
        {T::LOADED, {}, {V::Game}, {"startGameLogic", "enterGame"}},
        {T::LOSE, {}, {V::MatchOutro}, {"setMatchLose", "initMatchOutro"}},
        {T::MATCH_OUTRO_DONE, {}, {V::MatchOutroDecision}, {"stopGameLogic"}},
        {C::CHOOSE, {}, {V::LoadMenu}, {"initLoadMenu"}},
        {T::LOADED, {}, {V::MainMenu}, {"enterMenu"}},
    });
}

// The quick match with no predicate answered: the game mode menu leads straight to Summary, and
// RETURN from Summary goes back to it.
TEST_F(ViewFlowTest, P3QuickMatch) {
    boot();
    walk({
        {choose(C::PLAY), {}, {V::GameModeMenu}, {}},
        {C::CHOOSE, {}, {V::Summary}, {"initGameMode", "randomizeRestExhibitionParameters"}},
        {C::RETURN, {}, {V::GameModeMenu}, {}},
        {C::CHOOSE, {}, {V::Summary}, {"initGameMode", "randomizeRestExhibitionParameters"}},
        {C::FIGHT, {}, {V::LoadGame}, {"initLoadGame"}},
        {T::LOADED, {}, {V::OpenGame}, {"initGame"}},
        {T::LOADED, {}, {V::Game}, {"startGameLogic", "enterGame"}},
        {T::WIN, {}, {V::MatchOutro}, {"setMatchWin", "initMatchOutro"}},
        {T::MATCH_OUTRO_DONE, {}, {V::MatchOutroDecision}, {"stopGameLogic"}},
        {C::CHOOSE, {}, {V::LoadMenu}, {"initLoadMenu"}},
        {T::LOADED, {}, {V::MainMenu}, {"enterMenu"}},
    });
}

// kToQuickMatch brings the test into the match; the pause menu's items then follow the two
// predicates answered together with PAUSE.
TEST_F(ViewFlowTest, P4PauseHintAndQuitToMenu) {
    boot();
    walk(kToQuickMatch);
    walk({
        {C::PAUSE,
         {on(P::isVolumeControlInPauseMenu), on(P::isIngameHelpAvailable)},
         {V::Pause},
         {"pauseGameLogic"}},
    });
    // VOLUME and HELP appear because their predicates were answered on with PAUSE.
    EXPECT_EQ(menu(), (Views{C::CONTINUE_ITEM, C::VOLUME, C::HELP, C::QUIT_MATCH}));
    // Toggling holds PauseSoundSelected until its timeout; HINT enters nothing until showHint is
    // on; QUIT_MATCH asks first, and only ANSWER_YES stops the game logic.
    walk({
        {choose(C::VOLUME), {on(P::isSelectedItemTogglable)}, {V::PauseSoundSelected}, {"handleToggling"}},
        {kTimeout, {off(P::isSelectedItemTogglable)}, {V::Pause}, {}},
        {T::VOLUME_CHANGED, {}, {}, {}},
        {choose(C::HELP), {}, {V::HelpMenu}, {}},
        {C::READ, {}, {V::Help}, {}},
        {C::RETURN, {}, {V::HelpMenu}, {}},
        {C::RETURN, {}, {V::Pause}, {}},
        {choose(C::CONTINUE_ITEM), {}, {V::Game}, {"resumeGameLogic", "enterGame"}},
        {C::PAUSE, {}, {V::Pause}, {"pauseGameLogic"}},
        {C::RESUME, {}, {V::Game}, {"resumeGameLogic", "enterGame"}},
        {C::HINT, {}, {}, {}}, // no hint to give
        {C::HINT, {on(P::showHint)}, {V::Hint}, {"pauseGameLogic"}},
        {C::NEXT, {}, {V::Game}, {"resumeGameLogic", "enterGame"}},
        {C::PAUSE, {}, {V::Pause}, {"pauseGameLogic"}},
        {choose(C::QUIT_MATCH), {}, {V::ConfirmQuitToMenu}, {}},
        {C::ANSWER_NO, {}, {V::Pause}, {}},
        {choose(C::QUIT_MATCH), {}, {V::ConfirmQuitToMenu}, {}},
        {C::ANSWER_YES, {}, {V::LoadMenu}, {"stopGameLogic", "initLoadMenu"}},
        {T::LOADED, {}, {V::MainMenu}, {"enterMenu"}},
    });
}

TEST_F(ViewFlowTest, P5Options) {
    boot();
    // isResetInOptionsMenu is answered in the same step as the choice, so RESET_GAME is in the
    // options menu.
    walk({{choose(C::OPTIONS), {on(P::isResetInOptionsMenu)}, {V::OptionsMenu}, {}}});
    EXPECT_EQ(menu(), (Views{C::CONTINUE_ITEM, C::VOLUME, C::RESET_GAME}));
    // isEnoughSpaceForSaving stays false until answered, so the first ANSWER_YES reaches
    // SavingNotPossibleAlert. It then stays on until the last choice of OPTIONS turns it off, when
    // RETURN goes straight to SaveOptionsFailed.
    walk({
        {choose(C::VOLUME), {on(P::isSelectedItemTogglable)}, {V::SoundSelected}, {"handleToggling"}},
        {kTimeout, {off(P::isSelectedItemTogglable)}, {V::OptionsMenu}, {}},
        {T::VOLUME_CHANGED, {}, {}, {}},
        // Reset: no, no room, a failed reset, a reset.
        {choose(C::RESET_GAME), {}, {V::ConfirmResetGame}, {}},
        {C::ANSWER_NO, {}, {V::OptionsMenu}, {}},
        {choose(C::RESET_GAME), {}, {V::ConfirmResetGame}, {}},
        {C::ANSWER_YES, {}, {V::SavingNotPossibleAlert}, {}},
        {C::OK, {}, {V::ConfirmResetGame}, {}},
        {C::ANSWER_YES, {on(P::isEnoughSpaceForSaving)}, {V::ResetGame}, {}},
        {T::LOADED_AFTER_FAILED_SAVE, {}, {V::ResetGameFailed}, {}},
        {C::OK, {}, {V::OptionsMenu}, {}},
        {choose(C::RESET_GAME), {}, {V::ConfirmResetGame}, {}},
        {C::ANSWER_YES, {}, {V::ResetGame}, {}},
        {T::LOADED, {}, {V::OptionsMenu}, {}},
        // Leaving saves: a failed save, a save, and no room to save.
        {C::RETURN, {}, {V::SaveOptions}, {}},
        {T::LOADED_AFTER_FAILED_SAVE, {}, {V::SaveOptionsFailed}, {}},
        {C::OK, {}, {V::MainMenu}, {"enterMenu"}},
        {choose(C::OPTIONS), {}, {V::OptionsMenu}, {}},
        {choose(C::CONTINUE_ITEM), {}, {V::SaveOptions}, {}},
        {T::LOADED, {}, {V::MainMenu}, {"enterMenu"}},
        {choose(C::OPTIONS), {off(P::isEnoughSpaceForSaving)}, {V::OptionsMenu}, {}},
        {C::RETURN, {}, {V::SaveOptionsFailed}, {}}, // no room: said, not skipped
        {C::OK, {}, {V::MainMenu}, {"enterMenu"}},
    });
}

// The right soft key fires the view's secondary command, as its touch key does: out
// of the options (saving them), "no" in a question, nothing in the main menu.
TEST_F(ViewFlowTest, TheRightSoftKeyIsTheBackCommand) {
    // The first and last back keys, in the main menu, must enter nothing; in between they answer
    // no to the reset question and then leave the options through SaveOptions.
    boot();
    walk({
        {kBackKey, {}, {}, {}},
        {choose(C::OPTIONS),
         {on(P::isResetInOptionsMenu), on(P::isEnoughSpaceForSaving)},
         {V::OptionsMenu},
         {}},
        {choose(C::RESET_GAME), {}, {V::ConfirmResetGame}, {}},
        {kBackKey, {}, {V::OptionsMenu}, {}},
        {kBackKey, {}, {V::SaveOptions}, {}},
        {T::LOADED, {}, {V::MainMenu}, {"enterMenu"}},
        {kBackKey, {}, {}, {}},
    });
    EXPECT_EQ(AppZEBKROX::_currentView, V::MainMenu);
}

// Help and About; ABOUT_PAGE re-enters AboutView, and RETURN from either page ends in the main
// menu.
TEST_F(ViewFlowTest, P6HelpAndAbout) {
    boot();
    walk({
        {choose(C::HELP), {}, {V::HelpMenu}, {}},
        {C::READ, {}, {V::Help}, {}},
        {C::RETURN, {}, {V::HelpMenu}, {}},
        {C::RETURN, {}, {V::MainMenu}, {"enterMenu"}},
        {choose(C::ABOUT), {}, {V::AboutView}, {"enterAboutScreen"}},
        {T::ABOUT_PAGE, {}, {V::AboutView}, {}},
        {C::RETURN, {}, {V::MainMenu}, {"enterMenu"}},
    });
}

// A first career: the first-career question declined and then accepted, a wrestler created and
// saved, and the first event played with its intro decision, tutorial and later cut scenes back to
// the career menu.
TEST_F(ViewFlowTest, P7FirstCareerAndTheFirstEvent) {
    boot();
    walk({
        {choose(C::PLAY), {}, {V::GameModeMenu}, {}},
        {C::CHOOSE, {on(P::isCareerModeSelected)}, {V::FirstCareerAlert}, {"initGameMode"}},
        {C::ANSWER_NO, {}, {V::GameModeMenu}, {}},
        {C::CHOOSE, {}, {V::FirstCareerAlert}, {"initGameMode"}},
        {C::ANSWER_YES, {}, {V::LoadCawEditor}, {"setFirstNewCaw", "initLoadCawCharacter"}},
        {T::LOADED,
         {on(P::isPrimaryCawEditorMenuNeeded)},
         {V::CawEditor},
         {"initCawEditor", "initCawEditorMenu"}},
        {T::EDITOR_SAVE_KEY,
         {on(P::isEnoughSpaceForSaving)},
         {V::SaveCharacter},
         {"initCawSave", "setLoadingBarTypeToMiddle"}},
        {T::LOADED,
         {on(P::isNewCharacter)},
         {V::LoadCareerMenu},
         {"newCharacterSaved", "setLoadingBarTypeFromMiddle"}},
        {T::LOADED, {off(P::isNewCharacter)}, {V::CareerMenu}, {"setLoadingBarTypeNormal", "initCareerMenu"}},
        // The next event, its cut scene with a decision, then the tutorial match.
        {C::CHOOSE, {}, {}, {"checkCareerMenuSelection"}},
        {T::CAREER_MENU_FIRST, {}, {V::EventConfirmation}, {"initCareerEvent", "playMenuMusic"}},
        {C::NEXT, {}, {V::LoadGame}, {"nextEvent", "initLoadGame"}},
        {T::LOADED, {}, {V::OpenGame}, {"initGame"}},
        {T::LOADED, {on(P::isGameIntroNeeded)}, {V::GameIntro}, {"initIntro", "playCrowdAmbience"}},
        {C::NEXT, {}, {}, {}}, // no text box shown
        {C::NEXT, {on(P::isIntroTextBoxShown)}, {}, {"nextIntroState"}},
        {T::DECISION_REACHED, {}, {V::GameIntroDecision}, {}},
        {C::CHOOSE, {}, {V::GameIntroDecisionComment}, {"nextIntroState"}},
        {C::NEXT, {on(P::isMoreGameIntroDecisionComments)}, {}, {"nextGameIntroDecisionComment"}},
        {C::NEXT,
         {off(P::isMoreGameIntroDecisionComments)},
         {V::GameIntro},
         {"exitGameIntroDecision", "playCrowdAmbience"}},
        {T::LOADED,
         {on(P::isTutorialNeeded)},
         {V::LoadGame},
         {"exitIntroState", "initTutorial", "initLoadGame"}},
        {T::LOADED, {off(P::isTutorialNeeded), off(P::isGameIntroNeeded)}, {V::OpenGame}, {"initGame"}},
        {T::LOADED, {}, {V::Game}, {"startGameLogic", "enterGame"}},
        {T::TUTORIAL_DIALOGUE, {}, {V::GameIntro}, {"initIntro", "playCrowdAmbience"}},
        {T::LOADED, {}, {V::Game}, {"exitIntroState", "resumeGameLogic", "enterGame"}},
        {T::TUTORIAL_OVER, {on(P::isCareerMode)}, {V::OpenGame}, {"stopGameLogic", "progressCareer"}},
        // Scene 2 sends back to a further intro, whose end is the event's end.
        {T::LOADED, {on(P::isGameIntroNeeded)}, {V::GameIntro}, {"initIntro", "playCrowdAmbience"}},
        {T::LOADED, {on(P::isBackToGameIntro)}, {V::OpenGame}, {"exitIntroState", "progressCareer"}},
        {T::LOADED, {off(P::isBackToGameIntro)}, {V::GameIntro}, {"initIntro", "playCrowdAmbience"}},
        {T::LOADED,
         {on(P::isGameOverAfterGameIntro)},
         {V::SaveGame},
         {"exitIntroState", "gameOver", "initSaveGame"}},
        {T::LOADED, {}, {V::LoadCareerMenu}, {"setLoadingBarTypeFromMiddle"}},
        {T::LOADED, {}, {V::CareerMenu}, {"setLoadingBarTypeNormal", "initCareerMenu"}},
    });
}

// Several career variants from the same career menu, each starting with toMatch and, where a match
// is played, matchToOutro.
TEST_F(ViewFlowTest, P8CareerMatchRewardsAttributesStyleAndFinal) {
    boot();
    walk(kToCareerMenu);
    // From the career menu through the event confirmation to the game intro; isGameIntroNeeded is
    // turned on here and stays on.
    const Path toMatch = {
        {T::CAREER_MENU_FIRST, {}, {V::EventConfirmation}, {"initCareerEvent", "playMenuMusic"}},
        {C::NEXT, {}, {V::LoadGame}, {"nextEvent", "initLoadGame"}},
        {T::LOADED, {}, {V::OpenGame}, {"initGame"}},
        {T::LOADED, {on(P::isGameIntroNeeded)}, {V::GameIntro}, {"initIntro", "playCrowdAmbience"}},
    };
    // The intro's end starts the match, which is won.
    const Path matchToOutro = {
        {T::LOADED,
         {},
         {V::Game},
         {"exitIntroState", "progressCareer", "initGame", "startGameLogic", "enterGame"}},
        {T::WIN, {}, {V::MatchOutro}, {"setMatchWin", "initMatchOutro"}},
    };
    // The two loads that bring each variant back to the career menu.
    const Path toCareerMenu = {
        {T::LOADED, {}, {V::LoadCareerMenu}, {"setLoadingBarTypeFromMiddle"}},
        {T::LOADED, {}, {V::CareerMenu}, {"setLoadingBarTypeNormal", "initCareerMenu"}},
    };
    // A match, its rewards with an unlock and attribute points, assigned automatically.
    walk(toMatch + matchToOutro);
    // Rewards with an unlock and attribute points; DONE does nothing while points are left, and
    // AUTO_ASSIGN, a list item and INFO each return to the attributes menu.
    walk(Path{
             {C::OK, {}, {}, {}}, // the tally is still running
             {C::SKIP, {}, {}, {"skipMatchOutro"}},
             {C::OK, {on(P::isMatchOutroFinished)}, {V::LoadRewards}, {"stopGameLogic"}},
             {T::LOADED, {off(P::isMatchOutroFinished)}, {V::Rewards}, {"initRewards"}},
             {C::SKIP, {}, {}, {"skipRewardsAnimation"}},
             {C::OK,
              {on(P::hasRewardsAnimationEnded), on(P::isSomethingUnlocked)},
              {V::SomethingUnlocked},
              {}},
             {C::NEXT,
              {off(P::isSomethingUnlocked), on(P::isAttributePointsGained)},
              {V::AddAttributesEnter},
              {"giveRewardAttributePoints"}},
             {C::ANSWER_YES,
              {off(P::isAttributePointsGained)},
              {V::LoadAddAttributesMenu},
              {"initAddAttributes"}},
             {T::LOADED, {on(P::isAttributePointsLeft)}, {V::AddAttributesMenu}, {"initAddAttributesMenu"}},
             {C::DONE, {}, {}, {}}, // points are left
             {C::AUTO_ASSIGN, {}, {}, {"autoAssignAttributes"}},
             {T::LIST_ITEM_ACTIVATED, {}, {V::AttributeInfo}, {}},
             {C::OK, {}, {V::AddAttributesMenu}, {"initAddAttributesMenu"}},
             {C::INFO, {}, {V::AttributeInfo}, {}},
             {C::OK, {}, {V::AddAttributesMenu}, {"initAddAttributesMenu"}},
             {C::DONE, {off(P::isAttributePointsLeft)}, {V::AttributesAssigned}, {}},
             {C::OK, {}, {V::SaveAttributes}, {"setAttributes", "setLoadingBarTypeToMiddle"}},
         } +
         toCareerMenu);
    // No unlock and no points; then "Auto" at the attribute notice.
    walk(toMatch + matchToOutro);
    // isSomethingUnlocked and isAttributePointsGained were turned off in the variant before, so
    // the rewards lead straight to SaveGame.
    walk(Path{
             {C::OK, {on(P::isMatchOutroFinished)}, {V::LoadRewards}, {"stopGameLogic"}},
             {T::LOADED,
              {off(P::isMatchOutroFinished), off(P::hasRewardsAnimationEnded)},
              {V::Rewards},
              {"initRewards"}},
             {C::OK, {on(P::hasRewardsAnimationEnded)}, {V::SaveGame}, {"initSaveGame"}},
         } +
         toCareerMenu);
    // The wrestling-style scene: style chosen, then remaining points assigned.
    walk(toMatch);
    // Here the intro ends the event without a match: the wrestling-style menu, a declined and an
    // accepted style, then the remaining points assigned.
    walk(
        Path{
            {T::LOADED,
             {on(P::isGameOverAfterGameIntro), on(P::isWrestlingStyleMenuNeeded)},
             {V::LoadWrestlingStyleMenu},
             {"exitIntroState", "gameOver"}},
            {T::LOADED,
             {off(P::isGameOverAfterGameIntro), off(P::isWrestlingStyleMenuNeeded)},
             {V::WrestlingStyleMenuEnter},
             {}},
            {C::OK, {}, {V::WrestlingStyleMenu}, {}},
            {T::WRESTLING_STYLE_PAGE, {}, {V::WrestlingStyleMenu}, {}},
            {C::CHOOSE, {}, {V::WrestlingStyleAlert}, {}},
            {C::ANSWER_NO, {}, {V::WrestlingStyleMenu}, {}},
            {C::CHOOSE, {}, {V::WrestlingStyleAlert}, {}},
            {C::ANSWER_YES,
             {on(P::isNotAssignedAttributePointsRemaining)},
             {V::LoadAddAttributesMenu},
             {"setWrestlingStyle", "giveNotAssignedAttributePointsRemaining", "autoAssignPrimaryAttributes"}},
            {T::LOADED,
             {off(P::isNotAssignedAttributePointsRemaining)},
             {V::AddAttributesMenu},
             {"initAddAttributesMenu"}},
            {C::DONE, {}, {V::AttributesAssigned}, {}},
            {C::OK, {}, {V::SaveAttributes}, {"setAttributes", "setLoadingBarTypeToMiddle"}},
        } +
        toCareerMenu);
    // Points left unassigned at the career menu's load; "Auto" assigns them all.
    walk(toMatch + matchToOutro);
    // Points still unassigned when the career menu loads lead to AddAttributesEnter, where
    // AUTO_ASSIGN goes straight to AttributesAssigned.
    walk(Path{
             {C::OK, {on(P::isMatchOutroFinished)}, {V::LoadRewards}, {"stopGameLogic"}},
             {T::LOADED, {off(P::isMatchOutroFinished)}, {V::Rewards}, {"initRewards"}},
             {C::OK, {}, {V::SaveGame}, {"initSaveGame"}},
             {T::LOADED, {}, {V::LoadCareerMenu}, {"setLoadingBarTypeFromMiddle"}},
             {T::LOADED,
              {on(P::isNotAssignedAttributePointsRemaining)},
              {V::AddAttributesEnter},
              {"giveNotAssignedAttributePointsRemaining", "setLoadingBarTypeNormal"}},
             {C::AUTO_ASSIGN,
              {off(P::isNotAssignedAttributePointsRemaining)},
              {V::AttributesAssigned},
              {"initAddAttributes", "autoAssignAttributes"}},
             {C::OK, {}, {V::SaveAttributes}, {"setAttributes", "setLoadingBarTypeToMiddle"}},
         } +
         toCareerMenu);
    // A cut scene after the rewards (the special match), and the final with the credits.
    walk(toMatch + matchToOutro);
    // A cut scene after the rewards: OpenGame, then a new game intro.
    walk(Path{
        {C::OK, {on(P::isMatchOutroFinished)}, {V::LoadRewards}, {"stopGameLogic"}},
        {T::LOADED, {off(P::isMatchOutroFinished)}, {V::Rewards}, {"initRewards"}},
        {C::OK, {on(P::isCutSceneNeededAfterMatchOutro)}, {V::OpenGame}, {}},
        {T::LOADED,
         {off(P::isCutSceneNeededAfterMatchOutro)},
         {V::GameIntro},
         {"initIntro", "playCrowdAmbience"}},
    });
    // That intro leads into the final match.
    walk(matchToOutro);
    // After the final win another cut scene, then the ending credits, whose SKIP saves the game.
    walk(
        Path{
            {T::LOADED, {on(P::isCutSceneNeededAfterMatchOutro)}, {V::OpenGame}, {"stopGameLogic"}},
            {T::LOADED,
             {off(P::isCutSceneNeededAfterMatchOutro)},
             {V::GameIntro},
             {"initIntro", "playCrowdAmbience"}},
            {T::LOADED, {on(P::isLastCutScene)}, {V::EndingCredits}, {"exitIntroState", "initEndingCredits"}},
            {C::SKIP,
             {off(P::isLastCutScene)},
             {V::SaveGame},
             {"gameOver", "exitEndingCredits", "initSaveGame"}},
        } +
        toCareerMenu);
    // The outro's own cut-scene end, which the outro never posts, is answered all the same.
    walk(toMatch + matchToOutro);
    // MATCH_OUTRO_CUT_SCENE in the outro stops the game logic and saves.
    walk(Path{{T::MATCH_OUTRO_CUT_SCENE, {}, {V::SaveGame}, {"stopGameLogic", "initSaveGame"}}} +
         toCareerMenu);
}

// The wrestler editor, reached from the career menu's character groups.
TEST_F(ViewFlowTest, P9CreateAWrestlerEditor) {
    boot();
    walk(kToCareerMenu);
    // Opens the editor from the character menu; reused after every return there.
    const Path openEditor = {
        {C::CHOOSE, {}, {V::LoadCawEditor}, {"initLoadCawCharacter"}},
        {T::LOADED,
         {on(P::isPrimaryCawEditorMenuNeeded)},
         {V::CawEditor},
         {"initCawEditor", "initCawEditorMenu"}},
    };
    // A locked group shows CharacterGroupLocked first, and OK returns to the character menu.
    walk(Path{
             {T::CAREER_MENU_SECOND, {}, {V::LoadCharacterMenu}, {"playMenuMusic"}},
             {T::LOADED, {}, {V::CharacterMenu}, {}},
             {C::CHOOSE, {on(P::isCharacterGroupLocked)}, {V::CharacterGroupLocked}, {}},
             {C::OK, {off(P::isCharacterGroupLocked)}, {V::CharacterMenu}, {}},
         } +
         openEditor);
    // Edits inside the editor: the name, colours with shades, another list, and leaving without
    // changes.
    walk({
        // The name: an invalid one, then a valid one.
        {C::CHOOSE, {on(P::isCawVirtualKeyboardNeeded)}, {V::CawVirtualKeyboard}, {"initCawVirtualKeyboard"}},
        {T::KEYBOARD_INPUT, {off(P::isCawVirtualKeyboardNeeded)}, {V::CawNameInvalid}, {"playMenuMusic"}},
        {C::OK, {}, {V::CawVirtualKeyboard}, {}},
        {C::CHOOSE, {}, {}, {"inputChar"}},
        {T::KEYBOARD_INPUT,
         {on(P::isCawNameValid)},
         {V::CawEditor},
         {"applyCawVirtualKeyboardChanges", "initCawEditorMenu", "playMenuMusic"}},
        // A colour with its shades, previewed.
        {C::CHOOSE,
         {on(P::isCawColorPickerNeeded)},
         {V::CawColorPicker},
         {"initCawColorPicker", "enterCawColorPicker"}},
        {T::COLOR_PICKED, {off(P::isCawColorPickerNeeded)}, {V::LoadPickedColor}, {"enterLoadPickedColor"}},
        {T::LOADED, {}, {V::CawColorPicker}, {"enterCawColorPicker"}},
        {C::CHOOSE,
         {on(P::isSubColorPickerNeeded)},
         {V::CawSubColorPicker},
         {"initCawSubColorPicker", "enterCawSubColorPicker"}},
        {C::RETURN, {}, {V::CawColorPicker}, {"enterCawColorPicker"}},
        {C::CHOOSE, {}, {V::CawSubColorPicker}, {"initCawSubColorPicker", "enterCawSubColorPicker"}},
        {C::CHOOSE,
         {off(P::isSubColorPickerNeeded)},
         {V::CawEditor},
         {"applyCawColorPickerChanges", "initCawEditorMenu"}},
        {C::CHOOSE,
         {on(P::isCawColorPickerNeeded)},
         {V::CawColorPicker},
         {"initCawColorPicker", "enterCawColorPicker"}},
        {C::RETURN,
         {off(P::isCawColorPickerNeeded)},
         {V::CawEditor},
         {"declineCawColorPickerChanges", "initCawEditorMenu"}},
        // Another list, an item loaded, applied; then declined.
        {C::CHOOSE, {}, {V::CawEditorSubMenu}, {"initCawEditorSubMenu"}},
        {T::EDITOR_CHANGES_DONE, {}, {V::LoadCawItem}, {"playMenuMusic", "initLoadCawItem"}},
        {T::LOADED, {}, {V::CawEditorSubMenu}, {}},
        {C::CHOOSE, {}, {V::CawEditor}, {"applyCawEditorChanges", "initCawEditorMenu", "playMenuMusic"}},
        {C::CHOOSE, {}, {V::CawEditorSubMenu}, {"initCawEditorSubMenu"}},
        {C::CHOOSE, {on(P::isCawOptionLocked)}, {}, {}}, // a locked option
        {C::RETURN,
         {off(P::isCawOptionLocked)},
         {V::CawEditor},
         {"declineCawEditorChanges", "initCawEditorMenu", "playMenuMusic"}},
        // Leaving unchanged saves the unlocks and returns to the characters.
        {C::CLOSE_EDITOR, {}, {V::LoadCharacterMenuAndSaveNewUnlocks}, {"leaveCawEditorWithoutSave"}},
        {T::LOADED, {}, {V::CharacterMenu}, {"setLoadingBarTypeNormal"}},
    });
    // Leaving changed: "No" restores the saved wrestler; "Yes" saves it.
    walk(openEditor);
    // Leaving after changes asks first; ANSWER_NO leaves without saving.
    walk(Path{
             {C::CLOSE_EDITOR,
              {on(P::isCawEditorCloseConfirmationNeeded)},
              {V::CawEditorCloseConfirmation},
              {}},
             {C::ANSWER_NO, {}, {V::LoadCharacterMenu}, {"leaveCawEditorWithoutSave"}},
             {T::LOADED, {}, {V::CharacterMenu}, {}},
         } +
         openEditor);
    // SAVE_WRESTLER with room to save goes through SaveCharacter and the unlock-saving load.
    walk({
        {C::SAVE_WRESTLER,
         {on(P::isEnoughSpaceForSaving)},
         {V::SaveCharacter},
         {"initCawSave", "setLoadingBarTypeToMiddle"}},
        {T::LOADED, {}, {V::LoadCharacterMenuAndSaveNewUnlocks}, {"setLoadingBarTypeFromMiddle"}},
        {T::LOADED, {}, {V::CharacterMenu}, {"setLoadingBarTypeNormal"}},
    });
    walk(openEditor);
    // ANSWER_YES saves, and a failed save leads through SaveCharacterFailed to the wrestler menu.
    walk({
        {C::CLOSE_EDITOR, {}, {V::CawEditorCloseConfirmation}, {}},
        {C::ANSWER_YES, {}, {V::SaveCharacter}, {"initCawSave", "setLoadingBarTypeToMiddle"}},
        {T::LOADED_AFTER_FAILED_SAVE, {}, {V::SaveCharacterFailed}, {"setLoadingBarTypeNormal"}},
        {C::OK, {}, {V::LoadWrestlerMenu}, {"initGameMode", "initLoadMenu"}},
        {T::LOADED, {}, {V::WrestlerMenu}, {"setLoadingBarTypeNormal", "initWrestlerMenu"}},
    });
    // A new wrestler that is not saved goes back to the wrestler menu.
    walk({
        {C::CHOOSE,
         {on(P::isNewCharacterSelected), on(P::isRoomForNewCharacter)},
         {V::LoadCawEditor},
         {"setCaw", "initLoadCawCharacter"}},
        {T::LOADED, {off(P::isNewCharacterSelected)}, {V::CawEditor}, {"initCawEditor", "initCawEditorMenu"}},
        {C::CLOSE_EDITOR, {}, {V::CawEditorCloseConfirmation}, {}},
        {C::ANSWER_NO,
         {on(P::isNewCharacter)},
         {V::LoadWrestlerMenu},
         {"leaveCawEditorWithoutSave", "newCharacterSaveFailed", "initGameMode", "initLoadMenu"}},
        {T::LOADED, {}, {V::WrestlerMenu}, {"setLoadingBarTypeNormal", "initWrestlerMenu"}},
    });
    // A new wrestler whose save fails; no room to save at all.
    walk({
        {C::CHOOSE, {on(P::isNewCharacterSelected)}, {V::LoadCawEditor}, {"setCaw", "initLoadCawCharacter"}},
        {T::LOADED, {off(P::isNewCharacterSelected)}, {V::CawEditor}, {"initCawEditor", "initCawEditorMenu"}},
        {T::EDITOR_SAVE_KEY, {}, {V::SaveCharacter}, {"initCawSave", "setLoadingBarTypeToMiddle"}},
        {T::LOADED_AFTER_FAILED_SAVE,
         {},
         {V::SaveCharacterFailed},
         {"newCharacterSaveFailed", "setLoadingBarTypeNormal"}},
        {C::OK, {off(P::isNewCharacter)}, {V::LoadWrestlerMenu}, {"initGameMode", "initLoadMenu"}},
        {T::LOADED, {}, {V::WrestlerMenu}, {"setLoadingBarTypeNormal", "initWrestlerMenu"}},
        {C::CHOOSE, {}, {V::WrestlerSubMenu}, {"initWrestlerSubMenu"}},
        {C::CHOOSE, {}, {V::LoadCareerMenu}, {"setCaw"}},
        {T::LOADED, {}, {V::CareerMenu}, {"setLoadingBarTypeNormal", "initCareerMenu"}},
        {T::CAREER_MENU_SECOND, {}, {V::LoadCharacterMenu}, {"playMenuMusic"}},
        {T::LOADED, {}, {V::CharacterMenu}, {}},
    });
    // Back in the editor from the character menu, now to be left without room to save.
    walk(openEditor);
    // With isEnoughSpaceForSaving off the save key only alerts, and leaving goes through
    // LoadCharacterMenuAndSaveNewUnlocks, whose failed load reaches SaveGameFailed.
    walk({
        {T::EDITOR_SAVE_KEY, {off(P::isEnoughSpaceForSaving)}, {V::SavingNotPossibleAlert}, {}},
        {C::OK, {}, {V::CawEditor}, {}},
        {C::CLOSE_EDITOR,
         {off(P::isCawEditorCloseConfirmationNeeded)},
         {V::LoadCharacterMenuAndSaveNewUnlocks},
         {"leaveCawEditorWithoutSave"}},
        {T::LOADED_AFTER_FAILED_SAVE, {}, {V::SaveGameFailed}, {"setLoadingBarTypeNormal"}},
        {C::OK, {}, {V::LoadCareerMenu}, {}},
        {T::LOADED, {}, {V::CareerMenu}, {"setLoadingBarTypeNormal", "initCareerMenu"}},
        // The groups' own back key.
        {T::CAREER_MENU_SECOND, {}, {V::LoadCharacterMenu}, {"playMenuMusic"}},
        {T::LOADED, {}, {V::CharacterMenu}, {}},
        {C::LEAVE_GROUPS, {}, {V::CareerMenu}, {"initCareerMenu"}},
    });
}

// The wrestler menu reached from the career menu: deletes, a new wrestler without and with room,
// and the back keys up to the main menu.
TEST_F(ViewFlowTest, P10CareerWrestlerMenuDeleteAndNoRoom) {
    boot();
    walk(kToCareerMenu);
    walk({
        {C::LEAVE, {}, {V::LoadWrestlerMenu}, {"initGameMode", "playMenuMusic", "initLoadMenu"}},
        {T::LOADED, {}, {V::WrestlerMenu}, {"setLoadingBarTypeNormal", "initWrestlerMenu"}},
        {C::CHOOSE, {}, {V::WrestlerSubMenu}, {"initWrestlerSubMenu"}},
        // Delete: "No", then a delete, then a failed one.
        {C::CHOOSE, {on(P::isDeleteCawSelected)}, {V::CawDeleteAlert}, {}},
        {C::ANSWER_NO, {}, {V::WrestlerSubMenu}, {"initWrestlerSubMenu"}},
        {C::CHOOSE, {}, {V::CawDeleteAlert}, {}},
        {C::ANSWER_YES, {}, {V::SavingNotPossibleAlert}, {}},
        {C::OK, {}, {V::CawDeleteAlert}, {}},
        {C::ANSWER_YES,
         {on(P::isEnoughSpaceForSaving)},
         {V::DeleteCaw},
         {"deleteCaw", "setLoadingBarTypeToMiddle"}},
        {T::LOADED,
         {off(P::isDeleteCawSelected)},
         {V::LoadWrestlerMenu},
         {"initGameMode", "setLoadingBarTypeFromMiddle", "initLoadMenu"}},
        {T::LOADED, {}, {V::WrestlerMenu}, {"setLoadingBarTypeNormal", "initWrestlerMenu"}},
        {C::CHOOSE, {}, {V::WrestlerSubMenu}, {"initWrestlerSubMenu"}},
        {C::CHOOSE, {on(P::isDeleteCawSelected)}, {V::CawDeleteAlert}, {}},
        {C::ANSWER_YES, {}, {V::DeleteCaw}, {"deleteCaw", "setLoadingBarTypeToMiddle"}},
        {T::LOADED_AFTER_FAILED_SAVE,
         {off(P::isDeleteCawSelected)},
         {V::DeleteCawFailed},
         {"setLoadingBarTypeNormal"}},
        {C::OK, {}, {V::LoadWrestlerMenu}, {"initGameMode", "initLoadMenu"}},
        {T::LOADED, {}, {V::WrestlerMenu}, {"setLoadingBarTypeNormal", "initWrestlerMenu"}},
        // A new wrestler: no room, then room.
        {C::CHOOSE, {on(P::isNewCharacterSelected)}, {V::NoRoomForNewAlert}, {}},
        {C::OK, {}, {V::WrestlerMenu}, {"initWrestlerMenu"}},
        {C::CHOOSE, {on(P::isRoomForNewCharacter)}, {V::LoadCawEditor}, {"setCaw", "initLoadCawCharacter"}},
        {T::LOADED,
         {off(P::isNewCharacterSelected), on(P::isPrimaryCawEditorMenuNeeded)},
         {V::CawEditor},
         {"initCawEditor", "initCawEditorMenu"}},
        {C::CLOSE_EDITOR, {on(P::isCawEditorCloseConfirmationNeeded)}, {V::CawEditorCloseConfirmation}, {}},
        {C::ANSWER_NO,
         {on(P::isNewCharacter)},
         {V::LoadWrestlerMenu},
         {"leaveCawEditorWithoutSave", "newCharacterSaveFailed", "initGameMode", "initLoadMenu"}},
        {T::LOADED,
         {off(P::isNewCharacter)},
         {V::WrestlerMenu},
         {"setLoadingBarTypeNormal", "initWrestlerMenu"}},
        // Back keys: the entries' level, the wrestler menu, the game modes, the main menu.
        {C::CHOOSE, {}, {V::WrestlerSubMenu}, {"initWrestlerSubMenu"}},
        {C::RETURN, {on(P::isBackSoftkey)}, {}, {}}, // Leave is shown instead
        {C::LEAVE, {}, {V::WrestlerMenu}, {"initWrestlerMenu"}},
        {C::LEAVE, {}, {V::GameModeMenu}, {}},
        {C::RETURN, {}, {V::MainMenu}, {"enterMenu"}},
    });
}

// Get more games: a decline, opening inside the game with a message and without one, then opening
// outside it, which asks again and ends the application.
TEST_F(ViewFlowTest, P11GetMoreGamesAndExitToTheBrowser) {
    boot();
    walk({
        {kRefresh, {on(P::isGetMoreGamesSimpleEnabled)}, {}, {}},
        {choose(C::GET_MORE_GAMES), {}, {V::LoadGetMoreGamesSimple}, {}},
        {T::GET_MORE_GAMES_READY, {}, {}, {}},
        {T::LOADED, {}, {V::OpenBrowserConfirm}, {"enterBrowserFromGetMoreGamesSimple"}},
        {C::ANSWER_NO, {}, {V::MainMenu}, {"exitBrowserFromGetMoreGamesSimple", "enterMenu"}},
        // In the game: a message, then back.
        {choose(C::GET_MORE_GAMES), {}, {V::LoadGetMoreGamesSimple}, {}},
        {T::LOADED_AFTER_FAILED_SAVE, {}, {V::OpenBrowserConfirm}, {"enterBrowserFromGetMoreGamesSimple"}},
        {C::ANSWER_YES, {}, {}, {}}, // no browser
        {C::ANSWER_YES,
         {on(P::canOpenBrowser), on(P::canOpenBrowserWithoutExitingApplication),
          on(P::isBrowserOpeningLater)},
         {V::BrowserMessage},
         {"tryOpenBrowser"}},
        {C::OK,
         {on(P::wasBrowserEnteredFromGetMoreGamesSimple)},
         {V::MainMenu},
         {"exitBrowserFromGetMoreGamesSimple", "enterMenu"}},
        {choose(C::GET_MORE_GAMES), {}, {V::LoadGetMoreGamesSimple}, {}},
        {T::LOADED, {}, {V::OpenBrowserConfirm}, {"enterBrowserFromGetMoreGamesSimple"}},
        {C::ANSWER_YES,
         {off(P::isBrowserOpeningLater)},
         {V::MainMenu},
         {"tryOpenBrowser", "exitBrowserFromGetMoreGamesSimple", "enterMenu"}},
        // Outside the game: asked once more, then the application ends.
        {choose(C::GET_MORE_GAMES),
         {off(P::canOpenBrowserWithoutExitingApplication)},
         {V::LoadGetMoreGamesSimple},
         {}},
        {T::LOADED, {}, {V::OpenBrowserConfirm}, {"enterBrowserFromGetMoreGamesSimple"}},
        {C::ANSWER_YES, {}, {V::ExitToOpenBrowserConfirm}, {}},
        {C::ANSWER_NO, {}, {V::MainMenu}, {"exitBrowserFromGetMoreGamesSimple", "enterMenu"}},
        {choose(C::GET_MORE_GAMES), {}, {V::LoadGetMoreGamesSimple}, {}},
        {T::LOADED, {}, {V::OpenBrowserConfirm}, {"enterBrowserFromGetMoreGamesSimple"}},
        {C::ANSWER_YES, {}, {V::ExitToOpenBrowserConfirm}, {}},
        {C::ANSWER_YES, {}, {}, {"tryOpenBrowserBeforeExit", "destroyApp(true)"}},
    });
    // After destroyApp no view is current.
    EXPECT_EQ(AppZEBKROX::_currentView, V::NONE);
    // Exactly one quit, with status 0.
    EXPECT_EQ(services.quits, std::vector<int>{0});
}

// With isFullOutro on, QUIT_GAME leads through LoadOutro and Outro, and the outro's timeout ends
// the application.
TEST_F(ViewFlowTest, P11ExitThroughTheOutro) {
    boot();
    walk({
        {choose(C::QUIT_GAME), {on(P::isFullOutro)}, {V::LoadOutro}, {}},
        {T::LOADED, {}, {V::Outro}, {}},
        {kTimeout, {}, {}, {"destroyApp(true)"}},
    });
    EXPECT_EQ(AppZEBKROX::_currentView, V::NONE);
    EXPECT_EQ(services.quits, std::vector<int>{0});
}

// With isFullOutro false the simple outro is loaded; here LOADED_AFTER_FAILED_SAVE ends that load
// in SimpleOutro.
TEST_F(ViewFlowTest, P11ExitThroughTheSimpleOutro) {
    boot();
    walk({
        {choose(C::QUIT_GAME), {}, {V::LoadSimpleOutro}, {}},
        {T::LOADED_AFTER_FAILED_SAVE, {}, {V::SimpleOutro}, {}},
        {kTimeout, {}, {}, {"destroyApp(true)"}},
    });
    EXPECT_EQ(AppZEBKROX::_currentView, V::NONE);
    EXPECT_EQ(services.quits, std::vector<int>{0});
}

// Quitting from the splash screens, before the menus were loaded.
TEST_F(ViewFlowTest, P11ExitFromTheSplashScreens) {
    // The boot stops at the splashes before any history is recorded, so walk makes no history
    // check.
    walk(kBootToSplash);
    walk({
        {C::EXIT, {}, {V::LoadSimpleOutro}, {"unloadSplashScreen"}},
        {T::LOADED, {}, {V::SimpleOutro}, {}},
        {kTimeout, {}, {}, {"destroyApp(true)"}},
    });
    EXPECT_EQ(services.quits, std::vector<int>{0});
}

// The tutorial selection offers three tutorials; the chosen one starts a match whose
// TUTORIAL_OVER, with isCareerMode never answered on, goes to LoadMenu.
TEST_F(ViewFlowTest, P12TutorialFromTheMenu) {
    boot();
    walk({
        {choose(C::PLAY), {}, {V::GameModeMenu}, {}},
        {C::CHOOSE, {on(P::isTutorialSelected)}, {V::TutorialSelect}, {"initGameMode"}},
        {C::RETURN, {}, {V::GameModeMenu}, {}},
        {C::CHOOSE, {}, {V::TutorialSelect}, {"initGameMode"}},
    });
    EXPECT_EQ(menu(), (Views{C::TUTORIAL_1, C::TUTORIAL_2, C::TUTORIAL_3}));
    walk({
        {choose(C::TUTORIAL_2), {}, {V::LoadGame}, {"initTutorial", "initLoadGame"}},
        {T::LOADED, {}, {V::OpenGame}, {"initGame"}},
        {T::LOADED, {}, {V::Game}, {"startGameLogic", "enterGame"}},
        {T::TUTORIAL_DIALOGUE, {}, {V::GameIntro}, {"initIntro", "playCrowdAmbience"}},
        {T::LOADED, {}, {V::Game}, {"exitIntroState", "resumeGameLogic", "enterGame"}},
        {T::TUTORIAL_OVER, {}, {V::LoadMenu}, {"stopGameLogic", "initLoadMenu"}},
        {T::LOADED, {}, {V::MainMenu}, {"enterMenu"}},
    });
}

} // namespace
