#pragma once
// What the files of more than one area share: the layout of a pointer track, the
// centred anchor of text and images, the one way the game reports a damaged or
// missing resource, and the range of its random draws. An area's own helpers stay in its <Area>Local.h, which
// includes this header; the game class's members stay in AppZEBKROX.h.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "java/io/PrintStream.h"
#include "java/lang/String.h"
#include "java/lang/System.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

// One track of _pointerData: a touch's state and its ring of (x, y) positions.
namespace PointerTrack {
enum : std::int32_t {
    STATE = 0,           // one of PRESSED, HELD, RELEASED, or 0 for a free track
    ID = 1,              // the platform's touch id
    NEW_PRESS = 2,       // a press arrived since the last frame
    RELEASE_PENDING = 3, // a release arrived since the last frame
    COUNT = 4,           // positions kept, at most HISTORY_LENGTH
    WRITE = 5,           // the ring's next write index
    PRESS_X = 6,         // where the touch went down, in screen coordinates
    PRESS_Y = 7,
    HISTORY = 8, // the ring: x at HISTORY + 2i, y at HISTORY + 2i + 1
};
inline constexpr std::int32_t HISTORY_LENGTH = 124;
static_assert(HISTORY + 2 * HISTORY_LENGTH == AppZEBKROX::POINTER_TRACK_LENGTH);

// STATE values, also the event types of _setPointer (2, a drag, keeps the state).
enum : std::int32_t { PRESSED = 1, HELD = 2, RELEASED = 4 };
} // namespace PointerTrack

// Text and images centred on their anchor point, both ways.
inline constexpr std::int32_t CENTRED =
    javax::microedition::lcdui::Graphics::HCENTER | javax::microedition::lcdui::Graphics::VCENTER;

// One line "krox: <message>" on the error stream: what a bad or missing resource
// left the game without. The game goes on.
inline void reportProblem(std::string_view message) {
    std::string line = "krox: ";
    line += message;
    java::lang::System::err->println(java::lang::String::fromUtf8(line));
}

// True the first time in a game that `resource` is named here: a file read again at
// every load is checked, and what is wrong with it said, once.
inline bool firstCheckOf(const std::string& resource) {
    std::vector<std::string>& checked = AppZEBKROX::_checkedResources;
    if (std::find(checked.begin(), checked.end(), resource) != checked.end())
        return false;
    checked.push_back(resource);
    return true;
}

// reportProblem, but a line said once in a game: for what a pass made at every load finds.
inline void reportProblemOnce(const std::string& message) {
    if (firstCheckOf(message))
        reportProblem(message);
}

// |r| mod n for n > 0, the magnitude taken unsigned so that the minimum int draws
// too: every draw of the game from a random int into 0..n-1.
inline std::int32_t randomBelow(std::int32_t r, std::int32_t n) {
    const std::uint32_t magnitude =
        r < 0 ? 0u - static_cast<std::uint32_t>(r) : static_cast<std::uint32_t>(r);
    return static_cast<std::int32_t>(magnitude % static_cast<std::uint32_t>(n));
}

} // namespace defaultpkg
