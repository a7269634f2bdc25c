// Created wrestlers walked by touch in the headless game (tests/support/Walk.h), seeded
// with saved games (tests/support/SavedGames.h) and captured as
// editor/<walk>-<step>-<View>.png (kept under $KROX_KEEP_FRAMES): deleting a slot from
// the wrestler menu, the no-room alert with five slots, the character menu with a
// locked group and a renamed wrestler saved and found again after a restart, a first
// career's wrestler shaped in the editor, and a shirt colour previewed and declined.
//
// The editor's dots, arrows, colour keys and keyboard keys are tapped by position.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "support/SavedGames.h"
#include "support/Walk.h"

namespace {

using krox::test::LibpngImage;
using krox::test::Walk;
using shell::Point;
using testing_support::SavedGame;
using testing_support::SavedGames;
using testing_support::SavedSlot;
namespace at = shell::at;

// Each walk ends within a minute and a half; a hung one is ended then.
constexpr int kEditorWalkSeconds = 90;

// A first career walks the whole editor and saves: two minutes at most.
constexpr int kFirstCareerSeconds = 120;

// The editor's first-level dots (a new character's eight: three body lists, four hair
// lists, the name) and its second-level row.
constexpr int kEditorDots = 8;
constexpr int kSkinDot = 1, kHairStyleDot = 3, kHairColorDot = 4, kNameDot = 7;
constexpr int kHairStyles = 7;
constexpr int kChosenSkin = 2; // the skin colour chosen
Point editorDot(int i) {
    return at::carouselDot(i, kEditorDots, 4);
}
Point editorSubDot(int i, int count) {
    return at::carouselDot(i, count, at::wrestlerSubMenuDots);
}
// An outfit group's dots: eight lists, the shirt and its colour first.
constexpr int kOutfitDots = 8;
constexpr int kShirtDot = 0, kShirtColorDot = 1;
constexpr int kShirts = 7, kOtherShirt = 2;
constexpr int kStoredShirtColor = 5 + (20 << 8), kOtherShade = 7;
Point outfitDot(int i) {
    return at::carouselDot(i, kOutfitDots, 4);
}
// The colour picker's keys: main colours 29 x 29 on a 30 px pitch from (15, 59), four
// to a row; shades 23 x 23 on a 24 px pitch from (15, 129), five to a row.
Point pickerMainKey(int k) {
    return {15 + 30 * (k % 4) + 14, 59 + 30 * (k / 4) + 14};
}
Point pickerShadeKey(int s) {
    return {15 + 24 * (s % 5) + 11, 129 + 24 * (s / 5) + 11};
}

// The name keyboard's key of a letter: three rows of eleven 29 x 31 cells from
// (77, 72); backspace ends the first row, enter covers the last two cells of rows 1-2.
Point nameKeyCell(int row, int column) {
    return {77 + 29 * column + 14, 72 + 31 * row + 15};
}
Point nameKey(char c) {
    static const std::string rows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM.-"};
    for (int r = 0; r < 3; ++r) {
        const auto column = rows[r].find(c);
        if (column != std::string::npos)
            return nameKeyCell(r, static_cast<int>(column));
    }
    return {0, 0};
}
const Point kNameBackspace = nameKeyCell(0, 10);
const Point kNameEnter = nameKeyCell(1, 9);
// The scroll arrows of the character menu's list.
constexpr Point kCharacterListUp{240, 156};
constexpr Point kCharacterListDown{240, 263};

// Taps on the name keyboard, 0.3 s apart: letters, '\b' backspace and '\n' enter. The
// first waits half a second, as a tap on a screen just shown does.
void typeOnNameKeyboard(Walk& walk, const std::string& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const char c = keys[i];
        walk.tapOnly(c == '\b' ? kNameBackspace : c == '\n' ? kNameEnter : nameKey(c), i == 0 ? 0.5 : 0.3);
    }
}

