#include "defaultpkg/framework/DatabaseChecks.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "defaultpkg/framework/FrameworkLocal.h"
#include "defaultpkg/match/Wrestler.h"

namespace defaultpkg::database_checks {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t MASK_BYTES = 6;   // one group's mask in table 8
constexpr std::int32_t NO_THREAD = 0xFF; // a view without a thread

bool listed(std::int32_t table) {
    return table < A::_dbTables->length;
}

std::int32_t rowsOf(std::int32_t table) {
    return listed(table) ? A::_dbRowCounts[table] & 0xFFFF : 0;
}

std::int32_t groupCount() {
    if (!listed(Table::RESOURCE_GROUPS))
        return 0;
    const A::Array<std::int8_t>& masks = A::_dbTables[Table::RESOURCE_GROUPS];
    return masks == nullptr ? 0 : masks->length / MASK_BYTES;
}

std::string cell(std::int32_t table, std::int32_t row) {
    return "table " + std::to_string(table) + " row " + std::to_string(row) + ": ";
}

std::string outside(const std::string& what, std::int32_t value, const std::string& range) {
    return what + " " + std::to_string(value) + " is not " + range;
}

// A resource group of table 8, or why not. Without a group table every group reads
// as the empty mask.
std::optional<std::string> groupFault(std::int32_t group) {
    const std::int32_t groups = groupCount();
    if (groups == 0 || (group >= 0 && group < groups))
        return std::nullopt;
    return outside("resource group", group,
                   "in the resource-group table (" + std::to_string(groups) + " groups)");
}

// A transition or junction value: predicate, operation and target, as the view
// handler takes them apart (AppZEBKROX_viewhandler.cpp).
std::optional<std::string> transitionFault(std::int32_t value) {
    const std::int32_t predicate = value & Predicate::NUMBER_MASK;
    const std::int32_t operation = (value >> 8) & 0xFF;
    const std::int32_t target = value >> 16;
    if (predicate > Predicate::LAST)
        return outside("predicate", predicate, "a predicate of the game");
    if (operation > Operation::LAST)
        return outside("operation", operation, "an operation of the game");
    switch (target) {
    case Target::NOTHING:
    case Target::QUIT:
    case Target::SELECTED_MENU_ITEM:
    case Target::HANDLED:
    case Target::BACK:
        return std::nullopt;
    default:
        break;
    }
    if (target > 0 && target < View::COUNT)
        return std::nullopt;
    if (target >= Target::FIRST_JUNCTION && target - Target::FIRST_JUNCTION < rowsOf(Table::JUNCTION_STARTS))
        return std::nullopt;
    return outside("target", target, "a view or a junction");
}

std::int32_t checkedColumns(std::int32_t table);

// A view the game has and the table gives a row.
bool isView(std::int32_t view) {
    switch (view) {
#define KROX_VIEW_CASE(number, name) case number:
        KROX_VIEWS(KROX_VIEW_CASE)
#undef KROX_VIEW_CASE
        return view < rowsOf(Table::VIEWS);
    default:
        return false;
    }
}

// The events the game raises, and the game actions that no command took (as minus
// the action: up, left, right, down and the four game keys).
bool isRaisedEvent(std::int32_t trigger) {
    switch (trigger) {
#define KROX_TRIGGER_CASE(number, name) case number:
        KROX_TRIGGERS(KROX_TRIGGER_CASE)
#undef KROX_TRIGGER_CASE
    case -1:
    case -2:
    case -5:
    case -6:
    case -9:
    case -10:
    case -11:
    case -12:
        return true;
    default:
        return false;
    }
}

// The row of table 4 with the key of `view` and `trigger`, as the view handler
// finds it; -1 when none.
std::int32_t transitionRow(std::int32_t view, std::int32_t trigger) {
    const std::int32_t key = static_cast<std::int32_t>(static_cast<std::uint32_t>(view) |
                                                       (static_cast<std::uint32_t>(trigger) << 16));
    for (std::int32_t row = 0; row < rowsOf(Table::TRANSITIONS); ++row)
        if (A::readDatabase(Table::TRANSITIONS, row, 0) == key)
            return row;
    return -1;
}

// The key of a transition: a view of the game and a trigger the game raises (a
// command, or an event).
std::optional<std::string> transitionKeyFault(std::int32_t row) {
    const std::int32_t key = A::readDatabase(Table::TRANSITIONS, row, 0);
    const std::int32_t view = key & 0xFFFF;
    const std::int32_t trigger = key >> 16;
    if (!isView(view))
        return outside("key view", view, "a view of the game");
    if ((trigger < 0 || trigger >= Command::COUNT) && !isRaisedEvent(trigger))
        return outside("key trigger", trigger, "a command or an event of the game");
    return std::nullopt;
}

// The rows without which a view is never left: the timeout of a view with one, and
// the ends of a loading view's load.
std::string missingTransitionsFault() {
    if (!listed(Table::VIEWS) || A::_dbTables[Table::VIEWS] == nullptr ||
        A::_dbFieldLengths[Table::VIEWS]->length < checkedColumns(Table::VIEWS))
        return "";
    for (std::int32_t view = 1; view < rowsOf(Table::VIEWS) && view < View::COUNT; ++view) {
        if (!isView(view))
            continue;
        std::vector<std::int32_t> needed;
        if ((static_cast<std::uint32_t>(A::readDatabase(Table::VIEWS, view, 1)) >> 16) != 0)
            needed.push_back(Trigger::TIMEOUT);
        if ((A::readDatabase(Table::VIEWS, view, 2) & 0xFF) == Component::LOADING) {
            needed.push_back(Trigger::LOADED);
            needed.push_back(Trigger::LOADED_AFTER_FAILED_SAVE);
        }
        for (std::int32_t trigger : needed)
            if (transitionRow(view, trigger) < 0)
                return "view " + std::to_string(view) + " has no transition for trigger " +
                       std::to_string(trigger);
    }
    return "";
}

std::optional<std::string> viewFault(std::int32_t row) {
    const std::int32_t operations = A::readDatabase(Table::VIEWS, row, 0);
    for (std::int32_t shift = 0; shift < 32; shift += 8) {
        const std::int32_t operation =
            static_cast<std::int32_t>((static_cast<std::uint32_t>(operations) >> shift) & 0xFF);
        if (operation > Operation::LAST)
            return outside("operation", operation, "an operation of the game");
    }
    const std::int32_t thread = (A::readDatabase(Table::VIEWS, row, 1) >> 8) & 0xFF;
    if (thread != NO_THREAD && thread >= A::THREAD_SLOTS)
        return outside("thread slot", thread, "one of the " + std::to_string(A::THREAD_SLOTS) + " slots");
    const std::int32_t component = A::readDatabase(Table::VIEWS, row, 2);
    if ((component & 0xFF) == Component::LOADING)
        return groupFault((component >> 8) & 0xFF);
    return std::nullopt;
}

// The parents of table 10 lead to the top (-1) through items of the tree.
std::optional<std::string> parentFault(std::int32_t row) {
    std::int32_t parent = A::readDatabase(Table::CAW_ITEMS, row, 1);
    for (std::int32_t steps = 0; parent != -1; ++steps) {
        if (parent < 0 || parent >= CawItem::COUNT || parent >= rowsOf(Table::CAW_ITEMS))
            return outside("parent item", parent, "an item of the tree");
        if (steps > CawItem::COUNT)
            return std::string("the chain of parent items loops");
        parent = A::readDatabase(Table::CAW_ITEMS, parent, 1);
    }
    return std::nullopt;
}

// The columns of `table` whose cells name something: 0 to n - 1.
std::int32_t checkedColumns(std::int32_t table) {
    switch (table) {
    case Table::VIEWS:
        return 3;
    case Table::TRANSITIONS:
    case Table::CAW_ITEMS:
        return 2;
    case Table::STYLE_ATTRIBUTES:
        return A::ATTRIBUTE_COUNT;
    case Table::COMMANDS:
    case Table::JUNCTION_STARTS:
    case Table::JUNCTIONS:
    case Table::STRING_GROUPS:
    case Table::OUTFIT_GROUPS:
    case Table::SOUNDS:
    case Table::CUSTOM_RESOURCES:
    case Table::ROSTER:
    case Table::ACTION_STATES:
        return 1;
    default:
        return 0;
    }
}

// The check of one row of `table`, or null for a table whose cells name nothing.
std::function<std::optional<std::string>(std::int32_t row)> cellCheck(std::int32_t table) {
    auto inRange = [table](std::int32_t column, std::int32_t lo, std::int32_t hi, std::string what) {
        return [=](std::int32_t row) -> std::optional<std::string> {
            const std::int32_t value = A::readDatabase(table, row, column);
            if (value >= lo && value <= hi)
                return std::nullopt;
            return outside(what, value, std::to_string(lo) + " to " + std::to_string(hi));
        };
    };
    switch (table) {
    case Table::VIEWS:
        return viewFault;
    case Table::COMMANDS:
        return inRange(0, 0, CommandSlot::COUNT - 1, "command slot");
    case Table::JUNCTION_STARTS:
        return inRange(0, 0, rowsOf(Table::JUNCTIONS) - 1, "junction start row");
    case Table::JUNCTIONS:
        return [](std::int32_t row) { return transitionFault(A::readDatabase(Table::JUNCTIONS, row, 0)); };
    case Table::TRANSITIONS:
        return [](std::int32_t row) -> std::optional<std::string> {
            if (auto fault = transitionKeyFault(row))
                return fault;
            return transitionFault(A::readDatabase(Table::TRANSITIONS, row, 1));
        };
    case Table::STRING_GROUPS:
    case Table::OUTFIT_GROUPS:
    case Table::SOUNDS:
    case Table::CUSTOM_RESOURCES:
        return [table](std::int32_t row) { return groupFault(A::readDatabase(table, row, 0)); };
    case Table::CAW_ITEMS:
        return parentFault;
    case Table::ROSTER:
        return inRange(0, 0, CawItem::SIGNATURE_MOVE_COUNT - 1, "signature move");
    case Table::ACTION_STATES:
        return inRange(0, -1, MoveId::COUNT - 1, "move");
    case Table::STYLE_ATTRIBUTES:
        return [](std::int32_t row) -> std::optional<std::string> {
            for (std::int32_t c = 0; c < A::ATTRIBUTE_COUNT; ++c) {
                const std::int32_t value = A::readDatabase(Table::STYLE_ATTRIBUTES, row, c);
                if (value < 0 || value >= A::ATTRIBUTE_COUNT)
                    return outside("attribute", value, "0 to " + std::to_string(A::ATTRIBUTE_COUNT - 1));
            }
            return std::nullopt;
        };
    default:
        return nullptr;
    }
}

} // namespace

std::string catalogueFault() {
    for (std::int32_t t = 0; t < A::_dbTables->length; ++t)
        if (auto fault = groupFault(A::_dbResourceGroups[t] & 0xFF))
            return "table " + std::to_string(t) + ": " + *fault;
    return "";
}

std::string tableFault(std::int32_t table) {
    auto check = cellCheck(table);
    // Without the columns the check reads, the game's first read of them says so.
    if (!check || A::_dbFieldLengths[table]->length < checkedColumns(table))
        return "";
    for (std::int32_t row = 0; row < rowsOf(table); ++row)
        if (auto fault = check(row))
            return cell(table, row) + *fault;
    if (table == Table::TRANSITIONS)
        if (std::string fault = missingTransitionsFault(); !fault.empty())
            return "table " + std::to_string(table) + ": " + fault;
    return "";
}

} // namespace defaultpkg::database_checks
