// The user interface's drawing core: item frames and clipping, drawing primitives and
// labels, and outfit drawing, observed through a recording Graphics.

#include <gtest/gtest.h>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/Clock.h"
#include "javax/microedition/lcdui/Image.h"
#include "support/OutfitFixtures.h"
#include "support/RecordingGraphics.h"
#include "support/VirtualPlatform.h"

namespace {

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using defaultpkg::PackedElement;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::OutfitBuilder;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
namespace element = defaultpkg::element;
using A = AppZEBKROX;

// Each test starts from freshly initialised static data and a RecordingGraphics bound through
// prePaint. The pointer (px, py) and _tx, _ty are zeroed, so the frame arithmetic checked below
// starts from the screen origin.
class UiCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        g = new RecordingGraphics();
        A::prePaint(g);
        A::px = A::py = A::_tx = A::_ty = 0;
    }
    // graphics is cleared before the static data is finalised, the reverse of SetUp.
    void TearDown() override {
        A::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
    }

    // Where the next drawing at the frame's (0, 0) lands on the screen.
    std::pair<int, int> origin() { return {g->getTranslateX(), g->getTranslateY()}; }

    testing_support::VirtualPlatform platform;
    Reference<RecordingGraphics> g;
};

// Every pixel gets argb; the default -1 is 0xFFFFFFFF, opaque white.
Reference<Image> solidImage(int w, int h, int argb = -1) {
    auto pixels = ArrayReference<int>::create(w * h);
    for (int& p : *pixels.get())
        p = argb;
    return new Image(pixels, w, h);
}

// ---------------------------------------------------------------------------
// Packed elements
// ---------------------------------------------------------------------------

TEST(PackedElementTest, FieldsAndHalves) {
    // pack keeps x, y, w and h in 16-bit fields. position joins x and y as x << 16 | y, size joins
    // w and h the same way, and fromHalves rebuilds the element from those two halves.
    constexpr PackedElement e = element::pack(40, 100, 398, 28);
    static_assert(element::x(e) == 40 && element::y(e) == 100 && element::w(e) == 398 && element::h(e) == 28);
    EXPECT_EQ(element::position(e), 40 << 16 | 100);
    EXPECT_EQ(element::size(e), 398 << 16 | 28);
    EXPECT_EQ(element::fromHalves(40 << 16 | 100, 398 << 16 | 28), e);
    // With every field at the allowed maximum of 32767, the top 16 bits read back as 32767.
    EXPECT_EQ(element::pack(32767, 32767, 32767, 32767) >> 48, 32767);
    // Out of range fields are masked to their 16 bits.
    PackedElement wrapped = element::wrap(-1, 70000, 0, 5);
    EXPECT_EQ(element::x(wrapped), 0xFFFF);
    EXPECT_EQ(element::y(wrapped), 70000 & 0xFFFF);
    EXPECT_EQ(element::h(wrapped), 5);
#ifdef KROX_CHECKS
    // Only checked builds make pack die on a field outside 0..32767.
    EXPECT_DEATH(element::pack(-1, 0, 10, 10), "outside 0..32767");
    EXPECT_DEATH(element::pack(0, 0, 32768, 10), "outside 0..32767");
#endif
}

// ---------------------------------------------------------------------------
// Item frames
// ---------------------------------------------------------------------------

TEST_F(UiCoreTest, NoFrameIsTheWholeScreen) {
    // With no frame open, the current item is the whole 480 by 320 screen. itemStackStop sits at
    // its base value of 2, and each opened frame raises it by 6.
    EXPECT_EQ(A::getCurrentItem(), element::pack(0, 0, 480, 320));
    EXPECT_EQ(A::cw, 480);
    EXPECT_EQ(A::ch, 320);
    EXPECT_EQ(A::itemStackStop, 2);
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{0, 0, 480, 320}));
}

// prePaint resets the frame stack, the translation and the clip, even when a frame was left open.
TEST_F(UiCoreTest, AFrameLeftOpenDoesNotOutliveThePaint) {
    A::_if(element::pack(40, 100, 398, 28), 0, 0);
    A::prePaint(g);
    EXPECT_EQ(origin(), std::make_pair(0, 0));
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{0, 0, 480, 320}));
    EXPECT_EQ(A::itemStackStop, 2);
    EXPECT_EQ(A::_translatedX, 0);
}