// A key held down by a finger of its own for a captured frame, then released on it (which
// types it): rules armed on `view`, which the walk turns off later.
void holdKeyForACapture(Walk& walk, const std::string& view, Point p, const std::string& label) {
    const std::string finger = " 2 " + std::to_string(p.x) + " " + std::to_string(p.y);
    walk.on(view, "down" + finger, 0.2).onCapture(view, label, 0.5).on(view, "up" + finger, 0.8);
}

// The picker's palettes as the game holds them.
struct EditorPalettes {
    std::vector<std::uint32_t> hair, skin;
    std::string error;

    EditorPalettes() {
        using defaultpkg::AppZEBKROX;
        defaultpkg::StaticData::__clinit();
        for (int i = 0; i < AppZEBKROX::PALETTE->length; ++i)
            hair.push_back(static_cast<std::uint32_t>(AppZEBKROX::PALETTE[i]));
        for (int i = 0; i < AppZEBKROX::SKIN_COLORS->length; ++i)
            skin.push_back(static_cast<std::uint32_t>(AppZEBKROX::SKIN_COLORS[i]));
        defaultpkg::StaticData::__clfinalize();
        if (hair.size() != 8 || skin.size() != 8)
            error = "eight main colours each";
    }
};
const EditorPalettes& editorPalettes() {
    static const EditorPalettes p;
    return p;
}

SavedSlot savedSlotNamed(const std::string& name) {
    SavedSlot slot;
    slot.name = name;
    return slot;
}

class EditorWalkTest : public krox::test::WalkTest {
protected:
    std::string documents() const { return (dir / "documents").string(); }

    // The panel of a question (the alert box's light rim) or of a notice (the text
    // panel's top edge).
    enum class Panel { ALERT, TEXT };
    void expectPanel(const std::string& capture, Panel panel) {
        const LibpngImage image = frame(capture);
        if (panel == Panel::ALERT)
            EXPECT_TRUE(close(pixel(image, 28 + 1, 78 + 40), 0xE3E3E3)) << capture << ": the alert box's rim";
        else
            EXPECT_TRUE(close(pixel(image, 40, 64), 0x707070)) << capture << ": the panel's edge";
    }
    // A bar that starts from the middle shows its lit left end piece at first.
    void expectBar(const std::string& capture) {
        const std::uint32_t end = pixel(frame(capture), 48, at::barFirstPiece.y);
        EXPECT_GT(int(end & 0xFF), int(end >> 16 & 0xFF) + 60) << capture << ": the bar's lit end";
    }
    // The picker's main keys, each swatch's centre in its palette entry.
    void expectMainKeys(const LibpngImage& image, const std::vector<std::uint32_t>& palette,
                        const char* what) {
        for (int k = 0; k < static_cast<int>(palette.size()); ++k)
            EXPECT_EQ(pixel(image, pickerMainKey(k).x, pickerMainKey(k).y), palette[k])
                << what << " key " << k;
    }
    // Through the career to the wrestler menu of the saved slots.
    static Walk& toWrestlerMenu(Walk& walk) {
        return walk.boot()
            .tap(at::menuItem(0, 5), "GameModeMenu")
            .tap(at::menuItem(0, 4), "LoadWrestlerMenu")
            .await("WrestlerMenu", true, 20);
    }
};

