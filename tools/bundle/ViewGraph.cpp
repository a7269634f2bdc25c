/*
 * Turns the text view graph into a ViewGraph and four database tables, then checks the graph
 * against the rest of the bundle. Parser::read walks the lines once and keeps the view or junction
 * block being filled as its state. Junction targets are stored by name with the row or candidate
 * index and resolved after the last line, so a junction may be named before its block. emit packs
 * views, junction candidates with their start indices, and transition rows into table rows.
 * Checker runs six whole-bundle checks in a fixed order and collects every message; checkViewGraph
 * joins them into one Error.
 */
#include "tools/bundle/ViewGraph.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <set>

#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/ViewCommands.h"

namespace bundle {

namespace {

using namespace defaultpkg;

// Column 2 flags above the component.
constexpr std::int64_t kSoftkeysStacked = defaultpkg::ViewFlag::SOFTKEYS_STACKED;
// A view may hold only one of the two soft-key flags; read rejects a view whose flags end up with
// both.
constexpr std::int64_t kSoftkeysCentre = defaultpkg::ViewFlag::SOFTKEYS_CENTRE;
constexpr std::int64_t kListSelection = defaultpkg::ViewFlag::LIST_SELECTION;
// Text box indices 0 to kTextBoxes - 1 exist; read accepts 0 to 255 and targets() reports anything
// beyond 4.
constexpr int kTextBoxes = 5;
// The most menu items one view may offer, counted by commands() from command-table rows placed as
// MENU_ITEM.
constexpr int kMenuCapacity = 16;
// String id of command 0's label; command c's label is kFirstLabel + c, so command 3 uses string
// 170.
constexpr int kFirstLabel = 167;

// Single use: read fills graph_ and the pending lists, then moves graph_ out, so each file needs a
// fresh Parser, as readViewGraph makes.
class Parser {
public:
    ViewGraph read(const std::string& path);

private:
    std::int64_t operation(const Line& line, const std::string& word) {
        return parseValueOf(line, "Operation", word);
    }
    // A leading '!' is stripped and checked separately, so the range check applies to the bare id;
    // a name resolving to 5 written as "!name" returns 5 | NEGATE.
    std::int64_t predicate(const Line& line, std::string word) {
        bool negate = !word.empty() && word[0] == '!';
        if (negate)
            word = word.substr(1);
        std::int64_t id = parseValueOf(line, "Predicate", word);
        if (id < 0 || id > Predicate::NUMBER_MASK)
            line.fail("predicates are 0 to 127");
        return negate ? (id | Predicate::NEGATE) : id;
    }
    std::int64_t trigger(const Line& line, const std::string& word);
    // Parses "[if P] [do O] -> target" from word `at`; a junction target is resolved later.
    ViewGraph::Transition clause(const Line& line, std::size_t at, bool allowIf);

