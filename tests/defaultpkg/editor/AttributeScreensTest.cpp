// The style and attribute screens and the journal's on a recording Graphics: each
// painter against the template it stands on (title, background, tap flash), and the
// add-attributes rows: the widths of point counts, the layers of a row, a clip ending
// inside a bar, and the saved points' gradient with its colour pairs.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/ui/PackedElement.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/String.h"
#include "support/GameScreenTest.h"
#include "support/OutfitFixtures.h"
#include "support/RecordingGame.h"
#include "support/Strings.h"

namespace {

using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::DrawnOutfit;
using testing_support::OutfitBuilder;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
namespace element = defaultpkg::element;
namespace Text = defaultpkg::Text;
namespace View = defaultpkg::View;
using defaultpkg::CUIBackground;
using krox::test::str;

// Outfit whose images are the row's bar pieces. SetUp gives it thirteen 27×34 images, so a drawn
// image's index tells which piece was drawn.
constexpr int kBar = 28;
// Outfit drawn for the tap flash. The first test counts its images to tell whether a painter
// flashed.
constexpr int kTapFlash = 18;
// Shared by the row frame and every bar image, so one piece covers the row's full height.
constexpr int kRowHeight = 34;
// The add-attributes row frame: 416 wide.
constexpr auto kRow = element::pack(32, 100, 416, kRowHeight);

// Each test paints through the game's statics onto a RecordingGraphics, then reads back the
// recorded draw calls, images and fills.
class AttributeScreensTest : public testing_support::GameScreenTest {
protected:
    // Gives these views component 1 with parameter 1. The first test then asks each view for its
    // text box and fills one only where it gets one back.
    void describe(testing_support::ViewTables& tables) override {
        for (int view : {38, 41, 42, 43, 44, 45, 47, 65}) {
            tables.view(view).component = 1;
            tables.view(view).componentParameter = 1;
        }
    }
    void SetUp() override {
        GameScreenTest::SetUp();
        // Stops on a failed base set-up, so nothing below runs against a half-built fixture.
        if (HasFatalFailure())
            return;
        A::Instance = new testing_support::RecordingGame();
        for (int slot = 0; slot < A::FONT_SLOTS; ++slot)
            A::_registerPlatformSystemFont(slot, 0xFFFFFF);
        A::_initTextBoxSupport();
        testing_support::resetOutfits(1024);
        // Every outfit slot gets an image set, since painters may draw any outfit. Only the bar
        // outfit gets anchor 4|16 and full-size pieces; the others get eight 4×4 images with
        // anchor 3.
        for (int id = 0; id < A::OUTFIT_SLOTS; ++id) {
            OutfitBuilder b;
            b.anchor(id == kBar ? 4 | 16 : 3);
            for (int i = 0; i < (id == kBar ? 13 : 8); ++i)
                b.image(id == kBar ? 27 : 4, id == kBar ? kRowHeight : 4);
            b.install(id);
        }
        const std::pair<int, const char16_t*> strings[] = {
            {Text::LOADING, u"Loading"},
            {Text::SAVING, u"Saving"},
            {Text::STYLE_ALERT_TITLE, u"Alert"},
            {Text::REWARDS_TITLE, u"Rewards"},
            {Text::STYLE_TITLE, u"Style"},
            {Text::ATTRIBUTES_TITLE, u"Attributes"},
            {Text::JOURNAL_TITLE, u"Journal"},
            {Text::JOURNAL_PAGES, u"Statistics"},
            {Text::JOURNAL_PAGES + 1, u"Unlocks"},
            {Text::STYLE_NAMES + 2, u"High flyer"},
            {Text::ATTRIBUTE_NAMES + 5, u"Grappling"},
            {433, u"{0}/{1}"},
        };
        // Only the ids the tested painters compose get text; 433 gets a two-placeholder pattern.
        for (const auto& [id, text] : strings)
            A::_loadedStrings[id] = str(text);
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        // A fresh recorder for each test, which row() and every helper below read.
        g = new RecordingGraphics();
        touch.emplace(platform.loop);
    }