// Opening a frame at (40, 100) does several things at once. It translates the origin and clips to
// the frame. It sets cw and ch to the frame's size. It makes the pointer frame-relative: 200 - 40
// = 160 and 150 - 100 = 50. It stores the negated translation in _tx and _ty.
TEST_F(UiCoreTest, OpeningAndClosingAFrameMovesEverythingAndBack) {
    A::px = 200;
    A::py = 150;
    A::_if(element::pack(40, 100, 398, 28), 0, 0);
    EXPECT_EQ(origin(), std::make_pair(40, 100));
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{40, 100, 398, 28}));
    EXPECT_EQ(A::cw, 398);
    EXPECT_EQ(A::ch, 28);
    EXPECT_EQ(A::px, 160);
    EXPECT_EQ(A::py, 50);
    EXPECT_EQ(A::_tx, -40);
    EXPECT_EQ(A::_ty, -100);
    EXPECT_EQ(A::_translatedX, 40);
    EXPECT_EQ(A::_translatedY, 100);
    EXPECT_EQ(A::getCurrentItem(), element::pack(40, 100, 398, 28));

    // Inside it, an element given in screen coordinates is found relative to it.
    A::_if(element::pack(50, 110, 20, 10), 0, 0);
    // A nested element given in screen coordinates becomes relative to its parent: 50 - 40 = 10
    // and 110 - 100 = 10. The stack reaches 2 + 6 + 6 = 14.
    EXPECT_EQ(origin(), std::make_pair(50, 110));
    EXPECT_EQ(A::getCurrentItem(), element::pack(10, 10, 20, 10));
    EXPECT_EQ(A::itemStackStop, 14);
    A::_endIf();

    // Closing the outer frame restores every value that was set before it opened.
    A::_endIf();
    EXPECT_EQ(origin(), std::make_pair(0, 0));
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{0, 0, 480, 320}));
    EXPECT_EQ(A::cw, 480);
    EXPECT_EQ(A::ch, 320);
    EXPECT_EQ(A::px, 200);
    EXPECT_EQ(A::py, 150);
    EXPECT_EQ(A::_tx, 0);
    EXPECT_EQ(A::_translatedX, 0);
    EXPECT_EQ(A::_translatedY, 0);
    EXPECT_EQ(A::itemStackStop, 2);
}

TEST_F(UiCoreTest, AnOffsetFrameShiftsItsNestedElementsButNotTheLayout) {
    // The fourth argument shifts the drawn origin down 4 pixels to 104, while _translatedY keeps
    // the layout position of 100.
    A::_if(element::pack(40, 100, 200, 60), 0, 4);
    EXPECT_EQ(origin(), std::make_pair(40, 104));
    EXPECT_EQ(A::_translatedY, 100) << "the logical origin leaves the offset out";
    A::py = 20;
    A::_if(element::pack(50, 110, 20, 10), 0, 0);
    EXPECT_EQ(A::_translatedY, 110);
    // py 20 in the outer frame is screen y 124. The child draws at 110 + 4 = 114, so the pointer
    // becomes 124 - 114 = 10.
    EXPECT_EQ(A::py, 10) << "the pointer follows the drawn origin";
    A::fillRect(A::graphics, 0, 0, 5, 5);
    A::_endIf();
    A::_endIf();
    ASSERT_EQ(g->calls.size(), 1u);
    // A fill at the child's (0, 0) lands at screen (50, 114), and the clip is the child's frame
    // moved by the same 4 pixels.
    EXPECT_EQ(g->calls[0].rect, (ScreenRect{50, 114, 5, 5})) << "drawn 4 px lower";
    EXPECT_EQ(g->calls[0].clip, (ScreenRect{50, 114, 20, 10}));
}

TEST_F(UiCoreTest, ClosingAChildGivesTheWholeEnclosingFrameBackAsClip) {
    A::_if(element::pack(40, 100, 200, 60), 0, 0);
    // clipRect takes frame-relative coordinates: (10, 10) inside the frame at (40, 100) is screen
    // (50, 110).
    A::clipRect(A::graphics, 10, 10, 20, 20);
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{50, 110, 20, 20}));
    // __if takes x, y, w, h and two offsets in place of a packed element. Closing it restores the
    // enclosing frame's whole rectangle as the clip, not the narrower clip that was set before the
    // child opened.
    A::__if(5, 5, 100, 40, 5, 5);
    A::_endIf();
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{40, 100, 200, 60}));
    A::_endIf();
}

