#pragma once
// Scripts for the headless game: timed touches, frame captures, focus changes, waits
// for views and quit, one command per line.
//
//   # comment
//   <time>  tap <x> <y>            press, and release 0.1 s later
//   <time>  down|move|up <id> <x> <y>
//   <time>  cancel <id>
//   <time>  capture <file.png>     the next presented frame, as PNG, in the
//                                  capture folder (subfolders are made)
//   <time>  resign | activate      focus lost / regained
//   <time>  interrupt begin|end    an audio interruption
//   <time>  await <View> [<s>]     hold the script until the game has entered the view
//                                  (a name of defaultpkg/Ids.h) since the line before
//                                  ran; after <s> seconds (default 30) of waiting the
//                                  run fails: "line N: view X not reached (the game
//                                  shows Y)", or, when the game shows X but entered it
//                                  before the line before ran, "line N: view X was not
//                                  entered again since line M (the game shows it since
//                                  T s)"
//   <time>  quit
//   <time>  on <View> [after <s>] [every <s>] <command>
//                                  a rule, for what the path through the game brings
//                                  back (intros, repeated questions): the command, one
//                                  of tap <x> <y>, down|move|up <id> <x> <y> or capture
//                                  <name>, runs <s> seconds of game time (default 0.5)
//                                  after each entry into the view, and with every again
//                                  each <s> seconds while the view stays; capture
//                                  writes <name>-<n>.png, n counting the rule's firings
//                                  from 1. A rule armed while its view is shown counts
//                                  that moment as an entry. Several rules on one view
//                                  make a sequence (a gesture, a code typed on keys)
//   <time>  off <View>             removes the view's rules (a tap they began still
//                                  ends)
//
// A time is seconds of game time from the start of the run, or "+<s>": s seconds
// after the line before (after the moment the wait was met, for the line after an
// await). Lines go in time order; commands at the same time run in file order. After
// an await every time is written "+<s>", since the moment the wait ends is not known in
// advance. Coordinates are landscape screen pixels (480 x 320).
//
// Rules run beside the timed lines and awaits: their firings are not lines (an await
// counts entries from the last line that ran), they neither end nor extend the run,
// and a capture they asked for that no frame follows before the run ends is dropped.

#include <string>
#include <vector>

namespace shell {

// How long a tap holds its finger down.
inline constexpr double kTapLength = 0.1;

struct ScriptCommand {
    enum class Kind {
        Down,
        Move,
        Up,
        Cancel,
        Capture,
        Resign,
        Activate,
        InterruptBegin,
        InterruptEnd,
        Await,
        Quit,
        On,
        Off
    };
    // Seconds from the start of the run, or, in a segment after an await, from the
    // moment that await was met.
    double time = 0;
    Kind kind = Kind::Quit;
    int id = 0;
    float x = 0;
    float y = 0;
    std::string path; // capture
    int line = 0;
    int segment = 0;           // the number of awaits before the line
    bool continuation = false; // the release of a tap: part of the line before
    int view = 0;              // await, on, off
    double timeout = 0;        // await: seconds
    bool tap = false;          // the press of a tap, whose release follows 0.1 s later
    // on: the rule's command (Down, with `tap` for a tap; Move, Up or Capture, with id,
    // x, y and path as above, a capture's path without ".png"), the seconds after each
    // entry into the view, and its period while the view stays (0: once per entry).
    Kind action = Kind::Quit;
    double after = 0;
    double every = 0;
};

// The commands of `text` by segment and in time order (a tap becomes a down and an
// up), or an empty list with "line N: why" in `error`.
std::vector<ScriptCommand> parseScript(const std::string& text, std::string* error);

} // namespace shell
