// The career's screens with the built sample bundle on the headless screen, entered as
// the view handler enters them and painted through the painter dispatch, kept as
// career/<ViewId>-<Name>.png under $KROX_KEEP_FRAMES: the career menu (its background,
// the fame's digits in their strip, a list entry under a finger, the new mark of the
// character entry), the loading view before it and the alert before a first career.
// Colours come from the code or from the bundle's own decoded images.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/ui/TextBox.h"
#include "javax/microedition/lcdui/Image.h"
#include "midp/com/velmora/m3g/OpenGLSurface.h"
#include "shell/TapPositions.h"
#include "support/MenuScreensGLTest.h"

namespace {

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using A = AppZEBKROX;
namespace View = defaultpkg::View;
namespace CawItem = defaultpkg::CawItem;
namespace at = shell::at;

class CareerScreensGLTest : public krox::test::MenuScreensGLTest {
protected:
    CareerScreensGLTest() : MenuScreensGLTest("career") {}

    // Enters `view` and paints two frames of it on a cleared screen; the second is
    // returned, and kept under `suffix`.
    host::Frame show(int view, const std::string& name, const std::string& suffix = "") {
        A::enterView(view, false);
        return repaint(name + suffix);
    }

    static std::uint32_t outfitPixel(int outfit, int k, int x, int y) {
        Reference<javax::microedition::lcdui::Image> image = A::getOutfitImage(outfit, k);
        if (image == nullptr)
            return 0xFF00FF;
        auto rgb = ArrayReference<int>::create(1);
        image->getRGB(rgb, 0, 1, x, y, 1, 1);
        return static_cast<std::uint32_t>(rgb[0]) & 0xFFFFFF;
    }
    // The career background's lower-left quadrant (outfit 91) at a point below y 160.
    static std::uint32_t careerBackground(int x, int y) { return outfitPixel(91, 0, x, y - 160); }

    // The pixels of the rectangle that differ between two frames.
    static int differing(const host::Frame& a, const host::Frame& b, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
        return n;
    }
};

TEST_F(CareerScreensGLTest, TheCareerMenu) {
    A::CAW_FAME[0] = 0;
    const host::Frame zero = show(View::CareerMenu, "CareerMenu", "-fame-0");
    EXPECT_TRUE(near(zero, 2, 318, careerBackground(2, 318), 8)) << "the career background";
    EXPECT_EQ(A::getListItemCount(), 3);

    A::CAW_FAME[0] = 2500;
    const host::Frame fame = show(View::CareerMenu, "CareerMenu");
    // Only the fame's strip (0, 37) 480 x 25 changes with the fame.
    EXPECT_GT(differing(zero, fame, 0, 37, 480, 62), 20) << "the digits";
    EXPECT_EQ(differing(zero, fame, 0, 0, 480, 37), 0);
    EXPECT_EQ(differing(zero, fame, 0, 62, 480, 320), 0);
    // No entry shows a button until a finger is on it: a finger on the first raises
    // its button.
    const shell::Point first = at::careerListItem(0, 3);
    settle();
    A::_setPointer(first.x, first.y, 1, 0);
    A::_updatePointerState();
    const host::Frame held = repaint("CareerMenu-held");
    EXPECT_GT(differing(fame, held, 32, first.y - 17, 448, first.y + 17), 1000) << "the entry's button";
    EXPECT_EQ(differing(fame, held, 0, first.y + 26, 480, 246), 0) << "the second entry stays";
    A::_setPointer(first.x, first.y, 4, 0);
    A::_updatePointerState();
    A::_updatePointerState();

    // A new group in the character menu marks entry 1.
    A::CAW_ITEM_NEW_UNLOCKS[0][0] = 1 << CawItem::GROUP_OUTFIT;
    const host::Frame marked = repaint("CareerMenu-new");
    const shell::Point second = at::careerListItem(1, 3);
    EXPECT_GT(differing(fame, marked, 32, second.y - 17, 448, second.y + 17), 20) << "the new mark";
    EXPECT_EQ(differing(fame, marked, 0, 0, 480, second.y - 17), 0);
}

TEST_F(CareerScreensGLTest, TheLoadBeforeTheCareerMenuAndTheFirstCareerAlert) {
    A::progressBar[0] = 10;
    A::progressBar[1] = 6;
    const host::Frame load = show(View::LoadCareerMenu, "LoadCareerMenu");
    EXPECT_TRUE(near(load, 2, 318, careerBackground(2, 318), 8)) << "the career background";
    EXPECT_TRUE(near(load, at::barFirstPiece.x, at::barFirstPiece.y, outfitPixel(104, 1, 4, 9), 8))
        << "the bar";

    const host::Frame alert = show(View::FirstCareerAlert, "FirstCareerAlert");
    EXPECT_TRUE(near(alert, 0, 0, outfitPixel(85, 0, 0, 0), 8)) << "the menu picture";
    EXPECT_TRUE(near(alert, 28 + 1, 78 + 40, 0xE3E3E3, 8)) << "the alert box's rim";
    EXPECT_EQ(A::_textBox->_getText()->toUtf8(), A::getString(87)->toUtf8());
}

} // namespace