TEST_F(UiCoreTest, ScaledElementsShrinkAboutTheirCentre) {
    struct Case {
        int scale;
        ScreenRect frame;
    };
    const Case cases[] = {
        {1024, {100, 40, 200, 80}},
        {512, {150, 60, 100, 40}},
        {0, {200, 80, 0, 0}},
    };
    for (const Case& c : cases) {
        // Scale runs out of 1024 and shrinks the element about its centre. At 512, the 200 by 80
        // element becomes 100 by 40 at (100 + 50, 40 + 20) = (150, 60). At 0 it collapses to the
        // centre point (200, 80).
        A::enterScaledElement(element::pack(100, 40, 200, 80), c.scale);
        EXPECT_EQ(origin(), std::make_pair(c.frame.x, c.frame.y)) << c.scale;
        EXPECT_EQ(A::cw, c.frame.w) << c.scale;
        EXPECT_EQ(A::ch, c.frame.h) << c.scale;
        EXPECT_EQ(A::_translatedX, c.frame.x) << c.scale;
        A::_endIf();
    }
}

TEST_F(UiCoreTest, ElementHelpers) {
    // expandElement grows the element by dx and dy on each side, and clamps x or y at 0. In the
    // first case x would be 3 - 5 = -2 and becomes 0, while the width still grows to 20 + 10 = 30.
    EXPECT_EQ(A::expandElement(element::pack(3, 10, 20, 20), 5, 5), element::pack(0, 5, 30, 30));
    EXPECT_EQ(A::expandElement(element::pack(40, 100, 398, 28), 0, 5), element::pack(40, 95, 398, 38));
    // itemD3 and itemD4 read the width and height fields.
    EXPECT_EQ(A::itemD3(element::pack(1, 2, 398, 28)), 398);
    EXPECT_EQ(A::itemD4(element::pack(1, 2, 398, 28)), 28);
    A::__if(0, 0, 30, 20, 0, 0);
    // Both edges count as inside: (30, 20) is inside a 30 by 20 frame, while -1 or 21 is outside.
    EXPECT_TRUE(A::isInsideElement(30, 20));
    EXPECT_TRUE(A::isInsideElement(0, 0));
    EXPECT_FALSE(A::isInsideElement(-1, 0));
    EXPECT_FALSE(A::isInsideElement(0, 21));
    A::_endIf();
}

TEST_F(UiCoreTest, SavedClipComesBack) {
    A::_if(element::pack(40, 100, 200, 60), 0, 0);
    // restoreClip brings back the clip that was current at saveClip, here the frame's full
    // rectangle.
    A::saveClip(A::graphics);
    A::setClip(A::graphics, 0, 10, 200, 5);
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{40, 110, 200, 5}));
    A::restoreClip(A::graphics);
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{40, 100, 200, 60}));
    A::_endIf();
}

// Eleven frames fill the stack exactly: 2 + 11 × 6 = 68. Each nested frame moves the origin one
// pixel right and down, which ends at (11, 11).
TEST_F(UiCoreTest, ElevenFramesFitTheStack) {
    for (int i = 0; i < 11; ++i)
        A::__if(1, 1, 100, 100, 1, 1);
    EXPECT_EQ(A::itemStackStop, 68);
    EXPECT_EQ(origin(), std::make_pair(11, 11));
    for (int i = 0; i < 11; ++i)
        A::_endIf();
    EXPECT_EQ(A::itemStackStop, 2);
    EXPECT_EQ(origin(), std::make_pair(0, 0));
}

