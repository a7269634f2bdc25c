#pragma once
// Scripts for the headless game: timed touches, frame captures, focus changes and
// quit, one command per line.
//
//   # comment
//   <seconds>  tap <x> <y>            press, and release 0.1 s later
//   <seconds>  down|move|up <id> <x> <y>
//   <seconds>  cancel <id>
//   <seconds>  capture <file.png>     the next presented frame, as PNG, in the
//                                     capture folder (subfolders are made)
//   <seconds>  resign | activate      focus lost / regained
//   <seconds>  interrupt begin|end    an audio interruption
//   <seconds>  quit
//
// Times count from the start of the run, in seconds of game time; coordinates are
// landscape screen pixels (480 x 320). Lines go in time order; commands at the same
// time run in file order.

#include <string>
#include <vector>

namespace shell {

struct ScriptCommand {
    enum class Kind { Down, Move, Up, Cancel, Capture, Resign, Activate, InterruptBegin, InterruptEnd, Quit };
    double time = 0;
    Kind kind = Kind::Quit;
    int id = 0;
    float x = 0;
    float y = 0;
    std::string path; // capture
    int line = 0;
};

// The commands of `text` in time order (a tap becomes a down and an up), or an empty
// list with "line N: why" in `error`.
std::vector<ScriptCommand> parseScript(const std::string& text, std::string* error);

} // namespace shell
