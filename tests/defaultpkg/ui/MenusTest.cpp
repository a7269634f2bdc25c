// The menu, option and match-setting hooks, the texts of the menu views and the about
// screen, and the ending credits on a stepped clock, over small view tables.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/String.h"
#include "support/BoxText.h"
#include "support/GameScreenTest.h"
#include "support/MatchTables.h"
#include "support/OutfitFixtures.h"
#include "support/RecordingGraphics.h"
#include "support/Strings.h"
#include "support/ViewTables.h"
#include "support/VirtualPlatform.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using defaultpkg::TextBox;
using java::lang::String;
using testing_support::OutfitBuilder;
namespace element = defaultpkg::element;
namespace View = defaultpkg::View;
namespace Command = defaultpkg::Command;
namespace Trigger = defaultpkg::Trigger;
using A = AppZEBKROX;

// A view like the credits but without a text box.
constexpr int kViewWithoutBox = 40;

// Maps a null string to "(null)", so a failed expectation tells a missing string apart from an
// empty one.
std::u16string text(const Reference<String>& s) {
    return s == nullptr ? u"(null)" : krox::test::units(s);
}

class MenusTest : public testing_support::GameScreenTest {
protected:
    // Views Rules, EndingCredits and ConfirmQuitToMenu get component 1 with a box number as
    // parameter. Rules gets box 3, which is why the rules test reads A::_textBoxes[3]. The
    // krox.cfg resource supplies the name and version that the about screen's page 0 formats.
    void describe(testing_support::ViewTables& tables) override {
        auto box = [&](int view, int k) {
            tables.view(view).component = 1;
            tables.view(view).componentParameter = k;
        };
        box(View::Rules, 3);
        box(View::EndingCredits, 0);
        box(View::ConfirmQuitToMenu, 4);
        // VerticalMenuTicksClearKeysAndActions relies on these commands: after the tick hooks
        // refresh the main menu's commands, _menuItemCount can only be above zero because of them.
        for (int command : {34, 36, 40, 44, 45}) // the main menu's items
            tables.command(command, 2);
        platform.addResource("krox.cfg", "MIDlet-Name: Testgame\nMIDlet-Version: 2.5.1\n");
    }
    // The credits' pose of the player reads its clip from the animation table.
    void describeTables(testing_support::DatabaseFiles& files) override {
        testing_support::MatchTables().addTo(files);
    }
    void SetUp() override {
        GameScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        // The application is created after the view tables exist, then given one system font per
        // slot so recorded text stays text, then its text boxes and view commands.
        A::Instance = new AppZEBKROX();
        for (int slot = 0; slot < A::FONT_SLOTS; ++slot)
            A::_registerPlatformSystemFont(slot, 0xFFFFFF);
        A::_initTextBoxSupport();
        A::_initializeViewCommands();
        // Every string names its id.
        for (int id = 0; id < A::LOADED_STRING_COUNT; ++id)
            A::_loadedStrings[id] = krox::test::str(u"S" + std::u16string(ids(id)));
        // String 2 is a pattern: about page 0 fills {1} with the name and {0} with the version
        // from krox.cfg, giving "Testgame version 2.5.1".
        A::_loadedStrings[2] = krox::test::str(u"{1} version {0}");
        // Clears installed outfits so each test starts with none;
        // LoadingViewsUseTheMenuPictureOnceItIsLoaded installs outfit 85 itself.
        testing_support::resetOutfits();
    }
    // Widens each ASCII digit to a UTF-16 unit, so 247 becomes u"247".
    static std::u16string ids(int id) {
        std::string s = std::to_string(id);
        return std::u16string(s.begin(), s.end());
    }
    // The text every loaded string holds, so an expectation such as S(247) names the string id the
    // code chose.
    static std::u16string S(int id) { return u"S" + ids(id); }
};

// ---------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------

