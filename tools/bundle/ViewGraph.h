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
//     textbox <box> [<string id>]    component: a shared text box, string 449 and up
//     list                           component: a list
//     loading <group>                component: a loading view for a resource group
//                                    (a number or a name of data/groups.txt)
//     on <trigger> [if [!]<predicate>] [do <operation>] -> <target>
//
//   junction <name>                  candidates, tried in order
//     if [!]<predicate> [do <operation>] -> <target>
//     else [do <operation>] -> <target>      the last one, which always holds
//
// Triggers are Trigger or Command names (TIMEOUT, BACK, ...) or numbers. Targets are
// view names, "junction <name>", back, quit, handled, selected (the selected menu
// item's command) or nothing.
//
// Checked: every name exists, every view target has a block, every junction ends
// with else, no view has two transitions for one trigger (only the first would ever
// be used), values fit their bit fields.

#include <string>

#include "tools/bundle/Database.h"

namespace bundle {

void readViewGraph(const std::string& path, Database& database);

} // namespace bundle