#ifdef KROX_CHECKS
// Checked builds die on a twelfth frame and on an _endIf with no frame open.
TEST_F(UiCoreTest, ATwelfthFrameOrAnUnmatchedCloseStopsCheckedBuilds) {
    EXPECT_DEATH(
        {
            for (int i = 0; i < 12; ++i)
                A::__if(1, 1, 100, 100, 1, 1);
        },
        "nested deeper than the frame stack holds");
    EXPECT_DEATH(A::_endIf(), "without an open item frame");
}
#else
// Unchecked builds refuse frames past the eleventh and keep count of them in _refusedItemFrames.
// Their matching closes pop nothing, so the eleventh frame stays open until its own close.
TEST_F(UiCoreTest, ATwelfthFrameIsRefusedAndItsCloseIgnored) {
    for (int i = 0; i < 11; ++i)
        A::__if(1, 1, 100, 100, 1, 1);
    A::__if(5, 5, 10, 10, 5, 5); // refused: nothing opens, nothing is written
    A::__if(5, 5, 10, 10, 5, 5); // and its child
    EXPECT_EQ(A::itemStackStop, 68);
    EXPECT_EQ(A::cw, 100);
    EXPECT_EQ(origin(), std::make_pair(11, 11));
    A::_endIf(); // the child's close
    A::_endIf(); // the refused frame's close
    EXPECT_EQ(A::itemStackStop, 68) << "the eleventh frame is still open";
    for (int i = 0; i < 11; ++i)
        A::_endIf();
    EXPECT_EQ(A::itemStackStop, 2);
    // A close at the stack's base is ignored, and the whole-screen state remains.
    A::_endIf(); // unmatched: ignored
    EXPECT_EQ(A::itemStackStop, 2);
    EXPECT_EQ(A::cw, 480);
    EXPECT_EQ(origin(), std::make_pair(0, 0));
    // The next painted frame starts clean.
    A::prePaint(g);
    // prePaint clears the refused-frame count, so a bad paint does not carry over into the next
    // one.
    EXPECT_EQ(A::_refusedItemFrames, 0);
}
#endif

// ---------------------------------------------------------------------------
// Colours and fills
// ---------------------------------------------------------------------------

TEST_F(UiCoreTest, TrianglesAreTranslucentOnlyInTheColourSetWithAlpha) {
    // The alpha from setARGBColor lasts only until the next plain colour change. That holds even
    // for a change made directly on graphics, which makes the third triangle opaque blue while
    // _argbColor still records 0x4000FF00.
    A::setARGBColor(A::graphics, 0x80FF0000);
    A::fillTriangle(A::graphics, 0, 0, 10, 0, 0, 10);
    A::setColor(A::graphics, 0xFF0000);
    A::fillTriangle(A::graphics, 0, 0, 10, 0, 0, 10);
    A::setARGBColor(A::graphics, 0x4000FF00);
    A::graphics->setColor(0x0000FF); // a plain colour change drops the alpha too
    A::fillTriangle(A::graphics, 0, 0, 10, 0, 0, 10);
    auto triangles = g->ofKind(DrawKind::FillTriangle);
    ASSERT_EQ(triangles.size(), 3u);
    EXPECT_EQ(static_cast<std::uint32_t>(triangles[0].color), 0x80FF0000u);
    EXPECT_EQ(static_cast<std::uint32_t>(triangles[1].color), 0xFFFF0000u);
    EXPECT_EQ(static_cast<std::uint32_t>(triangles[2].color), 0xFF0000FFu);
    EXPECT_EQ(A::_argbColor, 0x4000FF00);
}

TEST_F(UiCoreTest, FillsOfNoSizeDrawNothing) {
    // A width or height of zero or less records no call at all.
    A::fillRect(A::graphics, 0, 0, 0, 10);
    A::fillRect(A::graphics, 0, 0, 10, -1);
    EXPECT_TRUE(g->calls.empty());
    A::_if(element::pack(10, 20, 30, 40), 0, 0);
    // useItem fills the current frame with the given RGB made opaque, so 0x123456 becomes
    // 0xFF123456.
    A::useItem(0x123456);
    A::_endIf();
    ASSERT_EQ(g->calls.size(), 1u);
    EXPECT_EQ(g->calls[0].rect, (ScreenRect{10, 20, 30, 40}));
    EXPECT_EQ(static_cast<std::uint32_t>(g->calls[0].color), 0xFF123456u);
    // fillEllipse is recorded as a full 360-degree arc.
    A::fillEllipse(A::graphics, 1, 2, 3, 4);
    EXPECT_EQ(g->calls.back().kind, DrawKind::FillArc);
    EXPECT_EQ(g->calls.back().arcAngle, 360);
}