TEST_F(MenusTest, MenuMusicRequests) {
    // Each of the three hooks must request music 31 at volume 100 after a 1000 ms delay.
    const std::pair<const char*, std::function<void()>> hooks[] = {
        {"enterMenu (26)", [] { A::Instance->hook_enterMenu(); }},
        {"initEndingCredits (57)", [] { A::Instance->hook_initEndingCredits(); }},
        {"languageChanged", [] { A::Instance->hook_languageChanged(); }},
    };
    for (const auto& [name, hook] : hooks) {
        // Both music slots go back to -1 before each hook, so a request left by the previous hook
        // cannot satisfy the next one.
        A::_currentMusic = -1;
        A::_nextMusic = -1;
        hook();
        EXPECT_EQ(A::_nextMusic, 31) << name;
        EXPECT_EQ(A::_nextMusicVolume, 100) << name;
        EXPECT_EQ(A::_nextMusicDelay, 1000) << name << ": the fade-in";
    }
}

TEST_F(MenusTest, VerticalMenuTicksClearKeysAndActions) {
    for (auto hook : {&AppZEBKROX::hook_tickVerticalMenu, &AppZEBKROX::hook_tickOptionsMenu}) {
        A::_currentView = View::MainMenu;
        // A stale key press in slot 3 and stale actions. The checks below require every key slot
        // and the action mask to be zero after the hook.
        A::_keyPresses[3] = 0x40;
        A::_actions = 0x1234;
        A::_repaintRequested = false;
        // Zeroed so that the later check proves the hook itself refreshed the commands for the
        // current view.
        A::_menuItemCount = 0;
        (A::Instance.get()->*hook)();
        for (int i = 0; i < A::KEY_SLOTS; ++i)
            EXPECT_EQ(A::_keyPresses[i], 0);
        EXPECT_EQ(A::_actions, 0);
        EXPECT_TRUE(A::_repaintRequested);
        // The commands follow the view: the main menu's items are back.
        EXPECT_GT(A::_menuItemCount, 0) << "the commands refreshed";
    }
}

TEST_F(MenusTest, SidewaysPagesAndTheSelectionsTheyCopy) {
    A::selectedAboutPage = 1;
    // Entering the about screen resets the page to 0 whatever it was.
    A::Instance->hook_enterAboutScreen();
    EXPECT_EQ(A::selectedAboutPage, 0) << "the about screen starts on page 0";

    struct Tick {
        const char* name;
        int* page;
        void (AppZEBKROX::*hook)();
        int value;
    };
    const Tick ticks[] = {
        {"about (62)", &A::selectedAboutPage, &AppZEBKROX::hook_tickAboutView, 1},
        {"difficulty (110)", &A::selectedDifficultyList, &AppZEBKROX::hook_tickDifficulty, 3},
        {"rules (112)", &A::selectedMatchRulesList, &AppZEBKROX::hook_tickRules, 6},
        {"venue (114)", &A::selectedVenueList, &AppZEBKROX::hook_tickVenue, 5},
    };
    // Each tick hook must leave its page selection as it found it.
    for (const Tick& t : ticks) {
        *t.page = t.value;
        (A::Instance.get()->*t.hook)();
        EXPECT_EQ(*t.page, t.value) << t.name << ": the tick keeps the page";
    }

    // Setting difficulty copies the selection unchanged: selection 2 gives difficultyLevel 2, and
    // rules selection 6 gives matchRules 6.
    A::selectedDifficultyList = 2; // the third entry
    A::Instance->hook_setDifficulty();
    EXPECT_EQ(A::difficultyLevel, 2);
    A::selectedMatchRulesList = 6;
    A::Instance->hook_setRules();
    EXPECT_EQ(A::matchRules, 6);
}

TEST_F(MenusTest, RulesTextBoxIsSetUpTallerWithTheRulesText) {
    A::_currentView = View::Rules;
    A::selectedMatchRulesList = 2;
    // With view Rules current, the hook sets up box 3 with its element, fonts 2 and 7,
    // more-command 11 and the rules text. Rules selection 2 gives S(247) here; ViewTexts shows
    // selection 6 giving S(251).
    A::Instance->hook_initRules();
    Reference<TextBox> box = A::_textBoxes[3];
    EXPECT_EQ(box->element, element::pack(54, 147, 372, 102));
    EXPECT_EQ(box->font, 2);
    EXPECT_EQ(box->headerFont, 7);
    EXPECT_EQ(box->moreCommand, 11);
    EXPECT_EQ(text(box->_getText()), S(247));

    // A view without its text box: nothing to set up, and no fault.
    A::_currentView = kViewWithoutBox;
    // View 40 has no component in the tables, so the hook finds no box. The test passes if the
    // call returns.
    A::Instance->hook_initRules();
}

