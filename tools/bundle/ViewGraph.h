#pragma once
// The view graph written as text (data/views.txt): the game's screens, what runs on
// them and how triggers move between them, compiled into database tables 0 (views),
// 2 and 3 (junctions) and 4 (transitions).
//
//   view <View>                      a block per view; names from defaultpkg/Ids.h
//     enter|exit|tick|once <operation>
//     repaint <0|1>                  (default 1)
//     thread <slot>                  (default none)
//     timeout <ms>                   (default 0: none)
//     textbox <box> [<string id>]    component: shared text box 0-4, string 450 and up
//     list [selection]               component: a list; "selection" sets the list-selection
//                                    flag (the list box highlights the selection and does not
//                                    claim the pointer between items)
//     loading <group>                component: a loading view for a resource group
//                                    (a number or a name of data/groups.txt)
//     softkeys stacked|centre        the soft keys as a two-entry list, or the primary
//                                    soft key as the centre button
//     unreachable                    no transition enters the view (checked)
//     on <trigger> [if [!]<predicate>] [do <operation>] -> <target>
//
//   junction <name>                  candidates, tried in order
//     if [!]<predicate> [do <operation>] -> <target>
//     else [do <operation>] -> <target>      the last one, which always holds
//
// Triggers are Trigger or Command names (TIMEOUT, BACK, ...) or numbers. Targets are
// view names, "junction <name>", back, quit, handled, selected (the selected menu
// item's command) or nothing. Junctions are numbered in the order of the file.
//
// Checked while reading: every name exists, every view target has a block, every
// junction ends with else, no view has two transitions for one trigger (only the first
// would ever be used), values fit their bit fields.
//
// checkViewGraph, once the whole bundle is read, refuses what the game's view handler
// trusts the tables with (see viewGraphProblems).

#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "defaultpkg/framework/ViewCommands.h"
#include "tools/bundle/Database.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/Strings.h"

namespace bundle {

struct ViewGraph {
    struct Transition {
        Line where;
        std::int64_t view = 0;    // rows only: the view it applies in
        std::int64_t trigger = 0; // rows only
        std::int64_t predicate = 0, operation = 0;
        std::int64_t target = 0; // a view, a defaultpkg::Target value or 100 + junction
    };
    struct View {
        Line where; // the "view" line
        std::int64_t tick = 0, exit = 0, enter = 0, once = 0;
        std::int64_t repaint = 1, thread = 0xFF, timeout = 0;
        std::int64_t kind = 0, kindArg = 0, stringArg = 0;
        std::int64_t flags = 0;                   // column 2 bits 24-26
        Line component, timeoutLine, unreachable; // no words: not given
    };
    struct Junction {
        Line where;
        std::string name;
        std::vector<Transition> candidates;
    };

    std::string file;
    std::map<std::int64_t, View> views;
    std::vector<Transition> rows;    // in file order, as table 4 holds them
    std::vector<Junction> junctions; // junction j is target 100 + j
};

// Reads the graph and adds tables 0, 2, 3 and 4 to the database.
ViewGraph readViewGraph(const std::string& path, Database& database);

// What the game's view handler would trust and get wrong, each "file:line: why":
// - a command of a view's set (defaultpkg/framework/ViewCommands.h) without a row in that view
//   (a dead button), or a row on a command 0-63 that the view does not offer;
// - a loading view without rows for LOADED and LOADED_AFTER_FAILED_SAVE, or with
//   commands or a timeout;
// - a timeout without a TIMEOUT row, a TIMEOUT row without a timeout, a TIMEOUT row
//   with a predicate or leading (directly or through junctions) to nothing or handled;
// - back reached from InitialWait; selected reached in a view whose menu has no item
//   with an always-true row; more than 16 menu items (by the command table);
// - a junction that leads back to itself; a text box index outside 0-4;
// - a view that InitialWait cannot reach, unless marked unreachable, and a view so
//   marked that it can reach;
// - with `strings`: a text-box string, or the label (167 + c) of a command some view
//   offers, that is missing or empty.
// `commandSets` are the game's own unless a test gives others.
using ViewCommandSets = std::vector<defaultpkg::ViewCommandSet>;
std::vector<std::string>
viewGraphProblems(const ViewGraph& graph, const Database& database, const std::vector<StringEntry>* strings,
                  const ViewCommandSets& commandSets = {std::begin(defaultpkg::kViewCommandSets),
                                                        std::end(defaultpkg::kViewCommandSets)});
// Throws Error listing every problem, one per line.
void checkViewGraph(const ViewGraph& graph, const Database& database,
                    const std::vector<StringEntry>* strings);

} // namespace bundle
