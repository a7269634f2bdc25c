// The character menu's stats panel on the sample bundle's fonts and sprites: where the
// eight labels stand, and one bar's trough, fill clip and marker for values from 0 to
// the attribute's maximum, growing either way.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/ui/PackedElement.h"
#include "support/SampleGameTest.h"
#include "support/Strings.h"

namespace {

using defaultpkg::AppZEBKROX;
using A = AppZEBKROX;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::ScreenRect;

class StatsPanelTest : public testing_support::SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        if (HasFatalFailure())
            return;
        A::selectedCawIndex = 0;
        for (int i = 0; i < 8; ++i) {
            A::ATTRIBUTE_MAX_POINTS[i] = 10;
            A::CAW_ATTRIBUTES[0][i] = 0;
        }
    }

    // One bar of attribute 0 at (x, y) of the screen, W wide.
    void paintBar(int value, int max, bool left, int x = 240, int y = 100, int w = 160) {
        A::CAW_ATTRIBUTES[0][0] = static_cast<std::int8_t>(value);
        A::ATTRIBUTE_MAX_POINTS[0] = static_cast<std::int8_t>(max);
        g->clear();
        A::prePaint(g);
        A::_if(defaultpkg::element::pack(0, 0, 480, 320), 0, 0);
        A::paintAttributeBar(x, y, w, 0, left);
        A::_endIf();
    }
    // The fill's gradient strips: coloured, of the trough's height, inside it.
    std::vector<DrawCall> fills(int y = 100) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
            if (c.rect.h == 10 && c.rect.y == y + 2 && (c.color & 0xFFFFFF) != 0)
                out.push_back(c);
        return out;
    }
    int images() const {
        return static_cast<int>(g->ofKind(DrawKind::DrawRegion).size() +
                                g->ofKind(DrawKind::DrawImage).size());
    }
};

TEST_F(StatsPanelTest, LabelsInTwoColumnsAroundTheMiddle) {
    g->clear();
    A::prePaint(g);
    A::_if(defaultpkg::element::pack(32, 59, 416, 83), 0, 0);
    A::paintStats();
    A::_endIf();
    const int w = A::stringWidth(2, A::getString(65));
    const int fh = A::getFontHeight(2);
    ASSERT_GT(w, 0);
    // The labels are bitmap glyphs: each row's leftmost glyph in each half.
    for (int r = 0; r < 4; ++r) {
        int left = 1 << 20, right = 1 << 20;
        for (const DrawCall& call : g->ofKind(DrawKind::DrawRegion)) {
            if (call.rect.y != 59 + r * fh)
                continue;
            int& first = call.rect.x < 240 ? left : right;
            first = std::min(first, call.rect.x);
        }
        EXPECT_EQ(left, 32 + 208 - 5 * w / 4) << r << "\n" << g->listing();
        EXPECT_EQ(right, 32 + 208 - 5 * w / 4 + 6 * w / 4) << r;
    }
    // Each bar has its black trough: eight at value 0, the maximum 10 giving m x W / 10.
    int troughs = 0;
    for (const DrawCall& call : g->ofKind(DrawKind::FillRect))
        if (call.rect.h == 10 && (call.color & 0xFFFFFF) == 0)
            ++troughs;
    EXPECT_EQ(troughs, 8);
}

TEST_F(StatsPanelTest, TheTroughSpansTheMaximumAndTheFillTheValue) {
    const int W = 160, unit = (W - 4) / 10;
    const struct {
        int value, max;
        int fillWidth; // the fill clip's width
        bool marker;
    } cases[] = {
        {0, 10, 0, false},     {5, 10, 5 * unit, false}, {7, 10, 7 * unit, false}, {8, 10, 8 * unit, true},
        {10, 10, W - 4, true}, {8, 8, W - 4, true},      {6, 8, 6 * unit, true},
    };
    for (bool left : {false, true}) {
        for (const auto& c : cases) {
            paintBar(c.value, c.max, left);
            const int span = c.max * W / 10;
            // The trough, 40 px shorter than the span for the two caps.
            bool trough = false;
            for (const DrawCall& call : g->ofKind(DrawKind::FillRect))
                if (call.rect == ScreenRect{left ? 240 - span + 20 : 260, 102, span - 40, 10})
                    trough = true;
            EXPECT_TRUE(trough) << c.value << "/" << c.max << (left ? " left" : " right") << "\n"
                                << g->listing();
            // The fill: two gradients under the clip of the value.
            const auto f = fills();
            ASSERT_FALSE(f.empty()) << g->listing();
            const ScreenRect clip = f[0].clip; // a fill of 0 is clipped away whole
            EXPECT_EQ(clip.w, c.fillWidth) << c.value << "/" << c.max;
            if (c.fillWidth > 0) {
                EXPECT_EQ(clip.x, left ? 240 - 2 - c.fillWidth : 242) << c.value;
            }
            // Caps always; the marker from m - 2 on.
            EXPECT_EQ(images(), c.marker ? 3 : 2) << c.value << "/" << c.max << "\n" << g->listing();
        }
    }
}

} // namespace
