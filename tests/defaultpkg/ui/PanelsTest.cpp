// Backgrounds, gradients, the menu shadow and panel, the arrows, the loading bars, the
// alert box and the locked notice, observed through a recording Graphics with small
// stand-in outfits.

#include <gtest/gtest.h>

#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "support/OutfitFixtures.h"
#include "support/RecordingGraphics.h"
#include "support/VirtualPlatform.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::OutfitBuilder;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
namespace element = defaultpkg::element;
using A = AppZEBKROX;

// Recorded ARGB colours carry a full alpha byte, so each expected RGB is ORed with this mask
// before it is compared, e.g. 0x707070 is matched as 0xFF707070.
constexpr int kOpaque = static_cast<int>(0xFF000000u);

using Piece = testing_support::DrawnOutfit;

// Each test starts from static data initialised again, a new instance, the test outfits below and
// a recording Graphics that prePaint installs as A::graphics; TearDown releases that Graphics
// again.
class PanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static data comes first: the instance and the outfits below are set up on top of it.
        defaultpkg::StaticData::__clinit();
        A::Instance = new A(); // kind 8 asks the wrestler menu's lists
        // Old outfits are dropped before this fixture installs its own under the ids used below.
        testing_support::resetOutfits();
        // Stand-ins of the outfits these widgets draw: top-left anchored, one image
        // per piece or frame index.
        outfit(29, 2, 20, 24, 3);
        // Ids 85 to 92 are screen quadrants of 240 x 160: backgrounds 1 and 2 draw 85 to 88,
        // background 7 draws 89 to 92.
        for (int id = 85; id <= 92; ++id)
            outfit(id, 1, 240, 160);
        // The panel texture: 294 x 140, so two columns and three rows reach past the 480 x 320
        // screen, the six tiles PanelTilesItsTextureAndKeepsItsEdges counts.
        outfit(93, 1, 294, 140);
        // The alert box's pattern tile, drawn 14 x 9 times in AlertBoxFrames.
        outfit(98, 1, 28, 15);
        // Bar ends: indices 0 and 1 are the empty left and right ends, 2 and 3 the filled ones, as
        // LoadingBarArtworkAndShadow expects.
        outfit(103, 4, 24, 18);
        // Bar middles: index 0 empty, index 1 filled.
        outfit(104, 2, 24, 18);
        // The shadow's seven cells of 12 x 12: 0 and 1 on the left side, 5 and 6 on the right, 2
        // and 4 the bottom corners, 3 the bottom run.
        outfit(105, 7, 12, 12);
        g = new RecordingGraphics();
        A::prePaint(g);
        // Zeroed so that the expected rectangles below, written at their screen places, hold at
        // the start of every test.
        A::px = A::py = A::_tx = A::_ty = 0;
    }
    void TearDown() override {
        // The recorded Graphics is let go before the static data is finalised.
        A::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
    }

    // Builds an outfit of `images` equal images w x h with the given anchor and installs it under
    // `id`; any earlier outfit drawn by a widget becomes a recorded piece with outfit id, image
    // index, rectangle and clip.
    static void outfit(int id, int images, int w, int h, int anchor = 0) {
        OutfitBuilder b;
        b.anchor(anchor);
        for (int i = 0; i < images; ++i)
            b.image(w, h);
        b.install(id);
    }

    // The outfit images drawn, in order; only those of `id` when given.
    std::vector<Piece> pieces(int id = -1) const { return testing_support::drawnOutfits(*g.get(), id); }

    // FillRect calls whose colour equals `argb` exactly, alpha included, in drawing order; callers
    // pass kOpaque | rgb.
    std::vector<DrawCall> fills(int argb) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
            if (c.color == argb)
                out.push_back(c);
        return out;
    }

    // Declared before the Graphics, so it is built before SetUp runs and destroyed after TearDown.
    testing_support::VirtualPlatform platform;
    Reference<RecordingGraphics> g;
};

// ---------------------------------------------------------------------------
// Gradients and fills
// ---------------------------------------------------------------------------

