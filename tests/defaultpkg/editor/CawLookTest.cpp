// A created wrestler's look: the colours of colour entries.

#include <gtest/gtest.h>

#include "defaultpkg/AppZEBKROX.h"

namespace {

using A = defaultpkg::AppZEBKROX;

TEST(CawColorTest, EntriesGiveTheirColours) {
    const struct {
        int main, shade, rgb;
        const char* what;
    } cases[] = {
        {0, 0, -1, "untinted"},
        {1, 12, 0xD86D37, "hue sector 0"},
        {2, 2, 0x414B13, "sector 1"},
        {3, 7, 0x218223, "sector 2"},
        {4, 23, 0x3A5E60, "sector 3"},
        {5, 14, 0x4137D8, "sector 4"},
        {7, 0, 0x4B1345, "sector 5"},
        {0, 12, 0x68557D, "neutral, column 2: blue floored"},
        {0, 1, 0x8587B5, "neutral, column 1: the first step from B towards A"},
        {0, 4, 0x0D0D0D, "grey of row 0"},
        {0, 9, 0x373737, "grey of row 1"},
        {0, 14, 0x626262, "grey of row 2"},
        {0, 19, 0x8C8C8C, "grey of row 3"},
        {0, 24, 0xB7B7B7, "grey of row 4"},
        {0, 29, 0xE1E1E1, "grey of row 5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(A::colorPickerValuesToColor(c.main, c.shade), c.rgb) << c.what;
}

TEST(CawColorTest, RowsHaveTheirValues) {
    // Main colour 1, column 0: hue 0, so red is the value V of the row.
    const int values[] = {75, 130, 216, 182, 96, 45};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(A::colorPickerValuesToColor(1, 5 * row) >> 16, values[row]) << row;
}

} // namespace