TEST_F(UiCoreTest, TransparentRectanglesBlendOnlyInsideTheClip) {
    // The fill is clipped to where the rectangle meets the frame: screen x 80..120 against
    // 100..150, and y 120..220 against 100..150, gives (100, 120, 20, 30).
    A::_if(element::pack(100, 100, 50, 50), 0, 0);
    A::setColor(A::graphics, 0x00FF00);
    const int argbBefore = A::_argbColor;
    // Half outside the frame to the left and below.
    A::fillTransparentRect(A::graphics, -20, 20, 40, 100, 0x80000000);
    auto triangles = g->ofKind(DrawKind::FillTriangle);
    ASSERT_EQ(triangles.size(), 2u) << g->listing();
    for (const DrawCall& t : triangles) {
        EXPECT_EQ(t.clip, (ScreenRect{100, 120, 20, 30})) << "exactly the intersection";
        EXPECT_EQ(static_cast<std::uint32_t>(t.color), 0x80000000u);
    }
    // The rectangle is drawn as two triangles whose left edge is at 99, one column outside the
    // clip, so the clip decides the edge. The triangle count checked above allows exactly two.
    EXPECT_EQ(triangles[0].points, (std::vector<int>{99, 120, 120, 120, 120, 150}));
    EXPECT_EQ(triangles[1].points, (std::vector<int>{99, 120, 120, 150, 99, 150}));
    // Afterwards the clip, origin and _argbColor are back as before, but the graphics colour is
    // left at the fill colour 0x80000000.
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{100, 100, 50, 50}));
    EXPECT_EQ(origin(), std::make_pair(100, 100));
    EXPECT_EQ(A::_argbColor, argbBefore);
    EXPECT_EQ(static_cast<std::uint32_t>(A::graphics->getColor()), 0x80000000u);

    // Wholly outside: nothing drawn, nothing changed.
    g->clear();
    // x 60 starts past the frame's width of 50, and y -10 with height 10 ends at the frame's top
    // edge, so nothing is drawn and no state is touched.
    A::fillTransparentRect(A::graphics, 60, 0, 10, 10, 0x80000000);
    A::fillTransparentRect(A::graphics, 0, -10, 10, 10, 0x80000000);
    EXPECT_TRUE(g->calls.empty());
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{100, 100, 50, 50}));
    EXPECT_EQ(origin(), std::make_pair(100, 100));
    A::_endIf();
}

// ---------------------------------------------------------------------------
// Images and tiles
// ---------------------------------------------------------------------------

TEST_F(UiCoreTest, TilesComeFromTheirRowAndColumn) {
    struct Case {
        int sheetWidth, tile;
        ScreenRect source;
    };
    const Case cases[] = {
        {64, 5, {16, 16, 16, 16}},
        {64, 0, {0, 0, 16, 16}},
        {64, 3, {48, 0, 16, 16}},
        {8, 2, {0, 32, 16, 16}}, // narrower than a tile: one column
    };
    // Columns per sheet row are sheetWidth / 16. On a 64-wide sheet, tile 5 is column 1 of row 1,
    // giving source (16, 16), and tile 3 is (48, 0). On a sheet 8 wide there is one column, so
    // tile 2 is row 2 at y 32.
    for (const Case& c : cases) {
        g->clear();
        auto sheet = solidImage(c.sheetWidth, 64);
        A::_paintTile(A::graphics, 7, 9, 16, 16, sheet, c.tile, 0);
        ASSERT_EQ(g->calls.size(), 1u);
        EXPECT_EQ(g->calls[0].source, c.source) << c.sheetWidth << " / " << c.tile;
        EXPECT_EQ(g->calls[0].anchor, Graphics::TOP | Graphics::LEFT);
        EXPECT_EQ(g->calls[0].rect, (ScreenRect{7, 9, 16, 16}));
    }
    g->clear();
    // _drawImage records a DrawRegion of the whole image and carries the transform it was given.
    A::_drawImage(A::graphics, solidImage(30, 10), 50, 50, Graphics::HCENTER | Graphics::VCENTER, 5);
    ASSERT_EQ(g->calls.size(), 1u);
    EXPECT_EQ(g->calls[0].kind, DrawKind::DrawRegion);
    EXPECT_EQ(g->calls[0].source, (ScreenRect{0, 0, 30, 10}));
    EXPECT_EQ(g->calls[0].transform, 5);
}