    ViewGraph graph_;
    std::map<std::string, std::int64_t> junctionNumbers_;
    std::vector<std::pair<std::size_t, std::string>> pendingRows_; // row index, junction
    std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::string>> pendingCandidates_; // j, c
    std::string lastJunctionTarget_;
};

// Tries in order: a dotted word as a value, a word starting with a digit or '-' as a number, a
// Trigger name, and a Command name only when the Trigger lookup throws Error. A name found in both
// therefore resolves to the Trigger.
std::int64_t Parser::trigger(const Line& line, const std::string& word) {
    if (word.find('.') != std::string::npos)
        return parseValue(line, word);
    if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-')
        return parseNumber(line, word);
    try {
        return parseValueOf(line, "Trigger", word);
    } catch (const Error&) {
        return parseValueOf(line, "Command", word);
    }
}

ViewGraph::Transition Parser::clause(const Line& line, std::size_t at, bool allowIf) {
    ViewGraph::Transition t;
    t.where = line;
    lastJunctionTarget_.clear();
    const auto& w = line.words;
    if (at < w.size() && w[at] == "if") {
        if (!allowIf || at + 1 >= w.size())
            line.fail("\"if\" takes a predicate");
        t.predicate = predicate(line, w[at + 1]);
        at += 2;
    }
    if (at < w.size() && w[at] == "do") {
        if (at + 1 >= w.size())
            line.fail("\"do\" takes an operation");
        t.operation = operation(line, w[at + 1]);
        at += 2;
    }
    if (at >= w.size() || w[at] != "->")
        line.fail("expected \"-> <target>\"");
    ++at;
    // Only "junction <name>" as exactly the last two words takes this path; any other word count
    // after -> reaches the single-target check.
    if (at + 2 == w.size() && w[at] == "junction") {
        lastJunctionTarget_ = w[at + 1];
        return t;
    }
    if (at + 1 != w.size())
        line.fail("one target after \"->\"");
    const std::string& target = w[at];
    // Special names are looked up before View names, so they win over a view of the same name.
    static const std::map<std::string, std::int64_t> special = {
        {"nothing", Target::NOTHING}, {"quit", Target::QUIT}, {"selected", Target::SELECTED_MENU_ITEM},
        {"handled", Target::HANDLED}, {"back", Target::BACK},
    };
    auto it = special.find(target);
    t.target = it != special.end() ? it->second : parseValueOf(line, "View", target);
    // Accepts BACK up to one below the first junction number; a junction target can only come from
    // the "junction <name>" form above.
    if (t.target < Target::BACK || t.target >= Target::FIRST_JUNCTION)
        line.fail("targets are views 1-99, junctions, back, quit, handled, selected or nothing");
    return t;
}

ViewGraph Parser::read(const std::string& path) {
    // view and junction point at the block being filled. At most one is set, and a setting line
    // with neither fails.
    graph_.file = path;
    ViewGraph::View* view = nullptr;
    std::int64_t viewId = 0;
    ViewGraph::Junction* junction = nullptr;
    for (const Line& line : readLines(path)) {
        const auto& w = line.words;
        const std::string& key = w[0];
        if (key == "view") {
            line.expectWords(2, "view <name>");
            viewId = parseValueOf(line, "View", w[1]);
            if (viewId < 1 || viewId > 99)
                line.fail("views are 1 to 99");
            if (graph_.views.count(viewId))
                line.fail("view " + w[1] + " is defined twice");
            // std::map nodes keep their address as later views are inserted, so view stays valid
            // for the whole block.
            view = &graph_.views[viewId];
            view->where = line;
            junction = nullptr;
        } else if (key == "junction") {
            line.expectWords(2, "junction <name>");
            if (junctionNumbers_.count(w[1]))
                line.fail("junction " + w[1] + " is defined twice");
            // Junctions are numbered from FIRST_JUNCTION in order of declaration, so the third
            // gets FIRST_JUNCTION + 2, matching its index in graph_.junctions.
            junctionNumbers_[w[1]] =
                Target::FIRST_JUNCTION + static_cast<std::int64_t>(graph_.junctions.size());
            graph_.junctions.push_back({line, w[1], {}});
            // Taken after push_back, so a reallocation by this push cannot leave it dangling; each
            // new junction line sets it again.
            junction = &graph_.junctions.back();
            view = nullptr;
        } else if (junction) {
            if (key != "if" && key != "else")
                line.fail("a junction lists candidates: if <predicate> ... or else ...");
            // An else candidate has predicate 0; once one is last, any further candidate would
            // never be tried.
            if (!junction->candidates.empty() && junction->candidates.back().predicate == 0)
                line.fail("nothing after \"else\" is ever tried");
            // An else clause is parsed from word 1 and may not carry if; an if clause is parsed
            // from word 0 so clause consumes "if <predicate>" itself.
            junction->candidates.push_back(clause(line, key == "else" ? 1 : 0, key == "if"));
            // Indices rather than pointers are kept because graph_.junctions and its candidate
            // vectors keep growing until the file ends.
            if (!lastJunctionTarget_.empty())
                pendingCandidates_.push_back(
                    {{graph_.junctions.size() - 1, junction->candidates.size() - 1}, lastJunctionTarget_});
        } else if (!view) {
            line.fail("expected \"view <name>\" or \"junction <name>\"");
        } else if (key == "enter" || key == "exit" || key == "tick" || key == "once") {
            line.expectWords(2, "enter|exit|tick|once <operation>");
            std::int64_t op = operation(line, w[1]);
            (key == "enter"  ? view->enter
             : key == "exit" ? view->exit
             : key == "tick" ? view->tick
                             : view->once) = op;
        } else if (key == "repaint" || key == "thread" || key == "timeout") {
            line.expectWords(2, "repaint|thread|timeout <n>");
            // "thread none" is stored as 0xFF, the same as the default. timeout takes 16 bits and
            // repaint and thread take 8 bits, so "timeout 70000" fails.
            std::int64_t n = (key == "thread" && w[1] == "none") ? 0xFF : parseNumber(line, w[1]);
            if (n < 0 || n > (key == "timeout" ? 0xFFFF : 0xFF))
                line.fail(key + " is out of range");
            (key == "repaint" ? view->repaint : key == "thread" ? view->thread : view->timeout) = n;
            // Kept so timeout problems point at this line rather than at the view line.
            if (key == "timeout")
                view->timeoutLine = line;
        } else if (key == "textbox") {
            if (w.size() != 2 && w.size() != 3)
                line.fail("expected: textbox <box> [<string id>]");
            // A later component line replaces an earlier one, since kind, kindArg and stringArg
            // are all overwritten.
            view->kind = Component::TEXT_BOX;
            view->component = line;
            view->kindArg = parseNumber(line, w[1]);
            view->stringArg = 0;
            if (w.size() == 3) {
                std::int64_t id = parseNumber(line, w[2]);
                // Stored as id - 449 so it fits a byte: 450 becomes 1 and 704 becomes 255, while 0
                // means no string. texts() adds 449 back.
                if (id < 450 || id > 449 + 255)
                    line.fail("a text box's string is 450 to 704 (or none: the text comes from code)");
                view->stringArg = id - 449;
            }
        } else if (key == "list") {
            if (w.size() == 2 && w[1] != "selection")
                line.fail("expected: list [selection]");
            if (w.size() > 2)
                line.fail("expected: list [selection]");
            view->kind = Component::LIST;
            view->component = line;
            view->kindArg = 0;
            view->stringArg = 0;
            // The selection flag is cleared first, so a second "list" line without "selection"
            // removes it.
            view->flags = (view->flags & ~kListSelection) | (w.size() == 2 ? kListSelection : 0);
        } else if (key == "loading") {
            line.expectWords(2, "loading <group>");
            view->kind = Component::LOADING;
            view->component = line;
            view->kindArg = parseValueOf(line, "Group", w[1]);
            view->stringArg = 0;
        } else if (key == "softkeys") {
            if (w.size() != 2 || (w[1] != "stacked" && w[1] != "centre"))
                line.fail("expected: softkeys stacked|centre");
            // Flags accumulate across lines, so "softkeys stacked" followed by "softkeys centre"
            // in one view fails on the second line.
            view->flags |= w[1] == "stacked" ? kSoftkeysStacked : kSoftkeysCentre;
            if ((view->flags & kSoftkeysStacked) && (view->flags & kSoftkeysCentre))
                line.fail("the soft keys are either stacked or a centre button, not both");
        } else if (key == "unreachable") {
            line.expectWords(1, "unreachable");
            view->unreachable = line;
        } else if (key == "on") {
            if (w.size() < 2)
                line.fail("expected: on <trigger> ...");
            std::int64_t trig = trigger(line, w[1]);
            // Must fit the 16-bit field that emit packs into column 0 of the transition table.
            if (trig < -32768 || trig > 32767)
                line.fail("triggers are 16-bit");
            // View ids are unique, so only rows of this block can match; the message names the
            // earlier line.
            for (const ViewGraph::Transition& row : graph_.rows)
                if (row.view == viewId && row.trigger == trig)
                    line.fail("the view already has a transition for this trigger (line " +
                              std::to_string(row.where.number) + "); only the first would be used");
            // Parsing starts at word 2, after "on <trigger>". view and trigger are set afterwards
            // because clause fills only predicate, operation and target.
            ViewGraph::Transition row = clause(line, 2, true);
            row.view = viewId;
            row.trigger = trig;
            graph_.rows.push_back(row);
            if (!lastJunctionTarget_.empty())
                pendingRows_.push_back({graph_.rows.size() - 1, lastJunctionTarget_});
        } else {
            line.fail("unknown view setting \"" + key + "\"");
        }
        // Checked after every line, so an out-of-range text box number or resolved group fails at
        // the line that set it.
        if (view && (view->kindArg < 0 || view->kindArg > 255))
            line.fail("text box and group numbers are 0 to 255");
    }

    // Resolves a deferred name to its number; an unknown name fails at the line that used it.
    auto junctionTarget = [&](ViewGraph::Transition& t, const std::string& name) {
        auto it = junctionNumbers_.find(name);
        if (it == junctionNumbers_.end())
            t.where.fail("unknown junction \"" + name + "\"");
        t.target = it->second;
    };
    // Errors in file order: rows and candidates interleave by line.
    std::vector<std::pair<ViewGraph::Transition*, std::string>> pending;
    // Built only now, when rows and junctions no longer grow, so these pointers stay valid until
    // the return.
    for (auto& [row, name] : pendingRows_)
        pending.push_back({&graph_.rows[row], name});
    for (auto& [at, name] : pendingCandidates_)
        pending.push_back({&graph_.junctions[at.first].candidates[at.second], name});
    std::sort(pending.begin(), pending.end(),
              [](const auto& a, const auto& b) { return a.first->where.number < b.first->where.number; });
    for (auto& [t, name] : pending)
        junctionTarget(*t, name);

    auto checkViewTarget = [&](const ViewGraph::Transition& t) {
        // Only values 1 to FIRST_JUNCTION - 1 are views. Special targets fall outside that range,
        // and junction numbers were resolved above.
        if (t.target >= 1 && t.target < Target::FIRST_JUNCTION && !graph_.views.count(t.target))
            t.where.fail("the target view has no block in the view graph");
    };
    std::vector<const ViewGraph::Transition*> all;
    for (const ViewGraph::Transition& row : graph_.rows)
        all.push_back(&row);
    for (const ViewGraph::Junction& j : graph_.junctions)
        for (const ViewGraph::Transition& c : j.candidates)
            all.push_back(&c);
    // Sorted so that the first missing view reported is the earliest line, whether it came from a
    // row or from a candidate.
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->where.number < b->where.number; });
    for (const ViewGraph::Transition* t : all)
        checkViewTarget(*t);
    // Reachability starts from View::FIRST, so its block is required.
    if (!graph_.views.count(View::FIRST))
        throw Error("view graph: the first view, InitialWait, has no block");
    // emit stores only where each junction starts. The final predicate-0 candidate is what
    // guarantees that some candidate is taken, and this check also rejects an empty junction.
    for (const ViewGraph::Junction& j : graph_.junctions)
        if (j.candidates.empty() || j.candidates.back().predicate != 0)
            j.where.fail("junction " + j.name + " must end with \"else\", a candidate that always holds");
    // Moves graph_ out, leaving the Parser unusable for a second read.
    return std::move(graph_);
}

