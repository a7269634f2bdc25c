// A created wrestler's attributes over the sample bundle's tables 13 and 17: the
// ceilings a style gives, the points owed and assigned, the predicates of the career
// menu's entry, the add-attributes menu's copies, sliders and both automatic
// assignments, the style choice, and the texts and lists of the style and attribute
// screens.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "defaultpkg/ConstantHolders.h"
#include "support/CareerFixture.h"

namespace {

namespace Command = defaultpkg::Command;
namespace Text = defaultpkg::Text;
namespace View = defaultpkg::View;
using Values = std::array<int, 8>;

constexpr int kTechnician = 1; // primaries 5 (grappling) and 2 (stamina)
// With this style every ceiling stays 8, as the first test shows.
constexpr int kNoStyle = 7;
constexpr int kAttributePointsIcon = 2; // of REWARD_ICON_COUNT

// Slot 0 is the created wrestler that every helper reads and writes. SetUp clears its style and
// loads the texts the screens format.
class AttributesTest : public testing_support::CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Sets up the view commands, so refreshCommands and shown() have command lists to read.
        A::_initializeViewCommands();
        // Each test starts without a style; tests that need one set it.
        A::CAW_WRESTLING_STYLE[0] = kNoStyle;
        // The texts the screens compose, as the string file would give them.
        const char16_t* styles[] = {u"Brawler",    u"Technician", u"High flyer",
                                    u"Powerhouse", u"Showman",    u"Survivor"};
        const char16_t* attributes[] = {u"Strength", u"Speed",     u"Stamina", u"Toughness",
                                        u"Striking", u"Grappling", u"Agility", u"Charisma"};
        // Descriptions and infos get a digit suffix, so each text differs by its index.
        for (int s = 0; s < 6; ++s) {
            set(Text::STYLE_NAMES + s, styles[s]);
            set(Text::STYLE_DESCRIPTIONS + s, u"style " + std::u16string(1, char16_t(u'0' + s)));
        }
        for (int i = 0; i < 8; ++i) {
            set(Text::ATTRIBUTE_NAMES + i, attributes[i]);
            set(Text::ATTRIBUTE_INFOS + i, u"about " + std::u16string(1, char16_t(u'0' + i)));
        }
        set(Text::STYLE_CONFIRM, u"Become a {0}?");
        set(Text::POINTS_LEFT, u"Points left: {0}");
        set(Text::ADD_ATTRIBUTES_ENTER, u"You have {0} points.");
        set(Text::ATTRIBUTES_IMPROVED, u"Improved:");
        set(Text::STYLE_MENU_ENTER, u"Pick a style.");
    }
    static void set(int id, const std::u16string& text) { A::_loadedStrings[id] = krox::test::str(text); }

    // Writes slot 0 only, narrowing values to bytes like the game's arrays.
    static void setSaved(const Values& v) {
        for (int i = 0; i < 8; ++i)
            A::CAW_ATTRIBUTES[0][i] = static_cast<std::int8_t>(v[std::size_t(i)]);
    }
    static void setCurrent(const Values& v) {
        for (int i = 0; i < 8; ++i)
            A::CURRENT_ATTRIBUTE_POINTS[i] = static_cast<std::int8_t>(v[std::size_t(i)]);
    }
    static Values values(const A::Array<std::int8_t>& a) {
        Values v{};
        for (int i = 0; i < 8; ++i)
            v[std::size_t(i)] = a[i];
        return v;
    }
    // Runs initAttributes on every call, so the result follows the style set just before.
    static Values ceilings() {
        A::initAttributes();
        return values(A::ATTRIBUTE_MAX_POINTS);
    }
    // Overwrites row `row` of table 13 (column 0, four bytes big-endian) in memory.
    static void setMilestone(int row, int fame) {
        auto& cells = A::_dbTables[defaultpkg::Table::FAME_MILESTONES];
        // Byte b takes the bits from 24 − 8b down. For example, 100 is stored as 0, 0, 0, 100 in
        // cells 4·row to 4·row + 3.
        for (int b = 0; b < 4; ++b)
            cells[4 * row + b] = static_cast<std::int8_t>(fame >> (24 - 8 * b));
    }
    // Linear search of the current soft-key commands; refreshCommands must have run for the view
    // first.
    static bool shown(int command) {
        for (int p = 0; p < A::_currentCommands->length; ++p)
            if (A::_currentCommands[p] == command)
                return true;
        return false;
    }
    // A null string shows as "(null)", so it cannot pass for an empty text.
    static std::u16string text(const A::Ref<java::lang::String>& s) {
        return s == nullptr ? u"(null)" : krox::test::units(s);
    }
    static std::u16string string(int id) { return text(A::getString(id)); }
};