// ---------------------------------------------------------------------------
// Labels
// ---------------------------------------------------------------------------

TEST_F(UiCoreTest, ItemNamesSitAtTheAnchorPointOfTheFrame) {
    A::_if(element::pack(40, 100, 200, 30), 0, 0);
    struct Case {
        int anchor, x, y;
    };
    const Case cases[] = {
        {Graphics::TOP | Graphics::HCENTER, 100, 0},
        {Graphics::BOTTOM | Graphics::RIGHT, 200, 30},
        {Graphics::HCENTER | Graphics::VCENTER, 100, 15},
        {Graphics::TOP | Graphics::LEFT, 0, 0},
        {Graphics::BASELINE | Graphics::LEFT, 0, A::getBaselinePosition(1)},
    };
    // On a 200 by 30 frame, HCENTER gives x 100, RIGHT gives 200, BOTTOM gives y 30 and VCENTER
    // gives 15. BASELINE uses getBaselinePosition for the same font index.
    for (const Case& c : cases)
        EXPECT_EQ(A::itemNamePlacement(1, c.anchor), (A::TextPlacement{c.x, c.y, c.anchor})) << c.anchor;
    // A null name returns 0 and draws nothing.
    EXPECT_EQ(A::drawItemName(1, nullptr, Graphics::TOP | Graphics::LEFT), 0);
    EXPECT_TRUE(g->calls.empty());
    A::_endIf();
}

TEST_F(UiCoreTest, WrestlerNamesAreCentredRightAlignedOrSwing) {
    A::_if(element::pack(0, 0, 100, 20), 0, 0);
    constexpr int centre = Graphics::HCENTER | Graphics::VCENTER;
    constexpr int right = Graphics::RIGHT | Graphics::VCENTER;
    // In a 100-wide frame the name is centred at (50, 10), whether or not swinging is allowed, as
    // long as it fits. A 121-wide name that may not swing is right-aligned to the frame's edge at
    // x 100.
    EXPECT_EQ(A::wrestlerNamePlacement(90, false), (A::TextPlacement{50, 10, centre}));
    EXPECT_EQ(A::wrestlerNamePlacement(100, true), (A::TextPlacement{50, 10, centre}));
    EXPECT_EQ(A::wrestlerNamePlacement(121, false), (A::TextPlacement{100, 10, right}));

    // Swinging (overflow 22, half 11): over a whole period the right edge stays
    // between the frame's edge and the name's whole overflow, in every kind of view.
    for (int view : {0, int{defaultpkg::View::CawEditor}, int{defaultpkg::View::CharacterMenu}}) {
        // Setting the view, the entry time and a timeout of 0x7FFFFFFF keeps the swing running for
        // the whole sweep. The clock then steps from 0 to 16384 in steps of 16.
        A::_currentView = view;
        A::_entryTime = 0;
        A::_timeout = 0x7FFFFFFF;
        A::selectionInWrestlerTime = 0;
        int lowest = 1000, highest = -1000;
        for (int t = 0; t <= 16384; t += 16) {
            A::_clock->_time = t;
            auto at = A::wrestlerNamePlacement(121, true);
            EXPECT_EQ(at.anchor, right);
            lowest = std::min(lowest, at.x);
            highest = std::max(highest, at.x);
        }
        // Across all sampled times, the right anchor stays between 100 and 122.
        EXPECT_GE(lowest, 100) << view;
        EXPECT_LE(highest, 122) << view;
    }
    A::_endIf();
}

// ---------------------------------------------------------------------------
// Outfits
// ---------------------------------------------------------------------------

class OutfitTest : public UiCoreTest {
protected:
    void SetUp() override {
        UiCoreTest::SetUp();
        // Outfit tables are reset after the base set-up, so each test installs its outfits into an
        // empty table.
        testing_support::resetOutfits();
    }
};

