// The editor's painters on a recording Graphics over the sample bundle's item tree:
// the preview camera's easing and turning by the highlighted entry, colour-key frames
// by state, the keyboard key's pop-up, the carousel dots by item status, the arrows
// and the name strip, the editor repainted behind a message (background kind 5) and
// the picked colour's loading view. Outfits are stand-ins of eight 10 x 10 images
// centred on their point, so the recording tells which outfit and time was drawn.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "java/lang/StringBuffer.h"
#include "platform/Text.h"
#include "support/BoxText.h"
#include "support/CareerFixture.h"
#include "support/OutfitFixtures.h"
#include "support/PointerScript.h"
#include "support/RecordingGraphics.h"
#include "support/Strings.h"

namespace {

using com::velmora::memory::Reference;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::DrawnOutfit;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
namespace CawItem = defaultpkg::CawItem;
namespace View = defaultpkg::View;
constexpr int kNewCharacterGroup = 6; // the editor's group while a character is created
constexpr int kBodyTypeEntry = 0, kNameEntry = 7;
constexpr int kTattooGroup = 4, kBackTattoos = 2; // label 30: the angle 520
constexpr int kSignatureGroup = 5;                // label 32: the moves' animations
constexpr int kDotPlain = 36, kDotLocked = 37, kDotNew = 38;
constexpr int kBackCommand = 7, kCommandLabels = 167;
constexpr int kLeftArrow = 4, kRightArrow = 5, kBusy = 106;

// The bit of item id in a set: bit id & 7 of byte id >> 3.
void markItem(const defaultpkg::AppZEBKROX::Array<std::int8_t>& set, int id) {
    set[id >> 3] = static_cast<std::int8_t>(set[id >> 3] | 1 << (id & 7));
}
// The first choice of a list of the item tree (the lists' table starts at the name).
int firstChoiceOfList(int list) {
    return defaultpkg::AppZEBKROX::cawItemSecondLevelStartIndex[list - CawItem::NAME];
}

class EditorPaintTest : public testing_support::CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        if (HasFatalFailure())
            return;
        g = new RecordingGraphics();
        A::prePaint(g);
        A::currentItemGroup = kNewCharacterGroup;
        A::secondCawEditorLevel = false;
        A::cawCameraY = 100;
        A::cawCameraDistance = 250;
        A::cawCameraAngle = 200;
        A::cawLookAtY = 100;
        A::cawAnimation = 0;
        A::doNotHandleCawEditorDotPointerSupport = false;
        A::pointerPressedInCawDot = false;
        A::pointerPressedHighlightedListItemIndex = -1;
        testing_support::resetOutfits(1024);
        for (int id = 0; id < 112; ++id) {
            testing_support::OutfitBuilder b;
            b.anchor(3);
            for (int i = 0; i < 8; ++i)
                b.image(10, 10);
            b.install(id);
        }
        // Texts drawn in the system font, so that the recording holds them.
        host::Text::install(&boxText);
        for (int slot = 0; slot < A::FONT_SLOTS; ++slot)
            A::_registerPlatformSystemFont(slot, 0xFFFFFF);
    }
    void TearDown() override {
        touch.reset();
        A::graphics = nullptr;
        CareerFixture::TearDown();
        host::Text::install(nullptr);
    }
    std::vector<DrawnOutfit> drawn(int outfit) const {
        return testing_support::drawnOutfits(*g.get(), outfit);
    }
    std::set<int> outfitsDrawn() const {
        std::set<int> ids;
        for (const DrawnOutfit& d : testing_support::drawnOutfits(*g.get()))
            ids.insert(d.outfit);
        return ids;
    }
    // The texts drawn in the name strip (0, 212) 480 x 44.
    std::vector<std::u16string> nameStrip() const {
        std::vector<std::u16string> out;
        for (const DrawCall& c : g->ofKind(DrawKind::Text))
            if (c.clip == ScreenRect{0, 212, 480, 44})
                out.push_back(c.text);
        return out;
    }
    void startTouch() {
        touch.emplace(platform.loop);
        touch->advance(10000); // a game that has been running a while
    }
    bool filled(const ScreenRect& r, int colour) const {
        for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
            if (c.rect == r && (c.color & 0xFFFFFF) == colour)
                return true;
        return false;
    }
    Reference<RecordingGraphics> g;
    krox::test::BoxText boxText;
    std::optional<testing_support::PointerScript> touch;
};

