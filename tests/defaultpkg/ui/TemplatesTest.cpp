// The screen templates on a recording Graphics: the order in which each composes its
// frame (background, body, title bar, soft keys), where the text panel puts its page
// arrows, and the text panel's arrows and career portraits under scripted touches.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/String.h"
#include "support/BoxText.h"
#include "support/GameScreenTest.h"
#include "support/OutfitFixtures.h"
#include "support/PointerScript.h"
#include "support/RecordingGame.h"
#include "support/RecordingGraphics.h"
#include "support/Strings.h"
#include "support/ViewTables.h"
#include "support/VirtualPlatform.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using defaultpkg::TextBox;
using java::lang::String;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::DrawnOutfit;
using testing_support::OutfitBuilder;
using testing_support::PointerScript;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
namespace element = defaultpkg::element;
using A = AppZEBKROX;
using krox::test::str;

// A view with the centre button and text box 1.
constexpr int kTextView = 20;
// The label string for the progress screen: SetUp loads "Loading" under this id, and the
// draw-order test expects that text after the title.
constexpr int kLabelId = 413;
constexpr int kOk = 1; // a command whose label is loaded string 168

// Thirty short paragraphs: several pages of any box.
Reference<String> longText() {
    // Thirty copies of "Line|", 150 code units in all, with the bar ending each paragraph.
    std::u16string s;
    for (int i = 0; i < 30; ++i)
        s += u"Line|";
    // The length is passed explicitly, so the constructor copies exactly the 150 units built
    // above.
    return new String(s.c_str(), static_cast<std::int32_t>(s.size()));
}

// The fixture makes view 20 a text-box view, installs sized outfits for the arrows and portraits,
// and loads the strings and commands the templates draw.
class TemplatesTest : public testing_support::GameScreenTest {
protected:
    void describe(testing_support::ViewTables& tables) override {
        tables.view(kTextView).component = 1;          // a text box
        tables.view(kTextView).componentParameter = 1; // box 1
        tables.view(kTextView).flags = 0x02;           // bit 25: the centre button
    }
    void SetUp() override {
        GameScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        // The templates call into this recording game rather than the sample one, so these tests
        // need no bundle artwork.
        A::Instance = new testing_support::RecordingGame();
        // Every font slot gets a system font, so any template that draws text has a font to
        // measure and draw with.
        for (int slot = 0; slot < A::FONT_SLOTS; ++slot)
            A::_registerPlatformSystemFont(slot, 0xFFFFFF);
        A::_initTextBoxSupport();

        testing_support::resetOutfits(1024);
        // Outfits 6 to 9 are the page arrows: 6 is drawn as the up arrow and 7 as the down arrow,
        // each 24 x 14 and centred in its element.
        for (int id = 6; id <= 9; ++id)
            OutfitBuilder().anchor(3).image(24, 14).image(24, 14).install(id);
        // Outfits 33 to 35 are the 60 x 80 portraits, whose anchor bits pin them to the
        // bottom-right corner.
        for (int id = 33; id <= 35; ++id)
            OutfitBuilder().anchor(8 | 32).image(60, 80).install(id);
        // Small stand-ins for the artwork of backgrounds, panels, bars and buttons.
        for (int id = 0; id < A::OUTFIT_SLOTS; ++id) {
            if ((id >= 6 && id <= 9) || (id >= 33 && id <= 35))
                continue;
            OutfitBuilder b;
            for (int i = 0; i < 8; ++i)
                b.image(4, 4);
            b.install(id);
        }

        A::_loadedStrings[kLabelId] = str(u"Loading");
        // The page format the sectioned screen fills: section index 1 of 3 is drawn as "2/3".
        A::_loadedStrings[433] = str(u"{0}/{1}");
        A::_loadedStrings[kOk + 167] = str(u"OK");
        A::_currentView = kTextView;
        // All slots are cleared first, so "OK" on the primary slot is the only soft-key text a
        // frame can draw.
        for (int slot = 0; slot < defaultpkg::CommandSlot::COUNT; ++slot)
            A::_currentCommands[slot] = defaultpkg::Command::EMPTY;
        A::_currentCommands[defaultpkg::CommandSlot::PRIMARY] = kOk;
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        A::progressBar[0] = 10;
        A::progressBar[1] = 5;
        // Each test starts on a fresh recording, with no calls from the fixture's own setup.
        g = new RecordingGraphics();
        touch.emplace(platform.loop);
    }

