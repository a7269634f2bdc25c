// The colour picker under scripted touches over the sample bundle's item tree: the
// grids' layout and inclusive hit areas, the skin's main-only grid, the shade picker's
// rules, the load requests and the stored entry on apply and decline.

#include <gtest/gtest.h>

#include <optional>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/IndexBuffer.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "support/CareerFixture.h"
#include "support/PointerScript.h"

namespace {

namespace CawItem = defaultpkg::CawItem;
namespace View = defaultpkg::View;
namespace Trigger = defaultpkg::Trigger;
namespace CommandSlot = defaultpkg::CommandSlot;
// Command values placed in the primary and secondary slots; the picker posts them as
// `_lastTrigger`, so accepting shows up as kOk and leaving the shade picker shows up as kReturn.
constexpr int kOk = 0, kReturn = 7;

// Combines the career fixture with a pointer script on the platform loop, and resets the picker's
// statics before each test so that no test depends on the state an earlier one left.
class ColorPickerTest : public testing_support::CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Created only after the base SetUp has succeeded, because the script needs
        // `platform.loop`; it is held in an optional so it can be built this late.
        touch.emplace(platform.loop);
        A::_currentCommands[CommandSlot::PRIMARY] = kOk;
        A::_currentCommands[CommandSlot::SECONDARY] = kReturn;
        A::_lastTrigger = Trigger::NONE;
        // Cleared here because the release tests below read this flag after accepting a shade.
        A::subColorAlreadySelected = false;
    }
    // Opens the picker on list `list` of `group` with the slot holding `entry`.
    void open(int group, int list, int entry, int view = View::CawColorPicker) {
        A::currentItemGroup = group;
        A::selectedCawEditorMenuList = list;
        // Chooses the table by group: body and hair have their own tables, and any other group
        // falls to the outfit table.
        A::Array<A::Array<std::int16_t>> slots = group == CawItem::GROUP_BODY   ? A::CAW_BODY
                                                 : group == CawItem::GROUP_HAIR ? A::CAW_HAIR
                                                                                : A::CAW_OUTFIT;
        // An entry packs the main colour in its low byte and the shade from bit 8 up. For example,
        // 1 + (12 << 8) = 3073 is main colour 1 with shade 12.
        slots[0][list] = static_cast<std::int16_t>(entry);
        A::_currentView = view;
        // Init runs before enter. The trigger is then cleared so that anything posted while
        // opening is not mistaken for a test's result.
        game->hook_initCawColorPicker();
        game->hook_enterCawColorPicker();
        A::_lastTrigger = Trigger::NONE;
    }
    // A tap at (x, y), the picker ticking on each of its frames.
    void tap(int x, int y) {
        // Runs a picker tick on every frame, so the press and the release are each seen by their
        // own tick.
        touch->onFrame = [this] { game->hook_tickCawColorPicker(); };
        touch->press(x, y).frame();
        touch->release(x, y).frame();
        touch->onFrame = nullptr;
    }
    // Main keys sit on a 4-column grid with a 30 px pitch starting at (15, 59). Key 5 starts at
    // (45, 89).
    static int mainKeyX(int k) { return 15 + k % 4 * 30; }
    static int mainKeyY(int k) { return 59 + k / 4 * 30; }
    // Shade keys sit on a 5-column grid with a 24 px pitch starting at (15, 129). Shade 12 starts
    // at (63, 177).
    static int shadeKeyX(int s) { return 15 + s % 5 * 24; }
    static int shadeKeyY(int s) { return 129 + s / 5 * 24; }

    std::optional<testing_support::PointerScript> touch;
};

TEST_F(ColorPickerTest, LayoutOfTheShippedPalettes) {
    open(CawItem::GROUP_HAIR, 1, 0);
    EXPECT_EQ(A::rowCount, 2);
    EXPECT_EQ(A::colorPickerBgHeight, 61);
    EXPECT_EQ(A::colorPickerStartX, 15);
    EXPECT_EQ(A::colorPickerStartY, 59);
    EXPECT_EQ(A::subColorPickerStartX, 15);
    EXPECT_EQ(A::subColorPickerStartY, 129);
    // The key widths are 29 and 23, one less than the pitches, because the hit areas include both
    // edges: 15..44 covers exactly 30 px.
    EXPECT_EQ(A::colorKeyWidth, 29);
    EXPECT_EQ(A::subColorPickerColorKeyWidth, 23);
    EXPECT_EQ(A::colors, A::PALETTE);
}

