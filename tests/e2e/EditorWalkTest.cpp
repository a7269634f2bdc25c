// Created wrestlers walked by touch in the headless game (tests/support/Walk.h), seeded
// with saved games (tests/support/SavedGames.h) and captured as
// editor/<walk>-<step>-<View>.png (kept under $KROX_KEEP_FRAMES): deleting a slot from
// the wrestler menu, the no-room alert with five slots, and the character menu with a
// locked group and a renamed wrestler saved and found again after a restart.
//
// The keyboard's keys are tapped by position; the editor's own views are not captured
// here (EditorPaintGLTest and EditorScreensGLTest paint them).

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The name keyboard's key of a letter: three rows of eleven 29 x 31 cells from
// (77, 72); backspace ends the first row, enter covers the last two cells of rows 1-2.
Point keyCell(int row, int column) {
    return {77 + 29 * column + 14, 72 + 31 * row + 15};
}
Point key(char c) {
    static const std::string rows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM.-"};
    for (int r = 0; r < 3; ++r) {
        const auto column = rows[r].find(c);
        if (column != std::string::npos)
            return keyCell(r, static_cast<int>(column));
    }
    return {0, 0};
}
const Point kBackspace = keyCell(0, 10);
const Point kEnter = keyCell(1, 9);
// The scroll arrows of the character menu's list.
constexpr Point kListUp{240, 156};
constexpr Point kListDown{240, 263};

// Taps on the name keyboard, 0.3 s apart: letters, '\b' backspace and '\n' enter.
void type(Walk& walk, const std::string& keys) {
    for (char c : keys)
        walk.tapOnly(c == '\b' ? kBackspace : c == '\n' ? kEnter : key(c), 0.3);
}

SavedSlot slotNamed(const std::string& name) {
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
    ASSERT_EQ(SavedGames::write(documents(), {{slotNamed("ACE"), slotNamed("BLAZE")}}), "");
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

// Five slots: the new-wrestler entry has no room and says so.
TEST_F(EditorWalkTest, NoRoomForASixthWrestler) {
    std::vector<SavedSlot> slots;
    for (const char* name : {"ACE", "BLAZE", "COBRA", "DUNE", "EMBER"})
        slots.push_back(slotNamed(name));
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
    SavedSlot slot = slotNamed("ACE");
    slot.style = 2;
    ASSERT_EQ(SavedGames::write(documents(), {{slot}}), "");
    Walk walk("editor", "rename", kEditorWalkSeconds);
    toWrestlerMenu(walk)
        .tap(at::centreButton, "WrestlerSubMenu")
        .tap(at::centreButton, "LoadCareerMenu", false)
        .await("CareerMenu")
        .tap(at::careerListItem(1, 3), "LoadCharacterMenu", false)
        .await("CharacterMenu")
        .tapOnly(kListDown)
        .tapOnly(kListDown, 0.3)
        .tapOnly(kListDown, 0.3)
        .tapHere(kListDown, "CharacterMenu") // the tattoos, locked at fame 0
        .tap(at::careerListItem(0, 6), "CharacterGroupLocked")
        .tap(at::centreButton, "CharacterMenu")
        .tapOnly(kListUp)
        .tapOnly(kListUp, 0.3)
        .tapOnly(kListUp, 0.3)
        .tapHere(kListUp, "CharacterMenu") // the name
        .tap(at::careerListItem(0, 6), "LoadCawEditor", false)
        .await("CawVirtualKeyboard", false);
    type(walk, "\b\b\b\n");
    walk.await("CawNameInvalid", false).tap(at::centreButton, "CawVirtualKeyboard", false);
    type(walk, "BRAXO\n");
    walk.await("CawNameInvalid", false).tap(at::centreButton, "CawVirtualKeyboard", false);
    type(walk, "\b\b\b\b\bRENAMED\n");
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

} // namespace
