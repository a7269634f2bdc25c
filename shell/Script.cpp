#include "shell/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "defaultpkg/Ids.h"

namespace shell {

namespace {

constexpr double kTapLength = 0.1;
constexpr int kTapId = 1;
constexpr double kDefaultAwait = 30;

// A view by its name of defaultpkg/Ids.h or its number; 0 when there is none.
int viewNamed(const std::string& word) {
    for (const defaultpkg::IdName& name : defaultpkg::kViewNames)
        if (name.name == word || std::to_string(name.id) == word)
            return name.id;
    return 0;
}

bool inScreen(float x, float y) {
    return x >= 0 && x < 480 && y >= 0 && y < 320;
}

// A relative name that stays inside the folder it is taken in: no leading "/", no
// ".." component.
bool staysInside(const std::string& path) {
    if (path.empty() || path[0] == '/')
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return path.back() != '/';
}

} // namespace

std::vector<ScriptCommand> parseScript(const std::string& text, std::string* error) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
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
        if (*digits == 0 || *digits == '+' || *end != 0 || !std::isfinite(value) || value < 0)
            return fail("a line starts with its time: a number of seconds, 0 or more, or +seconds");
        if (!relative && segment > 0)
            return fail("after an await, times are written +<seconds>: the moment the wait ends is not known "
                        "in advance");
        c.time = relative ? previous + value : value;
        if (c.time < previous)
            return fail("the time " + word +
                        " comes before the time of an earlier line: lines go in time order");
        previous = c.time;
        if (!(in >> word))
            return fail("a command must follow the time");
        auto point = [&](bool withId) {
            if (withId && !(in >> c.id))
                return false;
            return static_cast<bool>(in >> c.x >> c.y) && inScreen(c.x, c.y);
        };
        if (word == "tap") {
            if (!point(false))
                return fail("tap takes x and y inside the 480 x 320 screen");
            c.kind = ScriptCommand::Kind::Down;
            c.id = kTapId;
            commands.push_back(c);
            c.kind = ScriptCommand::Kind::Up;
            c.time += kTapLength;
            c.continuation = true;
        } else if (word == "down" || word == "move" || word == "up") {
            if (!point(true) || c.id <= 0)
                return fail(word + " takes an id (1 or more), x and y inside the 480 x 320 screen");
            c.kind = word == "down"   ? ScriptCommand::Kind::Down
                     : word == "move" ? ScriptCommand::Kind::Move
                                      : ScriptCommand::Kind::Up;
        } else if (word == "cancel") {
            if (!(in >> c.id) || c.id <= 0)
                return fail("cancel takes an id");
            c.kind = ScriptCommand::Kind::Cancel;
        } else if (word == "capture") {
            if (!(in >> c.path))
                return fail("capture takes a file name");
            if (!staysInside(c.path))
                return fail(
                    "capture takes a file name inside the capture folder (subfolders allowed; no leading "
                    "\"/\" and no \"..\"), not \"" +
                    c.path + "\"");
            c.kind = ScriptCommand::Kind::Capture;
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
        } else {
            return fail("unknown command \"" + word + "\"");
        }
        if (in >> word)
            return fail("unexpected \"" + word + "\" at the end of the line");
        commands.push_back(c);
        if (c.kind == ScriptCommand::Kind::Await) {
            ++segment;
            previous = 0;
        }
    }
    // Taps' releases may fall after later lines.
    std::stable_sort(commands.begin(), commands.end(), [](const ScriptCommand& a, const ScriptCommand& b) {
        return a.segment != b.segment ? a.segment < b.segment : a.time < b.time;
    });
    return commands;
}

} // namespace shell
