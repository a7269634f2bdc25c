// The menu-side screens of the game with the built sample bundle on the headless
// screen: each of the seventeen views entered in turn as the view handler enters it,
// painted through the painter dispatch, written as screens/<ViewId>-<Name>.png under
// $KROX_KEEP_FRAMES, and checked at the pixels the screens fix: the menu picture's
// corner, the grey gradient's rows, the panel's light top edge, the first menu
// button's fill and the loading bar's fill. Colours come from the code or from the
// bundle's own decoded images, so redrawn sprites keep the test true.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/Image.h"
#include "midp/com/velmora/m3g/OpenGLSurface.h"
#include "platform/Text.h"
#include "support/RecordingGraphics.h"
#include "support/SampleBundle.h"

namespace {

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
namespace View = defaultpkg::View;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::RecordingGraphics;
using A = AppZEBKROX;

std::string viewName(int view) {
    switch (view) {
#define KROX_VIEW_NAME(number, name)                                                                         \
    case number:                                                                                             \
        return #name;
        KROX_VIEWS(KROX_VIEW_NAME)
#undef KROX_VIEW_NAME
    default:
        return "View" + std::to_string(view);
    }
}

class MenuScreensGLTest : public krox::test::SurfaceGLTest {
protected:
    void SetUp() override {
        SurfaceGLTest::SetUp();
        if (HasFatalFailure())
            return;
        host::Text::install(nullptr); // the real text system: DejaVu Sans through FreeType
        defaultpkg::StaticData::__clinit();
        bundle = std::make_unique<testing_support::SampleBundle>();
        A::Instance = new AppZEBKROX(); // reads the bundle's application properties
        ASSERT_TRUE(bundle->load()) << bundle->error;
        A::_initTextBoxSupport();
        A::_initializeViewCommands();
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
    }
    void TearDown() override {
        A::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        bundle.reset();
        SurfaceGLTest::TearDown();
    }

    // Enters `view` as a transition does and paints two frames of it on a
    // cleared screen; the second is returned and kept.
    host::Frame show(int view) {
        A::enterView(view, false);
        return repaint();
    }
    // Two more frames of the current view, kept under `suffix` when given.
    host::Frame repaint(const std::string& suffix = "") {
        const int view = A::_currentView;
        for (int i = 0; i < 2; ++i) {
            surface->setColor(0x000000);
            surface->fillRect(0, 0, 480, 320);
            A::_paintView(surface);
        }
        host::Frame f = frame();
        A::graphics = nullptr;
        if (const char* directory = std::getenv("KROX_KEEP_FRAMES")) {
            std::filesystem::path dir = std::filesystem::path(directory) / "screens";
            std::filesystem::create_directories(dir);
            f.writePng((dir / (std::to_string(view) + "-" + viewName(view) + suffix + ".png")).string());
        }
        return f;
    }

    // Pixel (x, y) of image k of an outfit, as the bundle decoded it.
    static std::uint32_t outfitPixel(int outfit, int k, int x, int y) {
        Reference<javax::microedition::lcdui::Image> image = A::getOutfitImage(outfit, k);
        if (image == nullptr)
            return 0xFF00FF;
        auto rgb = ArrayReference<int>::create(1);
        image->getRGB(rgb, 0, 1, x, y, 1, 1);
        return static_cast<std::uint32_t>(rgb[0]) & 0xFFFFFF;
    }