void emit(const ViewGraph& graph, Database& database) {
    // Predicate in bits 0-7, operation in bits 8-15, target in bits 16-31. Predicate 3, operation
    // 7 and target 100 give 3 | 1792 | 6553600 = 6555395.
    auto pack = [](const ViewGraph::Transition& t) {
        return (t.predicate & 0xFF) | ((t.operation & 0xFF) << 8) | ((t.target & 0xFFFF) << 16);
    };
    // Every id from 0 to View::COUNT - 1 gets a row of three zeros; ids without a block keep the
    // zeros and an empty source.
    Table views{defaultpkg::Table::VIEWS, "ViewTable", graph.file, true, 0, {4, 4, 4}, {}};
    views.rows.assign(View::COUNT, std::vector<std::int64_t>(3, 0));
    views.rowSources.assign(View::COUNT, "");
    for (const auto& [id, v] : graph.views) {
        // The source points at the component line when one was given, otherwise at the "view"
        // line.
        const Line& where = v.component.words.empty() ? v.where : v.component;
        views.rowSources[id] = where.file + ":" + std::to_string(where.number);
        // One byte each, low to high: tick, exit, enter, once. tick 2 and enter 5 give 2 | 5 << 16
        // = 327682.
        views.rows[id][0] = v.tick | (v.exit << 8) | (v.enter << 16) | (v.once << 24);
        // repaint 1, thread 0xFF and timeout 500 give 1 | 65280 | 32768000 = 32833281.
        views.rows[id][1] = v.repaint | (v.thread << 8) | (v.timeout << 16);
        // flags are already at bits 24-26, so they are ORed in unshifted above kind, kindArg and
        // stringArg.
        views.rows[id][2] = v.kind | (v.kindArg << 8) | (v.stringArg << 16) | v.flags;
    }
    // Operations are 8-bit fields; names resolve to 1-125 so they always fit.
    Table starts{defaultpkg::Table::JUNCTION_STARTS, "JunctionTable starts", graph.file, true, 0, {2}, {}};
    Table rows{defaultpkg::Table::JUNCTIONS, "JunctionTable", graph.file, true, 0, {4}, {}};
    for (const ViewGraph::Junction& j : graph.junctions) {
        // Each start is the index of the junction's first candidate in JunctionTable: junctions
        // with 2 and 3 candidates get starts 0 and 2 and leave 5 candidate rows.
        starts.rows.push_back({static_cast<std::int64_t>(rows.rows.size())});
        for (const ViewGraph::Transition& t : j.candidates)
            rows.rows.push_back({pack(t)});
    }
    Table transitions{defaultpkg::Table::TRANSITIONS, "TransitionRow", graph.file, true, 0, {4, 4}, {}};
    for (const ViewGraph::Transition& t : graph.rows)
        transitions.rows.push_back({t.view | ((t.trigger & 0xFFFF) << 16), pack(t)});

    // Added only after all four tables are built, so nothing is added if building throws.
    database.add(std::move(views));
    database.add(std::move(starts));
    database.add(std::move(rows));
    database.add(std::move(transitions));
}