// Two slots: the second is chosen, "Delete" asked and declined, then confirmed; the
// wrestler menu comes back with the first slot alone, which the game file keeps.
TEST_F(EditorWalkTest, DeletingASlot) {
    ASSERT_EQ(SavedGames::write(documents(), {{savedSlotNamed("ACE"), savedSlotNamed("BLAZE")}}), "");
    Walk walk("editor", "delete", kEditorWalkSeconds);
    toWrestlerMenu(walk)
        .tapOnly(at::carouselDot(1, 3, 4))
        .await("LoadWrestler", false)
        .await("WrestlerMenu")
        .tap(at::centreButton, "WrestlerSubMenu")
        .tapOnly(at::carouselDot(1, 2, at::wrestlerSubMenuDots))
        .tap(at::centreButton, "CawDeleteAlert")
        .tap(at::lowerSoftkey, "WrestlerSubMenu")
        .tap(at::centreButton, "CawDeleteAlert")
        .tap(at::upperSoftkey, "DeleteCaw")
        .await("LoadWrestlerMenu")
        .await("WrestlerMenu", true, 20)
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    expectPanel(walk.captureOf("CawDeleteAlert"), Panel::ALERT);
    expectBar(walk.captureOf("DeleteCaw"));

    const auto read = SavedGames::read(documents());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->slots.size(), 1u);
    EXPECT_EQ(read->slots[0].name, "ACE");
}

// Two slots beside an options file of 0 bytes: the start says the options are damaged
// and that the game file's two wrestlers are kept, and the career lists them (the
// second one chosen) instead of asking for a first wrestler.
TEST_F(EditorWalkTest, AnEmptyOptionsFileKeepsTheWrestlers) {
    ASSERT_EQ(SavedGames::write(documents(), {{savedSlotNamed("ACE"), savedSlotNamed("BLAZE")}}), "");
    std::ofstream(dir / "documents" / "kroxgd.rs", std::ios::binary).flush();
    Walk walk("editor", "options-damaged", kEditorWalkSeconds);
    toWrestlerMenu(walk)
        .tapOnly(at::carouselDot(1, 3, 4))
        .await("LoadWrestler", false)
        .await("WrestlerMenu")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    EXPECT_NE(
        output.find("the options file \"kroxgd.rs\" is damaged and was not read; the defaults apply (the "
                    "game file's 2 created wrestlers are kept)"),
        std::string::npos)
        << output;
    EXPECT_EQ(std::filesystem::file_size(dir / "documents" / "kroxgd.rs"), 0u) << "kept until a save";
    testing::internal::CaptureStderr(); // the same line again
    const auto read = SavedGames::read(documents());
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->slots.size(), 2u);
    EXPECT_EQ(read->slots[1].name, "BLAZE");
}

// Five slots: the new-wrestler entry has no room and says so.
TEST_F(EditorWalkTest, NoRoomForASixthWrestler) {
    std::vector<SavedSlot> slots;
    for (const char* name : {"ACE", "BLAZE", "COBRA", "DUNE", "EMBER"})
        slots.push_back(savedSlotNamed(name));
    ASSERT_EQ(SavedGames::write(documents(), {slots}), "");
    Walk walk("editor", "no-room", kEditorWalkSeconds);
    toWrestlerMenu(walk)
        .tapHere(at::carouselDot(5, 6, 4), "WrestlerMenu") // the new entry: no model to load
        .tap(at::centreButton, "NoRoomForNewAlert")
        .tap(at::centreButton, "WrestlerMenu")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    expectPanel(walk.captureOf("NoRoomForNewAlert"), Panel::ALERT);
}