TEST(GradientColorTest, RedAndBlueTogetherGreenAlone) {
    // The expected values fit c1 + floor((c2 - c1) * t / 256) per channel: at t = 200 the rising
    // channels reach 0xC7 while the falling green from 0xFF lands on 0x37, one lower than a
    // symmetric rounding would give.
    struct Case {
        int c1, c2, t, expected;
    };
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 128, 0x7F7F7F},
        {0xFF0000, 0x0000FF, 128, 0x7F007F}, // blue rising while red falls
        {0x0000FF, 0xFF0000, 64, 0x3F00BF},
        {0x212121, 0xC8C8C8, 128, 0x747474},
        {0x00FF00, 0xFF00FF, 200, 0xC737C7},
        {0xFFFFFF, 0x000000, 256, 0x000000}, // the far end exactly
        {0xFFFFFF, 0x000000, 0, 0xFFFFFF},
        {0x123456, 0x123456, 77, 0x123456},
    };
    for (const Case& c : cases)
        EXPECT_EQ(A::gradientColor(c.c1, c.c2, c.t), c.expected)
            << std::hex << c.c1 << " -> " << c.c2 << " at " << std::dec << c.t;
}

// A 0 to 0xFFFFFF gradient over heights 320, 1 and 8, checking the number of bands, their places
// and colours, and the lines drawn with them.
TEST_F(PanelsTest, VerticalGradientBands) {
    struct Case {
        int h;
        int bands;
        int bandHeight;
        bool lines;
    };
    const Case cases[] = {
        {320, 51, 7, true}, // 50 steps
        {1, 2, 2, false},   // one step
        {8, 5, 3, false},   // 4 steps
    };
    for (const Case& c : cases) {
        g->clear();
        A::fillVerticalGradient(0x000000, 0xFFFFFF, 0, c.h, false);
        auto bands = g->ofKind(DrawKind::FillRect);
        ASSERT_EQ(static_cast<int>(bands.size()), c.bands) << c.h << "\n" << g->listing();
        int steps = c.bands - 1;
        for (int i = 0; i < c.bands; ++i) {
            // Band i starts at h * i / bands; for h = 8 and 5 bands the starts are 0, 1, 3, 4 and
            // 6, each 3 rows tall, so neighbours overlap.
            EXPECT_EQ(bands[i].rect, (ScreenRect{0, c.h * i / c.bands, 480, c.bandHeight}))
                << c.h << " " << i;
            // The colour step is 256 * i / steps with steps = bands - 1, so the last band gets t =
            // 256 and the end colour exactly, as checked just below.
            EXPECT_EQ(bands[i].color, kOpaque | A::gradientColor(0, 0xFFFFFF, 256 * i / steps));
        }
        EXPECT_EQ(bands.front().color, kOpaque);
        EXPECT_EQ(bands.back().color, kOpaque | 0xFFFFFF);
        auto lines = g->ofKind(DrawKind::DrawLine);
        // Only the 320-row case draws lines, one for each band.
        ASSERT_EQ(lines.size(), c.lines ? bands.size() : 0u) << c.h;
        if (c.lines) {
            // The line for band 1 lies at row 320 / 51 - 2 = 4 and spans x 0 to 479.
            EXPECT_EQ(lines[1].points, (std::vector<int>{0, 320 / 51 - 2, 479, 320 / 51 - 2}));
            EXPECT_EQ(lines[1].color, bands[1].color);
        }
    }
}

// With its last argument true the gradient also fills the frame above and below it: in the frame
// at y 20, a gradient at frame-relative y 30 and 100 tall leaves rows 20 to 49 and 150 to 219, the
// two extra fills.
TEST_F(PanelsTest, VerticalGradientFillsOutsideAndOneColour) {
    A::_if(element::pack(10, 20, 100, 200), 0, 0);
    A::fillVerticalGradient(0x336699, 0x336699, 30, 100, true);
    A::_endIf();
    auto all = g->ofKind(DrawKind::FillRect);
    // The 51 bands come first, then the two outer fills, all in the one colour since both ends are
    // equal.
    ASSERT_EQ(all.size(), 51u + 2u) << g->listing();
    for (const DrawCall& c : all)
        EXPECT_EQ(c.color, kOpaque | 0x336699);
    EXPECT_EQ(all[51].rect, (ScreenRect{10, 20, 100, 30})) << "rows above";
    EXPECT_EQ(all[52].rect, (ScreenRect{10, 150, 100, 70})) << "rows below";
}