// [SECTION] Checks over the whole bundle

template <std::size_t N> std::string nameIn(const IdName (&names)[N], std::int64_t id) {
    // Linear search; gives "NAME (id)" when found, otherwise just the number.
    for (const IdName& n : names)
        if (n.id == id)
            return std::string(n.name) + " (" + std::to_string(id) + ")";
    return std::to_string(id);
}

std::string viewName(std::int64_t view) {
    return nameIn(kViewNames, view);
}
std::string commandName(std::int64_t command) {
    return "command " + nameIn(kCommandNames, command);
}
std::string triggerName(std::int64_t trigger) {
    // Ids 0 to Command::COUNT - 1 are named as commands; all others are looked up among trigger
    // names.
    return trigger >= 0 && trigger < Command::COUNT ? commandName(trigger) : nameIn(kTriggerNames, trigger);
}
std::string where(const Line& line) {
    return line.file + ":" + std::to_string(line.number) + ": ";
}

// The checks need the whole bundle: the command table in database_, the optional strings and the
// view command sets. Each finding is appended to problems_, and run returns them all without
// stopping at the first.
class Checker {
public:
    Checker(const ViewGraph& graph, const Database& database, const std::vector<StringEntry>* strings,
            const ViewCommandSets& sets)
        : graph_(graph), database_(database), strings_(strings), sets_(sets) {}
    std::vector<std::string> run();

private:
    // Prefixes "file:line: " so messages match the reader's errors; the second overload names only
    // the view graph file.
    void problem(const Line& line, const std::string& why) { problems_.push_back(where(line) + why); }
    void problem(const std::string& why) { problems_.push_back(graph_.file + ": " + why); }

