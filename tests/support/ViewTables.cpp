/*
 * Packs the rows gathered through the class's calls into 32-bit base-table rows and appends them
 * to a DatabaseFiles in a fixed order: views, commands, junction starts, junction rows,
 * transitions. Junctions share one row list, and junctionStarts_ records where each junction's
 * candidates begin in it.
 */
#include "support/ViewTables.h"

namespace testing_support {

void ViewTables::junction(int target, std::vector<std::vector<int>> candidates) {
    // Junction targets start at 100, so target 103 fills index 3; any gap is filled with start 0.
    std::size_t index = static_cast<std::size_t>(target - 100);
    if (junctionStarts_.size() <= index)
        junctionStarts_.resize(index + 1, 0);
    // The start is the number of rows already stored, so the candidates of each call follow those
    // of earlier calls; a second call for the same target points its start at the new rows.
    junctionStarts_[index] = static_cast<std::int32_t>(junctionRows_.size());
    for (const std::vector<int>& c : candidates)
        junctionRows_.push_back(value(c.at(0), c.at(1), c.at(2)));
}

void ViewTables::addTo(DatabaseFiles& files) const {
    std::vector<std::vector<std::int32_t>> views;
    for (const ViewRow& v : views_) {
        // One byte each, low to high: tick, exit, enter, once; tick 5 and enter 7 give 0x00070005.
        std::uint32_t operations = static_cast<std::uint32_t>(v.tick & 0xFF) | ((v.exit & 0xFF) << 8) |
                                   ((v.enter & 0xFF) << 16) |
                                   (static_cast<std::uint32_t>(v.once & 0xFF) << 24);
        // Byte 0 stays zero, the thread goes in byte 1 and the timeout's low 16 bits in the top
        // half; the defaults (thread 0xFF, timeout 0) give 0x0000FF00.
        std::uint32_t timing = static_cast<std::uint32_t>((v.thread & 0xFF) << 8) |
                               (static_cast<std::uint32_t>(v.timeout & 0xFFFF) << 16);
        views.push_back({static_cast<std::int32_t>(operations), static_cast<std::int32_t>(timing),
                         (v.component & 0xFF) | ((v.componentParameter & 0xFF) << 8) |
                             ((v.componentText & 0xFF) << 16) |
                             static_cast<std::int32_t>(static_cast<std::uint32_t>(v.flags & 0xFF) << 24)});
    }
    // The first list has one entry per column of the rows that follow.
    files.addBaseTable({4, 4, 4}, views);
    std::vector<std::vector<std::int32_t>> commands;
    for (int place : commands_)
        commands.push_back({place});
    files.addBaseTable({1}, commands);
    std::vector<std::vector<std::int32_t>> starts, rows, transitions;
    for (std::int32_t start : junctionStarts_)
        starts.push_back({start});
    for (std::int32_t row : junctionRows_)
        rows.push_back({row});
    for (const Transition& t : transitions_) {
        // The view is in the low half and the trigger in the high half: view 3 with trigger 2
        // gives 0x00020003.
        std::uint32_t key =
            static_cast<std::uint32_t>(t.view) | (static_cast<std::uint32_t>(t.trigger) << 16);
        transitions.push_back({static_cast<std::int32_t>(key), t.value});
    }
    files.addBaseTable({2}, starts);
    files.addBaseTable({4}, rows);
    files.addBaseTable({4, 4}, transitions);
}

} // namespace testing_support