TEST_F(ColorPickerTest, HitAreasIncludeBothEdges) {
    open(CawItem::GROUP_HAIR, 1, 0);
    // Worked edges. (44, 59) is main 0's last column and 45 starts main 1. (134, 118) is the last
    // pixel of main 7, from 105 = 15 + 3·30 and 89 = 59 + 30. (134, 272) is shade 29, the corner
    // of a 5×6 grid. (15, 128) falls between the two grids and hits neither.
    const struct {
        int x, y, main, shade;
    } cases[] = {
        {15 + 29, 59, 0, -1},         {15 + 30, 59, 1, -1},  {14, 59, -1, -1},
        {105 + 29, 89 + 29, 7, -1},   {15 + 23, 129, -1, 0}, {15 + 24, 129, -1, 1},
        {111 + 23, 249 + 23, -1, 29}, {15, 128, -1, -1},
    };
    for (const auto& c : cases) {
        touch->press(c.x, c.y).frame();
        // The handler is called directly on the press, without a tick, so only the hit test is
        // exercised.
        A::handleColorPickerPointer();
        EXPECT_EQ(A::pointerSelectedMainColor, c.main) << c.x << "," << c.y;
        EXPECT_EQ(A::pointerSelectedSubColor, c.shade) << c.x << "," << c.y;
        // The release and its frames come before the next case's press, so each case starts with
        // the pointer up.
        touch->release(c.x, c.y).frame().frame();
    }
}

TEST_F(ColorPickerTest, SkinTakesMainColoursOnReleaseOnly) {
    open(CawItem::GROUP_BODY, 1, 2);
    // The body group's list shows the skin colours and starts on the entry's main colour, 2.
    EXPECT_EQ(A::colors, A::SKIN_COLORS);
    EXPECT_EQ(A::selectedMainColor, 2);
    // The shade grid neither answers nor holds a choice.
    touch->press(shadeKeyX(12) + 5, shadeKeyY(12) + 5).frame();
    A::handleColorPickerPointer();
    EXPECT_EQ(A::pointerSelectedSubColor, -1);
    touch->release(shadeKeyX(12) + 5, shadeKeyY(12) + 5).frame().frame();

    touch->press(mainKeyX(5) + 3, mainKeyY(5) + 3).frame();
    A::handleColorPickerPointer();
    // While the finger is held the selection does not change; it changes only on the release's
    // tick.
    EXPECT_EQ(A::selectedMainColor, 2) << "held: not applied";
    touch->release(mainKeyX(5) + 3, mainKeyY(5) + 3).frame();
    game->hook_tickCawColorPicker();
    EXPECT_EQ(A::selectedMainColor, 5);
    // The release only marks the item as unloaded. The load request (COLOR_PICKED) is posted on
    // the following tick, with no shade bits.
    EXPECT_FALSE(A::cawItemLoaded);
    touch->frame();
    game->hook_tickCawColorPicker();
    EXPECT_EQ(A::_lastTrigger, Trigger::COLOR_PICKED);
    EXPECT_EQ(A::lastCawColorLoaded, 5);

    // The same colour again, now shown, accepts it.
    A::_lastTrigger = Trigger::NONE;
    // Marks the requested load as finished, so a tap on the colour already shown counts as
    // acceptance.
    A::cawItemLoaded = true;
    tap(mainKeyX(5) + 3, mainKeyY(5) + 3);
    EXPECT_EQ(A::_lastTrigger, kOk);
}

TEST_F(ColorPickerTest, ShadePickerRules) {
    // A main colour in view 76 selects it and leaves with the secondary command.
    open(CawItem::GROUP_OUTFIT, 1, 1 + (3 << 8), View::CawSubColorPicker);
    // In this view a main key acts on the press itself: it selects colour 4 and posts the
    // secondary command at once.
    touch->press(mainKeyX(4) + 1, mainKeyY(4) + 1).frame();
    A::handleColorPickerPointer();
    EXPECT_EQ(A::selectedMainColor, 4);
    EXPECT_EQ(A::_lastTrigger, kReturn);
    touch->release(mainKeyX(4) + 1, mainKeyY(4) + 1).frame().frame();

    // Entering the shade picker after a new main colour starts on shade 12 and loads.
    A::_lastTrigger = Trigger::NONE;
    // Main colour 6 differs from the stored 1, so the picker starts on shade 12 and requests 6 +
    // (12 << 8) = 3078.
    A::selectedMainColor = 6;
    game->hook_initCawSubColorPicker();
    EXPECT_EQ(A::selectedSubColor, 12);
    EXPECT_EQ(A::lastCawColorLoaded, 6 + (12 << 8));
    EXPECT_EQ(A::_lastTrigger, Trigger::COLOR_PICKED);

    // Back on the stored main colour it opens on the stored shade.
    A::_lastTrigger = Trigger::NONE;
    // On the stored main colour the stored shade, 3, comes back.
    A::selectedMainColor = 1;
    game->hook_initCawSubColorPicker();
    EXPECT_EQ(A::selectedSubColor, 3);
}

