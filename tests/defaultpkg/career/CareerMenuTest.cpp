// The career menu's set-up (the fame's digits, the timeline's positions and star test,
// the items the fame reaches) and its list with the character menu's marks.

#include <gtest/gtest.h>

#include <string>

#include "defaultpkg/ConstantHolders.h"
#include "support/CareerFixture.h"

namespace {

namespace CawItem = defaultpkg::CawItem;
using defaultpkg::CItemStatus;

class CareerMenuTest : public testing_support::CareerFixture {
protected:
    // Copies the whole buffer, so the comparison sees the zero padding as well as the digits.
    static std::u16string fameString() {
        return std::u16string(A::FAME_STRING->elements, A::FAME_STRING->elements + A::FAME_STRING->length);
    }
    // Stars at 1000 (an attribute star) and 3000 (a title star).
    static void twoStars() {
        A::numberOfStars = 2;
        A::STARS_FAME[0] = 1000;
        A::STARS_TYPE[0] = false;
        A::STARS_FAME[1] = 3000;
        A::STARS_TYPE[1] = true;
    }
};

// The buffer always holds ten digits, zero-padded on the left; fameStringLength counts only the
// significant ones, and 1 for fame 0.
TEST_F(CareerMenuTest, TheFameAsDigits) {
    const struct {
        int fame;
        const char16_t* digits;
        int length;
    } cases[] = {
        {0, u"0000000000", 1},  {2500, u"0000002500", 4},  {7, u"0000000007", 1},
        {10, u"0000000010", 2}, {37000, u"0000037000", 5}, {2147483647, u"2147483647", 10},
    };
    for (const auto& c : cases) {
        A::CAW_FAME[0] = c.fame;
        game->hook_initCareerMenu();
        EXPECT_EQ(fameString(), c.digits) << c.fame;
        EXPECT_EQ(A::fameStringLength, c.length) << c.fame;
    }
}

// The rows fit offsets that grow by half a star's width on the star and the full width past it:
// 162 and 156 at 1000, then 325 and 312, plus 243 and 177 at 3000.
TEST_F(CareerMenuTest, TheTimelinesPositionsAndTheStarTest) {
    twoStars();
    const struct {
        int fame, magma, mini;
        bool inStar;
    } cases[] = {
        {500, 0, 0, false},
        {1000, 162, 156, true}, // on the first star: half its widths
        {2000, 325, 312, false},
        {3000, 325 + 243, 312 + 177, true},
        {3001, 325 + 487, 312 + 354, false},
    };
    for (const auto& c : cases) {
        A::CAW_FAME[0] = c.fame;
        game->hook_initCareerMenu();
        EXPECT_EQ(A::magmaFameAdd, c.magma) << c.fame;
        // The camera positions are fixed point, scaled by 4096.
        EXPECT_EQ(A::cameraFameFP, (c.fame + c.magma - 1500) * 4096) << c.fame;
        EXPECT_EQ(A::miniCameraFameFP, (c.fame + c.mini - 5000) * 4096) << c.fame;
        EXPECT_EQ(A::fameInStar, c.inStar) << c.fame;
    }
}

// A damaged file's fame: the positions wrap as 32-bit ints do.
TEST_F(CareerMenuTest, TheSetUpOnAnyFameWraps) {
    twoStars();
    // Past both stars the offsets are 325 + 487 = 812 and 312 + 354 = 666; the sums exceed
    // INT_MAX, so the expected values are computed unsigned and cast back.
    A::CAW_FAME[0] = 0x7FFFFFF0;
    game->hook_initCareerMenu();
    const std::uint32_t fame = 0x7FFFFFF0u;
    EXPECT_EQ(A::cameraFameFP, static_cast<std::int32_t>((fame + 812u - 1500u) * 4096u));
    EXPECT_EQ(A::miniCameraFameFP, static_cast<std::int32_t>((fame + 666u - 5000u) * 4096u));
    EXPECT_EQ(fameString(), u"2147483632");
}

TEST_F(CareerMenuTest, TheItemsTheFameReachesOpenMarkedNew) {
    // Every lock bit starts set, so only items the fame reaches can come out open.
    for (std::int8_t& b : *A::CAW_ITEM_LOCKED.get())
        b = static_cast<std::int8_t>(0xFF);
    A::CAW_FAME[0] = T(3);
    game->hook_initCareerMenu();
    for (int id = 0; id < CawItem::COUNT; ++id) {
        const int fame = A::readDatabase(defaultpkg::Table::CAW_ITEMS, id, 0);
        // Items with a negative fame and those before FIRST_CHOICE are skipped.
        if (fame < 0 || id < CawItem::FIRST_CHOICE)
            continue;
        EXPECT_EQ(game->isCharacterMenuItemLocked(id), fame > T(3)) << id;
        // Fame-0 items open without the new mark; only items from 1 to T(3) show it.
        EXPECT_EQ(game->isCharacterMenuItemNew(id), fame > 0 && fame <= T(3)) << id;
    }
}

TEST_F(CareerMenuTest, TheListAndItsNewMark) {
    EXPECT_EQ(game->getListItemCount_CareerMenuList(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(game->getListItemLabel_CareerMenuList(i), A::_loadedStrings[116 + i]);
    for (std::int8_t& b : *A::CAW_ITEM_LOCKED.get())
        b = 0;
    auto statuses = [this] {
        std::vector<int> out;
        for (int i = 0; i < 3; ++i)
            out.push_back(game->getListItemStatus_CareerMenuList(i));
        return out;
    };
    // With no group locked or new, all three entries show status 0.
    EXPECT_EQ(statuses(), (std::vector<int>{0, 0, 0}));

    // The character menu: a locked group, a new one, the rest unlocked.
    A::CAW_ITEM_LOCKED[0] = 1 << CawItem::GROUP_TATTOO;
    A::CAW_ITEM_NEW_UNLOCKS[0][0] = 1 << CawItem::GROUP_OUTFIT;
    EXPECT_EQ(game->getListItemCount_CharacterMenuList(), 6);
    for (int group = 0; group < 6; ++group) {
        EXPECT_EQ(game->getListItemLabel_CharacterMenuList(group), A::_loadedStrings[6 + group]);
        EXPECT_EQ(game->getListItemStatus_CharacterMenuList(group),
                  group == CawItem::GROUP_TATTOO   ? CItemStatus::STATUS_LOCKED
                  : group == CawItem::GROUP_OUTFIT ? CItemStatus::STATUS_NEW
                                                   : CItemStatus::STATUS_UNLOCKED)
            << group;
    }
    EXPECT_EQ(statuses(), (std::vector<int>{0, CItemStatus::STATUS_NEW, 0})) << "entry 1 shows the new group";
    // A group both locked and new shows locked, so entry 1 shows nothing.
    A::CAW_ITEM_LOCKED[0] = 1 << CawItem::GROUP_OUTFIT;
    EXPECT_EQ(statuses(), (std::vector<int>{0, 0, 0}));
}

} // namespace