// A slot at fame 0 with a style: the career menu's character entry, the character
// menu, the locked tattoo group, then the name: an empty name and a roster wrestler's
// name refused, "RENAMED" accepted, saved on closing the editor and back to the career
// menu. A restart with the same documents lists the slot under its new name.
TEST_F(EditorWalkTest, TheCharacterMenuAndARenamedWrestler) {
    SavedSlot slot = savedSlotNamed("ACE");
    slot.style = 2;
    ASSERT_EQ(SavedGames::write(documents(), {{slot}}), "");
    Walk walk("editor", "rename", kEditorWalkSeconds);
    toWrestlerMenu(walk)
        .tap(at::centreButton, "WrestlerSubMenu")
        .tap(at::centreButton, "LoadCareerMenu", false)
        .await("CareerMenu")
        .tap(at::careerListItem(1, 3), "LoadCharacterMenu", false)
        .await("CharacterMenu")
        .tapOnly(kCharacterListDown)
        .tapOnly(kCharacterListDown, 0.3)
        .tapOnly(kCharacterListDown, 0.3)
        .tapHere(kCharacterListDown, "CharacterMenu") // the tattoos, locked at fame 0
        .tap(at::careerListItem(0, 6), "CharacterGroupLocked")
        .tap(at::centreButton, "CharacterMenu")
        .tapOnly(kCharacterListUp)
        .tapOnly(kCharacterListUp, 0.3)
        .tapOnly(kCharacterListUp, 0.3)
        .tapHere(kCharacterListUp, "CharacterMenu") // the name
        .tap(at::careerListItem(0, 6), "LoadCawEditor", false)
        .await("CawVirtualKeyboard", false);
    typeOnNameKeyboard(walk, "\b\b\b\n");
    walk.await("CawNameInvalid").tap(at::centreButton, "CawVirtualKeyboard", false);
    typeOnNameKeyboard(walk, "BRAXO\n");
    walk.await("CawNameInvalid", false).tap(at::centreButton, "CawVirtualKeyboard", false);
    typeOnNameKeyboard(walk, "\b\b\b\b\bRENAMED\n");
    walk.await("CawEditorCloseConfirmation", false)
        .tap(at::upperSoftkey, "SaveCharacter")
        .await("LoadCharacterMenuAndSaveNewUnlocks", false)
        .await("CharacterMenu")
        .tap(at::backKey, "CareerMenu");
    walk.quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);

    // The character menu: the style's name over the stats panel.
    const LibpngImage menu = frame(walk.captureOf("CharacterMenu"));
    int style = 0;
    for (int y = 37; y < 62; ++y)
        for (int x = 160; x < 320; ++x)
            style += (pixel(menu, x, y) >> 16 & 0xFF) > 0xC0;
    EXPECT_GT(style, 30) << "the style line";
    expectPanel(walk.captureOf("CharacterGroupLocked"), Panel::TEXT);
    // The refusal stands on the editor's gradient.
    EXPECT_EQ(pixel(frame(walk.captureOf("CawNameInvalid")), 0, 0), 0x212121u);
    expectBar(walk.captureOf("SaveCharacter"));

    // Saved: the game file holds the new name, and a restart lists it.
    const auto read = SavedGames::read(documents());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->slots.size(), 1u);
    EXPECT_EQ(read->slots[0].name, "RENAMED");
    EXPECT_EQ(read->slots[0].style, 2);
    Walk again("editor", "rename-restart", kEditorWalkSeconds);
    toWrestlerMenu(again).quit();
    ASSERT_EQ(run(again), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), again.views()) << output;
    EXPECT_NE(frame(again.captureOf("WrestlerMenu")).argb, frame(walk.captureOf("WrestlerMenu")).argb)
        << "the name over the preview";
}

