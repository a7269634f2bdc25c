// The style, attribute and journal screens with the built sample bundle on the
// headless screen, entered as the view handler enters them and kept as
// career/<ViewId>-<Name>.png under $KROX_KEEP_FRAMES: the style pages and their
// confirmation, the add-attributes question, menu, explanation and summary, and both
// journal pages. The add-attributes rows show their saved points as the green
// gradient from the bar's left cap on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/ui/TextBox.h"
#include "support/MenuScreensGLTest.h"

namespace {

using defaultpkg::AppZEBKROX;
using A = AppZEBKROX;
namespace View = defaultpkg::View;

// The add-attributes list's rows: 416 x 34, four of them centred in the list area from
// (32, 88).
constexpr int kRowX = 32, kRowY = 98, kRowHeight = 34;

class AttributeScreensGLTest : public krox::test::MenuScreensGLTest {
protected:
    AttributeScreensGLTest() : MenuScreensGLTest("career") {}

    static std::string text() { return A::_textBox->_getText()->toUtf8(); }
};

TEST_F(AttributeScreensGLTest, TheStyleChoice) {
    show(View::WrestlingStyleMenuEnter, "WrestlingStyleMenuEnter");
    EXPECT_EQ(text(), A::getString(84)->toUtf8());
    for (int style : {0, 5}) {
        A::selectedWrestlingStyleList = style;
        show(View::WrestlingStyleMenu, "WrestlingStyleMenu-" + std::to_string(style));
        EXPECT_EQ(text(), A::getString(50 + style)->toUtf8());
    }
    A::selectedWrestlingStyleList = 1;
    show(View::WrestlingStyleAlert, "WrestlingStyleAlert");
    EXPECT_NE(text().find(A::getString(45)->toUtf8()), std::string::npos) << text();
}

TEST_F(AttributeScreensGLTest, TheAddAttributesScreens) {
    // A technician (primaries 5 and 2) with points saved in attribute 0 only, given 2
    // on grappling automatically, and 1 more on stamina here.
    A::CAW_WRESTLING_STYLE[0] = 1;
    A::CAW_ATTRIBUTES[0][0] = 4;
    A::initAttributes();
    A::attributePointsLeft = A::attributePointsLeftStart = 12;
    show(View::AddAttributesEnter, "AddAttributesEnter");
    EXPECT_NE(text().find("12"), std::string::npos) << text();

    A::Instance->hook_autoAssignPrimaryAttributes(); // 3 each to grappling and stamina
    A::enterView(View::AddAttributesMenu, false);
    A::selectedAddAttributesList = 2;
    A::adjustAttribute(1);
    const host::Frame menu = repaint("AddAttributesMenu");
    // Row 0, attribute 0: 4 saved points, the gradient from x 27 of the row.
    const std::uint32_t saved = menu.pixel(kRowX + 28, kRowY + 10) & 0xFFFFFF;
    EXPECT_TRUE(near(menu, kRowX + 28, kRowY + 10, 0x7A887C, 24)) << std::hex << saved;
    EXPECT_TRUE(near(menu, kRowX + 28, kRowY + 28, 0x03230A, 24));
    // Row 1, attribute 1 at 0: no gradient there.
    EXPECT_FALSE(near(menu, kRowX + 28, kRowY + kRowHeight + 10, 0x7A887C, 24));

    // A finger on the stamina row raises it: the highlighted pieces over the same widths.
    const int y = kRowY + 2 * kRowHeight + kRowHeight / 2;
    settle();
    A::_setPointer(240, y, 1, 0);
    A::_updatePointerState();
    const host::Frame held = repaint("AddAttributesMenu-held");
    EXPECT_EQ(A::selectedAddAttributesList, 2);
    int changed = 0;
    for (int x = kRowX; x < kRowX + 416; ++x)
        changed += (held.pixel(x, y) & 0xFFFFFF) != (menu.pixel(x, y) & 0xFFFFFF);
    EXPECT_GT(changed, 100) << "the stamina row highlighted";
    A::_setPointer(240, y, 4, 0);
    A::_updatePointerState();
    A::_updatePointerState();

    A::selectedAddAttributesList = 5;
    show(View::AttributeInfo, "AttributeInfo");
    EXPECT_EQ(text(), A::getString(78)->toUtf8());

    show(View::AttributesAssigned, "AttributesAssigned");
    const std::string summary = text();
    EXPECT_NE(summary.find("+4 " + A::getString(59)->toUtf8()), std::string::npos) << summary;
    EXPECT_NE(summary.find("+3 " + A::getString(62)->toUtf8()), std::string::npos) << summary;
}

TEST_F(AttributeScreensGLTest, TheJournal) {
    A::maxFame = 34000;
    A::CAW_FAME[0] = 8500;
    A::CAW_MATCHES_WON[0] = 3;
    A::CAW_TOTAL_MATCH_COUNT[0] = 5;
    A::selectedJournalList = 0;
    show(View::Journal, "Journal-statistics");
    EXPECT_NE(text().find("25%"), std::string::npos) << text();
    A::selectedJournalList = 1;
    show(View::Journal, "Journal-unlocks");
}

} // namespace