    // At most one row can match, because read rejects a second transition for the same view and
    // trigger.
    const ViewGraph::Transition* row(std::int64_t view, std::int64_t trigger) const {
        for (const ViewGraph::Transition& t : graph_.rows)
            if (t.view == view && t.trigger == trigger)
                return &t;
        return nullptr;
    }
    // The targets a transition ends at, following junctions; a junction met again on
    // the way is reported once and ends that branch.
    void ends(const ViewGraph::Transition& t, std::vector<std::int64_t>& out, std::vector<std::size_t>& path);
    // Starts each query with an empty path; cyclesReported_ is the only state kept between
    // queries.
    std::vector<std::int64_t> ends(const ViewGraph::Transition& t) {
        std::vector<std::int64_t> out;
        std::vector<std::size_t> path;
        ends(t, out, path);
        return out;
    }
    // Bit c is set when the view offers command c. The first set for the view is used, and a view
    // with no set offers nothing.
    std::uint64_t offered(std::int64_t view) const {
        for (const ViewCommandSet& set : sets_)
            if (set.view == view)
                return set.commands;
        return 0;
    }
    bool offers(std::int64_t view, std::int64_t command) const {
        // Rejects commands outside 0 to Command::COUNT - 1 before shifting.
        return command >= 0 && command < Command::COUNT && ((offered(view) >> command) & 1);
    }
    std::int64_t place(std::int64_t command) const;