    std::unique_ptr<testing_support::SampleBundle> bundle;
};

TEST_F(MenuScreensGLTest, TheSeventeenScreensOfTheSampleBundle) {
    A::progressBar[0] = 10;
    A::progressBar[1] = 6;
    A::selectedAboutPage = 0;
    A::selectedDifficultyList = 1;
    A::selectedMatchRulesList = 2;
    A::selectedVenueList = 5;
    A::selectedHelpChapter = 1;
    A::gameState = 0;

    const std::uint32_t menuCorner = outfitPixel(85, 0, 0, 0);
    const int menus[] = {View::MainMenu, View::GameModeMenu, View::TutorialSelect};
    for (int view : menus) {
        host::Frame f = show(view);
        EXPECT_TRUE(near(f, 0, 0, menuCorner, 8)) << viewName(view) << ": the menu picture's corner";
        if (view == View::MainMenu) {
            // The menu's items centred in its area (116, 46) 248 x 228; the first item's
            // fill pieces start 24 px into it.
            int top = 46 + (A::formatList(0) >> 1);
            EXPECT_TRUE(near(f, 116 + 24 + 4, top + 20, outfitPixel(94, 0, 4, 20), 8))
                << "the first menu button's fill";
        }
    }

    const int panels[] = {View::OptionsMenu, View::HelpMenu,   View::Help,  View::AboutView,
                          View::Rules,       View::Difficulty, View::Venue, View::Summary};
    for (int view : panels) {
        host::Frame f = show(view);
        EXPECT_TRUE(near(f, 40, 64, 0x707070, 8)) << viewName(view) << ": the panel's top edge";
        if (view == View::Rules || view == View::Difficulty || view == View::Venue) {
            EXPECT_TRUE(near(f, 420, 0, 0x212121, 4)) << viewName(view) << ": the grey gradient's top row";
            EXPECT_TRUE(near(f, 420, 319, 0xC8C8C8, 4)) << viewName(view) << ": and its bottom row";
        }
    }

    const int others[] = {
        View::Pause,         View::ConfirmQuitToMenu, View::CharacterGroupLocked, View::LoadWrestlerMenu,
        View::LoadMenuFirst, View::LoadMenu};
    for (int view : others) {
        host::Frame f = show(view);
        if (view == View::LoadMenuFirst) {
            // Its enter operation adds the steps of the engine still to load, all 206 of
            // them: 130 of 216 fills the bar as 6 of 10 does.
            EXPECT_EQ(A::progressBarAdd, 206);
            A::progressBar[1] = 130;
            f = repaint();
            // 6 of 10 fills the bar (40, 134) 398 x 18 to x 258: middle pieces from x 24.
            EXPECT_TRUE(near(f, 40 + 100, 134 + 9, outfitPixel(104, 1, 100 - 96, 9), 8)) << "filled";
            EXPECT_TRUE(near(f, 40 + 350, 134 + 9, outfitPixel(104, 0, 350 - 336, 9), 8)) << "empty";
            EXPECT_TRUE(near(f, 2, 2, 0x000000)) << "on black";
        }
    }
}

// The ending credits over the (not yet painted) arena: the text crawls up from the
// bottom, and the black cover hides it once the fade is complete.
TEST_F(MenuScreensGLTest, EndingCreditsRollAndFadeToBlack) {
    auto lit = [](const host::Frame& f) {
        int n = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x)
                n += (f.pixel(x, y) & 0xFFFFFF) != 0;
        return n;
    };
    A::_clock->_time = 1000;
    A::enterView(View::EndingCredits, false);
    for (int i = 0; i < 260; ++i) { // the text's first lines halfway up the screen
        A::_clock->_time += 60;
        A::_textBox->_tick();
    }
    host::Frame rolling = repaint();
    EXPECT_GT(lit(rolling), 500) << "the credits' text";
    A::changeEndingCreditsState(2);
    A::endingCreditsFadeOutAmount = 255;
    host::Frame covered = repaint("-covered");
    EXPECT_EQ(lit(covered), 0) << "the opaque cover";
}

// The screens after a rewards animation: what the gain unlocked, listed over the
// career background, and the loading view that saves the new marks.
TEST_F(MenuScreensGLTest, TheUnlockListAndItsSave) {
    A::initializeCawEditorAndCaws();
    for (int i = 0; i < 4; ++i)
        A::REWARD_ICON_COUNT[i] = i == 2 ? 3 : 1;
    A::newUnlockedSignatureMoveCounts[3] = 1;
    A::newUnlockedOutfitCategoryItemCounts[0] = 2; // shirts
    A::newUnlockedOutfitCategoryItemCounts[2] = 1; // pants
    A::newUnlockedTattooItemCount = 1;
    const std::uint32_t career = outfitPixel(89, 0, 0, 0);
    EXPECT_TRUE(near(show(View::SomethingUnlocked), 0, 0, career, 8)) << "the career background";
    EXPECT_TRUE(near(show(View::LoadCharacterMenuAndSaveNewUnlocks), 0, 0, career, 8));
}