    // The tap flash of a release one tick ago.
    static void flash() {
        // Tick 10 with the release at tick 9 puts the release one tick back, at (200, 200).
        A::tickNumber = 10;
        A::pointerReleaseTick = 9;
        A::pointerReleaseX = 200;
        A::pointerReleaseY = 200;
    }
    // Both a painter and its expected template go through this, so they are compared after the
    // same two frames.
    std::string record(const std::function<void()>& paint) {
        frame(paint);
        frame(paint); // the text box lays its text out on the first frame
        return g->listing();
    }
    // One row of the add-attributes list in its frame.
    void row(const std::function<void()>& paint) {
        // Cleared first, so the helpers below see only this row's calls.
        g->clear();
        A::prePaint(g);
        // The painter runs inside the kRow frame, whose origin (32, 100) is why colourAt adds
        // those offsets and the piece test subtracts 32.
        A::_if(kRow, 0, 0);
        paint();
        A::_endIf();
    }
    // The images of outfit 28 that show: inside their clip.
    std::vector<DrawnOutfit> shownBars() const {
        std::vector<DrawnOutfit> out;
        // Keeps an image only if its clip is non-empty and it starts left of the clip's right
        // edge. An image lying wholly past the clip is not counted as shown.
        for (const DrawnOutfit& d : testing_support::drawnOutfits(*g.get(), kBar))
            if (d.clip.w > 0 && d.clip.h > 0 && d.rect.x < d.clip.x + d.clip.w)
                out.push_back(d);
        return out;
    }
    // The colour of the last fill that covers (x, y) of the row, in row coordinates.
    int colourAt(int x, int y) const {
        // Later fills paint over earlier ones, so the loop keeps the last fill whose rect and clip
        // both hold the point; -1 means none did. Masking to 24 bits drops the top byte before
        // comparing with plain RGB values.
        int colour = -1;
        for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
            if (c.rect.contains(32 + x, 100 + y) && c.clip.contains(32 + x, 100 + y))
                colour = c.color & 0xFFFFFF;
        return colour;
    }
    // Narrowed to int8 because the game's attribute arrays hold bytes.
    static void setAttribute(int i, int max, int current, int start) {
        A::ATTRIBUTE_MAX_POINTS[i] = static_cast<std::int8_t>(max);
        A::CURRENT_ATTRIBUTE_POINTS[i] = static_cast<std::int8_t>(current);
        A::START_ATTRIBUTE_POINTS[i] = static_cast<std::int8_t>(start);
    }
};

// Each painter is checked two ways. The flash outfit must be drawn exactly once or not at all, and
// the whole listing must equal the template painted directly with the same title, section and
// background.
TEST_F(AttributeScreensTest, EachPainterIsItsTemplateWithItsTitleAndBackground) {
    // These selections choose the composed texts: journal page 1 is "Unlocks", style 2 is "High
    // flyer" and attribute 5 is "Grappling", per the ids set in SetUp.
    A::selectedWrestlingStyleList = 2;
    A::selectedAddAttributesList = 5;
    A::selectedJournalList = 1;
    const struct {
        int view;
        std::function<void()> painter;
        std::function<void()> expected;
        bool flashes;
    } cases[] = {
        {31, [] { A::Instance.get()->A::paintView_LoadAddAttributesMenu(); },
         [] { A::paintProgressScreen(nullptr, Text::LOADING, CUIBackground::CAREER); }, false},
        {33, [] { A::Instance.get()->A::paintView_LoadWrestlingStyleMenu(); },
         [] { A::paintProgressScreen(nullptr, Text::LOADING, CUIBackground::BLANK); }, false},
        {38, [] { A::Instance.get()->A::paintView_Journal(); },
         [] { A::paintSectionTextBoxScreen(str(u"Journal"), str(u"Unlocks"), 1, 2, CUIBackground::CAREER); },
         true},
        {41, [] { A::Instance.get()->A::paintView_WrestlingStyleMenuEnter(); },
         [] { A::paintTextBoxScreen(str(u"Style"), CUIBackground::CAREER, false); }, true},
        {42, [] { A::Instance.get()->A::paintView_WrestlingStyleMenu(); },
         [] { A::paintSectionTextBoxScreen(str(u"Style"), str(u"High flyer"), 2, 6, CUIBackground::CAREER); },
         true},
        {43, [] { A::Instance.get()->A::paintView_WrestlingStyleAlert(); },
         [] { A::paintTextBoxScreen(str(u"Alert"), CUIBackground::CAREER, false); }, true},
        {44, [] { A::Instance.get()->A::paintView_AddAttributesEnter(); },
         [] { A::paintTextBoxScreen(str(u"Rewards"), CUIBackground::CAREER, false); }, true},
        {45, [] { A::Instance.get()->A::paintView_AttributesAssigned(); },
         [] { A::paintTextBoxScreen(str(u"Attributes"), CUIBackground::CAREER, false); }, true},
        {47, [] { A::Instance.get()->A::paintView_AttributeInfo(); },
         [] { A::paintTextBoxScreen(str(u"Grappling"), CUIBackground::CAREER, false); }, true},
        {48, [] { A::Instance.get()->A::paintView_SaveAttributes(); },
         [] { A::paintProgressScreen(nullptr, Text::SAVING, CUIBackground::CAREER); }, true},
        {65, [] { A::Instance.get()->A::paintView_SaveAttributesFailed(); },
         [] { A::paintMessageScreen(nullptr, CUIBackground::CAREER); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        A::_currentView = c.view;
        // The same "Boxed" text goes into the box for both recordings, so painter and template lay
        // out identical text.
        A::_textBox = A::getTextBoxComponent();
        if (A::_textBox != nullptr)
            A::_textBox->_setText(str(u"Boxed"));
        // The flash state is set again before each recording, so the template sees the same
        // release tick as the painter.
        flash();
        const std::string painted = record(c.painter);
        const int flashes = static_cast<int>(testing_support::drawnOutfits(*g.get(), kTapFlash).size());
        EXPECT_EQ(flashes, c.flashes ? 1 : 0);
        flash();
        // The template alone lacks the flash, so it is added on top only where the painter is
        // expected to flash.
        const std::string expected = record([&] {
            c.expected();
            if (c.flashes)
                A::paintPointerFlash();
        });
        // Two empty listings would compare equal; this rules that out.
        EXPECT_FALSE(painted.empty());
        // A plain equality with the painted listing streamed, so a failure prints what the painter
        // drew.
        EXPECT_TRUE(painted == expected) << painted;
    }
}

// 416 px in tenths is 41 px with 6 left over. Each point takes 41 px and each of the first six
// takes one more: 8 points give 8 × 41 + 6 = 334, and 1 point gives 41 + 1 = 42.
TEST_F(AttributeScreensTest, APointCountIsTenthsOfTheRowWithTheRemainderSpread) {
    // 416 px: u 41, r 6.
    for (const auto& [points, width] :
         std::vector<std::pair<int, int>>{{10, 416}, {8, 334}, {7, 293}, {1, 42}}) {
        // Only the capacity is set; current and start at 0 leave no other layer to draw.
        setAttribute(0, points, 0, 0);
        row([] { A::drawAddAttributeListItemBackground(0, false); });
        const std::vector<DrawnOutfit> bars = shownBars();
        ASSERT_FALSE(bars.empty()) << points;
        EXPECT_EQ(bars[0].index, 0) << "the capacity's left cap";
        EXPECT_EQ(bars[0].clip.w, width) << points;
    }
}

// The primaries are set to 5 and 2, so attribute 0 is neither and no automatically added layer can
// appear.
TEST_F(AttributeScreensTest, ARowAtZeroShowsShadowAndCapacityOnly) {
    A::primaryAttribute1 = 5;
    A::primaryAttribute2 = 2;
    setAttribute(0, 8, 0, 0);
    row([] { A::drawAddAttributeListItemBackground(0, false); });
    // Collected in drawing order, so the expected list also checks the order: left cap, the
    // middles, then the right cap.
    std::vector<int> indices;
    for (const DrawnOutfit& d : shownBars())
        indices.push_back(d.index);
    // 334 px: the caps and eleven middle pieces, the last under the right cap.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}));
    EXPECT_FALSE(testing_support::drawnOutfits(*g.get(), 105).empty()) << "the shadow";
    // With nothing saved, the saved gradient must not show. No fill inside a non-empty clip may
    // carry either of its colours, which the gradient test checks.
    for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
        EXPECT_FALSE(c.clip.w > 0 && ((c.color & 0xFFFFFF) == 0x03230A || (c.color & 0xFFFFFF) == 0x7A887C))
            << "no gradient: " << c.describe();
}

// Attribute 3 is the first primary, with 2 points added automatically. With start 4 and current 5
// that leaves 4 − 2 = 2 saved and 5 − 4 = 1 added. Under the 41-px rule the clips are 5 → 210, 4 →
// 168 and 2 → 84.
TEST_F(AttributeScreensTest, TheLayersOfARowWithSavedAutoAndAddedPoints) {
    // Saved 2, then 2 given to the first primary automatically, then 1 added here.
    A::primaryAttribute1 = 3;
    A::primary1PointsAutoAdd = 2;
    setAttribute(3, 10, 5, 4);
    row([] { A::drawAddAttributeListItemBackground(3, true); });
    // Width of the first drawn image with this index, or -1 when that index was never drawn.
    auto clipOf = [&](int index) {
        for (const DrawnOutfit& d : testing_support::drawnOutfits(*g.get(), kBar))
            if (d.index == index)
                return d.clip.w;
        return -1;
    };
    EXPECT_EQ(clipOf(6), 5 * 41 + 5) << "the working bar, highlighted";
    EXPECT_EQ(clipOf(12), 4 * 41 + 4) << "the start bar's hatch";
    EXPECT_EQ(clipOf(9), 2 * 41 + 2) << "the saved gradient's cap";
    // x 27 is the first pixel past the 27-px left cap, where the gradient begins.
    EXPECT_EQ(colourAt(27, 10), 0x7A887C) << "the gradient from its left end";
}

// Calls the overload that takes its clip and width directly. A 40-px clip ends inside the middle
// piece spanning 27–53, so the cap and that one piece are drawn and nothing more.
TEST_F(AttributeScreensTest, AClipInsideTheFirstMiddlePieceDrawsTheCapAndThatPiece) {
    row([] { A::drawAddAttributeListItemBackground(false, 40, 334, 6, 3, false); });
    std::vector<std::pair<int, int>> pieces;
    for (const DrawnOutfit& d : testing_support::drawnOutfits(*g.get(), kBar))
        pieces.push_back({d.index, d.rect.x - 32});
    EXPECT_EQ(pieces, (std::vector<std::pair<int, int>>{{3, 0}, {4, 27}}));
    // With the overlay each piece has its hatch; a negative clip draws nothing.
    row([] { A::drawAddAttributeListItemBackground(true, 40, 334, 6, 3, true); });
    pieces.clear();
    for (const DrawnOutfit& d : testing_support::drawnOutfits(*g.get(), kBar))
        pieces.push_back({d.index, d.rect.x - 32});
    // The flags swap in pieces 6 and 7. Hatch 12 follows each piece at that piece's x, rather than
    // coming as one layer at the end.
    EXPECT_EQ(pieces, (std::vector<std::pair<int, int>>{{6, 0}, {12, 0}, {7, 27}, {12, 27}}));
    row([] { A::drawAddAttributeListItemBackground(false, -1, 334, 6, 3, false); });
    EXPECT_TRUE(testing_support::drawnOutfits(*g.get(), kBar).empty());
}

// The widths are a 27-px cap, two halves of 181 and a 27-px cap: 27 + 181 + 181 + 27 = 416. Each
// half is checked at its left end on four rows, which alternate between that half's two colours.
TEST_F(AttributeScreensTest, TheGradientsFillsAndColourPairs) {
    // 416 px: halves of 181 from x 27 and 208; the bar is 34 tall (3/5: 20, 1/2: 17).
    row([] { A::drawAddAttributeListItemGradientBackground(416, 416); });
    const struct {
        int x, y, colour;
    } points[] = {
        {27, 0, 0x03230A},  {27, 10, 0x7A887C},  {27, 25, 0x03230A},  {27, 33, 0x7A887C},
        {208, 0, 0x06D551}, {208, 10, 0x79E4A0}, {208, 25, 0x06D551}, {208, 33, 0x79E4A0},
    };
    for (const auto& p : points)
        EXPECT_EQ(colourAt(p.x, p.y), p.colour) << p.x << ", " << p.y;
    // The second half's right ends: the last 4-px strip of 181.
    EXPECT_EQ(colourAt(388, 25), A::gradientColor(0x06D551, 0x21C4BF, 256 * 180 / 181));
    EXPECT_EQ(colourAt(388, 10), A::gradientColor(0x79E4A0, 0x87DBD7, 256 * 180 / 181));
    // Only the two caps, 9 and 10, are images; the halves are drawn as fills.
    std::vector<int> caps;
    for (const DrawnOutfit& d : testing_support::drawnOutfits(*g.get(), kBar))
        caps.push_back(d.index);
    EXPECT_EQ(caps, (std::vector<int>{9, 10}));

    // Clipped within the first half: no second half, no right cap.
    row([] { A::drawAddAttributeListItemGradientBackground(100, 416); });
    EXPECT_EQ(colourAt(27, 10), 0x7A887C);
    // Counts fills whose rect starts at or past 32 + 208, the second half's left edge on screen.
    // The 100-px width ends well before it.
    int second = 0;
    for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
        second += c.rect.x >= 32 + 208;
    EXPECT_EQ(second, 0);
    // The one image left is the left cap.
    EXPECT_EQ(testing_support::drawnOutfits(*g.get(), kBar).size(), 1u);
}

} // namespace