TEST_F(MenusTest, LoadingViewsUseTheMenuPictureOnceItIsLoaded) {
    // Outfit 85 with two unloaded images: hook_initLoadMenu drops loadingBackground from 2 to 0, a
    // black background.
    OutfitBuilder().unloadedImage().unloadedImage().install(85);
    A::loadingBackground = 2;
    A::Instance->hook_initLoadMenu();
    EXPECT_EQ(A::loadingBackground, 0) << "not loaded: black";

    // The outfits are cleared first, so that 85 can be installed again with two decoded 4 x 4
    // images; then the background stays 2.
    testing_support::resetOutfits();
    OutfitBuilder().image(4, 4).image(4, 4).install(85);
    A::Instance->hook_initLoadMenu();
    EXPECT_EQ(A::loadingBackground, 2);
}

TEST_F(MenusTest, Predicates) {
    EXPECT_FALSE(A::Instance->hook_isOptionsChanged()) << "55";
    EXPECT_TRUE(A::Instance->hook_isResetInOptionsMenu()) << "40";
    EXPECT_TRUE(A::Instance->hook_isIngameHelpAvailable()) << "11";
    A::_currentView = View::GameModeMenu;
    for (int mode = 0; mode < 4; ++mode) {
        A::selectedGameMode = mode;
        // Of the modes 0 to 3, only mode 3 counts as the tutorial.
        EXPECT_EQ(A::Instance->hook_isTutorialSelected(), mode == 3) << "59, mode " << mode;
    }
}

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

TEST_F(MenusTest, ViewTexts) {
    struct Case {
        const char* name;
        std::function<void()> set;
        Reference<String> (AppZEBKROX::*provider)();
        std::u16string expected;
    };
    // Help ids depend on gameState. Outside a match, chapter 1 gives S(333) and chapter 3 gives
    // S(335). In a match (state 1 or 2), chapter 0 gives S(333) and chapter 1 gives S(335).
    const Case cases[] = {
        {"quit to menu", [] {}, &AppZEBKROX::getTextForView_ConfirmQuitToMenu, S(438)},
        {"reset game", [] {}, &AppZEBKROX::getTextForView_ConfirmResetGame, S(435)},
        {"help chapter 1 outside a match", [] { A::gameState = 0, A::selectedHelpChapter = 1; },
         &AppZEBKROX::getTextForView_Help, S(333)},
        {"help chapter 3 outside a match", [] { A::gameState = 0, A::selectedHelpChapter = 3; },
         &AppZEBKROX::getTextForView_Help, S(335)},
        {"help chapter 0 in a match", [] { A::gameState = 1, A::selectedHelpChapter = 0; },
         &AppZEBKROX::getTextForView_Help, S(333)},
        {"help chapter 1 in a match", [] { A::gameState = 2, A::selectedHelpChapter = 1; },
         &AppZEBKROX::getTextForView_Help, S(335)},
        {"rules page 6", [] { A::selectedMatchRulesList = 6; }, &AppZEBKROX::getTextForView_Rules, S(251)},
        {"difficulty page 3", [] { A::selectedDifficultyList = 3; }, &AppZEBKROX::getTextForView_Difficulty,
         S(237)},
        {"venue page 0", [] { A::selectedVenueList = 0; }, &AppZEBKROX::getTextForView_Venue, S(263)},
        {"credits", [] {}, &AppZEBKROX::getTextForView_EndingCredits, S(220) + u"||" + S(221)},
        {"about page 0", [] { A::selectedAboutPage = 0; }, &AppZEBKROX::getTextForView_AboutView,
         u"Testgame version 2.5.1"},
        {"about page 1", [] { A::selectedAboutPage = 1; }, &AppZEBKROX::getTextForView_AboutView, S(3)},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(text((A::Instance.get()->*c.provider)()), c.expected) << c.name;
    }
    // The framework's provider answers by view.
    A::_currentView = View::ConfirmQuitToMenu;
    // The framework's provider picks its text by A::_currentView, here the quit-to-menu text
    // S(438).
    EXPECT_EQ(text(A::Instance->_getCustomTextBoxText()), S(438));
    // A missing second credits string leaves no "null" behind.
    A::_loadedStrings[221] = nullptr;
    // With string 221 null, the credits text keeps string 220 and the "||" separator and appends
    // nothing.
    EXPECT_EQ(text(A::Instance->getTextForView_EndingCredits()), S(220) + u"||");
}

