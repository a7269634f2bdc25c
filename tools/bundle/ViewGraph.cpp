#include "tools/bundle/ViewGraph.h"

#include <map>
#include <set>

#include "defaultpkg/Ids.h"
#include "tools/bundle/Source.h"

namespace bundle {

namespace {

using namespace defaultpkg;
using Table = bundle::Table;

struct ViewRow {
    Line where;
    std::int64_t tick = 0, exit = 0, enter = 0, once = 0;
    std::int64_t repaint = 1, thread = 0xFF, timeout = 0;
    std::int64_t kind = Component::NONE, kindArg = 0, stringArg = 0;
    Line component; // the line that set the component
};

// A target before junction names are resolved.
struct PendingTarget {
    Line where;
    std::int64_t value = 0; // when not a junction
    std::string junction;   // when a junction
};

struct Transition {
    Line where;
    std::int64_t predicate = 0, operation = 0;
    PendingTarget target;
};

struct Junction {
    Line where;
    std::vector<Transition> candidates;
};

class Parser {
public:
    void read(const std::string& path);
    void emit(Database& database);

private:
    std::int64_t operation(const Line& line, const std::string& word) {
        return parseValueOf(line, "Operation", word);
    }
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
    // Parses "[if P] [do O] -> target" from word `at`.
    Transition clause(const Line& line, std::size_t at, bool allowIf);
    std::int64_t resolve(const PendingTarget& target);

