// The backgrounds, panels, loading bars, alert box and locked notice painted by the
// game's code with the built sample bundle on the headless screen, as four pages
// stacked into widgets-panels.png (kept under $KROX_KEEP_FRAMES), with the pixels
// whose colours the code fixes checked on each page.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "java/lang/String.h"
#include "platform/Text.h"
#include "support/SampleGameGLTest.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using java::lang::String;
namespace element = defaultpkg::element;
using A = AppZEBKROX;

constexpr int kLockedString = 400;

class PanelsGLTest : public krox::test::SampleGameGLTest {
protected:
    void SetUp() override {
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
        A::_loadedStrings[kLockedString] = new String(u"Locked");
    }

    // Paints one page and adds it below the others.
    template <class Paint> host::Frame page(Paint paint) {
        A::prePaint(surface);
        paint();
        host::Frame f = frame();
        sheet.width = f.width;
        sheet.height += f.height;
        sheet.rgba.insert(sheet.rgba.end(), f.rgba.begin(), f.rgba.end());
        A::graphics = nullptr;
        return f;
    }

    // A widget drawn `dy` px lower than its fixed place.
    template <class Paint> static void shifted(int dy, Paint paint) {
        A::_if(element::pack(0, 0, 480, 320), 0, dy);
        paint();
        A::_endIf();
    }

    host::Frame sheet;
};

TEST_F(PanelsGLTest, WidgetsOfTheSampleBundle) {
    // Backgrounds 1 and 6 side by side, a panel, the title bar and the locked notice.
    host::Frame backgrounds = page([] {
        A::_if(element::pack(0, 0, 240, 320), 0, 0);
        A::paintBackground(1);
        A::_endIf();
        A::_if(element::pack(240, 0, 240, 320), 0, 0);
        A::paintBackground(6);
        A::_endIf();
        A::paintTitleBar(new String(u"Panels"), 0);
        A::_if(element::pack(40, 190, 180, 100), 0, 0);
        A::drawElementBg();
        A::_endIf();
        A::paintLockedMessage(kLockedString);
    });
    EXPECT_TRUE(near(backgrounds, 470, 0, 0x212121)) << "the grey gradient's top row";
    EXPECT_TRUE(near(backgrounds, 470, 319, 0xC8C8C8)) << "and its bottom row";
    EXPECT_TRUE(near(backgrounds, 5, 150, 0x000000)) << "the locked strip";
    EXPECT_TRUE(near(backgrounds, 475, 171, 0x000000));
    EXPECT_FALSE(near(backgrounds, 475, 172, 0x000000, 8)) << "the strip ends at row 171";
    EXPECT_TRUE(near(backgrounds, 41, 190, 0x707070)) << "the panel's light top edge";

    // Loading bars: the start-up bar at 10 of 20, then the three types.
    struct Bar {
        int type, done, total, dy;
    };
    const Bar bars[] = {{0, 0, 10, -70}, {0, 5, 10, -30}, {1, 10, 10, 10},
                        {2, 5, 10, 50},  {0, 10, 10, 90}, {1, 5, 10, 130}};
    host::Frame loading = page([&] {
        A::useItem(0x404040);
        shifted(-110, [] { A::_paintLoadingBar(nullptr, 10, 20); });
        for (const Bar& b : bars)
            shifted(b.dy, [&] {
                A::loadingBarType = b.type;
                A::paintLoadingBar(-1, b.done, b.total);
            });
    });
    EXPECT_TRUE(near(loading, 40 + 100, 24 + 9, A::_COLOR_PLATFORM_DARK_MENU_ITEM_FILL))
        << "the start-up bar's filled part";
    EXPECT_TRUE(near(loading, 40 + 300, 24 + 9, A::_COLOR_PLATFORM_LIGHT_MENU_ITEM_FILL)) << "beyond it";
    EXPECT_TRUE(near(loading, 40 + 223 - 1, 104 + 9, 0xAAAAFF)) << "the head of type 0 at 5 of 10";
    EXPECT_TRUE(near(loading, 40 + 199 - 1, 144 + 9, 0xAAAAFF)) << "the head of a full half bar";
    EXPECT_TRUE(near(loading, 40 + 310 - 1, 184 + 9, 0xAAAAFF)) << "type 2 at 5 of 10";
    EXPECT_FALSE(near(loading, 40 + 398 - 1, 224 + 9, 0xAAAAFF, 16)) << "no head on a full bar";

    // The alert box with a short and a long text.
    for (const char16_t* text :
         {u"Saved.", u"{h}A long message|that runs over several lines, so that the alert box has to "
                     u"choose the smaller of its two fonts to show all of it inside the panel. It keeps "
                     u"on going for a while longer, and longer still, until it cannot fit at all."}) {
        host::Frame alert = page([&] {
            A::paintBackground(1);
            A::paintAlertBox(new String(text));
        });
        EXPECT_TRUE(near(alert, 29, 150, 0xE3E3E3)) << "the rim";
        EXPECT_TRUE(near(alert, 200, 78, 0xFFFFFF)) << "the highlight row";
        EXPECT_TRUE(near(alert, 32, 82, 0xE3E3E3)) << "the inner panel's top-left pixel";
    }

    if (const char* directory = std::getenv("KROX_KEEP_FRAMES"))
        sheet.writePng(std::string(directory) + "/widgets-panels.png");
}

} // namespace
