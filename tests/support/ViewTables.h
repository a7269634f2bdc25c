#pragma once
// Writes the view handler's database tables 0 to 4 (views, commands, junction
// starts, junctions, transitions) from a few readable calls, for tests that drive
// the view handler through small in-test tables.

#include <cstdint>
#include <vector>

#include "support/DatabaseFiles.h"

namespace testing_support {

class ViewTables {
public:
    struct ViewRow {
        int tick = 0, exit = 0, enter = 0, once = 0; // OperationIds
        int timeout = 0;                             // ms, 0 none
        int thread = 0xFF;                           // ThreadSlot, 0xFF none
        int component = 0, componentParameter = 0;   // ViewComponentKind and its byte
        int componentText = 0;                       // a text box's string, 449 + k (0 built in code)
        int flags = 0; // bits 24-31: 24 soft keys as a list, 25 centre button, 26 list selection
    };

    ViewRow& view(int id) { return views_.at(id); }
    // CommandTable value: its CommandSlot, or 2 for a menu item.
    void command(int id, int place) { commands_.at(id) = place; }
    void transition(int view, int trigger, int predicate, int operation, int target) {
        transitions_.push_back({view, trigger, value(predicate, operation, target)});
    }
    // Junction `target - 100`: its candidates, each (predicate, operation, target).
    void junction(int target, std::vector<std::vector<int>> candidates);

    // A transition or junction value: predicate, operation, signed 16-bit target.
    static std::int32_t value(int predicate, int operation, int target) {
        return static_cast<std::int32_t>((predicate & 0xFF) | ((operation & 0xFF) << 8) |
                                         (static_cast<std::uint32_t>(target & 0xFFFF) << 16));
    }

    // Appends tables 0 to 4 as base tables of group 0.
    void addTo(DatabaseFiles& files) const;

private:
    struct Transition {
        int view, trigger;
        std::int32_t value;
    };
    std::vector<ViewRow> views_ = std::vector<ViewRow>(100);
    std::vector<int> commands_ = std::vector<int>(64, 1);
    std::vector<std::int32_t> junctionStarts_;
    std::vector<std::int32_t> junctionRows_;
    std::vector<Transition> transitions_;
};

} // namespace testing_support