TEST_F(OutfitTest, TheTimeSelectsTheFrameOrImage) {
    // Four frames of 50 ms over four images, each frame moved a little.
    OutfitBuilder animated;
    animated.duration(0x85);
    for (int i = 0; i < 4; ++i)
        animated.image(10 + i, 10).frame(i, 0, i, 0);
    // install returns the first _outfitImages slot used by the outfit it registers under the given
    // id.
    int firstAnimated = animated.install(1);
    // Five images without frames.
    OutfitBuilder frameless;
    for (int i = 0; i < 5; ++i)
        frameless.image(20 + i, 5);
    int firstFrameless = frameless.install(2);
    // One frame drawn with a transform.
    int transformed = OutfitBuilder().anchor(3).image(8, 4).frame(0, 5).install(3);
    // Offsets of the outfit and its frame add up.
    int offsetImage = OutfitBuilder().offset(3, -2).image(6, 6).frame(0, 0, 1, 1).install(4);

    struct Case {
        const char* what;
        int id, time;
        DrawKind kind;
        int slot; // _outfitImages slot drawn
        int x, y, transform;
    };
    // Per the cases, the four frames cover 0..199 ms at 50 ms each. So 49 is still frame 0, 199 is
    // frame 3, 200 wraps to frame 0, and -75 is treated as 0. Frame i uses image i and shifts x by
    // i.
    const Case cases[] = {
        {"frame 0 at 0 ms", 1, 0, DrawKind::DrawImage, firstAnimated, 100, 50, 0},
        {"frame 0 at 49 ms", 1, 49, DrawKind::DrawImage, firstAnimated, 100, 50, 0},
        {"frame 1 at 50 ms", 1, 50, DrawKind::DrawImage, firstAnimated + 1, 101, 50, 0},
        {"frame 0 again at 200 ms", 1, 200, DrawKind::DrawImage, firstAnimated, 100, 50, 0},
        {"frame 3 at 199 ms", 1, 199, DrawKind::DrawImage, firstAnimated + 3, 103, 50, 0},
        {"negative time counts as 0", 1, -75, DrawKind::DrawImage, firstAnimated, 100, 50, 0},
        {"image 3 of five", 2, 3, DrawKind::DrawImage, firstFrameless + 3, 100, 50, 0},
        {"time 7 of five images wraps to 2", 2, 7, DrawKind::DrawImage, firstFrameless + 2, 100, 50, 0},
        {"a transformed frame", 3, 0, DrawKind::DrawRegion, transformed, 100, 50, 5},
        {"offsets add up", 4, 0, DrawKind::DrawImage, offsetImage, 104, 49, 0},
    };
    for (const Case& c : cases) {
        g->clear();
        A::drawOutfit(A::graphics, c.id, 100, 50, c.time);
        ASSERT_EQ(g->calls.size(), 1u) << c.what;
        const DrawCall& call = g->calls[0];
        EXPECT_EQ(call.kind, c.kind) << c.what;
        // The image is compared by identity with the _outfitImages slot it was expected to come
        // from.
        EXPECT_EQ(call.image, A::_outfitImages[c.slot]) << c.what;
        EXPECT_EQ(call.x, c.x) << c.what;
        EXPECT_EQ(call.y, c.y) << c.what;
        EXPECT_EQ(call.transform, c.transform) << c.what;
    }
    g->clear();
    A::drawOutfit(A::graphics, 3, 100, 50, 0);
    // A transformed frame is drawn as a region, but the anchor still comes from the outfit record.
    EXPECT_EQ(g->calls[0].anchor, 3) << "the anchor still comes from the outfit";
    EXPECT_EQ(g->calls[0].source, (ScreenRect{0, 0, 8, 4}));
}

TEST_F(OutfitTest, TileSheetsDrawOneTileWithTheAnchorAppliedByHand) {
    OutfitBuilder().anchor(3).tile(16, 16).image(64, 64).install(10);
    // A 64-wide sheet with 16-wide tiles has 4 columns, so time 6 is column 2 of row 1, at source
    // (32, 16). Anchor 3 is HCENTER | VCENTER, applied by moving the position to 100 - 8 = 92.
    A::drawOutfit(A::graphics, 10, 100, 100, 6);
    ASSERT_EQ(g->calls.size(), 1u);
    EXPECT_EQ(g->calls[0].kind, DrawKind::DrawRegion);
    EXPECT_EQ(g->calls[0].source, (ScreenRect{32, 16, 16, 16}));
    EXPECT_EQ(g->calls[0].rect, (ScreenRect{92, 92, 16, 16}));

    // A tile as large as the image, or as large transposed, is the whole image.
    OutfitBuilder().anchor(40).tile(32, 16).image(32, 16).install(11);
    // Anchor 40 is BOTTOM | RIGHT, so the 32 by 16 image's top-left is at (100 - 32, 100 - 16) =
    // (68, 84). A 16 by 32 tile is the 32 by 16 image transposed, and it also draws the whole
    // image.
    OutfitBuilder().anchor(40).tile(16, 32).image(32, 16).install(12);
    for (int id : {11, 12}) {
        g->clear();
        A::drawOutfit(A::graphics, id, 100, 100, 0);
        ASSERT_EQ(g->calls.size(), 1u) << id;
        EXPECT_EQ(g->calls[0].kind, DrawKind::DrawImage) << id;
        EXPECT_EQ(g->calls[0].rect, (ScreenRect{68, 84, 32, 16})) << id;
    }
}