// A first career from an empty documents folder, by touch. The new
// character's editor shapes the skin, the hair style, the hair colour and the name,
// saves on its right icon key and reaches the career menu; back to the main menu and
// Exit. A restart lists the wrestler beside the new-wrestler entry, and the game file
// holds what was chosen.
TEST_F(EditorWalkTest, AFirstCareerByTouch) {
    Walk walk("editor", "first", kFirstCareerSeconds);
    walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(0, 4), "FirstCareerAlert")
        .tap(at::upperSoftkey, "LoadCawEditor", false)
        .await("CawEditor");
    // The skin: main colours only; one previewed, then tapped again to accept it.
    walk.tapOnly(editorDot(kSkinDot))
        .tap(editorDot(kSkinDot), "CawColorPicker")
        .tap(pickerMainKey(kChosenSkin), "LoadPickedColor")
        .await("CawColorPicker")
        .tap(pickerMainKey(kChosenSkin), "CawEditor");
    // The hair style: the next free one, previewed, then selected on its dot.
    walk.tapOnly(editorDot(kHairStyleDot))
        .tap(editorDot(kHairStyleDot), "CawEditorSubMenu")
        .tap(at::carouselRight, "LoadCawItem")
        .await("CawEditorSubMenu")
        .tap(editorSubDot(1, kHairStyles), "CawEditor");
    // The hair colour: main colour 1, shade 12, accepted on a second tap.
    walk.tapOnly(editorDot(kHairColorDot))
        .tap(editorDot(kHairColorDot), "CawColorPicker")
        .tapOnly(pickerMainKey(1))
        .tap(pickerShadeKey(12), "LoadPickedColor")
        .await("CawColorPicker")
        .tap(pickerShadeKey(12), "CawEditor");
    // The name: "ROOKIE" erased, "TITAN" typed, its first letter held down for a frame.
    walk.tapOnly(editorDot(kNameDot)).tap(editorDot(kNameDot), "CawVirtualKeyboard");
    typeOnNameKeyboard(walk, "\b\b\b\b\b\b");
    holdKeyForACapture(walk, "CawVirtualKeyboard", nameKey('T'), "pressed");
    walk.tapOnly(nameKey('I'), 1.2);
    typeOnNameKeyboard(walk, "TAN\n");
    walk.await("CawEditor")
        .off("CawVirtualKeyboard")
        .tap(at::forwardKey, "SaveCharacter")
        .await("LoadCareerMenu")
        .await("CareerMenu")
        .tap(at::backKey, "LoadWrestlerMenu")
        .await("WrestlerMenu", true, 20)
        .tap(at::backKey, "GameModeMenu")
        .tap(at::backKey, "MainMenu")
        .tap(at::menuItem(4, 5), "LoadOutro")
        .await("Outro", false);
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    ASSERT_EQ(editorPalettes().error, "");

    // The hair style's preview loads 800 ms after the arrow's release, in game time: the
    // list's capture 0.5 s after its entry, the tap 0.5 s later, its release 0.1 s on.
    const auto trace = entries();
    double subMenu = -1, preview = -1;
    for (const Entry& e : trace) {
        if (e.view == "CawEditorSubMenu" && subMenu < 0)
            subMenu = e.time;
        if (e.view == "LoadCawItem" && subMenu >= 0 && preview < 0)
            preview = e.time;
    }
    EXPECT_GE(preview - subMenu, 1.1 + 0.8) << output;
    EXPECT_LT(preview - subMenu, 1.1 + 0.8 + 0.2) << output;

    // The editor on its gradient, with a new character's eight dots centred on x 240.
    const LibpngImage editor = frame(walk.captureOf("CawEditor"));
    const std::uint32_t row = pixel(editor, 0, 11);
    for (int i = -1; i <= kEditorDots; ++i) {
        const Point dot = editorDot(i);
        const bool shown = pixel(editor, dot.x, dot.y) != row;
        EXPECT_EQ(shown, i >= 0 && i < kEditorDots) << "dot " << i;
    }
    EXPECT_EQ(pixel(editor, 0, 0), 0x212121u);
    // Its end at the bottom, clear of the back key's shadow (which darkens x 0-75 there).
    EXPECT_EQ(pixel(editor, 100, 318), 0xC8C8C8u);
    // The skin's picker: the skin colours, no shade grid, the shown colour framed.
    const LibpngImage skin = frame(walk.captureOf("CawColorPicker", 1));
    expectMainKeys(skin, editorPalettes().skin, "skin");
    EXPECT_EQ(pixel(skin, pickerShadeKey(12).x, pickerShadeKey(12).y),
              pixel(editor, pickerShadeKey(12).x, pickerShadeKey(12).y))
        << "no shade grid for the skin";
    EXPECT_NE(pixel(skin, pickerMainKey(kChosenSkin).x, 59 + 30 * (kChosenSkin / 4) - 1), 0x000000u)
        << "the shown key's frame";
    // The hair's picker after main colour 1 and shade 12: the palette, shade 12 of main
    // colour 1 in its colour and framed in white as the selected key.
    const LibpngImage hair = frame(walk.captureOf("CawColorPicker", 3));
    expectMainKeys(hair, editorPalettes().hair, "hair");
    EXPECT_EQ(pixel(hair, pickerShadeKey(12).x, pickerShadeKey(12).y), 0xD86D37u);
    EXPECT_EQ(pixel(hair, pickerShadeKey(12).x, 129 + 24 * 2 - 1), 0xFFFFFFu) << "shade 12's frame line";
    // The keyboard: an idle key black; the held key's funnel in blue above it.
    const LibpngImage keyboard = frame(walk.captureOf("CawVirtualKeyboard"));
    EXPECT_EQ(pixel(keyboard, 79, 74), 0x000000u);
    const LibpngImage pressed = frame(walk.ruleCapture("pressed", 1));
    EXPECT_EQ(pixel(pressed, nameKey('T').x, nameKey('T').y - 45), 0x0C71ACu);
    EXPECT_NE(pixel(keyboard, nameKey('T').x, nameKey('T').y - 45), 0x0C71ACu);

    Walk again("editor", "first-restart", kEditorWalkSeconds);
    toWrestlerMenu(again).quit();
    ASSERT_EQ(run(again), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), again.views()) << output;
    expectCaptures(again);
    // Two entries: the wrestler and the new-wrestler entry, their dots 22 px apart
    // about x 240.
    const LibpngImage menu = frame(again.captureOf("WrestlerMenu"));
    const std::uint32_t between = pixel(menu, 240, 11);
    EXPECT_NE(pixel(menu, 229, 11), between);
    EXPECT_NE(pixel(menu, 251, 11), between);
    EXPECT_TRUE(close(pixel(menu, 273, 11), between)) << "no third dot";
    EXPECT_TRUE(close(pixel(menu, 207, 11), between)) << "no third dot";

    const auto read = SavedGames::read(documents());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->slots.size(), 1u);
    const SavedSlot& slot = read->slots[0];
    EXPECT_EQ(slot.name, "TITAN");
    ASSERT_EQ(slot.body.size(), 3u);
    EXPECT_EQ(slot.body[1], kChosenSkin + (3 << 8)) << "the new main colour, the stored shade kept";
    ASSERT_EQ(slot.hair.size(), 4u);
    EXPECT_EQ(slot.hair[0], 1);
    EXPECT_EQ(slot.hair[1], 1 + (12 << 8));
}