TEST_F(EditorPaintTest, TheCameraEasesAndTurns) {
    // Body type: the plain framing, 56 * 30 >> 8 = 6 towards the angle 256.
    A::selectedCawEditorMenuList = kBodyTypeEntry;
    A::paintCawEditor(0, false, false, false);
    EXPECT_EQ(A::cawCameraAngle, 206);
    EXPECT_EQ(A::lastType, 0);
    // A difference of -1 is floored to a step of -1.
    A::cawCameraAngle = 257;
    A::paintCawEditor(0, false, false, false);
    EXPECT_EQ(A::cawCameraAngle, 256);
    // The name turns the wrestler one unit a frame, wrapping at 512.
    A::selectedCawEditorMenuList = kNameEntry;
    A::cawCameraAngle = 511;
    A::paintCawEditor(1, true, false, false);
    EXPECT_EQ(A::cawCameraAngle, 0);
    EXPECT_EQ(A::lastType, 1);
    EXPECT_TRUE(A::lastShowInfo);
}

TEST_F(EditorPaintTest, ColourKeyFramesByState) {
    const int x = 45, y = 59, w = 29, h = 29;
    A::paintColorKey(x, y, w, h, 0x123456, false, 1, 1);
    EXPECT_TRUE(filled({x + 1, y - 1, w - 2, 1}, 0xFFFFFF)) << g->listing();
    g->clear();
    A::paintColorKey(x, y, w, h, 0x123456, false, 1, 2);
    EXPECT_TRUE(filled({x + 1, y - 1, w - 2, 1}, 0xCCCCCC)) << g->listing();
    g->clear();
    A::paintColorKey(x, y, w, h, -1, true, 0, 3);
    EXPECT_TRUE(filled({x, y + 1, w, h - 2}, 0xBABABA)) << "untinted swatch";
    const auto triangles = g->ofKind(DrawKind::FillTriangle);
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_EQ(triangles[0].points, (std::vector<int>{x - 1, y, x - 10, y - 55, x + w + 9, y - 55}));
}

TEST_F(EditorPaintTest, APressedKeyPopsUp55PxAboveIt) {
    A::paintKey(79, 72, 28, 30, 2, 3);
    const auto triangles = g->ofKind(DrawKind::FillTriangle);
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_EQ(triangles[0].points, (std::vector<int>{79, 72, 69, 17, 117, 17}));
    g->clear();
    A::paintKey(79, 72, 28, 30, 2, 1);
    EXPECT_TRUE(filled({80, 70, 26, 32}, 0x0C71AC)) << g->listing();
    g->clear();
    A::paintKey(79, 72, 28, 30, 2, 0);
    EXPECT_TRUE(filled({79, 73, 28, 28}, 0x000000)) << g->listing();
}

// The framings of the tattoos on the back (an angle of 520, eased to without wrapping)
// and of the signature moves (the chosen move's animation), and past the list (the
// wrestler turning three units a frame).
TEST_F(EditorPaintTest, FramingsAwayFromTheFront) {
    struct Case {
        const char* what;
        int group, entry, subEntry, angle;
        int angleAfter, distanceAfter, animation;
    };
    const Case cases[] = {
        // (520 - 300) * 30 >> 8 = 25; from 511 the angle passes 511 unwrapped.
        {"back tattoos", kTattooGroup, kBackTattoos, 0, 300, 325, 235, 0},
        {"back tattoos near a turn", kTattooGroup, kBackTattoos, 0, 511, 512, 235, 0},
        // 10 stands for 522 on the circle, yet the ease goes the long way up from below.
        {"back tattoos past a turn", kTattooGroup, kBackTattoos, 0, 10, 69, 235, 0},
        // (100 - 200) * 30 >> 8 floors to -12; the distance eases towards 400.
        {"signature move 0", kSignatureGroup, 0, 0, 200, 188, 267, 89},
        {"signature move 3", kSignatureGroup, 0, 3, 200, 188, 267, 95},
        {"past a new character's list", kNewCharacterGroup, 8, 0, 510, 1, 250, 0},
        {"body type", kNewCharacterGroup, kBodyTypeEntry, 0, 256, 256, 250, 0},
    };
    for (const Case& c : cases) {
        A::currentItemGroup = c.group;
        A::selectedCawEditorMenuList = c.entry;
        A::selectedCawEditorSubMenuList = c.subEntry;
        A::cawCameraAngle = c.angle;
        A::cawCameraDistance = 250;
        A::cawAnimation = 7; // any animation left from before
        A::paintCawEditor(0, false, false, false);
        EXPECT_EQ(A::cawCameraAngle, c.angleAfter) << c.what;
        EXPECT_EQ(A::cawCameraDistance, c.distanceAfter) << c.what;
        EXPECT_EQ(A::cawAnimation, c.animation) << c.what;
    }
}

