// The screens around the create-a-wrestler editor with the built sample bundle on the
// headless screen, entered as the view handler enters them and painted through the
// painter dispatch, kept as editor/<ViewId>-<Name>.png under $KROX_KEEP_FRAMES: the
// character menu with its stats panel, name and style, the alerts and their texts, and
// the loading views of saving and deleting.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/StringBuffer.h"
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
namespace at = shell::at;

// Each test starts from an opened career in which all eight attribute maxima are 10, so the stats
// panel's bars are drawn against one known maximum.
class EditorScreensGLTest : public krox::test::MenuScreensGLTest {
protected:
    EditorScreensGLTest() : MenuScreensGLTest("editor") {}

    void SetUp() override {
        MenuScreensGLTest::SetUp();
        if (HasFatalFailure())
            return;
        A::Instance->initCareer();
        for (int i = 0; i < 8; ++i)
            A::ATTRIBUTE_MAX_POINTS[i] = 10;
    }

    // Reads one RGB pixel of image k of an outfit, with alpha masked off; an outfit without that
    // image gives 0xFF00FF instead.
    static std::uint32_t outfitPixel(int outfit, int k, int x, int y) {
        Reference<javax::microedition::lcdui::Image> image = A::getOutfitImage(outfit, k);
        if (image == nullptr)
            return 0xFF00FF;
        // A one-element buffer read with a scan length of 1 holds exactly the 1 x 1 region at (x,
        // y).
        auto rgb = ArrayReference<int>::create(1);
        image->getRGB(rgb, 0, 1, x, y, 1, 1);
        return static_cast<std::uint32_t>(rgb[0]) & 0xFFFFFF;
    }
    // The image's top row is taken to sit on screen row 160, so the screen point (2, 318) reads
    // image row 158.
    static std::uint32_t careerBackground(int x, int y) { return outfitPixel(91, 0, x, y - 160); }
    // Counts the pixels of the half-open box [x0, x1) x [y0, y1) whose RGB differs between the
    // frames, ignoring alpha.
    static int differing(const host::Frame& a, const host::Frame& b, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
        return n;
    }
};

TEST_F(EditorScreensGLTest, TheCharacterMenu) {
    // Attribute 0 is 0 and attributes 1 to 7 are 3 to 9, so only the first bar is empty.
    for (int i = 0; i < 8; ++i)
        A::CAW_ATTRIBUTES[0][i] = static_cast<std::int8_t>(i == 0 ? 0 : i + 2);
    A::CAW_WRESTLING_STYLE[0] = 7;
    // This first frame is shown with style 7 set and is kept under the name
    // CharacterMenu-no-style.
    const host::Frame plain = show(View::CharacterMenu, "CharacterMenu-no-style");
    EXPECT_TRUE(near(plain, 2, 318, careerBackground(2, 318), 8)) << "the career background";
    EXPECT_EQ(A::getListItemCount(), 6);

    // Attribute 0 at 0: its trough is black from its inner cap outwards. The panel
    // (32, 59) 416 x 83 holds the left column's first bar on row 0.
    const int w = A::stringWidth(2, A::getString(65));
    const int d = std::abs(A::getFontData(2, 6));
    // Half the panel's 416 px plus its left edge 32 gives the centre 240, less one and a half
    // label widths; with w = 40 the probe lands at x = 240 - 60 - 24 = 156.
    const int x = 32 + 208 - 6 * w / 4;
    EXPECT_TRUE(near(plain, x - 20 - 4, 59 + d + 6, 0x000000, 8)) << "the empty trough";

    A::CAW_WRESTLING_STYLE[0] = 2;
    const host::Frame styled = repaint("CharacterMenu");
    // Only the style changes, so rows 37 to 58 differ while rows 62 to 319 stay identical; rows 59
    // to 61 are not compared.
    EXPECT_GT(differing(plain, styled, 0, 37, 480, 59), 20) << "the style's name";
    EXPECT_EQ(differing(plain, styled, 0, 62, 480, 320), 0) << "nothing else";
}

TEST_F(EditorScreensGLTest, TheAlertsAndTheirTexts) {
    const struct {
        int view;
        const char* name;
        int text;
    } cases[] = {
        {View::CawDeleteAlert, "CawDeleteAlert", 85},
        {View::NoRoomForNewAlert, "NoRoomForNewAlert", 86},
        {View::CharacterGroupLocked, "CharacterGroupLocked", 106},
        {View::CawNameInvalid, "CawNameInvalid", 88},
        {View::CawEditorCloseConfirmation, "CawEditorCloseConfirmation", 107},
    };
    // The name-invalid alert takes its text from this index, which the case for that alert expects
    // to be string 88.
    A::cawNameInvalidReasonStringIndex = 88;
    for (const auto& c : cases) {
        const host::Frame f = show(c.view, c.name);
        ASSERT_NE(A::_textBox, nullptr) << c.name;
        ASSERT_NE(A::getString(c.text), nullptr) << c.text;
        EXPECT_EQ(A::_textBox->_getText()->toUtf8(), A::getString(c.text)->toUtf8()) << c.name;
        // Light text on the panel.
        int light = 0;
        // The panel's light text is counted on the blue channel alone, inside x 54 to 425 and y 92
        // to 215.
        for (int y = 92; y < 216; ++y)
            for (int x = 54; x < 426; ++x)
                light += (f.pixel(x, y) & 0xFF) > 0xA0;
        EXPECT_GT(light, 100) << c.name;
    }
    // With a new character the close confirmation shows string 108 in place of string 107.
    A::newCharacter = true;
    show(View::CawEditorCloseConfirmation, "CawEditorCloseConfirmation-new");
    EXPECT_EQ(A::_textBox->_getText()->toUtf8(), A::getString(108)->toUtf8());
}

TEST_F(EditorScreensGLTest, TheLoadingViews) {
    A::progressBar[0] = 10;
    A::progressBar[1] = 6;
    // The bar's expected colour is pixel (4, 9) of image 1 of outfit 104, compared at the bar's
    // first piece in each loading view.
    const std::uint32_t bar = outfitPixel(104, 1, 4, 9);
    A::newCharacter = true;
    const host::Frame fresh = show(View::SaveCharacter, "SaveCharacter-new");
    // The bottom-left corner tells the two backgrounds apart: black for a new character, the
    // career background otherwise.
    EXPECT_TRUE(near(fresh, 2, 318, 0x000000, 8)) << "black for a new character";
    A::newCharacter = false;
    const host::Frame existing = show(View::SaveCharacter, "SaveCharacter");
    EXPECT_TRUE(near(existing, 2, 318, careerBackground(2, 318), 8)) << "the career background";
    for (const auto& [view, name] : {std::pair{View::SaveCharacter, "SaveCharacter"},
                                     {View::DeleteCaw, "DeleteCaw"},
                                     {View::LoadCharacterMenu, "LoadCharacterMenu"},
                                     {View::LoadCawEditor, "LoadCawEditor"}}) {
        const host::Frame f = show(view, name);
        EXPECT_TRUE(near(f, at::barFirstPiece.x, at::barFirstPiece.y, bar, 8)) << name;
    }
    // The failed views are only shown and kept; nothing is asserted about them.
    show(View::SaveCharacterFailed, "SaveCharacterFailed");
    show(View::DeleteCawFailed, "DeleteCawFailed");
}

} // namespace