// A 10-pixel-wide gradient falls into strips of 4, 4 and 2 pixels, each coloured at t = 256 *
// offset / 10: 0, 102 and 204.
TEST_F(PanelsTest, HorizontalGradientStrips) {
    A::fillHorizontalGradientRect(A::graphics, 5, 6, 10, 3, 0x000000, 0xFFFFFF);
    auto strips = g->ofKind(DrawKind::FillRect);
    ASSERT_EQ(strips.size(), 3u);
    const int widths[] = {4, 4, 2};
    const int ts[] = {0, 102, 204};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strips[i].rect, (ScreenRect{5 + 4 * i, 6, widths[i], 3}));
        EXPECT_EQ(strips[i].color, kOpaque | A::gradientColor(0, 0xFFFFFF, ts[i]));
    }
    g->clear();
    // Widths of zero and below draw nothing at all.
    A::fillHorizontalGradientRect(A::graphics, 5, 6, 0, 3, 0x000000, 0xFFFFFF);
    A::fillHorizontalGradientRect(A::graphics, 5, 6, -4, 3, 0x000000, 0xFFFFFF);
    EXPECT_TRUE(g->calls.empty());
}

// A 10 x 10 rounded fill covers every pixel except a 2 x 2 square in each corner.
TEST_F(PanelsTest, RoundedFillLeavesTheCorners) {
    A::_if(element::pack(100, 50, 10, 10), 0, 0);
    A::drawRoundedFill(0x123456);
    A::_endIf();
    auto covered = [&](int x, int y) {
        for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
            if (c.rect.contains(100 + x, 50 + y))
                return true;
        return false;
    };
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool corner = (x < 2 || x > 7) && (y < 2 || y > 7);
            EXPECT_EQ(covered(x, y), !corner) << x << ", " << y;
        }
}

// ---------------------------------------------------------------------------
// Screen backgrounds
// ---------------------------------------------------------------------------

TEST_F(PanelsTest, BackgroundKinds) {
    // The four ids of one background in reading order, each on a quarter of the screen.
    auto quadrants = [](int first) {
        return std::vector<std::pair<int, ScreenRect>>{{first, {0, 0, 240, 160}},
                                                       {first + 1, {240, 0, 240, 160}},
                                                       {first + 2, {0, 160, 240, 160}},
                                                       {first + 3, {240, 160, 240, 160}}};
    };
    A::matchFrameReported = true; // no arena here
    for (int kind = -1; kind <= 9; ++kind) {
        g->clear();
        // Kinds -1 to 9 are tried; only the kinds listed in the switch draw anything.
        A::paintBackground(kind);
        std::vector<std::pair<int, ScreenRect>> drawn;
        for (const Piece& p : pieces())
            drawn.push_back({p.outfit, p.rect});
        auto rects = g->ofKind(DrawKind::FillRect);
        switch (kind) {
        case 0:
            ASSERT_EQ(g->calls.size(), 1u);
            EXPECT_EQ(rects[0].rect, (ScreenRect{0, 0, 480, 320}));
            EXPECT_EQ(rects[0].color, kOpaque);
            break;
        case 1:
        case 2:
            // Kinds 1 and 2 draw the same four quadrants and nothing else.
            EXPECT_EQ(drawn, quadrants(85)) << kind;
            EXPECT_EQ(g->calls.size(), 4u);
            break;
        case 7:
            EXPECT_EQ(drawn, quadrants(89));
            break;
        case 5: // the editor in its last mode, here without dots or a picker to draw
        case 6:
        case 8: // the wrestler menu, here without a preview or dots to draw
            // These kinds share a grey gradient of at least 51 bands, from 0x212121 at the top to
            // 0xC8C8C8 in band 50.
            ASSERT_GE(rects.size(), 51u) << kind;
            EXPECT_EQ(rects.front().color, kOpaque | 0x212121);
            EXPECT_EQ(rects[50].color, kOpaque | 0xC8C8C8);
            EXPECT_TRUE(pieces().empty());
            break;
        case 3:
        case 4: {
            // The match frame, here without an arena loaded: its background colour,
            // and the HUD over it only for kind 3.
            ASSERT_FALSE(rects.empty());
            EXPECT_EQ(rects[0].rect, (ScreenRect{0, 0, 480, 320}));
            EXPECT_EQ(rects[0].color, kOpaque | 0x0F100F);
            bool hud = false;
            for (const auto& r : rects)
                hud = hud || r.color == (kOpaque | 0x1E1E1E);
            EXPECT_EQ(hud, kind == 3);
            break;
        }
        default:
            // -1 and 9 draw nothing.
            EXPECT_TRUE(g->calls.empty()) << kind << "\n" << g->listing();
        }
    }
}