TEST_F(AttributesTest, CeilingsFollowTheStyle) {
    EXPECT_EQ(ceilings(), (Values{8, 8, 8, 8, 8, 8, 8, 8})) << "no style yet";
    A::CAW_WRESTLING_STYLE[0] = kTechnician;
    EXPECT_EQ(ceilings(), (Values{8, 8, 10, 8, 8, 10, 8, 8})) << "the technician";
    // Six ceilings of 8 and two of 10 give 6 × 8 + 2 × 10 = 68.
    int sum = 0;
    for (int v : ceilings())
        sum += v;
    EXPECT_EQ(sum, 68);
    // A damaged game file's style reads as no style, row 6 included.
    for (int style : {6, 8, 99, -1, -128}) {
        // Each style is kept in a byte. 6 and 8 lie just past the six styles, while 99, -1 and
        // -128 lie far outside them.
        A::CAW_WRESTLING_STYLE[0] = static_cast<std::int8_t>(style);
        EXPECT_EQ(ceilings(), (Values{8, 8, 8, 8, 8, 8, 8, 8})) << style;
    }
    // Choosing a style (operation 40) sets it and its ceilings at once.
    A::selectedWrestlingStyleList = 2; // high flyer: 6 and 1
    // The hook takes its style from selectedWrestlingStyleList, not from the saved slot.
    game->hook_setWrestlingStyle();
    EXPECT_EQ(A::CAW_WRESTLING_STYLE[0], 2);
    EXPECT_EQ(values(A::ATTRIBUTE_MAX_POINTS), (Values{8, 10, 8, 8, 8, 8, 10, 8}));
}

// The cases fit 4 points per milestone row reached, plus 4 from stage 14 on, capped at the
// ceilings' sum. Rows 0–3 give 16; every row gives 64, and stage 14 adds 4 for the technician's
// 68. Without a style the cap is 8 × 8 = 64, and rows 0–13 with stage 14 give 56 + 4 = 60.
TEST_F(AttributesTest, PointsOwedCountMilestonesInOrderAndTheStyleScene) {
    const struct {
        const char* what;
        int fame, stage, owed;
        // The default member initializer lets most cases omit the style.
        int style = kTechnician;
    } cases[] = {
        {"below row 0, stage 13", T(0) - 1, 13, 0},
        {"row 0", T(0), 1, 4},
        {"rows 0-3", T(3), 5, 16},
        {"between rows 3 and 4", T(4) - 1, 5, 16},
        {"stage 14 alone", 0, 14, 4},
        {"row 0 and stage 14", T(0), 14, 8},
        {"every row and stage 14", T(15), 20, 68},
        {"a damaged fame", 2147483647, 25, 68},
        {"every row without a style", T(15), 13, 64, kNoStyle},
        {"every row and stage 14 without a style: the ceilings' 64", T(15), 20, 64, kNoStyle},
        {"rows 0-14 and stage 14 without a style", T(14), 20, 64, kNoStyle},
        {"rows 0-13 and stage 14 without a style", T(13), 20, 60, kNoStyle},
    };
    for (const auto& c : cases) {
        A::CAW_WRESTLING_STYLE[0] = static_cast<std::int8_t>(c.style);
        A::CAW_FAME[0] = c.fame;
        A::CAW_CAREER_PROGRESS[0] = static_cast<std::int8_t>(c.stage);
        EXPECT_EQ(A::getAttributesAssignedShouldCount(), c.owed) << c.what;
    }
    // A higher row with a lower value is not counted: counting stops at row 1.
    A::CAW_WRESTLING_STYLE[0] = kTechnician;
    // Row 2 is lowered to 100 while row 1 keeps its value. Owed stays 4, so counting ends at the
    // first row not reached, even when a later row would qualify.
    setMilestone(2, 100);
    A::CAW_FAME[0] = T(0);
    A::CAW_CAREER_PROGRESS[0] = 1;
    EXPECT_EQ(A::getAttributesAssignedShouldCount(), 4);
}

