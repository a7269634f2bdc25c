/*
 * Checks the career base tables of a Database and throws Error at the first bad row.
 * checkCareerTables fetches each table through Database::expect, which fixes its row and column
 * counts, and only then runs the per-table checks that index into it. The item tree is first
 * checked for parent range and loops, and only then compared with a layout rebuilt from kLists and
 * the catalogue row counts. The item fames and the milestones then feed one shared set that counts
 * distinct fame stars.
 */
#include "tools/bundle/CareerTables.h"

#include <set>
#include <string>
#include <vector>

#include "defaultpkg/Ids.h"
#include "tools/bundle/Looks.h"
#include "tools/bundle/Source.h"

namespace bundle {

namespace {

namespace CawItem = defaultpkg::CawItem;

// The lists in id order: their group and where their choices come from (a catalogue
// of CawCatalogues.h, the signature moves, or none for a leaf).
struct ListLayout {
    // Lists are appended right after the groups in kLists order, and the position becomes the
    // expected item id, so the table must stay in ascending id order.
    int id;
    // The group item that is this list's parent; expectedLayout records it as the list's expected
    // parent.
    int group;
    const char* catalogue; // nullptr: a leaf
};
// Serves as the non-null marker for the signature-move list and as text in messages;
// expectedLayout tests the list id before it would treat this as a catalogue name.
constexpr const char* kMoves = "the signature moves";
constexpr ListLayout kLists[] = {
    {CawItem::NAME, CawItem::GROUP_NAME, nullptr},
    {CawItem::BODY_TYPES, CawItem::GROUP_BODY, "BODY_TYPES"},
    {CawItem::SKIN_COLOR, CawItem::GROUP_BODY, nullptr},
    {CawItem::FACES, CawItem::GROUP_BODY, "FACES"},
    {CawItem::SHIRTS, CawItem::GROUP_OUTFIT, "SHIRTS"},
    {CawItem::SHIRT_COLOR, CawItem::GROUP_OUTFIT, nullptr},
    {CawItem::PANTS, CawItem::GROUP_OUTFIT, "PANTS"},
    {CawItem::PANTS_COLOR, CawItem::GROUP_OUTFIT, nullptr},
    {CawItem::FOOTWEARS, CawItem::GROUP_OUTFIT, "FOOTWEARS"},
    {CawItem::MASKS, CawItem::GROUP_OUTFIT, "MASKS"},
    {CawItem::PADS, CawItem::GROUP_OUTFIT, "PADS"},
    {CawItem::GLOVES, CawItem::GROUP_OUTFIT, "GLOVES"},
    {CawItem::HAIR_STYLES, CawItem::GROUP_HAIR, "HAIRS"},
    {CawItem::HAIR_COLOR, CawItem::GROUP_HAIR, nullptr},
    {CawItem::FACIAL_HAIRS, CawItem::GROUP_HAIR, "FACIAL_HAIRS"},
    {CawItem::FACIAL_HAIR_COLOR, CawItem::GROUP_HAIR, nullptr},
    {CawItem::TATTOOS_LEFT_ARM, CawItem::GROUP_TATTOO, "TATTOO_LEFT_ARM"},
    {CawItem::TATTOOS_RIGHT_ARM, CawItem::GROUP_TATTOO, "TATTOO_RIGHT_ARM"},
    {CawItem::TATTOOS_BACK, CawItem::GROUP_TATTOO, "TATTOO_BACK"},
    {CawItem::TATTOOS_FRONT, CawItem::GROUP_TATTOO, "TATTOO_FRONT"},
    {CawItem::SIGNATURE_MOVES, CawItem::GROUP_SIGNATURE_MOVE, kMoves},
};

// Linear search of kCawItemNames; an id with no entry falls back to "item N", so building a
// message never fails.
std::string nameOf(int id) {
    for (const defaultpkg::IdName& n : defaultpkg::kCawItemNames)
        if (n.id == id)
            return std::string(n.name);
    return "item " + std::to_string(id);
}

// Each item's parent as the layout has it, with how to say where the item belongs.
struct Expected {
    // -1 marks a group, which has no parent.
    std::int64_t parent;
    // Used only in the parent-mismatch message of checkItemTree.
    std::string role;
};

// Builds the expected parent of each item in three passes, so the vector index is the item id: the
// groups, one entry per list, then the choices of every list that has a catalogue. Leaf lists add
// no choices. Example: a list whose catalogue has 12 rows adds 12 entries whose parent is that
// list's id.
std::vector<Expected> expectedLayout() {
    std::vector<Expected> items;
    // Assumes the group ids run without gaps from 0 to GROUP_SIGNATURE_MOVE.
    for (int g = 0; g <= CawItem::GROUP_SIGNATURE_MOVE; ++g)
        items.push_back({-1, "a group (parent -1)"});
    for (const ListLayout& list : kLists)
        items.push_back(
            {list.group, "a list of " + nameOf(list.group) + " (parent " + std::to_string(list.group) + ")"});
    for (const ListLayout& list : kLists) {
        if (!list.catalogue)
            continue;
        // The signature moves have no catalogue, so their count is a fixed constant; every other
        // list takes its count from its catalogue's rows.
        const bool moves = list.id == CawItem::SIGNATURE_MOVES;
        const std::size_t count =
            moves ? std::size_t{CawItem::SIGNATURE_MOVE_COUNT} : catalogueRowCount(list.catalogue);
        const std::string from =
            moves ? std::string(kMoves) : std::string(list.catalogue) + " of CawCatalogues.h";
        // Tested before the moves are appended: if the catalogues before them hold more or fewer
        // rows than Ids.h assumes, the first move lands on another id, and the catalogues are
        // blamed.
        if (moves && items.size() != std::size_t{CawItem::FIRST_SIGNATURE_MOVE})
            throw Error(
                "defaultpkg/statics/CawCatalogues.h: the catalogues put the signature moves at item " +
                std::to_string(items.size()) + ", not at CawItem::FIRST_SIGNATURE_MOVE (" +
                std::to_string(CawItem::FIRST_SIGNATURE_MOVE) + ")");
        for (std::size_t k = 0; k < count; ++k)
            items.push_back({list.id, "choice " + std::to_string(k) + " of " + nameOf(list.id) + " (parent " +
                                          std::to_string(list.id) + "; " + std::to_string(count) +
                                          " choices, as " + from + ")"});
    }
    return items;
}

// The order of the passes matters: the range pass makes every parent a valid index before the
// later passes follow parents, and the loop pass guarantees that those walks end.
void checkItemTree(const Table& items) {
    const std::vector<Expected> layout = expectedLayout();
    const std::size_t count = items.rows.size();
    auto fail = [&](std::size_t id, const std::string& what) {
        throw Error(items.whereRow(id) + ": item " + std::to_string(id) + ": " + what);
    };
    auto parentOf = [&](std::size_t id) { return items.rows[id][1]; };
    for (std::size_t id = 0; id < count; ++id)
        if (parentOf(id) < -1 || parentOf(id) >= static_cast<std::int64_t>(count))
            fail(id, "the parent is -1 (none) or an item 0-" + std::to_string(count - 1));
    for (std::size_t id = 0; id < count; ++id) {
        std::int64_t p = parentOf(id);
        // The walk is capped at count steps. An item that only leads into a loop stops at the cap;
        // the loop itself is reported when the walk starts from an item on it.
        for (std::size_t steps = 0; p >= 0 && steps < count; ++steps) {
            if (p == static_cast<std::int64_t>(id))
                fail(id, "its parent chain comes back to itself");
            p = parentOf(static_cast<std::size_t>(p));
        }
    }
    // Runs only on a loop-free, in-range tree, so a mismatch here means a parent that is valid but
    // misplaced, and the message gives the expected role.
    for (std::size_t id = 0; id < count; ++id)
        if (parentOf(id) != layout[id].parent)
            fail(id, "the parent is " + std::to_string(parentOf(id)) + "; the item is " + layout[id].role);

    // An item below 0 is unlocked only with a descendant of fame 0 or more.
    std::vector<bool> reachable(count, false);
    // Marks each item of fame 0 or more together with all of its ancestors. Example: a choice of
    // fame 5 under a list of fame -1 marks both the list and its group.
    for (std::size_t id = 0; id < count; ++id)
        if (items.rows[id][0] >= 0)
            for (std::int64_t p = static_cast<std::int64_t>(id); p >= 0;
                 p = parentOf(static_cast<std::size_t>(p)))
                reachable[static_cast<std::size_t>(p)] = true;
    for (std::size_t id = 0; id < count; ++id)
        if (!reachable[id])
            fail(id, "the fame is negative and no item below it has a fame of 0 or more: it could never be "
                     "unlocked");
}

// Row 17 is never compared with row 16, so it starts a second run; the two runs may overlap in
// value.
void checkMilestones(const Table& milestones) {
    auto fail = [&](std::size_t row, const std::string& what) {
        throw Error(milestones.whereRow(row) + ": row " + std::to_string(row) + ": " + what);
    };
    for (std::size_t row = 0; row < milestones.rows.size(); ++row) {
        const std::int64_t v = milestones.rows[row][0];
        // Row 16 is exempt from the range and ordering checks but must hold 0.
        if (row == 16) {
            if (v != 0)
                fail(row, "unused, must be 0");
            continue;
        }
        // The bound keeps fame × 4096 within an int: 524287 × 4096 = 2,147,479,552, which is below
        // 2,147,483,647.
        if (v < 1 || v >= kFameLimit)
            fail(row, "a fame of 1 to " + std::to_string(kFameLimit - 1) + " (fame × 4096 must fit an int)");
        // Rows 0-15 and rows 17-24 are two runs of thresholds, each read in order.
        if (row != 0 && row != 17 && v <= milestones.rows[row - 1][0])
            fail(row, std::to_string(v) + " is not above row " + std::to_string(row - 1) + "'s " +
                          std::to_string(milestones.rows[row - 1][0]) +
                          (row < 16 ? " (rows 0-15 ascend)" : " (rows 17-24 ascend)"));
    }
}

// The stars in the order the game collects them: items, milestones, thresholds.
void checkFameStars(const Table& items, const Table& milestones) {
    // Shared by every add call, so a fame that appears in both tables counts once.
    std::set<std::int64_t> stars;
    auto add = [&](const Table& table, std::size_t row, const char* kind) {
        const std::int64_t v = table.rows[row][0];
        // Returns quietly for non-positive fames, for repeats (insert gives false) and while the
        // set still fits kFameStarRoom. Only the insertion that reaches 41 throws, blaming that
        // row. Example: with 40 distinct fames already collected, a new value throws and a repeat
        // does not.
        if (v <= 0 || !stars.insert(v).second || stars.size() <= std::size_t{kFameStarRoom})
            return;
        throw Error(table.whereRow(row) + ": " + kind + " " + std::to_string(row) + ": fame " +
                    std::to_string(v) + " is fame star " + std::to_string(stars.size()) +
                    "; tables 10 and 13 may give at most " + std::to_string(kFameStarRoom) +
                    " distinct fames");
    };
    for (std::size_t id = 0; id < items.rows.size(); ++id)
        add(items, id, "item");
    // Row 16 is skipped as unused; its 0 would be ignored by add anyway.
    for (std::size_t row = 0; row < milestones.rows.size(); ++row)
        if (row != 16)
            add(milestones, row, "row");
}

// Every row a permutation of the attributes: the ceilings read its first two columns,
// the automatic assignment walks the rest until one has room.
void checkStyleTable(const Table& styles) {
    auto fail = [&](std::size_t row, const std::string& what) {
        throw Error(styles.whereRow(row) + ": style " + std::to_string(row) + ": " + what);
    };
    // Rejects the whole table at once, naming its source rather than a row.
    if (!styles.base || styles.group != 0)
        throw Error(styles.source + ": table " + styles.name +
                    " is read whenever a slot's attributes are: a base table of group 0");
    // Each row has kStyleColumnCount cells, each in range and none repeated, which makes every row
    // a permutation. Example: 1,0,2,… passes, while 0,0,… fails at the second 0.
    for (std::size_t row = 0; row < styles.rows.size(); ++row) {
        std::set<std::int64_t> seen;
        for (std::int64_t a : styles.rows[row]) {
            if (a < 0 || a >= kStyleColumnCount)
                fail(row, "attribute " + std::to_string(a) + " is not one of 0-" +
                              std::to_string(kStyleColumnCount - 1));
            if (!seen.insert(a).second)
                fail(row, "attribute " + std::to_string(a) +
                              " is listed twice; a row lists each attribute 0-7 once");
        }
    }
}

} // namespace

void checkCareerTables(const Database& database) {
    // Column 0 is the item's fame and column 1 its parent, as checkItemTree reads them.
    const Table& items = database.expect(defaultpkg::Table::CAW_ITEMS, CawItem::COUNT, 2);
    checkItemTree(items);
    const Table& milestones = database.expect(defaultpkg::Table::FAME_MILESTONES, kFameMilestoneCount, 1);
    checkMilestones(milestones);
    checkFameStars(items, milestones);
    checkStyleTable(database.expect(defaultpkg::Table::STYLE_ATTRIBUTES, kStyleRowCount, kStyleColumnCount));
}

} // namespace bundle