    void commands();
    void loadingViews();
    void timeouts();
    void targets();
    void reachability();
    void texts();

    const ViewGraph& graph_;
    const Database& database_;
    const std::vector<StringEntry>* strings_;
    const ViewCommandSets& sets_;
    std::set<std::size_t> cyclesReported_;
    std::vector<std::string> problems_;
};

// Depth-first over junction candidates with path as the stack. With A leading to B and B back to
// A, path is [A, B] when A is met again, so that branch ends and A is reported.
void Checker::ends(const ViewGraph::Transition& t, std::vector<std::int64_t>& out,
                   std::vector<std::size_t>& path) {
    if (t.target < Target::FIRST_JUNCTION) {
        out.push_back(t.target);
        return;
    }
    std::size_t j = static_cast<std::size_t>(t.target - Target::FIRST_JUNCTION);
    if (std::find(path.begin(), path.end(), j) != path.end()) {
        // cyclesReported_ is shared by every call from every check, so a loop found by timeouts,
        // targets and reachability is reported once.
        if (cyclesReported_.insert(j).second)
            problem(t.where, "junction " + graph_.junctions[j].name +
                                 " leads back to itself: the game would evaluate it without end");
        return;
    }
    path.push_back(j);
    // Every candidate's ends are collected regardless of its predicate, since any of them may be
    // taken.
    for (const ViewGraph::Transition& c : graph_.junctions[j].candidates)
        ends(c, out, path);
    path.pop_back();
}

std::int64_t Checker::place(std::int64_t command) const {
    auto it = database_.tables().find(defaultpkg::Table::COMMANDS);
    // Gives -1 when the command table is absent or has no row for the command.
    if (it == database_.tables().end() || static_cast<std::size_t>(command) >= it->second.rows.size())
        return -1;
    // Column 0 of the command's row holds where the command is placed, which is compared with
    // CommandSlot::MENU_ITEM.
    return it->second.rows[static_cast<std::size_t>(command)].at(0);
}

void Checker::commands() {
    // A missing table is reported once here; place then gives -1 for every command.
    bool commandTable = database_.tables().count(defaultpkg::Table::COMMANDS) != 0;
    if (!commandTable)
        problem("the command table (table 1) is missing, so no menu can be checked");
    for (const ViewCommandSet& set : sets_) {
        auto view = graph_.views.find(set.view);
        int menuItems = 0;
        for (std::int64_t c = 0; c < Command::COUNT; ++c) {
            if (!((set.commands >> c) & 1))
                continue;
            // Counted before the row check, so commands without rows still count toward the menu
            // capacity.
            if (place(c) == CommandSlot::MENU_ITEM)
                ++menuItems;
            if (row(set.view, c))
                continue;
            std::string why =
                viewName(set.view) + " offers " + commandName(c) + " but has no row for it: a dead button";
            // A view without a block has no line, so the problem names only the file.
            if (view == graph_.views.end())
                problem(why + " (the view has no block)");
            else
                problem(view->second.where, why);
        }
        // Over capacity is reported only for views with a block.
        if (menuItems > kMenuCapacity && view != graph_.views.end())
            problem(view->second.where, viewName(set.view) + " has " + std::to_string(menuItems) +
                                            " menu items; the menu holds " + std::to_string(kMenuCapacity));
    }
    // The reverse check: a row on a command that the view does not offer.
    for (const ViewGraph::Transition& t : graph_.rows)
        if (t.trigger >= 0 && t.trigger < Command::COUNT && !offers(t.view, t.trigger))
            problem(t.where, "a row on " + commandName(t.trigger) + ", which " + viewName(t.view) +
                                 " does not offer (defaultpkg/framework/ViewCommands.h): it is never used");
}