TEST_F(ColorPickerTest, ReleasingTheShownShadeAccepts) {
    open(CawItem::GROUP_HAIR, 1, 1 + (12 << 8));
    // The tap lands at (65, 179), inside shade 12, which is the shade already shown, so it
    // accepts.
    tap(shadeKeyX(12) + 2, shadeKeyY(12) + 2);
    EXPECT_EQ(A::_lastTrigger, kOk);
    EXPECT_TRUE(A::cawItemLoaded);
    EXPECT_TRUE(A::subColorAlreadySelected);
}

TEST_F(ColorPickerTest, AnotherShadeRequestsALoadOnTheNextTick) {
    open(CawItem::GROUP_HAIR, 1, 1 + (12 << 8));
    // Shade 7 starts at (63, 153), since 7 % 5 = 2 and 7 / 5 = 1.
    touch->press(shadeKeyX(7) + 2, shadeKeyY(7) + 2).frame();
    game->hook_tickCawColorPicker();
    touch->release(shadeKeyX(7) + 2, shadeKeyY(7) + 2).frame();
    game->hook_tickCawColorPicker();
    EXPECT_EQ(A::selectedSubColor, 7);
    EXPECT_FALSE(A::cawItemLoaded);
    // The release's tick selects the shade and marks the item unloaded. The load request waits one
    // more tick and then asks for 1 + (7 << 8) = 1793.
    EXPECT_EQ(A::_lastTrigger, Trigger::NONE) << "not in the release's own tick";
    touch->frame();
    game->hook_tickCawColorPicker();
    EXPECT_EQ(A::_lastTrigger, Trigger::COLOR_PICKED);
    EXPECT_EQ(A::lastCawColorLoaded, 1 + (7 << 8));
}

TEST_F(ColorPickerTest, ApplyStoresThePreviewedMainColour) {
    open(CawItem::GROUP_HAIR, 1, 1 + (12 << 8));
    // A new main colour without a shade: the preview still shows main 1.
    touch->press(mainKeyX(3) + 2, mainKeyY(3) + 2).frame();
    A::handleColorPickerPointer();
    EXPECT_EQ(A::selectedMainColor, 3);
    game->hook_applyCawColorPickerChanges();
    // Apply stores what the preview shows, not the selection, so the slot keeps 1 + (12 << 8).
    EXPECT_EQ(A::CAW_HAIR[0][1], 1 + (12 << 8));
    EXPECT_EQ(A::_lastTrigger, Trigger::NONE);
}

TEST_F(ColorPickerTest, DeclineRestoresTheStoredColour) {
    open(CawItem::GROUP_OUTFIT, 3, 2 + (5 << 8));
    // Simulates a preview of 4 + (9 << 8) that differs from the stored 2 + (5 << 8), so declining
    // restores the selection and asks for a rebuild.
    A::selectedMainColor = 4;
    A::selectedSubColor = 9;
    A::lastCawColorLoaded = 4 + (9 << 8);
    game->hook_declineCawColorPickerChanges();
    EXPECT_EQ(A::selectedMainColor, 2);
    EXPECT_EQ(A::selectedSubColor, 5);
    EXPECT_EQ(A::_lastTrigger, Trigger::EDITOR_CHANGES_DONE);

    A::_lastTrigger = Trigger::NONE;
    // Now the preview equals the stored entry, so declining needs no rebuild.
    A::lastCawColorLoaded = 2 + (5 << 8);
    game->hook_declineCawColorPickerChanges();
    EXPECT_EQ(A::_lastTrigger, Trigger::NONE) << "the preview already shows it";
}

TEST_F(ColorPickerTest, ColourableListsAndTheShadePredicate) {
    const struct {
        int group, list;
        bool colourable;
    } cases[] = {
        {CawItem::GROUP_BODY, 1, true},     {CawItem::GROUP_BODY, 3, false},
        {CawItem::GROUP_OUTFIT, 1, true},   {CawItem::GROUP_OUTFIT, 3, true},
        {CawItem::GROUP_HAIR, 3, true},     {CawItem::GROUP_HAIR, 0, false},
        {CawItem::GROUP_TATTOO, 1, false},  {6, 1, true} /* a new character's skin */,
        {6, 4, true} /* its hair colour */, {6, 7, false} /* its name */,
    };
    for (const auto& c : cases) {
        A::currentItemGroup = c.group;
        A::selectedCawEditorMenuList = c.list;
        EXPECT_EQ(game->hook_isCawColorPickerNeeded(), c.colourable) << c.group << " " << c.list;
        // With the fixture's state, the shade predicate answers false in every case.
        EXPECT_FALSE(game->hook_isSubColorPickerNeeded());
    }
}