TEST_F(MenusTest, LanguageMenuSelectsTheCurrentLanguage) {
    A::_currentView = View::MainMenu;
    // A stale selection of 3 in the main menu. With the sample's single language, the hook must
    // select index 0.
    A::_selectedMenuItemIndices[View::MainMenu] = 3;
    A::Instance->hook_prepareLanguageMenu();
    EXPECT_EQ(A::getSelectedListItemIndex(), 0) << "the one language";
}

// ---------------------------------------------------------------------------
// Ending credits
// ---------------------------------------------------------------------------

class EndingCreditsTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        A::_currentView = View::EndingCredits;
        // Clock base 10000 ms; tickAt offsets are measured from it.
        A::_clock->_time = 10000;
    }
    // One tick at the clock time `ms` after the start of the run.
    void tickAt(int ms) {
        A::_clock->_time = 10000 + ms;
        // Cleared before each tick, so StatesFadeAndTrigger sees only a trigger posted by that
        // tick.
        A::_lastTrigger = Trigger::NONE;
        A::Instance->hook_tickEndingCredits();
    }
    // The credits' box crawls its text in from the bottom and out at the top; without
    // `crawl` it shows the text in place, so that a short text fits.
    void showCredits(Reference<String> s, bool crawl = false) {
        // Uses the box the current view's component provides; slideIn is set before the text, and
        // the text is set last.
        A::_textBox = A::getTextBoxComponent();
        A::_textBox->slideIn = crawl;
        A::_textBox->_setText(s);
    }
};

TEST_F(EndingCreditsTest, StatesFadeAndTrigger) {
    showCredits(krox::test::str(u"The end"));
    // Init leaves state 0 with duration -1. A fitting text moves to state 1 on the first tick, at
    // 10060 ms, with a 2000 ms wait.
    A::Instance->hook_initEndingCredits();
    EXPECT_EQ(A::endingCreditsState, 0);
    EXPECT_EQ(A::endingCreditsStateDuration, -1);
    tickAt(60);
    EXPECT_EQ(A::endingCreditsState, 1) << "a text that fits: waiting on the first tick";
    EXPECT_EQ(A::endingCreditsStateStartTime, 10060);
    EXPECT_EQ(A::endingCreditsStateDuration, 2000);

    tickAt(60 + 2000);
    EXPECT_EQ(A::endingCreditsState, 1) << "not at 2000 ms";
    // The wait is strict: at exactly 2000 ms the state is still 1, and at 2001 ms state 2 begins
    // with a 4000 ms duration and no fade yet.
    tickAt(60 + 2001);
    EXPECT_EQ(A::endingCreditsState, 2) << "the first tick after 2000 ms";
    EXPECT_EQ(A::endingCreditsStateDuration, 4000);
    EXPECT_EQ(A::endingCreditsFadeOutAmount, 0);

    const int start = 60 + 2001;
    struct Step {
        int t, fade;
        bool posts;
    };
    // The fade measured from the start of state 2: 750 ms gives 64, 1500 ms gives 128, and from
    // 2999 ms on it holds 255. Trigger 92 is posted only from 4501 ms.
    const Step steps[] = {{750, 64, false},   {1500, 128, false}, {2999, 255, false},
                          {3000, 255, false}, {4500, 255, false}, {4501, 255, true}};
    for (const Step& s : steps) {
        tickAt(start + s.t);
        EXPECT_EQ(A::endingCreditsFadeOutAmount, s.fade) << "t " << s.t;
        EXPECT_EQ(A::_lastTrigger, s.posts ? 92 : Trigger::NONE) << "t " << s.t;
    }
}