TEST_F(OutfitTest, InABoxTheOutfitSitsAtItsAnchorPoint) {
    OutfitBuilder().anchor(40).image(20, 10).install(20);
    OutfitBuilder().anchor(3).image(20, 10).install(21);
    // The box overload anchors the outfit inside the box (0, 0, 100, 40). Anchor 40 puts the
    // image's bottom-right corner at (100, 40), which gives (80, 30). Anchor 3 centres it on (50,
    // 20), which gives (40, 15).
    A::drawOutfit(A::graphics, 20, 0, 0, 100, 40, 0);
    A::drawOutfit(A::graphics, 21, 0, 0, 100, 40, 0);
    ASSERT_EQ(g->calls.size(), 2u);
    EXPECT_EQ(g->calls[0].rect, (ScreenRect{80, 30, 20, 10})) << "bottom-right corner at (100, 40)";
    EXPECT_EQ(g->calls[1].rect, (ScreenRect{40, 15, 20, 10})) << "centred";

    // Four quadrants of a sliced picture.
    for (int i = 0; i < 4; ++i)
        OutfitBuilder().image(240, 160).install(30 + i);
    g->clear();
    // drawSlicedOutfit draws the four consecutive outfits from id 30 as quadrants of 240 by 160,
    // so the fourth lands at (240, 160).
    A::drawSlicedOutfit(30, 240, 160);
    ASSERT_EQ(g->calls.size(), 4u);
    EXPECT_EQ(g->calls[3].rect, (ScreenRect{240, 160, 240, 160}));
}

TEST_F(OutfitTest, UnloadedImagesAndAZeroDurationDrawSafely) {
    OutfitBuilder().unloadedImage().install(40);
    OutfitBuilder().duration(0).image(4, 4).image(5, 5).frame(0).frame(1).install(41);
    OutfitBuilder().tile(8, 8).unloadedImage().install(42);
    // Unloaded images draw nothing, whether as plain images or as a tile sheet.
    A::drawOutfit(A::graphics, 40, 0, 0, 0);
    A::drawOutfit(A::graphics, 42, 0, 0, 0);
    EXPECT_TRUE(g->calls.empty()) << g->listing();
    // With a duration of 0, any time shows frame 0, the 4-wide image.
    A::drawOutfit(A::graphics, 41, 0, 0, 999);
    ASSERT_EQ(g->calls.size(), 1u);
    EXPECT_EQ(g->calls[0].source.w, 4) << "a duration of 0 shows frame 0";
}

TEST_F(OutfitTest, MalformedOutfitsDrawNothingAndStopCheckedBuilds) {
    // No images; an image index past the list; a record cut short.
    testing_support::installOutfitRecord(50, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    testing_support::installOutfitRecord(51, {0, 0, 0, 0, 0, 0, 0, 0, 1, 300});
    testing_support::installOutfitRecord(52, {0, 0, 0, 0, 0, 0, 0, 0, 3, 0});
#ifdef KROX_CHECKS
    EXPECT_DEATH(A::drawOutfit(A::graphics, 50, 0, 0, 0), "outfit 50: no images");
    EXPECT_DEATH(A::drawOutfit(A::graphics, 51, 0, 0, 0), "outfit 51: image index past the list");
    EXPECT_DEATH(A::drawOutfit(A::graphics, 52, 0, 0, 0), "outfit 52: image index past the list");
#else
    for (int id : {50, 51, 52})
        A::drawOutfit(A::graphics, id, 0, 0, 0);
    EXPECT_TRUE(g->calls.empty());
#endif
}

} // namespace