TEST_F(ColorPickerTest, TheLoadEndsAfterASecondInTheView) {
    open(CawItem::GROUP_HAIR, 1, 1 + (12 << 8));
    A::selectedSubColor = 4;
    // Starts the view clock now and disables the timeout, so only the minimum view time can end
    // the load.
    A::_entryTime = A::_clock->getTime();
    A::_timeout = A::NO_TIMEOUT;
    A::m3gCharacter1Texture = nullptr;
    // Nothing to build in this fixture: only the view time holds the load.
    touch->frame();
    game->hook_tickLoadPickedColor();
    EXPECT_EQ(A::_lastTrigger, Trigger::NONE);
    // Up to 17 more frames, stopping at the first trigger. The test then checks that more than
    // 1000 ms have passed and that the result combines main 1 with shade 4: 1 + (4 << 8) = 1025.
    for (int i = 0; i < 17 && A::_lastTrigger == Trigger::NONE; ++i) {
        touch->frame();
        game->hook_tickLoadPickedColor();
    }
    EXPECT_EQ(A::_lastTrigger, Trigger::LOADED);
    EXPECT_GT(A::_clock->getTime() - A::_entryTime, 1000);
    EXPECT_EQ(A::lastCawColorLoaded, 1 + (4 << 8));
}

// Operation 78: the picked colour's load shows the held texture again when the look's
// key is the one it was built from, and lets it go for any other colour.
TEST_F(ColorPickerTest, ThePickedColoursLoadReusesTheHeldTextureByItsKey) {
    namespace m3g = javax::microedition::m3g;
    constexpr int kSubmeshes = 28;
    // A mesh with 28 index buffers and 28 empty appearance slots, so the load's per-submesh
    // assignment can be checked.
    A::m3gCharacter = new m3g::Mesh(nullptr, m3g::Mesh::IndexBuffers::create(kSubmeshes),
                                    m3g::Mesh::Appearances::create(kSubmeshes));
    A::m3gCharacterApp = new m3g::Appearance();
    const com::velmora::memory::Reference<m3g::Texture2D> held =
        new m3g::Texture2D(new m3g::Image2D(m3g::Image2D::RGB, 8, 8));
    open(CawItem::GROUP_HAIR, 1, 1 + (12 << 8));
    A::initCawWrestler(A::player, 0);
    // The first enter builds the texture pieces of the colour shown, and their checksum becomes
    // the key.
    game->hook_enterLoadPickedColor(); // the look of the shown colour
    const std::int64_t key = A::calculateChecknum(A::player->texturePieces);

    // Holds a texture whose key matches the current look. A min load time of 0 shows whether the
    // load was skipped, which leaves it at -1.
    A::m3gCharacter1Texture = held;
    A::m3gLoadedCharacter1Texture = key;
    A::cawItemMinLoadTime = 0;
    game->hook_enterLoadPickedColor();
    EXPECT_EQ(A::cawItemMinLoadTime, -1);
    EXPECT_EQ(A::m3gCharacter1Texture, held);
    EXPECT_EQ(A::m3gCharacterApp->getTexture(0), held);
    for (int i = 0; i < kSubmeshes; ++i) {
        // Submesh i is shown when bit i + 1 of the mask is set. Bit 1, for example, governs
        // submesh 0.
        const bool shown = (A::player->submeshMask >> (i + 1) & 1) != 0;
        EXPECT_EQ(A::m3gCharacter->getAppearance(i), shown ? A::m3gCharacterApp.get() : nullptr) << i;
    }

    // Another shade: another look, built anew.
    A::m3gCharacterApp->setTexture(0, nullptr);
    // Shade 4 changes the texture pieces and therefore the checksum, so the held texture is let go
    // rather than reused.
    A::selectedSubColor = 4;
    game->hook_enterLoadPickedColor();
    EXPECT_NE(A::calculateChecknum(A::player->texturePieces), key);
    EXPECT_EQ(A::m3gCharacter1Texture, nullptr);
    EXPECT_EQ(A::m3gCharacterApp->getTexture(0), nullptr);
}

} // namespace