void Checker::loadingViews() {
    for (const auto& [id, v] : graph_.views) {
        if (v.kind != Component::LOADING)
            continue;
        // Both load results need a row in every loading view.
        for (std::int64_t trigger : {Trigger::LOADED, Trigger::LOADED_AFTER_FAILED_SAVE})
            if (!row(id, trigger))
                problem(v.where, "the loading view " + viewName(id) + " has no row for " +
                                     triggerName(trigger) + ": the loader would start the same load again");
        if (offered(id) != 0)
            problem(v.where, "the loading view " + viewName(id) + " offers commands");
        if (v.timeout != 0)
            problem(v.timeoutLine, "the loading view " + viewName(id) + " has a timeout");
    }
}

void Checker::timeouts() {
    for (const auto& [id, v] : graph_.views)
        if (v.timeout != 0 && !row(id, Trigger::TIMEOUT))
            problem(v.timeoutLine, viewName(id) + " has a timeout but no TIMEOUT row");
    for (const ViewGraph::Transition& t : graph_.rows) {
        if (t.trigger != Trigger::TIMEOUT)
            continue;
        auto view = graph_.views.find(t.view);
        // Every row was created inside a view block, so find cannot miss here.
        if (view->second.timeout == 0)
            problem(t.where, "a TIMEOUT row in " + viewName(t.view) + ", which has no timeout");
        if (t.predicate != 0)
            problem(t.where,
                    "a TIMEOUT row with a predicate: the timeout is armed only when it holds on entry");
        // All ends through junctions are examined, but at most one such problem is reported per
        // row.
        for (std::int64_t end : ends(t))
            if (end == Target::NOTHING || end == Target::HANDLED) {
                problem(t.where, std::string("a TIMEOUT row that leads to ") +
                                     (end == Target::NOTHING ? "nothing" : "handled") +
                                     ": the timeout would fire on every frame");
                break;
            }
    }
}

void Checker::targets() {
    for (const ViewGraph::Transition& t : graph_.rows) {
        // Ends through junctions count as well, so back or selected reached only through a
        // junction is still found.
        std::vector<std::int64_t> all = ends(t);
        auto reaches = [&](std::int64_t target) {
            return std::find(all.begin(), all.end(), target) != all.end();
        };
        if (t.view == View::FIRST && reaches(Target::BACK))
            problem(t.where, "back in InitialWait, the first view, which has no predecessor");
        if (reaches(Target::SELECTED_MENU_ITEM)) {
            bool item = false;
            // Stops at the first offered command whose row is unconditional and whose placement is
            // a menu item.
            for (std::int64_t c = 0; c < Command::COUNT && !item; ++c) {
                const ViewGraph::Transition* r = offers(t.view, c) ? row(t.view, c) : nullptr;
                item = r && place(c) == CommandSlot::MENU_ITEM && r->predicate == 0;
            }
            if (!item)
                problem(t.where,
                        "selected in " + viewName(t.view) +
                            ", whose menu has no item with an always-true row: the menu may be empty");
        }
    }
    for (const auto& [id, v] : graph_.views)
        if (v.kind == Component::TEXT_BOX && (v.kindArg < 0 || v.kindArg >= kTextBoxes))
            problem(v.component, "text box " + std::to_string(v.kindArg) + " does not exist (they are 0 to " +
                                     std::to_string(kTextBoxes - 1) + ")");
}

