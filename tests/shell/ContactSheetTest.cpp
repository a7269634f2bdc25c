#include "shell/ContactSheet.h"

#include <gtest/gtest.h>

#include "com/velmora/memory/Allocation.h"
#include "support/BoxText.h"

namespace {

using krox::test::BoxText;
using shell::ContactSheet;

// A width x height frame of one colour (0xAARRGGBB).
host::Frame solid(int width, int height, std::uint32_t argb) {
    host::Frame frame{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        frame.rgba.insert(frame.rgba.end(),
                          {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                           static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)});
    return frame;
}

class ContactSheetTest : public testing::Test {
protected:
    void SetUp() override { host::Text::install(&text); }
    void TearDown() override { host::Text::install(nullptr); }
    BoxText text;
};

// Five 40 x 20 frames, two to a row at half size: cells 20 x 10 in reading order, the
// gaps and the unused cell in the background, each label's boxes under its tile.
TEST_F(ContactSheetTest, TilesGoInReadingOrderWithTheirLabelsUnderThem) {
    ContactSheet sheet(2, 2);
    const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0x00808080};
    for (int n = 0; n < 5; ++n)
        sheet.add(std::string(static_cast<std::size_t>(n + 1), 'x'), solid(40, 20, colours[n]));
    const host::Frame out = sheet.render();
    const int gap = ContactSheet::kGap, label = ContactSheet::kLabelHeight;
    ASSERT_EQ(out.width, gap + 2 * (20 + gap));
    ASSERT_EQ(out.height, gap + 3 * (10 + label + gap));
    const std::uint32_t background = ContactSheet::kBackground;
    for (int n = 0; n < 6; ++n) {
        const int left = gap + n % 2 * (20 + gap), top = gap + n / 2 * (10 + label + gap);
        // Sheets are opaque, whatever the frame's alpha.
        const std::uint32_t expected = n < 5 ? colours[n] | 0xFF000000 : background;
        for (auto [x, y] : {std::pair{0, 0}, {19, 9}, {10, 5}})
            EXPECT_EQ(out.pixel(left + x, top + y), expected) << n << " at " << x << "," << y;
        EXPECT_EQ(out.pixel(left + 20, top), background) << n;
        EXPECT_EQ(out.pixel(left, top + 10), background) << n;
        // The label's boxes (n + 1 of them, clipped by the cell) start 2 rows under it.
        const int row = top + 10 + 2 + BoxText::kInkTop;
        for (int k = 0; k < 2; ++k) {
            const bool inked = n < 5 && k <= n;
            EXPECT_EQ(out.pixel(left + k * BoxText::kAdvance + BoxText::kInkLeft, row),
                      inked ? ContactSheet::kLabelColour : background)
                << n << " box " << k;
        }
    }
}

// Each tile pixel is the rounded mean of its shrink x shrink block: two black and two
// white pixels give 127.5, shown as 128.
TEST_F(ContactSheetTest, FramesAreReducedByTheMeanOfEachBlock) {
    host::Frame checker = solid(4, 4, 0xFF000000);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if ((x + y) % 2)
                std::fill_n(&checker.rgba[(y * 4 + x) * 4], 3, std::uint8_t{255});
    ContactSheet sheet(4, 2);
    sheet.add("", checker);
    const host::Frame out = sheet.render();
    const int gap = ContactSheet::kGap;
    EXPECT_EQ(out.width, gap + 2 + gap);
    EXPECT_EQ(out.pixel(gap, gap), 0xFF808080u);
    EXPECT_EQ(out.pixel(gap + 1, gap + 1), 0xFF808080u);
}

// The tiles grow with a run (a soak's sheet takes frames of every match); they are held
// outside the program's own heap, which the soak checks stays flat.
TEST_F(ContactSheetTest, TilesStayOutOfTheOwnHeap) {
    host::Frame frame{480, 320, std::vector<std::uint8_t>(480 * 320 * 4, 0x80)};
    const std::string label = "match-12-outro-list, a label past the short-string size";
    ContactSheet sheet;
    const std::int64_t before = com::velmora::memory::bytesInUse();
    for (int n = 0; n < 40; ++n)
        sheet.add(label, frame);
    EXPECT_LT(com::velmora::memory::bytesInUse() - before, 16 * 1024);
    EXPECT_EQ(sheet.render().width, ContactSheet::kGap + 4 * (240 + ContactSheet::kGap));
}

} // namespace