    std::map<std::int64_t, ViewRow> views_;
    std::vector<std::pair<std::int64_t, std::pair<std::int64_t, Transition>>> transitions_; // view, trigger
    std::map<std::string, Junction> junctions_;
    std::vector<std::string> junctionOrder_;
};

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

Transition Parser::clause(const Line& line, std::size_t at, bool allowIf) {
    Transition t;
    t.where = line;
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
    t.target.where = line;
    if (at + 2 == w.size() && w[at] == "junction") {
        t.target.junction = w[at + 1];
        return t;
    }
    if (at + 1 != w.size())
        line.fail("one target after \"->\"");
    const std::string& target = w[at];
    static const std::map<std::string, std::int64_t> special = {
        {"nothing", Target::NOTHING}, {"quit", Target::QUIT}, {"selected", Target::SELECTED_MENU_ITEM},
        {"handled", Target::HANDLED}, {"back", Target::BACK},
    };
    auto it = special.find(target);
    t.target.value = it != special.end() ? it->second : parseValueOf(line, "View", target);
    return t;
}

void Parser::read(const std::string& path) {
    ViewRow* view = nullptr;
    std::int64_t viewId = 0;
    Junction* junction = nullptr;
    for (const Line& line : readLines(path)) {
        const auto& w = line.words;
        const std::string& key = w[0];
        if (key == "view") {
            line.expectWords(2, "view <name>");
            viewId = parseValueOf(line, "View", w[1]);
            if (viewId < 1 || viewId > 99)
                line.fail("views are 1 to 99");
            if (views_.count(viewId))
                line.fail("view " + w[1] + " is defined twice");
            view = &views_[viewId];
            view->where = line;
            junction = nullptr;
        } else if (key == "junction") {
            line.expectWords(2, "junction <name>");
            if (junctions_.count(w[1]))
                line.fail("junction " + w[1] + " is defined twice");
            junction = &junctions_[w[1]];
            junction->where = line;
            junctionOrder_.push_back(w[1]);
            view = nullptr;
        } else if (junction) {
            if (key != "if" && key != "else")
                line.fail("a junction lists candidates: if <predicate> ... or else ...");
            if (!junction->candidates.empty() && junction->candidates.back().predicate == 0)
                line.fail("nothing after \"else\" is ever tried");
            junction->candidates.push_back(clause(line, key == "else" ? 1 : 0, key == "if"));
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
            std::int64_t n = (key == "thread" && w[1] == "none") ? 0xFF : parseNumber(line, w[1]);
            if (n < 0 || n > (key == "timeout" ? 0xFFFF : 0xFF))
                line.fail(key + " is out of range");
            (key == "repaint" ? view->repaint : key == "thread" ? view->thread : view->timeout) = n;
        } else if (key == "textbox") {
            if (w.size() != 2 && w.size() != 3)
                line.fail("expected: textbox <box> [<string id>]");
            view->kind = Component::TEXT_BOX;
            view->kindArg = parseNumber(line, w[1]);
            if (w.size() == 3) {
                std::int64_t id = parseNumber(line, w[2]);
                if (id < 450 || id > 449 + 255)
                    line.fail("a text box's string is 450 to 704 (or none: the text comes from code)");
                view->stringArg = id - 449;
            }
        } else if (key == "list") {
            line.expectWords(1, "list");
            view->kind = Component::LIST;
        } else if (key == "loading") {
            line.expectWords(2, "loading <group>");
            view->kind = Component::LOADING;
            view->kindArg = parseValueOf(line, "Group", w[1]);
            view->component = line;
        } else if (key == "on") {
            if (w.size() < 2)
                line.fail("expected: on <trigger> ...");
            std::int64_t trig = trigger(line, w[1]);
            if (trig < -32768 || trig > 32767)
                line.fail("triggers are 16-bit");
            for (const auto& [v, tt] : transitions_)
                if (v == viewId && tt.first == trig)
                    line.fail("the view already has a transition for this trigger (line " +
                              std::to_string(tt.second.where.number) + "); only the first would be used");
            transitions_.push_back({viewId, {trig, clause(line, 2, true)}});
        } else {
            line.fail("unknown view setting \"" + key + "\"");
        }
        if (view && (view->kindArg < 0 || view->kindArg > 255))
            line.fail("text box and group numbers are 0 to 255");
    }
}

std::int64_t Parser::resolve(const PendingTarget& target) {
    if (!target.junction.empty()) {
        for (std::size_t i = 0; i < junctionOrder_.size(); ++i)
            if (junctionOrder_[i] == target.junction)
                return Target::FIRST_JUNCTION + static_cast<std::int64_t>(i);
        target.where.fail("unknown junction \"" + target.junction + "\"");
    }
    if (target.value < Target::BACK || target.value >= Target::FIRST_JUNCTION)
        target.where.fail("targets are views 1-99, junctions, back, quit, handled, selected or nothing");
    if (target.value >= 1 && !views_.count(target.value))
        target.where.fail("the target view has no block in the view graph");
    return target.value;
}

void Parser::emit(Database& database) {
    auto packTransition = [&](const Transition& t) {
        return (t.predicate & 0xFF) | ((t.operation & 0xFF) << 8) | ((resolve(t.target) & 0xFFFF) << 16);
    };
    if (!views_.count(View::FIRST))
        throw Error("view graph: the first view, InitialWait, has no block");

    Table views{
        defaultpkg::Table::VIEWS, "ViewTable", views_.begin()->second.where.file, true, 0, {4, 4, 4}, {}};
    views.rows.assign(View::COUNT, std::vector<std::int64_t>(3, 0));
    views.rowSources.assign(View::COUNT, "");
    for (const auto& [id, v] : views_) {
        const Line& where = v.component.words.empty() ? v.where : v.component;
        views.rowSources[id] = where.file + ":" + std::to_string(where.number);
        views.rows[id][0] = v.tick | (v.exit << 8) | (v.enter << 16) | (v.once << 24);
        views.rows[id][1] = v.repaint | (v.thread << 8) | (v.timeout << 16);
        views.rows[id][2] = v.kind | (v.kindArg << 8) | (v.stringArg << 16);
    }
    // Operations are 8-bit fields; names resolve to 1-125 so they always fit.
    Table starts{defaultpkg::Table::JUNCTION_STARTS, "JunctionTable starts", views.source, true, 0, {2}, {}};
    Table rows{defaultpkg::Table::JUNCTIONS, "JunctionTable", views.source, true, 0, {4}, {}};
    for (const std::string& name : junctionOrder_) {
        const Junction& j = junctions_[name];
        if (j.candidates.empty() || j.candidates.back().predicate != 0)
            j.where.fail("junction " + name + " must end with \"else\", a candidate that always holds");
        starts.rows.push_back({static_cast<std::int64_t>(rows.rows.size())});
        for (const Transition& t : j.candidates)
            rows.rows.push_back({packTransition(t)});
    }
    Table transitions{defaultpkg::Table::TRANSITIONS, "TransitionRow", views.source, true, 0, {4, 4}, {}};
    for (const auto& [view, tt] : transitions_)
        transitions.rows.push_back({view | ((tt.first & 0xFFFF) << 16), packTransition(tt.second)});

    database.add(std::move(views));
    database.add(std::move(starts));
    database.add(std::move(rows));
    database.add(std::move(transitions));
}

} // namespace

void readViewGraph(const std::string& path, Database& database) {
    Parser parser;
    parser.read(path);
    parser.emit(database);
}

} // namespace bundle
