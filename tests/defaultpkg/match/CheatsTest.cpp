// The keypad cheats as key sequences through the framework's key handler: enabled only
// by the application property Enable-Cheats reading TRUE once trimmed, the codes'
// edge cases, each of the eight effects with the career's steps recorded, cheatsUsed
// by every accepted code, and the developer codes working beside them without
// touching the cheats' state; then once over a copy of the built bundle whose
// krox.cfg enables them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/DeveloperCodes.h"
#include "support/MatchFixture.h"
#include "support/SampleBundle.h"

namespace fs = std::filesystem;

namespace {

namespace Cheat = defaultpkg::CheatCode;
namespace MatchRule = defaultpkg::MatchRule;
namespace Trigger = defaultpkg::Trigger;
namespace View = defaultpkg::View;
using A = defaultpkg::AppZEBKROX;

// Fame in milestone row 24; TOP_FAME and CAREER_COMPLETE are expected to set fame to this cap.
constexpr int FAME_CAP = 37000;
// Items of the table-10 fixture by the fame they need; the others need -1.
constexpr int FREE_ITEM = 30, BOOSTED_ITEM = 31, CAPPED_ITEM = 32, NEVER_ITEM = 33;
// A view whose transitions the tutorial's end leads to.
constexpr int AFTER_TUTORIAL = View::MainMenu;

// The game with the career's steps that the cheats call recorded.
class CheatGame : public A {
public:
    // Both overrides only log, so tests can check which career steps a cheat ran and that no
    // others were.
    void hook_initCareerMenu() override { log.push_back("initCareerMenu"); }
    void setAttributePointsLeft() override { log.push_back("setAttributePointsLeft"); }
    std::vector<std::string> log;
};

// "*3263#" for a packed code.
std::string typed(int code) {
    // The code's hex digits, so a code whose hex digits are 3263 types "*3263#".
    std::ostringstream digits;
    digits << std::hex << code;
    return "*" + digits.str() + "#";
}

class CheatsTest : public testing_support::MatchFixture {
protected:
    void describe(testing_support::ViewTables& t) override {
        // Gives the tutorial cases a transition to follow when the tutorial ends.
        t.transition(View::Game, Trigger::TUTORIAL_OVER, 0, 0, AFTER_TUTORIAL);
    }
    void describeMatch(testing_support::MatchTables& t) override {
        t.fameMilestones.widths = {4};
        // 25 milestone rows of 1000, with the last raised to the cap.
        t.fameMilestones.rows.assign(25, {1000});
        t.fameMilestones.rows[24] = {FAME_CAP};
        t.cawItems.widths = {4, 1};
        // 107 items that can never be unlocked by fame, apart from the four given fames below.
        t.cawItems.rows.assign(107, {-1, -1});
        t.cawItems.rows[FREE_ITEM] = {0, -1};
        t.cawItems.rows[BOOSTED_ITEM] = {500, -1};
        t.cawItems.rows[CAPPED_ITEM] = {FAME_CAP, -1};
        t.cawItems.rows[NEVER_ITEM] = {-1, -1};
    }
    void SetUp() override {
        MatchFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Most tests run with the cheats enabled.
        start("Enable-Cheats: TRUE\n");
    }