// Dot outfits by item status: new (38) over locked (37) over plain (36), inactive rows
// locked-looking, an id of -1 neither new nor locked, the selected dot at time 1; a new
// character's first row maps its dots to the body lists, the hair lists and the name.
TEST_F(EditorPaintTest, DotsByItemStatus) {
    const int firstStyle = firstChoiceOfList(CawItem::HAIR_STYLES);
    markItem(A::CAW_ITEM_LOCKED, firstStyle + 3);
    markItem(A::CAW_ITEM_NEW_UNLOCKS[0], firstStyle + 4);
    markItem(A::CAW_ITEM_LOCKED, firstStyle + 5);
    markItem(A::CAW_ITEM_NEW_UNLOCKS[0], firstStyle + 5);
    markItem(A::CAW_ITEM_NEW_UNLOCKS[1], firstStyle + 6); // another slot's mark
    struct Case {
        const char* what;
        int startId, index, level, selected;
        bool active;
        int outfit;
    };
    const Case cases[] = {
        {"free", firstStyle, 0, 1, 0, true, kDotPlain},
        {"free, selected", firstStyle, 1, 1, 1, true, kDotPlain},
        {"locked", firstStyle, 3, 1, 0, true, kDotLocked},
        {"new", firstStyle, 4, 1, 1, true, kDotNew},
        {"new and locked", firstStyle, 5, 1, 0, true, kDotNew},
        {"new for another slot", firstStyle, 6, 1, 0, true, kDotPlain},
        {"inactive", firstStyle, 4, 1, 0, false, kDotLocked},
        // Every bit set: the id -1 still reads as plain.
        {"id -1", -1, 0, 1, 0, true, kDotPlain},
    };
    for (const Case& c : cases) {
        g->clear();
        A::currentItemGroup = CawItem::GROUP_HAIR;
        A::cawSecondLevelStartId = c.startId;
        if (c.startId < 0) {
            for (int i = 0; i < A::CAW_ITEM_LOCKED->length; ++i)
                A::CAW_ITEM_LOCKED[i] = A::CAW_ITEM_NEW_UNLOCKS[0][i] = -1;
        }
        A::paintOptionDotCaw(200, 55, c.selected, c.index, c.level, c.active);
        const std::vector<DrawnOutfit> dots = testing_support::drawnOutfits(*g.get());
        ASSERT_EQ(dots.size(), 1u) << c.what;
        EXPECT_EQ(dots[0].outfit, c.outfit) << c.what;
        EXPECT_EQ(dots[0].index, c.selected) << c.what;
        EXPECT_EQ(dots[0].rect, (ScreenRect{195, 50, 10, 10})) << c.what;
    }
}

TEST_F(EditorPaintTest, ANewCharactersFirstRowMapsToItsLists) {
    A::currentItemGroup = kNewCharacterGroup;
    A::selectedCawEditorMenuList = 0;
    markItem(A::CAW_ITEM_NEW_UNLOCKS[0], CawItem::HAIR_STYLES);
    markItem(A::CAW_ITEM_LOCKED, CawItem::NAME);
    markItem(A::CAW_ITEM_LOCKED, CawItem::SHIRTS); // what index 3 would be without the mapping
    std::vector<int> outfits;
    for (int i = 0; i < 8; ++i) {
        g->clear();
        A::paintOptionDotCaw(100 + 22 * i, 11, 0, i, 0, true);
        const auto dots = testing_support::drawnOutfits(*g.get());
        ASSERT_EQ(dots.size(), 1u);
        outfits.push_back(dots[0].outfit);
    }
    EXPECT_EQ(outfits, (std::vector<int>{kDotPlain, kDotPlain, kDotPlain, kDotNew, kDotPlain, kDotPlain,
                                         kDotPlain, kDotLocked}));
}

