// Property files, the browser flow and the get-more-games link on the test platform:
// the property parser as one table, the escape decoder, the flow's texts, predicates
// and opening with the recording browser (the game ends once, whichever way it is
// left), the get-more-games settings, and the painters of the link's views.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/String.h"
#include "support/MediaPlatform.h"
#include "support/RecordingGraphics.h"
#include "support/SampleBundle.h"
#include "support/Strings.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using java::lang::String;
using krox::test::str;
using A = AppZEBKROX;
using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// Null references come back as "<null>", so an expectation can tell a null result from an empty
// string. The decoder test relies on this when it expects u"" for null input.
std::u16string text(const Reference<String>& s) {
    return s ? krox::test::units(s) : u"<null>";
}

// The game with destroyApp counted.
class LinksGame : public AppZEBKROX {
public:
    // Counts each call before passing it on to the base class. The tests can then check that the
    // game ends exactly once, even when both an opening and a quit reach it.
    void destroyApp(bool unconditional) override {
        ++destroyCalls;
        AppZEBKROX::destroyApp(unconditional);
    }
    int destroyCalls = 0;
};

class LinksTest : public ::testing::Test {
protected:
    // The sample files are registered with the platform before the statics are initialised and the
    // database is read. Instance is pointed at the counting game before any static call, so those
    // calls reach it.
    void SetUp() override {
        // The sample database, for the view handler's rows of the browser views.
        for (const char* name : {"dbmeta", "db", "dbgame"}) {
            // Reads the whole file in binary mode into one string. If the file cannot be opened,
            // the resource is registered empty.
            std::ifstream in(testing_support::SampleBundle::directory() + "/" + name, std::ios::binary);
            platform.addResource(name, std::string(std::istreambuf_iterator<char>(in), {}));
        }
        // Resets all static game state. TearDown's __clfinalize undoes it, so each test starts
        // from the same statics.
        defaultpkg::StaticData::__clinit();
        game = new LinksGame();
        A::Instance = game;
        ASSERT_TRUE(A::_initializeDatabase());
        // Gives these ids the text "string N", so an assertion shows which loaded string a browser
        // or get-more-games text came from.
        for (int id : {4, 5, 325, 326, 327})
            A::_loadedStrings[id] = String::fromUtf8("string " + std::to_string(id));
        // Starts the game clock, whose getTime the browser flow returns as its session id.
        A::_clock->start();
    }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    // The pairs of the table after reading `file` as a property file.
    Pairs read(const std::string& file) {
        // Every read registers the same resource name, so each call replaces the previous file.
        // EXPECT_TRUE records a failure without stopping, and the table is still returned.
        platform.addResource("p.txt", file);
        EXPECT_TRUE(A::readPropertyFileFromResource(str(u"p.txt")));
        Pairs pairs;
        // Copies the first propertiesCount rows of the table, key and value, in table order.
        for (int i = 0; i < A::propertiesCount; ++i)
            pairs.push_back({text(A::properties[i][0]), text(A::properties[i][1])});
        return pairs;
    }
    void advance(int ms) {
        // The virtual clock works in seconds, so 1234 ms becomes 1.234.
        platform.loop.virtualClock().advance(ms / 1000.0);
        // Updating the game clock afterwards makes _clock->getTime reflect the advance. Without
        // it, the session ids in the flow tests would not change.
        A::_clock->update();
    }
    void gmgFile(const std::string& file) { platform.addResource("get-more-games-simple.txt", file); }

    testing_support::MediaPlatform platform;
    Reference<LinksGame> game;
};

// ---------------------------------------------------------------------------
// [SECTION] Property files
// ---------------------------------------------------------------------------