TEST_F(PanelsTest, DarkeningStaysInsideTheClip) {
    A::_if(element::pack(100, 100, 50, 40), 0, 0);
    // Alpha 128 becomes 0x80 on black, laid as two triangles that both keep the frame as their
    // clip.
    A::darkenBackground(128);
    A::_endIf();
    auto triangles = g->ofKind(DrawKind::FillTriangle);
    ASSERT_EQ(triangles.size(), 2u);
    for (const DrawCall& t : triangles) {
        EXPECT_EQ(t.color, static_cast<int>(0x80000000u));
        EXPECT_EQ(t.clip, (ScreenRect{100, 100, 50, 40}));
    }
}

// ---------------------------------------------------------------------------
// Shadow, panel and arrows
// ---------------------------------------------------------------------------

TEST_F(PanelsTest, ShadowOfAPanel) {
    // A 100 x 30 frame at (200, 100), style 1.
    A::_if(element::pack(200, 100, 100, 30), 0, 0);
    // Worked layout for 200,100 100 x 30: nine bottom cells at row 127 clipped to x 206..293, rows
    // to 138; sides 6 px outside the frame, clipped to end at row 127, 3 rows above the frame's
    // bottom; each corner clipped to its own cell.
    A::drawMenuShadow(false, 1, A::cw);
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{200, 100, 100, 30})) << "the clip comes back";
    A::_endIf();

    std::vector<Piece> drawn = pieces(105);
    std::vector<Piece> expected;
    for (int j = 0; j <= 100 / 12; ++j)
        expected.push_back({105, 3, {200 + 12 * j, 127, 12, 12}, {206, 100, 88, 39}});
    ScreenRect leftClip{194, 100, 106, 27};
    expected.push_back({105, 0, {194, 100, 12, 12}, leftClip});
    expected.push_back({105, 1, {194, 112, 12, 12}, leftClip});
    expected.push_back({105, 1, {194, 124, 12, 12}, leftClip});
    ScreenRect rightClip{200, 100, 106, 27};
    expected.push_back({105, 6, {294, 100, 12, 12}, rightClip});
    expected.push_back({105, 5, {294, 112, 12, 12}, rightClip});
    expected.push_back({105, 5, {294, 124, 12, 12}, rightClip});
    expected.push_back({105, 2, {194, 127, 12, 12}, {194, 127, 12, 12}});
    expected.push_back({105, 4, {294, 127, 12, 12}, {294, 127, 12, 12}});
    ASSERT_EQ(drawn.size(), expected.size()) << g->listing();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].index, expected[i].index) << i;
        EXPECT_EQ(drawn[i].rect, expected[i].rect) << i;
        EXPECT_EQ(drawn[i].clip, expected[i].clip) << i;
    }
}

// Pressing moves both side columns 3 px inwards; style 2 lets the sides run the full 32 rows and
// drops the shadow to 244 instead of 241; styles 1 and 7 match style 0 unpressed apart from their
// columns 6 px outside each edge.
TEST_F(PanelsTest, ShadowStyles) {
    struct Case {
        bool pressed;
        int style;
        int leftX, rightX;   // screen x of the side columns
        int sideRows;        // rows of the sides left to them
        int cornerTop, drop; // where the bottom corners start, and the shadow's bottom
    };
    // A 188 x 32 frame at (146, 200).
    const Case cases[] = {
        {false, 0, 146 - 4, 146 + 188 - 8, 29, 229, 241}, // soft key
        {true, 0, 146 - 1, 146 + 188 - 11, 29, 229, 241}, // pressed: 3 px further in
        {false, 2, 146 - 6, 146 + 188 - 6, 32, 232, 244}, // list item: full height
        {true, 1, 146 - 6, 146 + 188 - 6, 29, 229, 241},  {false, 7, 146 - 6, 146 + 188 - 6, 29, 229, 241},
    };
    for (const Case& c : cases) {
        g->clear();
        A::_if(element::pack(146, 200, 188, 32), 0, 0);
        A::drawMenuShadow(c.pressed, c.style, A::cw);
        A::_endIf();
        for (const Piece& p : pieces(105)) {
            switch (p.index) {
            case 0:
            case 1:
                EXPECT_EQ(p.rect.x, c.leftX) << c.style << c.pressed;
                EXPECT_EQ(p.clip.y + p.clip.h, 200 + c.sideRows) << c.style << c.pressed;
                break;
            case 5:
            case 6:
                EXPECT_EQ(p.rect.x, c.rightX) << c.style << c.pressed;
                EXPECT_EQ(p.clip.y + p.clip.h, 200 + c.sideRows);
                break;
            case 2:
            case 4:
                EXPECT_EQ(p.rect.x, p.index == 2 ? c.leftX : c.rightX);
                EXPECT_EQ(p.clip.y, c.cornerTop) << c.style << c.pressed;
                EXPECT_EQ(p.rect.y + p.rect.h, c.drop);
                break;
            case 3:
                EXPECT_EQ(p.rect.y + p.rect.h, c.drop);
                break;
            }
        }
    }
}