// The result screens of views 7 and 8 over the match frame (here, with no arena
// loaded, its background colour alone): the winner's message state with nothing over
// it, the fade's cover, the rematch list under its title, and the fame tally's title
// in a career.
TEST_F(MenuScreensGLTest, TheMatchOutroScreens) {
    constexpr std::uint32_t kArena = 0x0F100F;
    A::matchFrameReported = true; // no arena here
    // Pixels over the arena in rows [top, bottom).
    auto lit = [](const host::Frame& f, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 480; ++x)
                n += (f.pixel(x, y) & 0xFFFFFF) != kArena;
        return n;
    };
    A::initNormalWrestler(A::player, 0);
    A::initNormalWrestler(A::opponent, 1);
    A::winner = A::player;
    A::loser = A::opponent;
    A::selectedGameMode = 1;
    A::_clock->_time = 1000;
    host::Frame message = show(View::MatchOutro);
    EXPECT_EQ(A::matchOutroState, 0);
    EXPECT_EQ(lit(message, 0, 280), 0) << "nothing over the arena but the skip key";
    EXPECT_GT(lit(message, 280, 320), 0) << "the skip key";

    A::changeMatchOutroState(1);
    A::matchOutroFadeOutAmount = 128;
    repaint("-fade");

    // The rematch list: the title on top, the two items as buttons in the middle.
    A::changeMatchOutroState(3);
    A::selectedMatchOutroList = 0;
    host::Frame list = show(View::MatchOutroDecision);
    EXPECT_GT(lit(list, 0, 40), 100) << "the title";
    EXPECT_NE(list.pixel(240, 186) & 0xFFFFFF, kArena) << "the rematch item";
    EXPECT_NE(list.pixel(240, 232) & 0xFFFFFF, kArena) << "the menu item";

    // The career's tally: the loser's title, no list.
    A::winner = A::opponent;
    A::selectedGameMode = 0;
    show(View::MatchOutro);
    A::changeMatchOutroState(2);
    host::Frame tally = repaint("-tally");
    EXPECT_GT(lit(tally, 0, 40), 100) << "the title";
    EXPECT_EQ(tally.pixel(240, 186) & 0xFFFFFF, kArena) << "no list";
}

// What each painter draws, read from a recording of its frame: its template, its
// title, its background kind and whether the tap flash follows.
enum class Template { Progress, Message, Text, Sectioned, ListBox, Menu };

const char* templateName(Template t) {
    const char* names[] = {"progress", "message", "text", "sectioned", "list box", "menu"};
    return names[static_cast<int>(t)];
}

class PainterTableGLTest : public MenuScreensGLTest {
protected:
    void SetUp() override {
        MenuScreensGLTest::SetUp();
        if (HasFatalFailure())
            return;
        // Texts in system fonts, so that the recording holds them as texts.
        for (int slot = 0; slot < A::FONT_SLOTS; ++slot)
            A::_registerPlatformSystemFont(slot, 0xFFFFFF);
    }

    // Whether an image of `outfit`, as the bundle loaded it, was drawn.
    bool drew(int outfit) const {
        for (const DrawCall& c : g->calls) {
            if (c.kind != DrawKind::DrawImage && c.kind != DrawKind::DrawRegion)
                continue;
            for (int k = 0; k < A::_imageSpecReferenceCount(outfit); ++k)
                if (A::getOutfitImage(outfit, k).get() == c.image.get())
                    return true;
        }
        return false;
    }
    bool hasColour(std::uint32_t rgb) const {
        for (const DrawCall& c : g->calls)
            if ((c.color & 0xFFFFFF) == rgb && c.kind != DrawKind::Text)
                return true;
        return false;
    }
    int textIndex(const std::u16string& text) const {
        for (std::size_t i = 0; i < g->calls.size(); ++i)
            if (g->calls[i].kind == DrawKind::Text && g->calls[i].text == text)
                return static_cast<int>(i);
        return -1;
    }
    bool drewCounter() const {
        for (const DrawCall& c : g->ofKind(DrawKind::Text))
            if (c.text.find(u'/') != std::u16string::npos && c.text.size() <= 5)
                return true;
        return false;
    }
    std::u16string label0() const {
        auto label = A::getListItemLabel(0);
        return label == nullptr ? u"" : std::u16string(label->units(), label->length());
    }