    // The game started over a krox.cfg holding `properties`, slot 0 of a career in
    // play at fame 0 with every item locked, in the career menu.
    void start(const std::string& properties) {
        // The properties follow a MIDlet-Name line, so a case without a trailing newline still
        // ends the file.
        platform.addResource("krox.cfg", "MIDlet-Name: krox\n" + properties);
        // A new game each time keeps the log empty at the start of every case.
        game = new CheatGame();
        A::Instance = game;
        // These statics persist across start() calls, so they are reset before initCheats reads
        // the Enable-Cheats property.
        A::useCheats = false;
        A::cheatsUsed = false;
        A::_cheatCode = -1;
        A::initCheats();
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        A::initializeCawEditorAndCaws();
        // Every item locked and none marked new, so any unlock or new mark a cheat makes shows up.
        lockAll();
        for (int i = 0; i < A::CAW_ITEM_NEW_UNLOCKS[0]->length; ++i)
            A::CAW_ITEM_NEW_UNLOCKS[0][i] = 0;
        A::selectedGameMode = 0;
        A::selectedCawIndex = 0;
        A::CAW_FAME[0] = 0;
        // Progress 3 is expected to stay unless CAREER_COMPLETE sets it to 25.
        A::CAW_CAREER_PROGRESS[0] = 3;
        // 77 is expected to change only under FAME_BOOST, which records the 500 it gave.
        A::lastGivenFame = 77;
        A::attributePointsLeft = A::attributePointsLeftStart = 2;
        A::_currentView = View::CareerMenu;
        A::matchState = A::MATCH_STATE_NONE;
        A::matchRules = MatchRule::STANDARD;
        // Cleared so the tests can see the cheats request a full repaint.
        A::_repaintRequested = A::_fullRepaintInternal = false;
    }
    static void lockAll() {
        // Every byte 0xFF; UNLOCK_ALL is then checked by every byte going back to 0.
        for (int i = 0; i < A::CAW_ITEM_LOCKED->length; ++i)
            A::CAW_ITEM_LOCKED[i] = static_cast<std::int8_t>(0xFF);
    }
    // Each key as the canvas hands it over.
    static void type(const std::string& keys) {
        for (char c : keys)
            A::_keyPressed(c);
    }
    bool locked(int item) const { return game->isCharacterMenuItemLocked(item); }
    bool fresh(int item) const { return game->isCharacterMenuItemNew(item); }

