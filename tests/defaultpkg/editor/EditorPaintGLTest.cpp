// The editor's own screens with the built sample bundle on the headless screen,
// painted through the painter dispatch and kept as editor/<ViewId>-<Name>.png under
// $KROX_KEEP_FRAMES: the item lists with their gradient, the colour picker for hair
// and for the skin, the name keyboard idle and with a key pressed, and a message
// screen standing on the editor.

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

class EditorPaintGLTest : public krox::test::MenuScreensGLTest {
protected:
    EditorPaintGLTest() : MenuScreensGLTest("editor") {}

    void SetUp() override {
        MenuScreensGLTest::SetUp();
        if (HasFatalFailure())
            return;
        A::Instance->initCareer();
        for (int i = 0; i < 8; ++i)
            A::ATTRIBUTE_MAX_POINTS[i] = 10;
    }

    // A new character's editor at the first level on entry `list`.
    static void newCharacter(int list) {
        A::currentItemGroup = 6;
        A::selectedCawEditorMenuList = list;
        A::selectedCawEditorSubMenuList = 0;
        A::secondCawEditorLevel = false;
        A::CAW_HAIR[0][1] = static_cast<std::int16_t>(1 + (12 << 8));
        A::CAW_BODY[0][1] = 2;
    }
    static std::uint32_t rgb(const host::Frame& f, int x, int y) { return f.pixel(x, y) & 0xFFFFFF; }
};

TEST_F(EditorPaintGLTest, TheListsOnTheGradient) {
    newCharacter(0);
    const host::Frame f = show(View::CawEditor, "CawEditor");
    EXPECT_EQ(rgb(f, 0, 0), 0x212121u);
    // The soft key's shadow reaches the bottom-left corner; mid-screen the bottom row
    // is the gradient's end.
    EXPECT_EQ(rgb(f, 240, 319), 0xC8C8C8u);
    EXPECT_EQ(A::lastType, 0);
}

TEST_F(EditorPaintGLTest, ThePickerForHairAndForTheSkin) {
    newCharacter(4); // the hair colour
    A::_currentView = View::CawColorPicker;
    A::Instance->hook_initCawColorPicker();
    const host::Frame hair = show(View::CawColorPicker, "CawColorPicker-hair");
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(rgb(hair, 15 + k % 4 * 30 + 14, 59 + k / 4 * 30 + 14),
                  static_cast<std::uint32_t>(A::PALETTE[k]))
            << k;
    // Shade 12 of main colour 1 (row 2, column 2), selected: its white frame line above.
    EXPECT_EQ(rgb(hair, 63 + 11, 177 + 11), 0xD86D37u);
    EXPECT_EQ(rgb(hair, 63 + 5, 176), 0xFFFFFFu);
    // Main colour 1 selected in view 75: white frame line.
    EXPECT_EQ(rgb(hair, 45 + 5, 58), 0xFFFFFFu);

    newCharacter(1); // the skin
    A::Instance->hook_initCawColorPicker();
    const host::Frame skin = show(View::CawColorPicker, "CawColorPicker-skin");
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(rgb(skin, 15 + k % 4 * 30 + 14, 59 + k / 4 * 30 + 14),
                  static_cast<std::uint32_t>(A::SKIN_COLORS[k]))
            << k;
    // No shade panel: the gradient shows where shade key 12 is.
    EXPECT_NE(rgb(skin, 63 + 11, 177 + 11), 0x000000u);
    EXPECT_NE(rgb(skin, 63 + 11, 177 + 11), rgb(hair, 63 + 11, 177 + 11));
}

TEST_F(EditorPaintGLTest, TheKeyboardIdleAndPressed) {
    newCharacter(7);
    A::Instance->hook_initCawVirtualKeyboard();
    A::selectedKeyId = -1;
    A::pointerSelect = false;
    const host::Frame idle = show(View::CawVirtualKeyboard, "CawVirtualKeyboard");
    EXPECT_EQ(rgb(idle, 79, 74), 0x000000u);

    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(A::getKeyRect(2, &x, &y, &w, &h));
    A::selectedKeyId = 2;
    A::pointerSelect = true;
    const host::Frame pressed = repaint("CawVirtualKeyboard-pressed");
    // The funnel below the character at its top.
    EXPECT_EQ(rgb(pressed, x + w / 2, y - 15), 0x0C71ACu);
    EXPECT_NE(rgb(idle, x + w / 2, y - 15), 0x0C71ACu);
}

TEST_F(EditorPaintGLTest, AMessageStandsOnTheEditor) {
    newCharacter(7);
    A::lastType = 0;
    A::lastShowInfo = false;
    const host::Frame f = show(View::CawNameInvalid, "CawNameInvalid");
    EXPECT_EQ(rgb(f, 0, 0), 0x212121u);
}

} // namespace