void Checker::reachability() {
    // Breadth-first from View::FIRST over each reached view's rows; each view is queued once
    // because insert reports whether it was new.
    std::set<std::int64_t> reached = {View::FIRST};
    std::deque<std::int64_t> queue = {View::FIRST};
    while (!queue.empty()) {
        std::int64_t view = queue.front();
        queue.pop_front();
        for (const ViewGraph::Transition& t : graph_.rows) {
            if (t.view != view)
                continue;
            // Only targets in the view range are followed; back, quit and other special targets
            // add no view.
            for (std::int64_t end : ends(t))
                if (end >= 1 && end < Target::FIRST_JUNCTION && reached.insert(end).second)
                    queue.push_back(end);
        }
    }
    // Iterates every named view, not just those with blocks, so a named view without a block is
    // also reported when unreached.
    for (const IdName& name : kViewNames) {
        auto view = graph_.views.find(name.id);
        // A view counts as marked when its "unreachable" line was given, which the reader records
        // as a line with words.
        bool marked = view != graph_.views.end() && !view->second.unreachable.words.empty();
        if (reached.count(name.id)) {
            if (marked)
                problem(view->second.unreachable,
                        viewName(name.id) + " is marked unreachable, but InitialWait reaches it");
        } else if (!marked) {
            std::string why = "InitialWait cannot reach " + viewName(name.id) + ", which has a painter";
            if (view == graph_.views.end())
                problem(why + " but no block");
            else
                problem(view->second.where, why + " (mark it \"unreachable\" if that is meant)");
        }
    }
}

void Checker::texts() {
    // Without strings, text checks are skipped entirely.
    if (!strings_)
        return;
    auto entry = [&](std::int64_t id) -> const StringEntry* {
        for (const StringEntry& e : *strings_)
            if (e.id == id)
                return &e;
        return nullptr;
    };
    auto require = [&](std::int64_t id, const Line& user, const std::string& what) {
        const StringEntry* e = entry(id);
        if (!e)
            problem(user, what + ", string " + std::to_string(id) + ", is missing");
        else if (e->text.empty())
            problem(user, what + ", string " + std::to_string(id) + ", is empty (" + where(e->source) +
                              "the entry)");
    };
    bool textBoxes = false;
    for (const auto& [id, v] : graph_.views) {
        textBoxes = textBoxes || v.kind == Component::TEXT_BOX;
        // stringArg 0 means the text comes from code; 449 + stringArg undoes the reader's offset,
        // so stringArg 1 needs string 450.
        if (v.kind == Component::TEXT_BOX && v.stringArg != 0)
            require(449 + v.stringArg, v.component, "the text of " + viewName(id));
    }
    // The union of every view's commands: a label is needed once any view offers the command.
    std::uint64_t offered = 0;
    for (const ViewCommandSet& set : sets_)
        offered |= set.commands;
    if (textBoxes)
        offered |= std::uint64_t{1} << Command::TEXT_BOX_MORE; // a paging text box offers it
    // Labels are required only for commands up to LAST_LOADED_LABEL inclusive.
    for (std::int64_t c = 0; c <= Command::LAST_LOADED_LABEL; ++c) {
        if (!((offered >> c) & 1))
            continue;
        Line user{graph_.file, 0, {}};
        for (const ViewCommandSet& set : sets_)
            if ((set.commands >> c) & 1 && graph_.views.count(set.view)) {
                user = graph_.views.at(set.view).where;
                break;
            }
        require(kFirstLabel + c, user, "the label of " + commandName(c));
    }
}

std::vector<std::string> Checker::run() {
    // This order fixes the order of the messages; cycles are reported by whichever of timeouts,
    // targets or reachability meets them first.
    commands();
    loadingViews();
    timeouts();
    targets();
    reachability();
    texts();
    return problems_;
}

} // namespace

ViewGraph readViewGraph(const std::string& path, Database& database) {
    // The tables are emitted only after the whole file has been read and its targets resolved,
    // because read throws first.
    ViewGraph graph = Parser().read(path);
    emit(graph, database);
    return graph;
}

std::vector<std::string> viewGraphProblems(const ViewGraph& graph, const Database& database,
                                           const std::vector<StringEntry>* strings,
                                           const ViewCommandSets& commandSets) {
    // A fresh Checker per call, so cyclesReported_ starts empty each time.
    return Checker(graph, database, strings, commandSets).run();
}

void checkViewGraph(const ViewGraph& graph, const Database& database,
                    const std::vector<StringEntry>* strings) {
    // Uses the default command sets, which are the game's own.
    std::vector<std::string> problems = viewGraphProblems(graph, database, strings);
    if (problems.empty())
        return;
    std::string message;
    for (const std::string& p : problems)
        message += (message.empty() ? "" : "\n") + p;
    throw Error(message);
}

} // namespace bundle