TEST_F(LinksTest, PropertyFiles) {
    const struct {
        const char* file;
        Pairs pairs;
    } cases[] = {
        {"", {}},
        {"ab = c d \n", {{u"ab", u"c d"}}},
        {"ab==cd", {{u"ab", u"=cd"}}},
        {"=xy", {{u"", u"xy"}}},
        {"! settings\nfirst = one two\nsecond=three", {{u"first", u"one two"}, {u"second", u"three"}}},
        {" !key=val\n#key=val\n", {{u"!key", u"val"}, {u"#key", u"val"}}},
        {"no pair here\n\n\t\r\nk=v\r\n", {{u"k", u"v"}}},
        {"k=\\u0041\\u0042C", {{u"k", u"ABC"}}},
        {"k=x\\u00e9y", {{u"k", u"x\u00e9y"}}},
        {"k=\\u0041rest", {{u"k", u"Arest"}}},
        {"k=\\u004A\\u004a", {{u"k", u"JJ"}}},
        {"key\\u003dval", {{u"key", u"val"}}},
        {"ka=11\\u000akb=22", {{u"ka", u"11"}, {u"kb", u"22"}}},
        {"a=1\n", {{u"a", u"1"}}},
        {"back=a\\b\\\\c", {{u"back", u"a\\b\\\\c"}}},
        // Malformed escapes stay as they are.
        {"k=\\u12", {{u"k", u"\\u12"}}},
        {"k=\\u12G4", {{u"k", u"\\u12G4"}}},
        {"k=\\u 041", {{u"k", u"\\u 041"}}},
        {"k=\\u\\u0041", {{u"k", u"\\uA"}}},
        {"k=\\u", {{u"k", u"\\u"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.file), c.pairs) << c.file;

    // With a duplicate key the first pair is kept. Lookup is case-sensitive, and a null key finds
    // nothing.
    read("key=11\nkey=22\n");
    EXPECT_EQ(text(A::getPropertyValue(str(u"key"))), u"11"); // the first wins
    EXPECT_EQ(A::getPropertyValue(str(u"KEY")), nullptr);
    EXPECT_EQ(A::getPropertyValue(nullptr), nullptr);

    // A second file hides every pair of the first.
    read("a=1\nb=2\nc=3\n");
    // The second read replaces the table instead of appending to it, so "a" from the first file is
    // gone.
    read("d=4\n");
    EXPECT_EQ(A::getPropertyValue(str(u"a")), nullptr);
    EXPECT_EQ(text(A::getPropertyValue(str(u"d"))), u"4");

    // A missing file reads as nothing.
    EXPECT_FALSE(A::readPropertyFileFromResource(str(u"/missing.txt")));
    // A failed read also empties the table: the count drops to 0 and earlier keys are gone.
    EXPECT_EQ(A::propertiesCount, 0);
    EXPECT_EQ(A::getPropertyValue(str(u"d")), nullptr);
}

// Writes 65 lines, k0=0 through k64=64. The table keeps 64 pairs, so k63 is the last one found and
// k64 is dropped.
TEST_F(LinksTest, SixtyFivePairsKeepSixtyFourWithOneWarning) {
    std::string file;
    for (int i = 0; i < 65; ++i)
        file += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    // Capture starts before the read, so any warning the parser writes to stderr is caught.
    testing::internal::CaptureStderr();
    Pairs pairs = read(file);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pairs.size(), 64u);
    EXPECT_EQ(text(A::getPropertyValue(str(u"k63"))), u"63");
    EXPECT_EQ(A::getPropertyValue(str(u"k64")), nullptr);
    EXPECT_NE(err.find("p.txt"), std::string::npos) << err;
    // Exactly one newline on stderr means the overflow gave one warning line, and that line names
    // the file.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(LinksTest, EscapeDecoderWithOtherMarkers) {
    // A null input decodes to an empty string, not to null.
    EXPECT_EQ(text(A::convertStringToUnicode(nullptr)), u"");
    EXPECT_EQ(text(A::convertStringToUnicode(str(u"%%0041%%42"), str(u"%%"))), u"A%%42");
    EXPECT_EQ(text(A::convertStringToUnicode(str(u"\\u0041"), nullptr)), u"\\u0041");
}

// ---------------------------------------------------------------------------
// [SECTION] The browser flow
// ---------------------------------------------------------------------------

TEST_F(LinksTest, EnteringAFlowSetsItsTextsAndId) {
    // Moves the clock so the id taken from getTime is nonzero.
    advance(1234);
    // enterBrowser leaves this status as it is, as checked a few lines below.
    A::browserStatus = 2; // left by an earlier opening
    int id = A::enterBrowser(3, str(u"http://a.example.invalid/"), str(u"none"), str(u"later"), str(u"after"),
                             str(u"exit?"));
    EXPECT_EQ(id, A::_clock->getTime());
    EXPECT_EQ(A::browserSessionId, id);
    EXPECT_EQ(A::browserBg, 3);
    EXPECT_EQ(text(A::browserUrl), u"http://a.example.invalid/");
    EXPECT_EQ(text(A::browserNoBrowserMsg), u"none");
    // The open-confirm text is loaded string 5 whatever texts the flow was given.
    EXPECT_EQ(text(game->getTextForView_OpenBrowserConfirm()), u"string 5"); // whatever the caller
    EXPECT_EQ(text(game->getTextForView_ExitToOpenBrowserConfirm()), u"exit?");
    EXPECT_EQ(text(game->getTextForView_BrowserMessage()), u"after");
    EXPECT_EQ(A::browserStatus, 2);
    // BrowserMessage depends on browserStatus. Status 2 shows the after-exit text, and status 1
    // shows the open-later text. Status 1 is also what hook_isBrowserOpeningLater reports as true.
    A::browserStatus = 1;
    EXPECT_EQ(text(game->getTextForView_BrowserMessage()), u"later");
    EXPECT_TRUE(game->hook_isBrowserOpeningLater());

    // A second flow replaces every text and the id.
    advance(500);
    // Null texts replace the earlier ones instead of being skipped. The 500 ms advance gives this
    // flow a different id.
    int second = A::enterBrowser(2, nullptr, nullptr, nullptr, nullptr, str(u"other"));
    EXPECT_NE(second, id);
    EXPECT_EQ(A::browserUrl, nullptr);
    EXPECT_EQ(text(game->getTextForView_ExitToOpenBrowserConfirm()), u"other");
    EXPECT_FALSE(game->hook_showMessageAfterExit());
}

TEST_F(LinksTest, OpeningEndsTheGameOnceAndHandsTheAddressOver) {
    // Runs operations 24 and 25 on a fresh game each time: statics are finalised, SetUp is rerun
    // and the recorded browser requests are cleared.
    for (int op : {24, 25}) {
        defaultpkg::StaticData::__clfinalize();
        SetUp();
        platform.browser.requests.clear();
        A::enterBrowser(2, str(u"http://www.example.invalid/more"), nullptr, nullptr, str(u"opened"),
                        nullptr);
        A::_ignorePauseEvents = false;
        // hook_enableBrowser sets _ignorePauseEvents, and hook_disableBrowser at the end of the
        // loop clears it again.
        game->hook_enableBrowser();
        EXPECT_TRUE(A::_ignorePauseEvents);
        // Either operation sets status 2, ends the game through destroyApp exactly once, stops the
        // clock, and passes the address to the platform browser. It also keeps the address in
        // _exitUrl.
        A::performOperation(op);
        EXPECT_EQ(A::browserStatus, 2) << op;
        EXPECT_EQ(game->destroyCalls, 1) << op;
        EXPECT_TRUE(game->destroyed) << op;
        EXPECT_EQ(A::_clock->_state, defaultpkg::Clock::_STATE_STOPPED) << op;
        EXPECT_EQ(platform.browser.requests, std::vector<std::string>{"http://www.example.invalid/more"})
            << op;
        EXPECT_EQ(text(A::_exitUrl), u"http://www.example.invalid/more");
        EXPECT_EQ(text(game->getTextForView_BrowserMessage()), u"opened");
        // After an opening, the predicates report a message after exit, that the browser can open,
        // that it cannot open without exiting, and that it is not opening later.
        EXPECT_TRUE(game->hook_showMessageAfterExit());
        EXPECT_TRUE(game->hook_canOpenBrowser());
        EXPECT_FALSE(game->hook_canOpenBrowserWithoutExitingApplication());
        EXPECT_FALSE(game->hook_isBrowserOpeningLater());
        game->hook_disableBrowser();
        EXPECT_FALSE(A::_ignorePauseEvents);
    }
}

TEST_F(LinksTest, LeavingToOpenThePageRunsTheEndOnce) {
    A::enterBrowser(2, str(u"https://www.example.invalid/"), nullptr, nullptr, nullptr, str(u"leave?"));
    A::enterView(defaultpkg::View::ExitToOpenBrowserConfirm, false);
    // Zeroed after entering the view, so only calls caused by the command are counted.
    game->destroyCalls = 0;
    // "do tryOpenBrowserBeforeExit -> quit": the opening ends the game, the quit target
    // finds it ended.
    A::_triggerNow(defaultpkg::Command::ANSWER_YES);
    // Both steps of the command reach the game's end, but destroyApp runs only once and the view
    // becomes NONE.
    EXPECT_EQ(game->destroyCalls, 1);
    EXPECT_TRUE(game->destroyed);
    EXPECT_EQ(A::_currentView, defaultpkg::View::NONE);
    EXPECT_EQ(platform.browser.requests, std::vector<std::string>{"https://www.example.invalid/"});
}

TEST_F(LinksTest, ANullOrRefusedAddressIsReported) {
    // openBrowser returns 2 in every case, and each case writes one stderr line. A null address is
    // reported. A non-http scheme is refused without asking the browser. An http address the
    // browser declines is reported as not taken.
    const struct {
        const char16_t* url;
        bool browserAnswers;
        const char* message;
        const char* notSaid;
    } cases[] = {
        {nullptr, true, "no web address", nullptr},
        {u"file:///etc/passwd", true, "refused the address file:///etc/passwd: only http and https",
         "no browser took"},
        // A web address the browser declines is not blamed on its scheme.
        {u"http://www.example.invalid/games", false,
         "no browser took the address http://www.example.invalid/games", "only http"},
    };
    for (const auto& c : cases) {
        // Sets whether the recording browser accepts the address it is given.
        platform.browser.answer = c.browserAnswers;
        testing::internal::CaptureStderr();
        EXPECT_EQ(A::openBrowser(c.url ? str(c.url) : nullptr), 2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        if (c.notSaid) {
            EXPECT_EQ(err.find(c.notSaid), std::string::npos) << err;
        }
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // Only the third case reaches the browser, so the log holds that address alone.
    EXPECT_EQ(platform.browser.requests, std::vector<std::string>{"http://www.example.invalid/games"});
}

// ---------------------------------------------------------------------------
// [SECTION] Get more games
// ---------------------------------------------------------------------------

TEST_F(LinksTest, TheFileSwitchesTheEntryAndGivesItsLabelAndPage) {
    // The entry is enabled only by the value TRUE after trimming; lower-case true or a missing key
    // leave it off. The label and page come only from the -en keys, so other languages give null.
    const struct {
        const char* file;
        bool enabled;
        const char16_t* label;
        const char16_t* url;
    } cases[] = {
        {"GetMoreGamesSimpleEnabled=TRUE\nMenuItem-en=More\nUrl-en=http://x.example.invalid/\n", true,
         u"More", u"http://x.example.invalid/"},
        {"GetMoreGamesSimpleEnabled = TRUE \nMenuItem-en=More\n", true, u"More", nullptr},
        {"GetMoreGamesSimpleEnabled=TRUE\nMenuItem-de=Mehr\nUrl-fr=http://x.example.invalid/\n", true,
         nullptr, nullptr},
        {"GetMoreGamesSimpleEnabled=true\nMenuItem-en=More\n", false, nullptr, nullptr},
        {"MenuItem-en=More\n", false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Resets the four settings before each case, so a value left by the previous case cannot
        // pass for this one. UseImage starts true so that clearing it can be seen.
        A::gmgSimpleEnabled = false;
        A::gmgSimpleMenuItemLabel = nullptr;
        A::gmgSimpleURL = nullptr;
        A::gmgSimpleUseImage = true;
        gmgFile(c.file);
        A::initGetMoreGamesSimple();
        EXPECT_EQ(A::gmgSimpleEnabled, c.enabled) << c.file;
        EXPECT_EQ(game->hook_isGetMoreGamesSimpleEnabled(), c.enabled) << c.file;
        EXPECT_EQ(text(A::gmgSimpleMenuItemLabel), c.label ? c.label : u"<null>") << c.file;
        EXPECT_EQ(text(A::gmgSimpleURL), c.url ? c.url : u"<null>") << c.file;
        EXPECT_EQ(A::gmgSimpleUseImage, !c.enabled) << c.file; // cleared only when enabled
    }

    // A later file that switches the entry off leaves the label and page.
    gmgFile("GetMoreGamesSimpleEnabled=TRUE\nMenuItem-en=More\nUrl-en=http://x.example.invalid/\n");
    // Enables the entry with a label and page. The FALSE file read next switches it off but leaves
    // the label.
    A::initGetMoreGamesSimple();
    gmgFile("GetMoreGamesSimpleEnabled=FALSE\n");
    A::initGetMoreGamesSimple();
    EXPECT_FALSE(A::gmgSimpleEnabled);
    EXPECT_EQ(text(A::gmgSimpleMenuItemLabel), u"More");
}

TEST_F(LinksTest, AMissingFilePostsTheFailureAndKeepsTheEntryOff) {
    // Set to -1 first, so any trigger posted by the load can be seen.
    A::_lastTrigger = -1;
    // No get-more-games file was registered in SetUp. Resource 19 still reports handled, leaves
    // the entry off, posts GET_MORE_GAMES_READY and stores the failure text.
    EXPECT_TRUE(game->_loadLowPriorityCustomResource(19));
    EXPECT_FALSE(A::gmgSimpleEnabled);
    EXPECT_EQ(A::_lastTrigger, defaultpkg::Trigger::GET_MORE_GAMES_READY);
    EXPECT_EQ(text(A::initFailedMessage), u"Get More Games Simple initialization failed!");
}

TEST_F(LinksTest, TheEntrysBrowserFlowAndItsAdvert) {
    // Before any flow both ids are 0.
    EXPECT_TRUE(game->hook_wasBrowserEnteredFromGetMoreGamesSimple());
    A::gmgSimpleURL = str(u"http://x.example.invalid/");
    // Moves the clock so the new session id is nonzero and differs from the 0 that both ids held
    // before.
    advance(700);
    // Enters a flow with background 2 and the page from gmgSimpleURL. Its texts come from loaded
    // strings 325, 4, 326, 327 and 5, and the flow's id is copied into gmgSimpleBrowserSessionId.
    game->hook_enterBrowserFromGetMoreGamesSimple();
    EXPECT_EQ(A::gmgSimpleBrowserSessionId, A::browserSessionId);
    EXPECT_NE(A::browserSessionId, 0);
    EXPECT_TRUE(game->hook_wasBrowserEnteredFromGetMoreGamesSimple());
    EXPECT_EQ(A::browserBg, 2);
    EXPECT_EQ(text(A::browserUrl), u"http://x.example.invalid/");
    EXPECT_EQ(text(A::browserNoBrowserMsg), u"string 325");
    EXPECT_EQ(text(A::browserOpenLaterMsg), u"string 4");
    EXPECT_EQ(text(A::browserAfterExitMsg), u"string 326");
    EXPECT_EQ(text(A::browserExitConfirmMsg), u"string 327");
    EXPECT_EQ(text(A::browserOpenConfirmMsg), u"string 5");
    // Exiting sets the get-more-games id to -1, so it no longer matches the browser's id.
    game->hook_exitBrowserFromGetMoreGamesSimple();
    EXPECT_EQ(A::gmgSimpleBrowserSessionId, -1);
    EXPECT_FALSE(game->hook_wasBrowserEnteredFromGetMoreGamesSimple());

    // Custom resource 20 never wants the advert; its unloading clears the flag.
    EXPECT_TRUE(game->_loadLowPriorityCustomResource(20));
    EXPECT_TRUE(A::gmgSimpleLoaded);
    EXPECT_EQ(A::simpleAdvert, nullptr);
    game->_unloadCustomResource(20);
    EXPECT_FALSE(A::gmgSimpleLoaded);
}

// ---------------------------------------------------------------------------
// [SECTION] Screens, on a recording Graphics with the sample bundle
// ---------------------------------------------------------------------------

class LinkScreensTest : public ::testing::Test {
protected:
    // Uses the plain game with the sample bundle. It fixes string 413, progress 4 of 10, tick 50,
    // and a pointer release at tick 49 at (200, 150). The template drawing and the painter
    // therefore both draw from the same state.
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        A::Instance = new AppZEBKROX();
        bundle = std::make_unique<testing_support::SampleBundle>();
        ASSERT_TRUE(bundle->load()) << bundle->error;
        A::_loadedStrings[413] = str(u"string 413");
        A::progressBar[0] = 10;
        A::progressBar[1] = 4;
        A::tickNumber = 50;
        A::pointerReleaseTick = 49;
        A::pointerReleaseX = 200;
        A::pointerReleaseY = 150;
    }
    void TearDown() override {
        // Cleared before the statics are finalised, so no Graphics reference outlives the test.
        A::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        bundle.reset();
    }
    // On a fresh Graphics each time: the colour left by one drawing is part of the next.
    template <class Paint> std::string record(Paint paint) {
        // A new recording Graphics for each recording. prePaint binds it, and after the listing is
        // taken it is unbound, so the next recording does not draw into this one.
        Reference<testing_support::RecordingGraphics> g(new testing_support::RecordingGraphics());
        A::prePaint(g);
        paint();
        std::string listing = g->listing();
        A::graphics = nullptr;
        return listing;
    }

    std::unique_ptr<testing_support::SampleBundle> bundle;
};

TEST_F(LinkScreensTest, EachPainterIsItsTemplateThenTheFlash) {
    namespace View = defaultpkg::View;
    using Painter = void (AppZEBKROX::*)();
    // The browser's messages take the flow's background.
    A::browserBg = 0; // the browser's messages take the flow's background
    const struct {
        int view;
        Painter painter;
        bool progress;
        int background;
        bool flash;
    } cases[] = {
        {View::OpenBrowserConfirm, &AppZEBKROX::paintView_OpenBrowserConfirm, false, 0, true},
        {View::BrowserMessage, &AppZEBKROX::paintView_BrowserMessage, false, 0, true},
        {View::ExitToOpenBrowserConfirm, &AppZEBKROX::paintView_ExitToOpenBrowserConfirm, false, 0, true},
        {View::LoadGetMoreGamesSimple, &AppZEBKROX::paintView_LoadGetMoreGamesSimple, true, 2, false},
        {View::SavingNotPossibleAlert, &AppZEBKROX::paintView_SavingNotPossibleAlert, false, 0, true},
    };
    // Each view is drawn with flow backgrounds 0 and 2.
    for (int bg : {0, 2}) {
        A::browserBg = bg;
        for (const auto& c : cases) {
            A::_currentView = c.view;
            // Re-enters a flow for each case so the browser texts are set. The text box is then
            // rebuilt for the current view, so the template and the painter see the same box.
            A::enterBrowser(bg, nullptr, nullptr, nullptr, str(u"after"), str(u"exit?"));
            A::_textBox = A::getTextBoxComponent();
            if (A::_textBox)
                A::_setUpTextBoxForCurrentState();
            // Views numbered up to ExitToOpenBrowserConfirm take the flow's background. The others
            // take the fixed background of their case.
            const int background = c.view <= View::ExitToOpenBrowserConfirm ? bg : c.background;
            const std::string expected = record([&] {
                if (c.progress)
                    A::paintProgressScreen(nullptr, 413, background);
                else
                    A::paintMessageScreen(nullptr, background);
                if (c.flash)
                    A::paintPointerFlash();
            });
            // Calls the painter through its member pointer on Instance. Its listing must equal the
            // template's, drawing for drawing.
            EXPECT_EQ(record([&] { (A::Instance.get()->*c.painter)(); }), expected) << c.view << " on " << bg;
        }
    }
}

} // namespace