// The arrows: none for a one-entry list; pressed and stepping the list on a press;
// drawn idle and inert while the dots' pointer handling is switched off.
TEST_F(EditorPaintTest, ArrowsByListAndPointerHandling) {
    struct Case {
        const char* what;
        int group;
        bool second;
        int arrows;
    };
    const Case cases[] = {
        {"a new character's eight lists", kNewCharacterGroup, false, 2},
        {"the name group's one list", CawItem::GROUP_NAME, false, 0},
        {"the seven hair styles", CawItem::GROUP_HAIR, true, 2},
    };
    for (const Case& c : cases) {
        g->clear();
        A::currentItemGroup = c.group;
        A::selectedCawEditorMenuList = 0;
        A::selectedCawEditorSubMenuList = 0;
        A::secondCawEditorLevel = c.second;
        if (c.second)
            A::cawSecondLevelStartId = firstChoiceOfList(CawItem::HAIR_STYLES);
        A::paintCawEditor(0, false, true, false);
        EXPECT_EQ(drawn(kLeftArrow).size() + drawn(kRightArrow).size(), std::size_t(c.arrows)) << c.what;
        EXPECT_TRUE(drawn(kLeftArrow).empty() || drawn(kLeftArrow)[0].rect == (ScreenRect{11, 146, 10, 10}))
            << c.what;
    }

    // A tap 30 px left of the right arrow (within its 32-px margin).
    A::currentItemGroup = kNewCharacterGroup;
    A::secondCawEditorLevel = false;
    startTouch();
    for (bool inert : {false, true}) {
        A::doNotHandleCawEditorDotPointerSupport = inert;
        A::selectedCawEditorMenuList = 2;
        std::vector<int> times;
        touch->onFrame = [&] {
            g->clear();
            A::paintCawEditor(0, false, true, false);
            times.push_back(drawn(kRightArrow).at(0).index);
        };
        touch->press(452 - 30, 151).frame().release(452 - 30, 151).frame().frame();
        touch->onFrame = nullptr;
        if (inert) {
            EXPECT_EQ(times, (std::vector<int>{1, 1, 1}));
            EXPECT_EQ(A::selectedCawEditorMenuList, 2);
        } else {
            EXPECT_EQ(times, (std::vector<int>{0, 0, 1})) << "pressed while touched";
            EXPECT_EQ(A::selectedCawEditorMenuList, 3) << "one step, on the release";
        }
    }
}

// The name strip: the typed buffer in mode 1; in mode 0 the stored name only at the
// first level with the name highlighted and the preview shown.
TEST_F(EditorPaintTest, TheNameStripByModeAndLevel) {
    A::CAW_NAME[0] = krox::test::str(u"STORED");
    A::sb->setLength(0);
    A::sb->append(krox::test::str(u"TYPED"));
    struct Case {
        const char* what;
        int mode, entry;
        bool second, preview;
        std::vector<std::u16string> strip;
    };
    const Case cases[] = {
        {"keyboard", 1, kNameEntry, false, false, {u"TYPED"}},
        {"lists, the name highlighted", 0, kNameEntry, false, true, {u"STORED"}},
        {"lists without the preview", 0, kNameEntry, false, false, {}},
        {"lists, another entry", 0, kBodyTypeEntry, false, true, {}},
        {"lists at the second level", 0, kNameEntry, true, true, {}},
    };
    for (const Case& c : cases) {
        g->clear();
        A::currentItemGroup = kNewCharacterGroup;
        A::selectedCawEditorMenuList = c.entry;
        A::secondCawEditorLevel = c.second;
        A::paintCawEditor(static_cast<std::int8_t>(c.mode), false, false, c.preview);
        EXPECT_EQ(nameStrip(), c.strip) << c.what;
    }
}

// Behind a message the editor is repainted in its last mode, without the arrows and
// without the preview (whose absence the name strip shows).
TEST_F(EditorPaintTest, BackgroundKind5RepaintsTheLastMode) {
    A::CAW_NAME[0] = krox::test::str(u"STORED");
    A::currentItemGroup = kNewCharacterGroup;
    A::selectedCawEditorMenuList = kNameEntry;
    A::_currentView = View::CawEditor;
    A::paintCawEditor(0, true, true, true);
    ASSERT_EQ(drawn(kRightArrow).size(), 1u);
    ASSERT_EQ(nameStrip().size(), 1u);
    g->clear();
    A::paintBackground(5);
    EXPECT_EQ(A::lastType, 0);
    EXPECT_TRUE(A::lastShowInfo);
    EXPECT_TRUE(filled({0, 0, 480, 7}, 0x212121)) << "the gradient's first band";
    EXPECT_TRUE(drawn(kLeftArrow).empty());
    EXPECT_TRUE(drawn(kRightArrow).empty());
    EXPECT_TRUE(nameStrip().empty());

    // The keyboard's mode keeps its keys behind the message.
    A::paintCawEditor(1, false, false, false);
    g->clear();
    A::paintBackground(5);
    EXPECT_EQ(A::lastType, 1);
    EXPECT_FALSE(drawn(40).empty()) << "the backspace key";
}