TEST_F(EndingCreditsTest, RollingTextWaitsForTheEnd) {
    std::u16string lines;
    for (int i = 0; i < 40; ++i)
        lines += u"Credit line|";
    showCredits(krox::test::str(lines), true);
    A::Instance->hook_initEndingCredits();
    tickAt(60);
    EXPECT_EQ(A::endingCreditsState, 0) << "still rolling";
    int steps = 0;
    // Scrolls pixel by pixel until the box can go no further. The 20000-step cap keeps a box that
    // never reports its end from looping forever.
    while (A::_textBox->canScrollDown() && steps++ < 20000)
        A::_textBox->_scrollByPixels(1);
    tickAt(120);
    EXPECT_EQ(A::endingCreditsState, 1) << "rolled out after " << steps << " px";
}

TEST_F(EndingCreditsTest, AViewWithoutATextBoxMovesOn) {
    A::_currentView = kViewWithoutBox;
    // Without a text box there is nothing to roll, so the first tick goes to state 1.
    A::Instance->hook_initEndingCredits();
    tickAt(60);
    EXPECT_EQ(A::endingCreditsState, 1);
}

TEST_F(EndingCreditsTest, ThePlayerHoldsItsPose) {
    showCredits(krox::test::str(u"The end"));
    for (bool won : {true, false}) {
        A::winner = won ? A::player : A::opponent;
        A::Instance->hook_initEndingCredits();
        // The pose follows the result: clip 32 when the player won, 31 when the player lost.
        EXPECT_EQ(A::player->animation, won ? 32 : 31);
        tickAt(1000);
        // The animation time follows the absolute clock rather than the start of the credits. A
        // tick at 1000 ms reads 11000 ms, which gives 11000 * 36 / 1000 = 396 steps; times 256
        // that is 101376.
        EXPECT_EQ(A::player->animationTime, (11000 * 36 / 1000) * 256) << "36 steps a second of the clock";
    }
    // Without a player there is no pose, and the credits still run.
    Reference<defaultpkg::Wrestler> player = A::player;
    A::player = nullptr;
    A::Instance->hook_initEndingCredits();
    tickAt(60);
    EXPECT_EQ(A::endingCreditsState, 1);
    // The fixture's player is restored after being nulled, so later code still finds it.
    A::player = player;
}

TEST_F(EndingCreditsTest, TheBlackCoverFadesInOverTheText) {
    showCredits(krox::test::str(u"The end"));
    for (int slot = 0; slot < defaultpkg::CommandSlot::COUNT; ++slot)
        A::_currentCommands[slot] = defaultpkg::Command::EMPTY;
    A::Instance->hook_initEndingCredits();
    Reference<testing_support::RecordingGraphics> g = new testing_support::RecordingGraphics();
    // Records one frame and collects the alpha byte of each black triangle clipped to the full 480
    // x 320 screen; those triangles are the cover.
    auto covers = [&] {
        g->clear();
        A::prePaint(g);
        A::Instance->paintView_EndingCredits();
        std::vector<int> alphas;
        for (const testing_support::DrawCall& c : g->calls)
            if (c.kind == testing_support::DrawKind::FillTriangle &&
                c.clip == testing_support::ScreenRect{0, 0, 480, 320} && (c.color & 0xFFFFFF) == 0)
                alphas.push_back(static_cast<int>(static_cast<std::uint32_t>(c.color) >> 24));
        return alphas;
    };
    EXPECT_TRUE(covers().empty()) << "rolling: no cover";
    bool text = false;
    for (const testing_support::DrawCall& c : g->ofKind(testing_support::DrawKind::Text))
        text = text || c.text.find(u"The end") != std::u16string::npos;
    EXPECT_TRUE(text) << g->listing();
    tickAt(60);
    tickAt(2100);
    // Tick 60 moves to state 1; tick 2100 passes 60 + 2000 and starts state 2. 1500 ms later the
    // fade is 128, as in StatesFadeAndTrigger.
    tickAt(2100 + 1500);
    // Two triangles over the whole screen.
    EXPECT_EQ(covers(), (std::vector<int>{128, 128})) << "half way into the fade";
    tickAt(2100 + 3000);
    // 3000 ms into state 2 the cover is opaque.
    EXPECT_EQ(covers(), (std::vector<int>{255, 255}));
}

} // namespace
