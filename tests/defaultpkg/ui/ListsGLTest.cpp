// The list box painted by the game's code with the built sample bundle on the headless
// screen, as six pages stacked into widgets-lists.png (kept under
// $KROX_KEEP_FRAMES): a menu of three with a finger held on the second, the options
// list of eight with its volume item and down arrow, the career list with lock and
// new marks, a menu with the get-more-games item, a decision list, a menu with a
// wrapped item held. The pixels that
// show a state are checked at the item positions the layout gives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "java/lang/String.h"
#include "platform/Text.h"
#include "support/PointerScript.h"
#include "support/SampleGameGLTest.h"
#include "support/VirtualPlatform.h"

namespace {

using defaultpkg::AppZEBKROX;
using java::lang::String;
using A = AppZEBKROX;

// The career menu lists the game modes with a status each: plain, locked, unlocked, new.
class CareerListGame : public AppZEBKROX {
public:
    std::int32_t getListItemCount_CareerMenuList() override { return 4; }
    Ref<String> getListItemLabel_CareerMenuList(std::int32_t i) override { return getString(270 + i); }
    std::int32_t getListItemStatus_CareerMenuList(std::int32_t i) override { return i; }
};

class ListsGLTest : public krox::test::SampleGameGLTest {
protected:
    void SetUp() override {
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        A::prevListPaintState = -1;
        A::keepSelectedVisible = false;
        A::firstVisibleListItem = A::lastSelectedListIndex = 0;
        touch.emplace(platform.loop);
    }
    void TearDown() override {
        touch.reset();
        SampleGameGLTest::TearDown();
    }
    AppZEBKROX* newGame() override { return new CareerListGame(); }

    static void menu(int view, std::vector<int> commands, int selection) {
        A::_currentView = view;
        A::_menuItemCount = 0;
        for (int c : commands)
            A::_menuItems[A::_menuItemCount++] = c;
        A::_selectedMenuItemIndices[view] = selection;
    }

    // One page: the list box of `kind` over the plain background, added to the sheet.
    host::Frame page(int kind) {
        A::prePaint(surface);
        A::useItem(kBackground);
        A::paintListBox(kind, 0);
        host::Frame f = frame();
        sheet.width = f.width;
        sheet.height += f.height;
        sheet.rgba.insert(sheet.rgba.end(), f.rgba.begin(), f.rgba.end());
        A::graphics = nullptr;
        return f;
    }

    // 16 red, 8 green, 0 blue.
    static int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