    // The arrows and portraits drawn.
    std::vector<DrawnOutfit> marks() const {
        std::vector<DrawnOutfit> out;
        for (const DrawnOutfit& d : testing_support::drawnOutfits(*g.get()))
            if ((d.outfit >= 6 && d.outfit <= 9) || (d.outfit >= 33 && d.outfit <= 35))
                out.push_back(d);
        return out;
    }
    // The centres of the drawn images of `outfit`.
    std::vector<std::pair<int, int>> centres(int outfit) const {
        std::vector<std::pair<int, int>> out;
        for (const DrawnOutfit& d : testing_support::drawnOutfits(*g.get(), outfit))
            out.push_back({d.rect.x + d.rect.w / 2, d.rect.y + d.rect.h / 2});
        return out;
    }
    void showText(Reference<String> text) {
        // The view's own component is stored in _textBox, so templates called with box 0 find the
        // text set here.
        A::_textBox = A::getTextBoxComponent();
        A::_textBox->_setText(text);
    }
};

// ---------------------------------------------------------------------------
// Draw order
// ---------------------------------------------------------------------------

TEST_F(TemplatesTest, EachTemplateComposesItsFrameInOrder) {
    struct Case {
        const char* name;
        std::function<void()> paint;
        std::vector<std::u16string> texts; // in drawing order
    };
    // Title bars are drawn after the body on the text screens but before it on the progress and
    // message screens, and the soft key "OK" is always drawn last.
    const Case cases[] = {
        {"progress", [] { A::paintProgressScreen(str(u"Title"), kLabelId, 0); }, {u"Title", u"Loading"}},
        {"progress, no title", [] { A::paintProgressScreen(nullptr, kLabelId, 0); }, {u"Loading"}},
        {"message",
         [] { A::paintMessageScreen(str(u"Title"), str(u"Alert"), 0, true); },
         {u"Title", u"Alert", u"OK"}},
        {"message from the view's box",
         [] { A::paintMessageScreen(str(u"Title"), 0); },
         {u"Title", u"Boxed", u"OK"}},
        {"text", [] { A::paintTextBoxScreen(str(u"Title"), 0, false); }, {u"Boxed", u"Title", u"OK"}},
        {"sectioned text",
         [] { A::paintSectionTextBoxScreen(str(u"Title"), str(u"Part"), 1, 3, 0); },
         {u"Boxed", u"2/3", u"Part", u"Title", u"OK"}},
    };
    for (const Case& c : cases) {
        showText(str(u"Boxed"));
        frame(c.paint);
        frame(c.paint); // the box lays its text out on the first frame
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(g->calls.empty());
        const DrawCall& first = g->calls[0];
        EXPECT_EQ(first.kind, DrawKind::FillRect) << "the black background comes first";
        EXPECT_EQ(first.rect, (ScreenRect{0, 0, 480, 320}));
        // Alpha is masked off, so only the colour has to be black.
        EXPECT_EQ(first.color & 0xFFFFFF, 0);
        EXPECT_EQ(texts(), c.texts) << g->listing();
    }
}

TEST_F(TemplatesTest, TextPanelArrowsSitUnderTheSectionHeader) {
    showText(longText());
    auto text = [] { A::paintTextBoxScreen(nullptr, 0, false); };
    frame(text);
    // Leaving the first page makes the up arrow appear as well, so both arrows can be measured.
    A::getTextBoxComponent()->nextPage();
    frame(text);
    // Both arrows, centred in their elements: down (231, 248) 26 x 16, up (231, 68) 26 x 18.
    EXPECT_EQ(centres(7), (std::vector<std::pair<int, int>>{{244, 256}}));
    EXPECT_EQ(centres(6), (std::vector<std::pair<int, int>>{{244, 77}}));
    frame([] { A::paintSectionTextBoxScreen(nullptr, str(u"Part"), 0, 1, 0); });
    // The up element moves to y 130, so its 18-pixel height puts the centre at 130 + 9 = 139; the
    // down arrow stays where it was.
    EXPECT_EQ(centres(6), (std::vector<std::pair<int, int>>{{244, 139}})) << "the up arrow at y 130";
    EXPECT_EQ(centres(7), (std::vector<std::pair<int, int>>{{244, 256}}));
}

// ---------------------------------------------------------------------------
// Text panel
// ---------------------------------------------------------------------------

TEST_F(TemplatesTest, ArrowsShowOnlyTowardsAnotherPage) {
    auto paint = [] {
        A::paintTextBox(element::pack(32, 64, 416, 204), element::pack(231, 68, 26, 18),
                        element::pack(231, 248, 26, 16), false);
    };
    showText(str(u"Short"));
    frame(paint);
    frame(paint);
    // Two frames are needed because the box lays out its text on the first one; with a single page
    // neither arrow may show.
    EXPECT_TRUE(centres(6).empty() && centres(7).empty()) << "one page: no arrows";

    showText(longText());
    frame(paint);
    EXPECT_TRUE(centres(6).empty()) << "the first page: only the down arrow";
    EXPECT_EQ(centres(7).size(), 1u);
    // Ten page turns bring the thirty paragraphs to the last page, where only the up arrow
    // remains.
    for (int i = 0; i < 10; ++i)
        A::getTextBoxComponent()->nextPage();
    frame(paint);
    EXPECT_EQ(centres(6).size(), 1u) << "the last page: only the up arrow";
    EXPECT_TRUE(centres(7).empty());

    // Nothing at all without a box; the panel stays.
    frame([] {
        A::paintTextBox(nullptr, element::pack(32, 64, 416, 204), element::pack(231, 68, 26, 18),
                        element::pack(231, 248, 26, 16), true);
    });
    // A null box draws no arrows or portraits, but the panel itself is still drawn.
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(g->calls.empty()) << "the panel";
}