    Template templateOf() const {
        if (drew(103))
            return Template::Progress;
        if (hasColour(0xE3E3E3))
            return Template::Message;
        if (drewCounter())
            return Template::Sectioned;
        if (textIndex(label0()) >= 0 && !label0().empty())
            return hasColour(0x707070) ? Template::ListBox : Template::Menu; // the list box's panel
        return Template::Text;
    }
    // -1 when no background of its own shows (kind 3, the match view, is not painted yet).
    int backgroundOf() const {
        const DrawCall& first = g->calls.at(0);
        if (first.kind == DrawKind::FillRect && first.rect == testing_support::ScreenRect{0, 0, 480, 320} &&
            (first.color & 0xFFFFFF) == 0)
            return 0;
        if (drew(85))
            return 2;
        if (drew(89))
            return 7;
        for (const DrawCall& c : g->calls)
            if ((c.color & 0xFFFFFF) == 0x212121)
                return 6;
        return 3;
    }
    // The title's text, drawn before or after the list's first label.
    int titleIndex(int stringId) const {
        auto title = A::getString(stringId);
        return title == nullptr ? -1 : textIndex(std::u16string(title->units(), title->length()));
    }

    void paint(int view) {
        A::enterView(view, false);
        repaint();
    }
    void repaint() {
        // A tap ended on the tick before: the flash shows on this one.
        A::pointerReleaseTick = A::tickNumber - 1;
        A::pointerReleaseX = 5;
        A::pointerReleaseY = 5;
        g = new RecordingGraphics();
        A::_paintView(g);
        A::graphics = nullptr;
    }

    Reference<RecordingGraphics> g;
};

TEST_F(PainterTableGLTest, TemplateTitleBackgroundAndFlashOfEachPainter) {
    struct Row {
        int view;
        Template tmpl;
        int title; // string id, -1 none
        int background;
        bool flash;
        int gameState = 0;
        int loadingBackground = 2;
    };
    const Row rows[] = {
        {View::OptionsMenu, Template::ListBox, 417, 2, true},
        {View::Pause, Template::ListBox, 412, 3, true, 2},
        {View::ConfirmQuitToMenu, Template::Message, 412, 3, true, 2},
        {View::MainMenu, Template::Menu, -1, 2, true},
        {View::HelpMenu, Template::ListBox, 211, 2, true},
        {View::HelpMenu, Template::ListBox, 211, 3, true, 2},
        {View::Help, Template::Text, 419, 2, true},
        {View::Help, Template::Text, 419, 3, true, 1},
        {View::CharacterGroupLocked, Template::Text, -1, 7, true},
        {View::AboutView, Template::Sectioned, 420, 2, true},
        {View::Rules, Template::Sectioned, 425, 6, true},
        {View::Difficulty, Template::Sectioned, 421, 6, true},
        {View::Venue, Template::Sectioned, 426, 6, true},
        {View::GameModeMenu, Template::Menu, 278, 2, true},
        {View::TutorialSelect, Template::Menu, 278, 2, true},
        {View::LoadWrestlerMenu, Template::Progress, -1, 2, false},
        {View::LoadWrestlerMenu, Template::Progress, -1, 0, false, 0, 0},
        {View::Summary, Template::Text, 427, 6, true},
        {View::LoadMenuFirst, Template::Progress, -1, 0, false},
        {View::LoadMenu, Template::Progress, -1, 2, false},
        {View::LoadMenu, Template::Progress, -1, 0, false, 0, 0},
        {View::SomethingUnlocked, Template::Text, 430, 7, true},
        {View::LoadCharacterMenuAndSaveNewUnlocks, Template::Progress, -1, 7, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(viewName(r.view) + ", game state " + std::to_string(r.gameState));
        A::gameState = r.gameState;
        paint(r.view);
        // The loading views take the background their enter operation chose; the
        // table's value replaces it for the next frame.
        A::loadingBackground = r.loadingBackground;
        repaint();
        ASSERT_FALSE(g->calls.empty());

        EXPECT_EQ(templateName(templateOf()), std::string(templateName(r.tmpl)));
        EXPECT_EQ(backgroundOf(), r.background);
        EXPECT_EQ(drew(18), r.flash) << "the tap flash";
        if (r.title >= 0) {
            int at = titleIndex(r.title);
            EXPECT_GE(at, 0) << "title " << r.title;
            if (r.tmpl == Template::ListBox) {
                EXPECT_GT(at, textIndex(label0())) << "the title over the list";
            }
            if (r.tmpl == Template::Menu) {
                EXPECT_LT(at, textIndex(label0())) << "the title before the list";
            }
        } else {
            for (const DrawCall& c : g->ofKind(DrawKind::Text))
                EXPECT_GT(c.y, 40) << "no title bar: " << c.describe();
        }
    }
    A::gameState = 0;
}

} // namespace