    testing_support::VirtualPlatform platform;
    std::optional<testing_support::PointerScript> touch;
    host::Frame sheet;
};

TEST_F(ListsGLTest, ListBoxes) {
    // Page 1: Play, Options, Help with a finger on Options. Items at y 94, 138, 182,
    // their buttons 2 px lower.
    menu(18, {34, 40, 44}, 0);
    touch->press(240, 160).frame();
    host::Frame held = page(0);
    EXPECT_EQ(A::_selectedMenuItemIndices[18], 1) << "the finger selects Options";
    touch->release(240, 160).frames(2);

    // Page 2: the options list; the volume item first, highlighted, with both buttons;
    // four of eight rows fit (R = 20, rows from y 98) above the down arrow.
    A::_musicOn = true;
    A::_musicVolumeLevel = 3;
    menu(1, {31, 32, 33, 36, 40, 42, 44, 45}, 0);
    A::gmgSimpleMenuItemLabel = A::getString(209);
    host::Frame options = page(3);

    // Page 3: the career list; two rows in the kind-4 area, following the selection
    // to the locked and the unlocked one.
    A::_currentView = 37;
    A::selectedCareerMenuList = 1;
    host::Frame career = page(4);
    A::selectedCareerMenuList = 3;
    A::keepSelectedVisible = true;
    host::Frame careerNew = page(4);

    // Page 4: a menu with the get-more-games item, nothing highlighted.
    menu(21, {34, 42, 45}, -1);
    host::Frame gmg = page(0);

    // Page 5: a decision list.
    menu(11, {3, 4}, 0);
    host::Frame decision = page(2);

    // Page 6: a label on two lines, on a taller button held by a finger, between two
    // plain ones: 44 + 72 + 44 px, R = 68, the box 34 px lower.
    A::_loadedStrings[36 + 167] = new String(u"About this game, its makers and the licences of its parts");
    menu(18, {34, 36, 45}, 0);
    touch->press(240, 46 + 34 + 44 + 36).frame();
    host::Frame wrapped = page(0);
    touch->release(240, 160).frames(2);

    if (const char* directory = std::getenv("KROX_KEEP_FRAMES"))
        sheet.writePng(std::string(directory) + "/widgets-lists.png");

    // The held item's button is lit: left of its label, its fill differs from a plain
    // item's at the same row of the button.
    int differing = 0;
    for (int dy = 4; dy < 36; ++dy)
        differing += (held.pixel(150, 140 + dy) & 0xFFFFFF) != (held.pixel(150, 96 + dy) & 0xFFFFFF);
    EXPECT_GT(differing, 10) << "the lit button";
    EXPECT_TRUE(near(held, 150, 60, kBackground)) << "nothing above the centred menu";
    EXPECT_FALSE(near(held, 150, 120, kBackground));

    // The down arrow at (222, 246), the volume buttons beside the first row.
    EXPECT_FALSE(near(options, 240, 264, kBackground)) << "the down arrow";
    EXPECT_TRUE(near(options, 240, 60, kBackground)) << "no up arrow at the top";
    EXPECT_FALSE(near(options, 21, 98 + 17, kBackground)) << "volume minus";
    EXPECT_FALSE(near(options, 459, 98 + 17, kBackground)) << "volume plus";
    EXPECT_TRUE(near(options, 21, 98 + 34 + 17, kBackground)) << "no buttons beside the second row";
    // The highlighted row's gold against a plain row on the panel.
    std::uint32_t gold = options.pixel(50, 98 + 17), plain = options.pixel(50, 132 + 17);
    EXPECT_GT(channel(gold, 16) + channel(gold, 8), channel(plain, 16) + channel(plain, 8) + 100);

    // The marks stand left of the second row (y 210): the lock in the first window,
    // the red new mark in the second; nothing beside the first rows.
    int markDiffering = 0, firstRowDiffering = 0, red = 0;
    for (int y = 176; y < 244; ++y)
        for (int x = 32; x < 66; ++x) {
            bool differs = (career.pixel(x, y) & 0xFFFFFF) != (careerNew.pixel(x, y) & 0xFFFFFF);
            (y < 210 ? firstRowDiffering : markDiffering) += differs;
            std::uint32_t p = careerNew.pixel(x, y);
            red += y >= 210 && channel(p, 16) > channel(p, 8) + 80;
        }
    EXPECT_EQ(firstRowDiffering, 0);
    EXPECT_GT(markDiffering, 100);
    EXPECT_GT(red, 50) << "the new mark";

    // The get-more-games button is green: R = 228 - 132, items at y 94, 138, 182.
    std::uint32_t green = gmg.pixel(150, 140 + 12), blue = gmg.pixel(150, 96 + 12);
    EXPECT_GT(channel(green, 8), channel(green, 16) + 30) << std::hex << green;
    EXPECT_GT(channel(green, 8), channel(green, 0) + 30) << std::hex << green;
    EXPECT_GT(channel(blue, 0), channel(blue, 8)) << std::hex << blue;

    // The wrapped button: the lit face from its top to its bottom band, 68 px.
    const int wrappedTop = 48 + 34 + 44;
    EXPECT_TRUE(near(wrapped, 240, wrappedTop - 3, kBackground, 40)) << "the gap above";
    for (int y : {wrappedTop + 6, wrappedTop + 34, wrappedTop + 60})
        EXPECT_GT(channel(wrapped.pixel(124, y), 0), 150) << "the lit face at y " << y;

    // The decision list: two 47-px items fill the 94-px box at y 176, its buttons at y 179.
    EXPECT_FALSE(near(decision, 150, 179 + 20, kBackground));
    EXPECT_FALSE(near(decision, 150, 226 + 20, kBackground));
    EXPECT_TRUE(near(decision, 150, 170, kBackground));
}

} // namespace