// View 77: the picker with the busy indicator at the screen's centre at the tick's
// time, and neither soft keys nor the pointer flash of view 75.
TEST_F(EditorPaintTest, ThePickedColoursLoadingView) {
    A::currentItemGroup = kNewCharacterGroup;
    A::selectedCawEditorMenuList = 4; // the hair colour
    A::_currentView = View::CawColorPicker;
    game->hook_initCawColorPicker();
    A::tickNumber = 5;
    A::_currentCommands[defaultpkg::CommandSlot::SECONDARY] = kBackCommand;
    A::_loadedStrings[kBackCommand + kCommandLabels] = krox::test::str(u"Back");
    A::_currentView = View::LoadPickedColor;
    game->paintView_LoadPickedColor();
    const auto busy = drawn(kBusy);
    ASSERT_EQ(busy.size(), 1u);
    EXPECT_EQ(busy[0].rect, (ScreenRect{235, 155, 10, 10}));
    EXPECT_EQ(busy[0].index, 5);
    EXPECT_EQ(busy[0].clip, (ScreenRect{0, 0, 480, 320}));
    EXPECT_EQ(A::lastType, 2);
    const std::set<int> loading = outfitsDrawn();

    g->clear();
    A::_currentView = View::CawColorPicker;
    game->paintView_CawColorPicker();
    const std::set<int> picker = outfitsDrawn();
    EXPECT_FALSE(picker.count(kBusy));
    std::set<int> keysOnlyIn75;
    for (int id : picker)
        if (!loading.count(id))
            keysOnlyIn75.insert(id);
    EXPECT_FALSE(keysOnlyIn75.empty()) << "view 75's soft key";
    for (int id : loading)
        EXPECT_TRUE(id == kBusy || picker.count(id)) << "outfit " << id << " only in view 77";
}

// The main keys' frames by view: in view 75 the selected key is framed white and pops
// up when pressed again; in views 76 and 77 it keeps the light grey frame, as does
// the key of the colour on the preview.
TEST_F(EditorPaintTest, MainKeyStatesByView) {
    A::currentItemGroup = kNewCharacterGroup;
    A::selectedCawEditorMenuList = 4; // the hair colour
    A::_currentView = View::CawColorPicker;
    game->hook_initCawColorPicker();
    const int x = 15 + 2 * 30, y = 59; // main key 2
    struct Case {
        const char* what;
        int view, pointer;
        int frame;  // the colour of the key's top frame line, or -1
        bool popUp; // the funnel above it
    };
    const Case cases[] = {
        {"75, selected", View::CawColorPicker, -1, 0xFFFFFF, false},
        {"75, selected and pressed", View::CawColorPicker, 2, -1, true},
        {"76, selected", View::CawSubColorPicker, -1, 0xCCCCCC, false},
        {"77, selected", View::LoadPickedColor, -1, 0xCCCCCC, false},
        {"76, selected and pressed", View::CawSubColorPicker, 2, -1, true},
    };
    for (const Case& c : cases) {
        g->clear();
        A::_currentView = c.view;
        A::selectedMainColor = 2;
        A::pointerSelectedMainColor = c.pointer;
        A::pointerSelectedSubColor = -1;
        A::lastCawColorLoaded = 0; // main colour 0 on the preview
        A::paintColorPicker();
        if (c.frame >= 0) {
            EXPECT_TRUE(filled({x + 1, y - 1, 27, 1}, c.frame)) << c.what;
        }
        bool popUp = false;
        for (const DrawCall& t : g->ofKind(DrawKind::FillTriangle))
            popUp |= t.points == std::vector<int>{x - 1, y, x - 10, y - 55, x + 29 + 9, y - 55};
        EXPECT_EQ(popUp, c.popUp) << c.what;
        EXPECT_TRUE(filled({15 + 1, y - 1, 27, 1}, 0xCCCCCC)) << c.what << ": the shown colour's key";
    }
}

} // namespace
