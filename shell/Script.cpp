/*
 * Turns a script's text into a time-ordered list of ScriptCommand. Each line is a time in seconds,
 * either absolute or "+" relative to the line before, then one command with its operands; "#"
 * starts a comment. Commands are the touch and capture actions, cancel, resign, activate,
 * interrupt, await, quit, and on/off rules for a view. Each await starts a new segment whose times
 * count from 0 and must be relative. The first bad line makes the result empty and writes "line N:
 * why" to `error`.
 */
#include "shell/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "defaultpkg/Ids.h"

namespace shell {

namespace {

// Every tap presses and releases with this finger id, which is also a valid id for a down, move or
// up line.
constexpr int kTapId = 1;
// The await timeout in seconds when the line gives none.
constexpr double kDefaultAwait = 30;
// The delay of an `on` rule in seconds when it has no `after`.
constexpr double kDefaultAfter = 0.5;

// A view by its name of defaultpkg/Ids.h or its number; 0 when there is none.
int viewNamed(const std::string& word) {
    // A word matches a view either by name or by the decimal spelling of its id, so "3" finds id
    // 3. The first match in kViewNames wins.
    for (const defaultpkg::IdName& name : defaultpkg::kViewNames)
        if (name.name == word || std::to_string(name.id) == word)
            return name.id;
    // Callers treat 0 as no view, through `!(c.view = viewNamed(...))`.
    return 0;
}

// The right and bottom edges are excluded, so x runs from 0 to 479 and y from 0 to 319.
bool inScreen(float x, float y) {
    return x >= 0 && x < 480 && y >= 0 && y < 320;
}

// A relative name that stays inside the folder it is taken in: no leading "/", no
// ".." component.
bool staysInside(const std::string& path) {
    if (path.empty() || path[0] == '/')
        return false;
    std::size_t start = 0;
    // Looping while start <= size also checks the last component. For "a/..", "a" spans 0-1, then
    // ".." spans 2-4 and is rejected. The compare takes the exact length, so "..x" passes.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    // A trailing "/" would name a folder, not a file.
    return path.back() != '/';
}

bool isAction(const std::string& word) {
    return word == "tap" || word == "down" || word == "move" || word == "up" || word == "capture";
}

// The operands of a touch or capture command (isAction) into `c`: its kind, finger,
// place and file; "" or why they are wrong.
std::string parseAction(const std::string& word, std::istringstream& in, ScriptCommand& c) {
    // Only down, move and up read an id before the point. Any failed read or an off-screen point
    // gives false.
    auto point = [&](bool withId) {
        if (withId && !(in >> c.id))
            return false;
        return static_cast<bool>(in >> c.x >> c.y) && inScreen(c.x, c.y);
    };
    if (word == "tap") {
        if (!point(false))
            return "tap takes x and y inside the 480 x 320 screen";
        // A tap is stored as a Down with `tap` set; parseScript adds the matching Up.
        c.kind = ScriptCommand::Kind::Down;
        c.id = kTapId;
        c.tap = true;
    } else if (word == "capture") {
        if (!(in >> c.path))
            return "capture takes a file name";
        if (!staysInside(c.path))
            return "capture takes a file name inside the capture folder (subfolders allowed; no leading "
                   "\"/\" and no \"..\"), not \"" +
                   c.path + "\"";
        c.kind = ScriptCommand::Kind::Capture;
    } else {
        // An id of 0 or below is rejected even when the point itself is valid.
        if (!point(true) || c.id <= 0)
            return word + " takes an id (1 or more), x and y inside the 480 x 320 screen";
        c.kind = word == "down"   ? ScriptCommand::Kind::Down
                 : word == "move" ? ScriptCommand::Kind::Move
                                  : ScriptCommand::Kind::Up;
    }
    return "";
}

// A number of seconds, 0 or more (above 0 with `positive`), read into `out`.
bool seconds(std::istringstream& in, double& out, bool positive) {
    std::string word;
    if (!(in >> word))
        return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    // The whole word must be the number: for "2s", end stops at 's' and the read fails.
    return end != word.c_str() && *end == 0 && std::isfinite(out) && (positive ? out > 0 : out >= 0);
}

// The rest of an `on` line, after the view: [after <s>] [every <s>] and the command.
std::string parseRule(std::istringstream& in, ScriptCommand& c) {
    c.after = kDefaultAfter;
    bool after = false, every = false;
    std::string word;
    while (in >> word) {
        // The `!after` guard sends a second "after" to the final else branch, which ends the loop
        // with an error.
        if (word == "after" && !after) {
            if (!seconds(in, c.after, false))
                return "after takes seconds, 0 or more";
            after = true;
        } else if (word == "every" && !every) {
            if (!seconds(in, c.every, true))
                return "every takes seconds above 0";
            every = true;
        } else if (isAction(word)) {
            if (std::string why = parseAction(word, in, c); !why.empty())
                return why;
            // The touch or capture kind moves to `action`, and the command itself becomes an On
            // rule.
            c.action = c.kind;
            c.kind = ScriptCommand::Kind::On;
            if (c.action == ScriptCommand::Kind::Capture && c.path.size() > 4 &&
                c.path.compare(c.path.size() - 4, 4, ".png") == 0)
                c.path.resize(c.path.size() - 4); // the firing's number goes before it
            return "";
        } else {
            break;
        }
    }
    // This is reached on a word that is not part of a rule, or when the line ends before any
    // action.
    return "on <View> takes [after <s>] [every <s>], each once, and then one of tap, down, move, up or "
           "capture" +
           (word.empty() ? std::string() : ", not \"" + word + "\"");
}

} // namespace

std::vector<ScriptCommand> parseScript(const std::string& text, std::string* error) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    // A relative time adds to this: "+1.5" after a line at 2 gives 3.5.
    double previous = 0; // the time of the line before, in its segment's terms
    int segment = 0;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "line " + std::to_string(number) + ": " + why;
        return std::vector<ScriptCommand>{};
    };
    while (std::getline(lines, raw)) {
        ++number;
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream in(line);
        std::string word;
        ScriptCommand c;
        c.line = number;
        c.segment = segment;
        if (!(in >> word))
            continue; // blank or comment
        const bool relative = word[0] == '+';
        char* end = nullptr;
        const char* digits = word.c_str() + (relative ? 1 : 0);
        double value = std::strtod(digits, &end);
        // This rejects "+" alone, "++1", "-1", "+-1" and text after the digits.
        if (*digits == 0 || *digits == '+' || *end != 0 || !std::isfinite(value) || value < 0)
            return fail("a line starts with its time: a number of seconds, 0 or more, or +seconds");
        if (!relative && segment > 0)
            return fail("after an await, times are written +<seconds>: the moment the wait ends is not known "
                        "in advance");
        c.time = relative ? previous + value : value;
        // Only an absolute time can fall below `previous`, since relative values are 0 or more.
        if (c.time < previous)
            return fail("the time " + word +
                        " comes before the time of an earlier line: lines go in time order");
        previous = c.time;
        if (!(in >> word))
            return fail("a command must follow the time");
        if (isAction(word)) {
            if (std::string why = parseAction(word, in, c); !why.empty())
                return fail(why);
            // The Down is stored now. The same command then becomes its Up, kTapLength later and
            // marked as a continuation, and it is pushed below once the end-of-line check passes.
            // `previous` does not move past the release.
            if (c.tap) {
                commands.push_back(c);
                c.kind = ScriptCommand::Kind::Up;
                c.time += kTapLength;
                c.continuation = true;
            }
        } else if (word == "cancel") {
            if (!(in >> c.id) || c.id <= 0)
                return fail("cancel takes an id");
            c.kind = ScriptCommand::Kind::Cancel;
        } else if (word == "resign") {
            c.kind = ScriptCommand::Kind::Resign;
        } else if (word == "activate") {
            c.kind = ScriptCommand::Kind::Activate;
        } else if (word == "interrupt") {
            if (!(in >> word) || (word != "begin" && word != "end"))
                return fail("interrupt takes begin or end");
            c.kind =
                word == "begin" ? ScriptCommand::Kind::InterruptBegin : ScriptCommand::Kind::InterruptEnd;
        } else if (word == "await") {
            if (!(in >> word) || !(c.view = viewNamed(word)))
                return fail(
                    "await takes a view of defaultpkg/Ids.h (such as MainMenu) and, optionally, seconds");
            c.timeout = kDefaultAwait;
            std::string seconds;
            if (in >> seconds) {
                c.timeout = std::strtod(seconds.c_str(), &end);
                if (*end != 0 || !std::isfinite(c.timeout) || c.timeout <= 0)
                    return fail("await waits a number of seconds above 0, not \"" + seconds + "\"");
            }
            c.kind = ScriptCommand::Kind::Await;
        } else if (word == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
        } else if (word == "on" || word == "off") {
            const std::string command = word;
            if (!(in >> word) || !(c.view = viewNamed(word)))
                return fail(command + " takes a view of defaultpkg/Ids.h (such as MainMenu)" +
                            (command == "on" ? ", then the rule" : ""));
            // Off is the default here; parseRule switches an `on` line to On.
            c.kind = ScriptCommand::Kind::Off;
            if (command == "on")
                if (std::string why = parseRule(in, c); !why.empty())
                    return fail(why);
        } else {
            return fail("unknown command \"" + word + "\"");
        }
        // Extra words make the whole line an error, even after a valid command.
        if (in >> word)
            return fail("unexpected \"" + word + "\" at the end of the line");
        commands.push_back(c);
        // The await itself stays in the segment before it. Only the lines after it count from the
        // end of the wait, starting again at 0.
        if (c.kind == ScriptCommand::Kind::Await) {
            ++segment;
            previous = 0;
        }
    }
    // Taps' releases may fall after later lines.
    std::stable_sort(commands.begin(), commands.end(), [](const ScriptCommand& a, const ScriptCommand& b) {
        // A stable sort keeps equal times in the order they appear in the file, so a tap's release
        // moves only past later lines.
        return a.segment != b.segment ? a.segment < b.segment : a.time < b.time;
    });
    return commands;
}

} // namespace shell