    com::velmora::memory::Reference<CheatGame> game;
};

TEST_F(CheatsTest, OnlyTheTrimmedValueTrueEnablesThem) {
    struct Case {
        const char* properties;
        bool enabled;
    };
    // Lower case, other words, false and an empty file all leave the cheats off; spaces around
    // TRUE and a missing newline still turn them on.
    const Case cases[] = {
        {"", false},
        {"Enable-Cheats: true\n", false},
        {"Enable-Cheats: YES\n", false},
        {"Enable-Cheats: false\n", false},
        {"Enable-Cheats:  TRUE \n", true},
        {"Enable-Cheats: TRUE\n", true},
        {"Enable-Cheats: TRUE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("krox.cfg: ") + c.properties);
        start(c.properties);
        EXPECT_EQ(A::useCheats, c.enabled);
        type(typed(Cheat::FAME_BOOST));
        // FAME_BOOST adds 500 to fame 0 only when the cheats are on.
        EXPECT_EQ(A::CAW_FAME[0], c.enabled ? 500 : 0);
        EXPECT_EQ(A::cheatsUsed, c.enabled);
        EXPECT_EQ(A::_cheatCode, -1);
    }
}

TEST_F(CheatsTest, KeySequences) {
    struct Case {
        const char* what;
        std::string keys;
        int fame; // after the keys
    };
    // The four digits between "*" and "#".
    const std::string boost = typed(Cheat::FAME_BOOST).substr(1, 4);
    const Case cases[] = {
        {"the code", "*" + boost + "#", 500},
        {"typed twice", "*" + boost + "#*" + boost + "#", 1000},
        {"\"*\" then \"#\"", "*#", 0},
        {"digits without \"*\"", boost + "#", 0},
        {"\"#\" alone", "#", 0},
        {"a digit too many", "*" + boost + "1#", 0},
        {"a digit too few", "*" + boost.substr(0, 3) + "#", 0},
        {"a fresh \"*\" starts again", "*99*" + boost + "#", 500},
        {"leading zeros add nothing", "*00" + boost + "#", 500},
        {"other keys between the digits are ignored", "*" + boost.substr(0, 2) + "ab" + boost.substr(2) + "#",
         500},
        {"a code never ended", "*" + boost, 0},
        {"an unknown code", "*1111#", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.keys);
        start("Enable-Cheats: TRUE\n");
        type(c.keys);
        EXPECT_EQ(A::CAW_FAME[0], c.fame);
        // In this table only accepted codes change fame, so cheatsUsed must follow the fame.
        EXPECT_EQ(A::cheatsUsed, c.fame != 0) << "set by an accepted code only";
        // Only a closing "#" is expected to clear the code; an unfinished one may keep its digits.
        if (c.keys.back() == '#') {
            EXPECT_EQ(A::_cheatCode, -1);
        }
    }
    // "*" then "#" leaves no code behind.
    start("Enable-Cheats: TRUE\n");
    type("*#");
    EXPECT_EQ(A::_cheatCode, -1);
}

TEST_F(CheatsTest, TheFameAndUnlockCheats) {
    struct Case {
        const char* what;
        int code;
        int fameBefore;
        int fame;
        int lastGivenFame;
        int progress;
        bool boostedUnlocked, cappedUnlocked;
        bool refreshed;
    };
    const Case cases[] = {
        {"fame boost", Cheat::FAME_BOOST, 100, 600, 500, 3, true, false, true},
        {"top fame", Cheat::TOP_FAME, 100, FAME_CAP, 77, 3, true, true, true},
        {"career complete", Cheat::CAREER_COMPLETE, 100, FAME_CAP, 77, 25, false, false, true},
        {"fame reset", Cheat::FAME_RESET, 5000, 0, 77, 3, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start("Enable-Cheats: TRUE\n");
        A::CAW_FAME[0] = c.fameBefore;
        // Unlocked before: the fame reset locks it again, the others keep it.
        A::unlockCawItem(NEVER_ITEM, false);
        type(typed(c.code));
        EXPECT_EQ(A::CAW_FAME[0], c.fame);
        EXPECT_EQ(A::lastGivenFame, c.lastGivenFame);
        EXPECT_EQ(A::CAW_CAREER_PROGRESS[0], c.progress);
        EXPECT_EQ(!locked(BOOSTED_ITEM), c.boostedUnlocked);
        EXPECT_EQ(fresh(BOOSTED_ITEM), c.boostedUnlocked) << "unlocked by fame: new";
        EXPECT_EQ(!locked(CAPPED_ITEM), c.cappedUnlocked);
        const bool unlocks = c.code != Cheat::CAREER_COMPLETE;
        // The fame-0 item is unlocked by any unlock by fame, but it is never marked new.
        EXPECT_EQ(!locked(FREE_ITEM), unlocks) << "the free item comes with any unlock by fame";
        EXPECT_FALSE(fresh(FREE_ITEM));
        EXPECT_EQ(locked(NEVER_ITEM), c.code == Cheat::FAME_RESET);
        // In the career menu each of these cheats sets the menu up again exactly once.
        EXPECT_EQ(game->log, std::vector<std::string>{"initCareerMenu"}) << "the career menu again";
        EXPECT_TRUE(A::_repaintRequested);
        EXPECT_TRUE(A::_fullRepaintInternal);
        EXPECT_TRUE(A::cheatsUsed);
    }

    // Outside the career menu nothing is set up again.
    start("Enable-Cheats: TRUE\n");
    // Outside the career menu the cheat still applies and repaints, but initCareerMenu is not
    // called.
    A::_currentView = View::MainMenu;
    type(typed(Cheat::TOP_FAME));
    EXPECT_TRUE(game->log.empty());
    EXPECT_TRUE(A::_repaintRequested);

    // Unlock all: every item of every slot, and nothing else.
    start("Enable-Cheats: TRUE\n");
    // UNLOCK_ALL clears every lock byte, marks nothing new, leaves fame alone and skips the career
    // menu.
    type(typed(Cheat::UNLOCK_ALL));
    for (int i = 0; i < A::CAW_ITEM_LOCKED->length; ++i)
        EXPECT_EQ(A::CAW_ITEM_LOCKED[i], 0) << "byte " << i;
    EXPECT_FALSE(fresh(BOOSTED_ITEM));
    EXPECT_EQ(A::CAW_FAME[0], 0);
    EXPECT_TRUE(game->log.empty());
    EXPECT_TRUE(A::cheatsUsed);
}

TEST_F(CheatsTest, AttributePoints) {
    type(typed(Cheat::ATTRIBUTE_POINTS));
    // Both values are expected to go from the 2 set in start() to 12.
    EXPECT_EQ(A::attributePointsLeft, 12);
    EXPECT_EQ(A::attributePointsLeftStart, 12);
    EXPECT_EQ(game->log, std::vector<std::string>{"setAttributePointsLeft"});
    EXPECT_TRUE(A::_repaintRequested);
    EXPECT_TRUE(A::_fullRepaintInternal);
    EXPECT_TRUE(A::cheatsUsed);
}

TEST_F(CheatsTest, WinningAndLosingTheMatch) {
    struct Case {
        const char* what;
        int code;
        int view;
        int matchState;
        int rule;
        int stateAfter;
        int viewAfter;
    };
    // Only a started match in the Game view is decided; a tutorial is ended instead through
    // TUTORIAL_OVER, and its match state is left as it was.
    const Case cases[] = {
        {"won", Cheat::WIN_MATCH, View::Game, A::MATCH_STATE_STARTED, MatchRule::STANDARD, A::MATCH_STATE_WON,
         View::Game},
        {"lost", Cheat::LOSE_MATCH, View::Game, A::MATCH_STATE_STARTED, MatchRule::KNOCKOUT,
         A::MATCH_STATE_LOST, View::Game},
        {"before the bell", Cheat::WIN_MATCH, View::Game, A::MATCH_STATE_NONE, MatchRule::STANDARD,
         A::MATCH_STATE_NONE, View::Game},
        {"decided already", Cheat::WIN_MATCH, View::Game, A::MATCH_STATE_LOST, MatchRule::STANDARD,
         A::MATCH_STATE_LOST, View::Game},
        {"behind the pause screen", Cheat::LOSE_MATCH, View::Pause, A::MATCH_STATE_STARTED,
         MatchRule::STANDARD, A::MATCH_STATE_STARTED, View::Pause},
        {"a tutorial won ends", Cheat::WIN_MATCH, View::Game, A::MATCH_STATE_STARTED, MatchRule::TUTORIAL_1,
         A::MATCH_STATE_STARTED, AFTER_TUTORIAL},
        {"a tutorial lost ends too", Cheat::LOSE_MATCH, View::Game, A::MATCH_STATE_STARTED,
         MatchRule::TUTORIAL_3, A::MATCH_STATE_STARTED, AFTER_TUTORIAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start("Enable-Cheats: TRUE\n");
        A::_currentView = c.view;
        A::matchState = c.matchState;
        A::matchRules = c.rule;
        // 400 is expected to stay unless the tutorial ends, which sets it to -1.
        A::tutorialAction = 400;
        type(typed(c.code));
        EXPECT_EQ(A::matchState, c.stateAfter);
        EXPECT_EQ(A::_currentView, c.viewAfter);
        EXPECT_EQ(A::tutorialAction, c.viewAfter == AFTER_TUTORIAL ? -1 : 400);
        // A code that does nothing in the current state still counts as used.
        EXPECT_TRUE(A::cheatsUsed) << "accepted, whatever it did";
    }
}

// The developer codes reach cheat() and change nothing there; the test aids still work.
TEST_F(CheatsTest, TheDeveloperCodesBesideTheCheats) {
    // Two pages down and one up are expected to leave the offset at 1.
    type(typed(defaultpkg::DeveloperCode::FONT_PAGE_DOWN));
    type(typed(defaultpkg::DeveloperCode::FONT_PAGE_DOWN));
    type(typed(defaultpkg::DeveloperCode::FONT_PAGE_UP));
    EXPECT_EQ(A::_fontCheckYOffset, 1);
    // TEST_MODE toggles: the first code creates the overhead and the second removes it.
    type(typed(defaultpkg::DeveloperCode::TEST_MODE));
    EXPECT_NE(A::_testModeOverHead, nullptr);
    type(typed(defaultpkg::DeveloperCode::TEST_MODE));
    EXPECT_EQ(A::_testModeOverHead, nullptr);
    // The developer codes leave every cheat effect and the cheatsUsed flag unchanged.
    EXPECT_FALSE(A::cheatsUsed);
    EXPECT_EQ(A::CAW_FAME[0], 0);
    EXPECT_EQ(A::attributePointsLeft, 2);
    EXPECT_TRUE(game->log.empty());
}

TEST_F(CheatsTest, TheCodesAreThirteenDistinctRunsOfDigits) {
    std::vector<int> codes(defaultpkg::KeypadCodes::ALL.begin(), defaultpkg::KeypadCodes::ALL.end());
    std::sort(codes.begin(), codes.end());
    // After sorting, no two neighbours are equal, so no two codes share a value.
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
    for (int code : {Cheat::FAME_BOOST, Cheat::TOP_FAME, Cheat::CAREER_COMPLETE, Cheat::FAME_RESET,
                     Cheat::UNLOCK_ALL, Cheat::ATTRIBUTE_POINTS, Cheat::WIN_MATCH, Cheat::LOSE_MATCH})
        EXPECT_EQ(typed(code).size(), 6u) << std::hex << code << ": four digits";
}

// A copy of the built bundle whose krox.cfg enables the cheats: the game reads it at
// start-up like any property, and the codes reach the bundle's own tables.
TEST(CheatsBundleTest, AKroxCfgWithEnableCheatsTrue) {
    // Named by process id so parallel runs do not share a directory; removed first in case an
    // earlier run left one behind.
    const fs::path copy = fs::temp_directory_path() / ("krox-cheats-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(testing_support::SampleBundle::directory(), copy, fs::copy_options::recursive);
    std::string cfg;
    {
        std::ifstream in(copy / "krox.cfg", std::ios::binary);
        cfg.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string off = "Enable-Cheats: false";
    const auto at = cfg.find(off);
    // The replacement needs this exact text in the shipped krox.cfg; only the copy is changed.
    ASSERT_NE(at, std::string::npos) << "the bundle ships with the cheats off";
    cfg.replace(at, off.size(), "Enable-Cheats: TRUE");
    std::ofstream(copy / "krox.cfg", std::ios::binary) << cfg;

    // Static data is set up before the bundle loads and torn down after it is released.
    defaultpkg::StaticData::__clinit();
    {
        testing_support::SampleBundle bundle(copy.string());
        A::Instance = new A();
        ASSERT_TRUE(bundle.load()) << bundle.error;
        A::initCheats();
        EXPECT_TRUE(A::useCheats);
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        A::initializeCawEditorAndCaws();
        A::selectedCawIndex = 0;
        A::CAW_FAME[0] = 0;
        for (int i = 0; i < A::CAW_ITEM_LOCKED->length; ++i)
            A::CAW_ITEM_LOCKED[i] = static_cast<std::int8_t>(0xFF);
        for (char c : typed(Cheat::TOP_FAME))
            A::_keyPressed(c);
        // The cap comes from the bundle's own milestone row 24.
        const int cap = A::readDatabase(defaultpkg::Table::FAME_MILESTONES, 24, 0);
        EXPECT_EQ(A::CAW_FAME[0], cap);
        // Every fame is reached, and every item of fame -1 has an unlocked descendant.
        for (int item = 0; item < A::CAW_ITEM_COUNT; ++item) {
            // Each item's fame column must be at most the cap, so every item must be unlocked once
            // TOP_FAME sets fame to the cap.
            ASSERT_LE(A::readDatabase(defaultpkg::Table::CAW_ITEMS, item, 0), cap);
            EXPECT_FALSE(A::Instance->isCharacterMenuItemLocked(item)) << "item " << item;
        }
        EXPECT_TRUE(A::Instance->hook_isCheatsUsed());
        // Cleared while the bundle still exists, before it is destroyed.
        A::Instance = nullptr;
    }
    defaultpkg::StaticData::__clfinalize();
    fs::remove_all(copy);
}

} // namespace