// Without a frame the panel fills the whole screen: six texture tiles clipped to rows 1 to 318,
// the edge rows drawn over them, and the clip put back to the full screen.
TEST_F(PanelsTest, PanelTilesItsTextureAndKeepsItsEdges) {
    A::drawElementBg();
    std::vector<Piece> tiles = pieces(93);
    ASSERT_EQ(tiles.size(), 6u) << "2 x 3 on the whole screen";
    int i = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c, ++i) {
            EXPECT_EQ(tiles[i].rect, (ScreenRect{294 * c, 140 * r, 294, 140}));
            EXPECT_EQ(tiles[i].clip, (ScreenRect{0, 1, 480, 318}));
        }
    auto top = fills(kOpaque | 0x707070);
    ASSERT_EQ(top.size(), 3u);
    // The top edge starts at x 1, leaving the corner pixels to other fills.
    EXPECT_EQ(top[0].rect, (ScreenRect{1, 0, 478, 1}));
    std::vector<DrawCall> bottom; // a band of the gradient has the same colour
    for (const DrawCall& c : fills(kOpaque | 0x2B2B2B))
        if (c.rect.w < 480)
            bottom.push_back(c);
    ASSERT_EQ(bottom.size(), 3u);
    EXPECT_EQ(bottom[0].rect, (ScreenRect{1, 319, 478, 1}));
    // The third bottom fill is the single pixel at 479,318.
    EXPECT_EQ(bottom[2].rect, (ScreenRect{479, 318, 1, 1}));
    // The gradient lies under the edges, between rows 1 and 318.
    auto gradientTop = fills(kOpaque | 0x272727);
    ASSERT_FALSE(gradientTop.empty());
    EXPECT_EQ(gradientTop[0].rect.y, 1);
    EXPECT_EQ(gradientTop[0].clip, (ScreenRect{0, 1, 480, 318}));
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{0, 0, 480, 320}));
}

TEST_F(PanelsTest, MinusAndPlusArrows) {
    for (int kind : {8, 2, 0}) {
        g->clear();
        A::_if(element::pack(454, 100, 24, 30), 0, 0);
        // A smaller clip inside the frame; the arrow is still clipped to the whole frame, and this
        // 10 x 10 clip is back afterwards.
        A::clipRect(A::graphics, 0, 0, 10, 10); // the arrow gets the whole frame
        A::drawArrowPlusMinus(kind, true);
        EXPECT_EQ(g->clipRectangle(), (ScreenRect{454, 100, 10, 10}));
        A::_endIf();
        auto drawn = pieces(29);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].index, kind == 8 ? 0 : 1) << kind;
        // The 20 x 24 image is centred on the frame's centre 466,115, so it starts at 456,103.
        EXPECT_EQ(drawn[0].rect, (ScreenRect{454 + 12 - 10, 100 + 15 - 12, 20, 24}))
            << "centred by its anchor";
        EXPECT_EQ(drawn[0].clip, (ScreenRect{454, 100, 24, 30}));
    }
}

// ---------------------------------------------------------------------------
// Loading bars
// ---------------------------------------------------------------------------