// The margin is traced case by case: x 231 - 16 = 215 turns the page and 214 does not; 257 + 16 =
// 273 turns it and 274 does not; y 248 - 16 = 232 and 264 + 16 = 280 are the limits.
TEST_F(TemplatesTest, AReleaseWithinSixteenPixelsTurnsThePage) {
    auto paint = [] {
        A::paintTextBox(0, element::pack(231, 68, 26, 18), element::pack(231, 248, 26, 16), false);
    };
    struct Case {
        int x, y;
        bool turns;
    };
    // The down arrow's element (231, 248) 26 x 16, its edges x 231 and 257, y 248 and 264
    // included.
    const Case cases[] = {{215, 255, true}, {214, 255, false}, {273, 255, true}, {274, 255, false},
                          {240, 232, true}, {240, 231, false}, {240, 280, true}, {240, 281, false}};
    for (const Case& c : cases) {
        showText(longText());
        frame(paint);
        // The first frame lays out the long text; the two frames after the tap let the press and
        // the release both be handled, and canScrollUp then shows whether the page moved.
        touch->tap(c.x, c.y);
        frame(paint);
        frame(paint);
        EXPECT_EQ(A::getTextBoxComponent()->canScrollUp(), c.turns) << c.x << ", " << c.y;
        settle();
    }
}

TEST_F(TemplatesTest, PortraitRulesInOrder) {
    struct Case {
        const char* name;
        int opponent, scene, progress;
        bool progressed;
        int brand;
        int outfit; // 0: none
    };
    // The cases are listed in precedence order: opponent 10 first, then scene 8, then the
    // progressed title stages 19 or 24 by brand (1 gives 33, 0 gives 34), then scene 11; anything
    // else draws nothing.
    const Case cases[] = {
        {"opponent 10 wins over scene 8", 10, 8, 0, false, 0, 35},
        {"scene 8", 0, 8, 0, false, 0, 33},
        {"title stage, brand 1", 0, 0, 19, true, 1, 33},
        {"title stage 24 wins over scene 11", 0, 11, 24, true, 1, 33},
        {"scene 11", 0, 11, 0, false, 0, 34},
        {"title stage, brand 0", 0, 0, 24, true, 0, 34},
        {"not progressed", 0, 0, 19, false, 0, 0},
        {"another stage", 0, 0, 18, true, 0, 0},
        {"brand 2", 0, 0, 19, true, 2, 0},
    };
    showText(str(u"Event"));
    for (const Case& c : cases) {
        A::careerOpponentIndex = c.opponent;
        A::currentCutScene = c.scene;
        // The career arrays are read at slot 1, so each case writes its values there.
        A::selectedCawIndex = 1;
        A::CAW_CAREER_PROGRESS[1] = static_cast<std::int8_t>(c.progress);
        A::CAW_CAREER_PROGRESSED[1] = c.progressed;
        A::CAW_BRAND[1] = static_cast<std::int8_t>(c.brand);
        frame([] { A::paintTextBox(0, 0, 0, true); });
        std::vector<int> drawn;
        for (const DrawnOutfit& d : marks())
            drawn.push_back(d.outfit);
        EXPECT_EQ(drawn, c.outfit ? std::vector<int>{c.outfit} : std::vector<int>{}) << c.name;
        if (c.outfit) { // anchored by its own bits at the screen's bottom-right corner
            // The portrait's corner is 480 - 60 = 420 across and 320 - 80 = 240 down.
            EXPECT_EQ(marks()[0].rect, (ScreenRect{420, 240, 60, 80}));
        }
    }
    // Without the portrait flag none is drawn; a slot out of range reads no slot.
    A::careerOpponentIndex = 10;
    // Opponent 10 would choose outfit 35, so this frame isolates the flag being false.
    frame([] { A::paintTextBox(0, 0, 0, false); });
    EXPECT_TRUE(marks().empty());
    A::careerOpponentIndex = 0;
    A::currentCutScene = 0;
    // With index -1 no career slot is read, and the cleared opponent and scene give no portrait
    // either.
    A::selectedCawIndex = -1;
    frame([] { A::paintTextBox(0, 0, 0, true); });
    EXPECT_TRUE(marks().empty());
}

} // namespace