// A shirt colour declined in the editor, on a slot saved with a tinted shirt: the
// character menu's outfit group, another
// free shirt previewed and selected, a shade of the shirt colour previewed and
// declined (the preview loads the stored colour again), the picker opened again on
// the stored colour, and the editor closed without saving: the character menu comes
// back and the game file is as it was.
TEST_F(EditorWalkTest, AShirtColourDeclined) {
    SavedSlot seeded = savedSlotNamed("ACE");
    seeded.outfit = {0, kStoredShirtColor, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(SavedGames::write(documents(), {{seeded}}), "");
    const auto written = SavedGames::read(documents());
    ASSERT_TRUE(written);

    Walk walk("editor", "shirt", kEditorWalkSeconds);
    toWrestlerMenu(walk)
        .tap(at::centreButton, "WrestlerSubMenu")
        .tap(at::centreButton, "LoadCareerMenu", false)
        .await("CareerMenu")
        .tap(at::careerListItem(1, 3), "LoadCharacterMenu", false)
        .await("CharacterMenu")
        .tapOnly(kCharacterListDown)
        .tapHere(kCharacterListDown, "CharacterMenu") // the outfit
        .tap(at::careerListItem(0, 6), "LoadCawEditor", false)
        .await("CawEditor");
    // The shirt, highlighted on entry: the last free one previewed and selected.
    walk.tap(outfitDot(kShirtDot), "CawEditorSubMenu")
        .tapOnly(at::carouselRight)
        .tap(at::carouselRight, "LoadCawItem")
        .await("CawEditorSubMenu")
        .tap(editorSubDot(kOtherShirt, kShirts), "CawEditor");
    // The shirt colour: a shade previewed, then declined.
    walk.tapOnly(outfitDot(kShirtColorDot))
        .tap(outfitDot(kShirtColorDot), "CawColorPicker")
        .tap(pickerShadeKey(kOtherShade), "LoadPickedColor")
        .await("CawColorPicker")
        .tap(at::backKey, "CawEditor", false)
        .await("LoadCawItem")
        .await("CawEditor");
    // Opened again on the stored colour, and left.
    walk.tap(outfitDot(kShirtColorDot), "CawColorPicker")
        .tap(at::backKey, "CawEditor")
        .tap(at::backKey, "CawEditorCloseConfirmation")
        .tap(at::lowerSoftkey, "LoadCharacterMenu", false)
        .await("CharacterMenu");
    // The outfit again, saved at once: what the game holds for the slot is written.
    walk.tap(at::careerListItem(0, 6), "LoadCawEditor", false)
        .await("CawEditor")
        .tap(at::forwardKey, "SaveCharacter")
        .await("LoadCharacterMenuAndSaveNewUnlocks", false)
        .await("CharacterMenu")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);

    // The shirt's front on the preview: the stored colour, the shade previewed, and the
    // stored colour again once declined.
    const Point chest{240, 100};
    auto shirt = [&](const std::string& view, int nth) {
        return pixel(frame(walk.captureOf(view, nth)), chest.x, chest.y);
    };
    const std::uint32_t stored = shirt("CawColorPicker", 0);
    EXPECT_NE(shirt("LoadPickedColor", 0), stored);
    EXPECT_EQ(shirt("CawColorPicker", 1), shirt("LoadPickedColor", 0));
    EXPECT_EQ(shirt("LoadCawItem", 1), stored) << "the preview loaded in the stored colour";
    EXPECT_EQ(shirt("CawEditor", 2), stored);
    EXPECT_EQ(shirt("CawEditor", 3), stored);
    EXPECT_EQ(shirt("CawColorPicker", 2), stored);
    // The picker opened again: the stored main colour and shade framed in white.
    const LibpngImage again = frame(walk.captureOf("CawColorPicker", 2));
    EXPECT_EQ(pixel(again, pickerMainKey(kStoredShirtColor & 255).x, 59 + 30 - 1), 0xFFFFFFu);
    EXPECT_EQ(pixel(again, pickerShadeKey(kStoredShirtColor >> 8).x, 129 + 24 * 4 - 1), 0xFFFFFFu);
    EXPECT_NE(pixel(again, pickerShadeKey(kOtherShade).x, 129 + 24 - 1), 0xFFFFFFu);
    // The question stands on the editor's gradient, without arrows or the preview (the
    // head's place between the title and the box shows the gradient).
    const LibpngImage question = frame(walk.captureOf("CawEditorCloseConfirmation"));
    EXPECT_EQ(pixel(question, 0, 0), 0x212121u);
    const LibpngImage editor = frame(walk.captureOf("CawEditor", 3));
    for (const Point arrow : {at::carouselLeft, at::carouselRight}) {
        EXPECT_EQ(pixel(question, arrow.x, arrow.y), pixel(question, 479, arrow.y)) << "no arrow";
        EXPECT_NE(pixel(editor, arrow.x, arrow.y), pixel(editor, 479, arrow.y)) << "the editor's arrow";
    }
    EXPECT_EQ(pixel(question, 240, 70), pixel(question, 0, 70)) << "no preview";
    EXPECT_NE(pixel(editor, 240, 70), pixel(editor, 0, 70)) << "the editor's preview";

    const auto read = SavedGames::read(documents());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, *written);
}

} // namespace