TEST_F(PanelsTest, StartUpBarWidths) {
    // The expected widths fit 49 + 349 * done / total, with a total of 0 giving the full 398: 7 of
    // 20 gives 49 + 122 = 171.
    struct Case {
        int done, total, width;
    };
    const Case cases[] = {{0, 0, 398}, {0, 20, 49}, {10, 20, 223}, {20, 20, 398}, {7, 20, (975 + 398) / 8}};
    for (const Case& c : cases) {
        g->clear();
        A::_paintLoadingBar(nullptr, c.done, c.total);
        auto dark = fills(kOpaque | A::_COLOR_PLATFORM_DARK_MENU_ITEM_FILL);
        // The bar's five dark fills all share the width clip, while the light track keeps the
        // whole 398-pixel frame.
        ASSERT_EQ(dark.size(), 5u);
        for (const DrawCall& d : dark)
            EXPECT_EQ(d.clip, (ScreenRect{40, 134, c.width, 18})) << c.done << "/" << c.total;
        auto light = fills(kOpaque | A::_COLOR_PLATFORM_LIGHT_MENU_ITEM_FILL);
        ASSERT_EQ(light.size(), 5u);
        EXPECT_EQ(light[2].rect, (ScreenRect{42, 137, 394, 8})) << "the track's body";
        EXPECT_EQ(light[2].clip, (ScreenRect{40, 134, 398, 18}));
    }
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{0, 0, 480, 320}));
}

// A 100 x 18 decorated background: twelve rim lines with rounded ends, a six-row highlight and
// four fills of each decoration colour.
TEST_F(PanelsTest, DecoratedBarShapes) {
    A::_if(element::pack(0, 0, 100, 18), 0, 0);
    A::_drawDecoratedBackground(true, true);
    A::_endIf();
    auto rim = g->ofKind(DrawKind::DrawLine);
    ASSERT_EQ(rim.size(), 8u + 4u);
    // The side lines run from row 6 to 14 at x 0 and x 99, and rim[6] is a single point at 3,15.
    EXPECT_EQ(rim[0].points, (std::vector<int>{0, 6, 0, 14}));
    EXPECT_EQ(rim[1].points, (std::vector<int>{99, 6, 99, 14}));
    EXPECT_EQ(rim[6].points, (std::vector<int>{3, 15, 3, 15}));
    EXPECT_EQ(rim[0].color, kOpaque | 0xD9E2F1);
    EXPECT_EQ(rim[8].color, kOpaque | 0xADC0E2);
    auto topFill = fills(kOpaque | A::_COLOR_PLATFORM_DARK_MENU_ITEM_TOP_FILL);
    ASSERT_EQ(topFill.size(), 6u) << "the tall highlight";
    EXPECT_EQ(topFill[5].rect, (ScreenRect{14, 8, 72, 1}));
    EXPECT_EQ(fills(kOpaque | A::_COLOR_PLATFORM_DARK_MENU_ITEM_TOP_DECORATION).size(), 4u);
    EXPECT_EQ(fills(kOpaque | A::_COLOR_PLATFORM_DARK_MENU_ITEM_BOTTOM_DECORATION).size(), 4u);
}

// The white screen fill is drawn, and drawn first, only on a full repaint; the bar at stage 10 of
// 20 is drawn either way, without text.
TEST_F(PanelsTest, InitialLoadViewRepaintsWhiteOnlyWhenDue) {
    for (bool full : {true, false}) {
        g->clear();
        A::_fullRepaintPublic = full;
        A::_platformInitializationState = 10;
        AppZEBKROX().paintView_EnterInitialLoad();
        auto white = fills(kOpaque | 0xFFFFFF);
        if (full) {
            ASSERT_EQ(white.size(), 1u);
            EXPECT_EQ(white[0].rect, (ScreenRect{0, 0, 480, 320}));
            EXPECT_EQ(g->calls[0].color, kOpaque | 0xFFFFFF) << "drawn first";
        } else {
            EXPECT_TRUE(white.empty());
        }
        auto dark = fills(kOpaque | A::_COLOR_PLATFORM_DARK_MENU_ITEM_FILL);
        ASSERT_FALSE(dark.empty());
        EXPECT_EQ(dark[0].clip.w, 223) << "stage 10 of 20";
        EXPECT_TRUE(g->ofKind(DrawKind::Text).empty());
    }
}