TEST_F(AttributesTest, ThePredicatesOfTheCareerMenuEntry) {
    A::CAW_FAME[0] = T(1); // 8 owed
    A::CAW_CAREER_PROGRESS[0] = 5;
    // 7 saved of the 8 owed leaves 1. The give hook puts that 1 into both the points left and
    // their start.
    setSaved({1, 2, 0, 0, 0, 0, 0, 4});
    EXPECT_EQ(A::getAttributesAssignedCount(), 7);
    EXPECT_TRUE(game->hook_isNotAssignedAttributePointsRemaining());
    game->hook_giveNotAssignedAttributePointsRemaining();
    EXPECT_EQ(A::attributePointsLeft, 1);
    EXPECT_EQ(A::attributePointsLeftStart, 1);
    EXPECT_TRUE(game->hook_isAttributePointsLeft());
    A::attributePointsLeft = 0;
    EXPECT_FALSE(game->hook_isAttributePointsLeft());
    // One more saved point makes 8, so nothing is owed.
    setSaved({1, 2, 0, 0, 0, 0, 1, 4});
    EXPECT_FALSE(game->hook_isNotAssignedAttributePointsRemaining());

    // The style is owed past stage 13 while no point is saved, whatever the style.
    setSaved({0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(game->hook_isWrestlingStyleNotSelectedButShouldBe()) << "stage 5";
    A::CAW_CAREER_PROGRESS[0] = 14;
    EXPECT_TRUE(game->hook_isWrestlingStyleNotSelectedButShouldBe());
    A::CAW_WRESTLING_STYLE[0] = kTechnician;
    EXPECT_TRUE(game->hook_isWrestlingStyleNotSelectedButShouldBe()) << "the points tell, not the style";
    A::CAW_WRESTLING_STYLE[0] = kNoStyle;
    setSaved({0, 0, 0, 0, 0, 0, 1, 0});
    EXPECT_FALSE(game->hook_isWrestlingStyleNotSelectedButShouldBe()) << "one point saved";
}

// Over every style (none and each of the six), stage and fame, from no points saved and
// from the points of an earlier pass: what is owed fits under the ceilings, and one pass
// through the menu (the points given, spent automatically, saved) leaves nothing owed,
// so that the career menu comes next.
TEST_F(AttributesTest, PointsOwedAlwaysFitTheCeilings) {
    // Stages 1, 13, 14 and 25 fall on both sides of the stage-14 step. The fames run from none
    // through rows 0, 7, 13, 14 and 15 up to the largest int.
    const int stages[] = {1, 13, 14, 25};
    const int fames[] = {0, T(0), T(7), T(13), T(14), T(15), 2147483647};
    for (int style : {kNoStyle, 0, 1, 2, 3, 4, 5}) {
        A::CAW_WRESTLING_STYLE[0] = static_cast<std::int8_t>(style);
        // Ceilings depend only on the style, so they are set once per style.
        A::initAttributes();
        for (int stage : stages)
            for (int fame : fames)
                for (bool earlier : {false, true}) {
                    if (earlier && fame < T(0))
                        continue; // fame is never lost
                    const std::string what = "style " + std::to_string(style) + ", stage " +
                                             std::to_string(stage) + ", fame " + std::to_string(fame) +
                                             (earlier ? ", after a pass at row 0" : "");
                    // Each combination starts from no saved points, since slot 0 otherwise carries
                    // over between iterations.
                    setSaved({});
                    A::CAW_CAREER_PROGRESS[0] = static_cast<std::int8_t>(stage);
                    // The earlier pass runs the whole menu sequence: give, copy, auto-assign,
                    // save.
                    if (earlier) {
                        // The points of the first milestone, spent automatically before.
                        A::CAW_FAME[0] = T(0);
                        game->hook_giveNotAssignedAttributePointsRemaining();
                        game->hook_initAddAttributes();
                        game->hook_autoAssignAttributes();
                        game->hook_setAttributes();
                    }
                    A::CAW_FAME[0] = fame;
                    const int owed = A::getAttributesAssignedShouldCount();
                    // What is still owed must fit the room the ceilings leave, or the menu could
                    // not place every point.
                    EXPECT_LE(owed - A::getAttributesAssignedCount(), A::getAttributePointsRoom()) << what;
                    int ceilings = 0;
                    for (int v : values(A::ATTRIBUTE_MAX_POINTS))
                        ceilings += v;
                    EXPECT_LE(owed, ceilings) << what;
                    // Once the points are given, automatic assignment must spend them all.
                    // isAttributePointsLeft turning false is what puts Done on the soft keys, as
                    // the slider test shows.
                    if (game->hook_isNotAssignedAttributePointsRemaining()) {
                        game->hook_giveNotAssignedAttributePointsRemaining();
                        EXPECT_GT(A::attributePointsLeft, 0) << what;
                        game->hook_initAddAttributes();
                        game->hook_autoAssignAttributes();
                        EXPECT_FALSE(game->hook_isAttributePointsLeft()) << what << ": Done offered";
                        game->hook_setAttributes();
                    }
                    EXPECT_FALSE(game->hook_isNotAssignedAttributePointsRemaining()) << what;
                    // Equality, not just ≤: one pass saves exactly what is owed.
                    EXPECT_EQ(A::getAttributesAssignedCount(), owed) << what;
                }
    }
}

// A wrestler without a style whose attributes are full (a career taken past the style
// scene without one): nothing is owed, and a milestone's reward has nothing to give.
TEST_F(AttributesTest, FullAttributesWithoutAStyleOweNothing) {
    // Largest fame at stage 25 with no style caps owed at 64, and 8 saved in each slot fills every
    // ceiling.
    A::CAW_FAME[0] = 2147483647;
    A::CAW_CAREER_PROGRESS[0] = 25;
    setSaved({8, 8, 8, 8, 8, 8, 8, 8});
    A::initAttributes();
    EXPECT_EQ(A::getAttributePointsRoom(), 0);
    EXPECT_FALSE(game->hook_isNotAssignedAttributePointsRemaining());
    EXPECT_FALSE(game->hook_isWrestlingStyleNotSelectedButShouldBe());
    // One reward icon of attribute points, but no room, so the reward counts as not gained.
    A::REWARD_ICON_COUNT[kAttributePointsIcon] = 1;
    EXPECT_FALSE(game->hook_isAttributePointsGained());

    // Four points short: those four are given, and the reward no more than fits.
    setSaved({8, 8, 8, 8, 8, 8, 6, 6});
    EXPECT_TRUE(game->hook_isNotAssignedAttributePointsRemaining());
    game->hook_giveNotAssignedAttributePointsRemaining();
    EXPECT_EQ(A::attributePointsLeft, 4);
    // Two icons would ask for more than the 4 points of room; after the reward hook the points
    // left are still 4.
    A::REWARD_ICON_COUNT[kAttributePointsIcon] = 2;
    EXPECT_TRUE(game->hook_isAttributePointsGained());
    game->hook_giveRewardAttributePoints();
    EXPECT_EQ(A::attributePointsLeft, 4);
    // An attribute above its ceiling (a damaged slot) counts as assigned and makes no
    // room: 64 owed less 60 saved.
    setSaved({8, 8, 8, 8, 8, 8, 12, 0});
    // Slot 7 alone has room for 8, yet only 4 are given.
    game->hook_giveNotAssignedAttributePointsRemaining();
    EXPECT_EQ(A::attributePointsLeft, 4);
    setSaved({8, 8, 8, 8, 8, 8, 12, 8});
    // The saved sum of 68 is at least the 64 owed, so nothing remains.
    EXPECT_FALSE(game->hook_isNotAssignedAttributePointsRemaining());
    A::REWARD_ICON_COUNT[kAttributePointsIcon] = 0;
}

TEST_F(AttributesTest, TheMenusCopiesAndTheirSaving) {
    setSaved({1, 2, 3, 4, 5, 6, 7, 8});
    A::primary1PointsAutoAdd = 2; // left over from an earlier style menu
    // Copies the saved points into both the working and start arrays, and clears the automatic
    // adds left from before.
    game->hook_initAddAttributes();
    EXPECT_EQ(values(A::CURRENT_ATTRIBUTE_POINTS), (Values{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(values(A::START_ATTRIBUTE_POINTS), (Values{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(A::primary1PointsAutoAdd, 0);
    EXPECT_EQ(A::primary2PointsAutoAdd, 0);

    setCurrent({2, 2, 3, 4, 5, 6, 7, 9});
    // Writes the working points back to slot 0; slot 1 stays zero.
    game->hook_setAttributes();
    EXPECT_EQ(values(A::CAW_ATTRIBUTES[0]), (Values{2, 2, 3, 4, 5, 6, 7, 9}));
    EXPECT_EQ(values(A::CAW_ATTRIBUTES[1]), (Values{})) << "other slots stay";

    A::attributePointsLeft = 12;
    // Formats POINTS_LEFT with attributePointsLeft into pointsLeftString.
    game->hook_initAddAttributesMenu();
    EXPECT_EQ(text(A::pointsLeftString), u"Points left: 12");
}

TEST_F(AttributesTest, ASliderStepMovesAPointAndTheSoftKeys) {
    // The view decides which commands refreshCommands shows.
    A::_currentView = View::AddAttributesMenu;
    setSaved({});
    game->hook_initAddAttributes();
    // With one point to place, AUTO_ASSIGN is offered and Done is not.
    A::attributePointsLeft = A::attributePointsLeftStart = 1;
    A::refreshCommands();
    EXPECT_FALSE(shown(Command::DONE));
    EXPECT_TRUE(shown(Command::AUTO_ASSIGN));

    A::selectedAddAttributesList = 3;
    // The key press, actions and repaint flag are set beforehand, so the checks below show
    // adjustAttribute clearing or setting each of them.
    A::_keyPresses[3] = 0x40;
    A::_actions = 0x1234;
    A::_repaintRequested = false;
    // Moves one point from those left into the selected attribute 3, then refreshes the text and
    // soft keys.
    A::adjustAttribute(1);
    EXPECT_EQ(values(A::CURRENT_ATTRIBUTE_POINTS), (Values{0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(A::attributePointsLeft, 0);
    EXPECT_EQ(text(A::pointsLeftString), u"Points left: 0");
    for (int i = 0; i < A::KEY_SLOTS; ++i)
        EXPECT_EQ(A::_keyPresses[i], 0);
    EXPECT_EQ(A::_actions, 0);
    EXPECT_TRUE(A::_repaintRequested);
    EXPECT_TRUE(shown(Command::DONE)) << "no point left: Done";
    EXPECT_FALSE(shown(Command::AUTO_ASSIGN));

    // Going back to 0 is allowed because attribute 3's start point is 0.
    A::adjustAttribute(-1);
    EXPECT_EQ(values(A::CURRENT_ATTRIBUTE_POINTS), (Values{}));
    EXPECT_EQ(A::attributePointsLeft, 1);
    EXPECT_FALSE(shown(Command::DONE));
    EXPECT_TRUE(shown(Command::AUTO_ASSIGN));
}

// Each case fits a quarter of the points left going to each primary, capped at its room under the
// ceiling of 10. 12 gives 3 each with 6 left, and 3 gives none. 8 would give 2 each, but 9 + 1
// already fills both. 16 gives 4 to stamina and none to the full grappling.
TEST_F(AttributesTest, ThePrimariesShareOfThePointsLiesBelowTheSliders) {
    A::CAW_WRESTLING_STYLE[0] = kTechnician;
    const struct {
        const char* what;
        Values saved;
        int left;
        int add1, add2, leftAfter; // grappling (5), stamina (2)
    } cases[] = {
        {"3 points: nothing", {}, 3, 0, 0, 3},
        {"8 points, both primaries at 9", {0, 0, 9, 0, 0, 9, 0, 0}, 8, 1, 1, 6},
        {"12 points from 0", {}, 12, 3, 3, 6},
        {"one primary full", {0, 0, 4, 0, 0, 10, 0, 0}, 16, 0, 4, 12},
    };
    for (const auto& c : cases) {
        setSaved(c.saved);
        A::attributePointsLeft = c.left;
        game->hook_autoAssignPrimaryAttributes();
        EXPECT_EQ(A::primaryAttribute1, 5) << c.what;
        EXPECT_EQ(A::primaryAttribute2, 2) << c.what;
        EXPECT_EQ(A::primary1PointsAutoAdd, c.add1) << c.what;
        EXPECT_EQ(A::primary2PointsAutoAdd, c.add2) << c.what;
        EXPECT_EQ(A::attributePointsLeft, c.leftAfter) << c.what;
        Values expected = c.saved;
        expected[5] += c.add1;
        expected[2] += c.add2;
        EXPECT_EQ(values(A::CURRENT_ATTRIBUTE_POINTS), expected) << c.what;
        // Start equals current afterwards, so the sliders cannot take back the points given
        // automatically.
        EXPECT_EQ(values(A::START_ATTRIBUTE_POINTS), expected) << c.what << ": the sliders' floor";
    }
}

// The primaries take one point at a time, the lower one first and the first primary on a tie, up
// to 10 each. The rest go down the row's order, filling each attribute before the next. 31 points
// give 10 and 10, then 8 to attribute 6, then 3 to attribute 3.
TEST_F(AttributesTest, AutomaticAssignmentFillsThePrimariesInTurnsThenTheRowsOrder) {
    A::CAW_WRESTLING_STYLE[0] = kTechnician; // 5, 2, then 6, 3, 0, 1, 4, 7
    A::initAttributes();
    const struct {
        const char* what;
        Values start;
        int points;
        Values end;
        int left;
    } cases[] = {
        {"a tie goes to the first primary", {}, 1, {0, 0, 0, 0, 0, 1, 0, 0}, 0},
        {"then they alternate", {}, 5, {0, 0, 2, 0, 0, 3, 0, 0}, 0},
        {"the lower primary first", {0, 0, 0, 0, 0, 4, 0, 0}, 3, {0, 0, 3, 0, 0, 4, 0, 0}, 0},
        {"both to 10, then the row's order",
         {},
         20 + 8 + 3,
         {0, 0, 10, 3, 0, 10, 8, 0} /* 6 full, then 3 */,
         0},
        {"every attribute full: the points left are dropped",
         {8, 8, 10, 8, 8, 10, 8, 7},
         5,
         {8, 8, 10, 8, 8, 10, 8, 8},
         0},
    };
    for (const auto& c : cases) {
        setCurrent(c.start);
        A::attributePointsLeft = c.points;
        game->hook_autoAssignAttributes();
        EXPECT_EQ(values(A::CURRENT_ATTRIBUTE_POINTS), c.end) << c.what;
        EXPECT_EQ(A::attributePointsLeft, c.left) << c.what;
        // The string reads 0 after every case, including when points were dropped.
        EXPECT_EQ(text(A::pointsLeftString), u"Points left: 0") << c.what;
    }
    // No style yet (a damaged one too): row 7's primaries 0 and 1 under ceilings of 8.
    for (int style : {kNoStyle, 42}) {
        A::CAW_WRESTLING_STYLE[0] = static_cast<std::int8_t>(style);
        A::initAttributes();
        setCurrent({});
        A::attributePointsLeft = 18;
        game->hook_autoAssignAttributes();
        // 18 points give 8 each to primaries 0 and 1, and the remaining 2 go to attribute 2.
        EXPECT_EQ(values(A::CURRENT_ATTRIBUTE_POINTS), (Values{8, 8, 2, 0, 0, 0, 0, 0})) << style;
    }
}

// Ticking the style menu leaves each of the six selections as it was.
TEST_F(AttributesTest, TheStyleMenuKeepsItsPage) {
    for (int style = 0; style < 6; ++style) {
        A::selectedWrestlingStyleList = style;
        game->hook_tickWrestlingStyleMenu();
        EXPECT_EQ(A::selectedWrestlingStyleList, style);
    }
}

TEST_F(AttributesTest, ListsAndTexts) {
    // Style labels are strings from id 44 and attribute labels from id 57. Indexes -1 and 8 fall
    // outside the lists and give null.
    EXPECT_EQ(game->getListItemCount_WrestlingStyleList(), 6);
    EXPECT_EQ(game->getListItemCount_AddAttributesList(), 8);
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(text(game->getListItemLabel_WrestlingStyleList(s)), string(44 + s));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(text(game->getListItemLabel_AddAttributesList(i)), string(57 + i));
    EXPECT_EQ(game->getListItemLabel_WrestlingStyleList(-1), nullptr);
    EXPECT_EQ(game->getListItemLabel_AddAttributesList(8), nullptr);

    // With style 3, attribute 6 and 24 points left, each view's text is checked against its
    // string. The alert and enter texts fill their {0} with the style name and the point count.
    A::selectedWrestlingStyleList = 3;
    A::selectedAddAttributesList = 6;
    A::attributePointsLeft = 24;
    EXPECT_EQ(text(game->getTextForView_WrestlingStyleMenuEnter()), string(84));
    EXPECT_EQ(text(game->getTextForView_WrestlingStyleMenu()), string(53));
    EXPECT_EQ(text(game->getTextForView_AttributeInfo()), string(79));
    EXPECT_EQ(text(game->getTextForView_WrestlingStyleAlert()), u"Become a Powerhouse?");
    EXPECT_EQ(text(game->getTextForView_AddAttributesEnter()), u"You have 24 points.");
}

// Only attributes whose working points exceed the saved ones get a line, in index order. Each line
// is "{h}{c}+N name|" after the heading and "||"; with none raised, only the heading and "||"
// remain.
TEST_F(AttributesTest, TheSummaryListsEveryRaisedAttribute) {
    setSaved({1, 2, 3, 4, 5, 6, 7, 8});
    setCurrent({1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(text(game->getTextForView_AttributesAssigned()), string(83) + u"||") << "nothing changed";
    setCurrent({3, 2, 3, 4, 5, 6, 7, 10});
    EXPECT_EQ(text(game->getTextForView_AttributesAssigned()),
              u"Improved:||{h}{c}+2 Strength|{h}{c}+2 Charisma|");
}

} // namespace