// Widths fit type 0: 49 + 349 * done / total; type 1: 24 + 175 * done / total, half the bar; type
// 2 and other types: 223 + 175 * done / total. Done above total is capped. The one-pixel head sits
// on the fill's last column and is left out once the width reaches 392, e.g. 982 of 1000 gives 391
// with a head, 983 gives 392 without.
TEST_F(PanelsTest, LoadingBarWidthsAndHead) {
    struct Case {
        int type, done, total, width;
        bool head;
    };
    const Case cases[] = {
        {0, 10, 10, 398, false},   {1, 10, 10, 199, true},     {2, 10, 10, 398, false},    //
        {0, 5, 10, 223, true},     {1, 5, 10, 111, true},      {2, 5, 10, 310, true},      //
        {0, 0, 10, 49, true},      {1, 0, 10, 24, true},       {2, 0, 10, 223, true},      //
        {0, 0, 0, 398, false},     {0, 982, 1000, 391, true},  {0, 983, 1000, 392, false}, //
        {2, 965, 1000, 391, true}, {2, 966, 1000, 392, false},                             //
        {3, 10, 10, 398, false}, // any other type runs from the middle
        {1, 30, 10, 199, true},  // more done than total: a full half bar
        {0, 30, 10, 398, false},
    };
    for (const Case& c : cases) {
        g->clear();
        A::loadingBarType = c.type;
        A::paintLoadingBar(-1, c.done, c.total);
        std::vector<Piece> filled;
        for (const Piece& p : pieces())
            if ((p.outfit == 103 && p.index >= 2) || (p.outfit == 104 && p.index == 1))
                filled.push_back(p);
        // Two filled ends and fifteen filled middles, all clipped to the width.
        ASSERT_EQ(filled.size(), 17u) << "two ends and 15 middle pieces";
        for (const Piece& p : filled)
            EXPECT_EQ(p.clip, (ScreenRect{40, 134, c.width, 18}))
                << c.type << " " << c.done << "/" << c.total;
        auto head = fills(kOpaque | 0xAAAAFF);
        ASSERT_EQ(head.size(), c.head ? 1u : 0u) << c.type << " " << c.done << "/" << c.total;
        if (c.head) {
            EXPECT_EQ(head[0].rect, (ScreenRect{40 + c.width - 1, 134, 1, 18}));
        }
        // Nothing of the bar itself lies outside its frame.
        for (const DrawCall& call : g->calls)
            if (call.kind == DrawKind::FillRect) {
                // Only the top-left corner of each fill is checked against the bar's frame.
                EXPECT_TRUE(ScreenRect({40, 134, 398, 18}).contains(call.rect.x, call.rect.y));
            }
        EXPECT_TRUE(g->ofKind(DrawKind::Text).empty());
    }
    EXPECT_EQ(g->clipRectangle(), (ScreenRect{0, 0, 480, 320}));
}

// At 1 of 2 the pieces come in three runs: 40 shadow cells (34 bottom, two on each side, two
// corners), 17 of the empty bar, then 17 of the filled one, whose first is index 2 and last index
// 3.
TEST_F(PanelsTest, LoadingBarArtworkAndShadow) {
    A::loadingBarType = 0;
    A::paintLoadingBar(-1, 1, 2);
    std::vector<Piece> drawn = pieces();
    // Shadow (34 bottom pieces, two on each side, two corners), then the empty bar,
    // then the filled one.
    ASSERT_EQ(drawn.size(), 40u + 17u + 17u);
    EXPECT_EQ(drawn[39].outfit, 105);
    const Piece* empty = &drawn[40];
    EXPECT_EQ(empty[0].outfit, 103);
    EXPECT_EQ(empty[0].index, 0);
    EXPECT_EQ(empty[0].rect, (ScreenRect{40, 134, 24, 18}));
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(empty[1 + i].outfit, 104);
        EXPECT_EQ(empty[1 + i].index, 0);
        // The middles follow the 24-pixel left end, each 24 pixels on, and the right end sits
        // flush at 40 + 398 - 24.
        EXPECT_EQ(empty[1 + i].rect.x, 40 + 24 + 24 * i);
    }
    EXPECT_EQ(empty[16].index, 1);
    EXPECT_EQ(empty[16].rect.x, 40 + 398 - 24);
    EXPECT_EQ(drawn[57].index, 2);
    EXPECT_EQ(drawn[73].index, 3);
}

// setProgressBarAdd keeps the amount and the view it was set in; at 10 of 10 the bar in view 30 is
// 223 wide, as for 10 of 20, and full in any other view, consistent with the 10 joining the total
// only in its own view.
TEST_F(PanelsTest, ProgressBarAddCountsOnlyInItsView) {
    A::loadingBarType = 0;
    A::_currentView = 30;
    A::setProgressBarAdd(10);
    EXPECT_EQ(A::progressBarAdd, 10);
    EXPECT_EQ(A::progressBarAddState, 30);
    struct Case {
        int view, width;
    };
    for (const Case& c : {Case{30, 223}, Case{31, 398}}) {
        g->clear();
        A::_currentView = c.view;
        A::paintLoadingBar(-1, 10, 10);
        auto filled = pieces(104);
        ASSERT_FALSE(filled.empty());
        EXPECT_EQ(filled.back().clip.w, c.width) << c.view;
    }
}

TEST_F(PanelsTest, LoadingBarTypeSwitchesAreOperations) {
    // A second instance replaces the one from SetUp before the operations run.
    A::Instance = new AppZEBKROX();
    struct Case {
        int operation, type;
    };
    for (const Case& c : {Case{59, 1}, Case{60, 2}, Case{121, 0}}) {
        // Starting from 7 each time, so a switch that did nothing would show.
        A::loadingBarType = 7;
        A::performOperation(c.operation);
        EXPECT_EQ(A::loadingBarType, c.type) << c.operation;
    }
}

// ---------------------------------------------------------------------------
// Alert box and locked notice
// ---------------------------------------------------------------------------

TEST_F(PanelsTest, AlertBoxFrames) {
    // With no text the box is frames only: the rim as two crossed rectangles, white highlight rows
    // at 78 and 226 with their corner pixels, the pattern tiled from 32,82 inside the 416 x 144
    // inner panel, and its shadow.
    A::paintAlertBox(nullptr);
    auto rim = fills(kOpaque | 0xE3E3E3);
    ASSERT_EQ(rim.size(), 4u);
    EXPECT_EQ(rim[0].rect, (ScreenRect{28, 80, 424, 148}));
    EXPECT_EQ(rim[1].rect, (ScreenRect{30, 78, 420, 152}));
    EXPECT_EQ(rim[2].rect, (ScreenRect{32, 82, 1, 1}));
    EXPECT_EQ(rim[3].rect, (ScreenRect{447, 82, 1, 1}));
    auto white = fills(kOpaque | 0xFFFFFF);
    ASSERT_EQ(white.size(), 6u);
    EXPECT_EQ(white[0].rect, (ScreenRect{30, 78, 420, 1})) << "the highlight row";
    EXPECT_EQ(white[1].rect, (ScreenRect{29, 79, 1, 1}));
    EXPECT_EQ(white[2].rect, (ScreenRect{450, 79, 1, 1}));
    EXPECT_EQ(white[3].rect, (ScreenRect{33, 226, 414, 1}));
    EXPECT_EQ(white[4].rect, (ScreenRect{32, 225, 1, 1}));
    EXPECT_EQ(white[5].rect, (ScreenRect{447, 225, 1, 1}));

    std::vector<Piece> pattern = pieces(98);
    ASSERT_EQ(pattern.size(), 14u * 9u);
    EXPECT_EQ(pattern.front().rect, (ScreenRect{32, 82, 28, 15}));
    EXPECT_EQ(pattern.back().rect, (ScreenRect{32 + 364, 82 + 120, 28, 15}));
    for (const Piece& p : pattern)
        EXPECT_EQ(p.clip, (ScreenRect{32, 82, 416, 144}));
    // The shadow surrounds the outer box.
    std::vector<Piece> shadow = pieces(105);
    ASSERT_FALSE(shadow.empty());
    // The shadow's last cell is the bottom-right corner, 6 px past the outer box's right edge and
    // dropping 9 rows below it.
    EXPECT_EQ(shadow.back().rect, (ScreenRect{28 + 424 - 6, 78 + 152 + 9 - 12, 12, 12}));
    EXPECT_EQ(A::itemStackStop, 2) << "every frame closed";
    EXPECT_TRUE(g->ofKind(DrawKind::Text).empty());
}

TEST_F(PanelsTest, LockedStripWithoutText) {
    A::_if(element::pack(0, 20, 480, 300), 0, 0);
    // With -1 no text is drawn, only the black strip across the frame.
    A::paintLockedMessage(-1);
    A::_endIf();
    ASSERT_EQ(g->calls.size(), 1u);
    EXPECT_EQ(g->calls[0].rect, (ScreenRect{0, 150, 480, 42})) << "in the frame's coordinates";
    EXPECT_EQ(g->calls[0].color, kOpaque);
}

} // namespace
