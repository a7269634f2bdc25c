#pragma once
// The keypad's codes: the developer test mode's opening gesture and the five codes of
// its test aids, and the eight cheat codes of the match and the career (which work
// only with the application property Enable-Cheats: TRUE). A code is typed as "*", its
// digits, "#" and compared as its digits packed four bits each, the last digit lowest
// (so "*8378#" is 0x8378). The thirteen codes differ, which is checked below.
//
// Numbers only; it includes nothing of the runtime.

#include <array>
#include <cstdint>

namespace defaultpkg::DeveloperCode {

// The gesture: a press in the top-left GESTURE_REGION x GESTURE_REGION corner held
// for at least GESTURE_HOLD_MS and released there, then a press and a release there,
// each within GESTURE_STEP_MS of the step before.
inline constexpr std::int32_t GESTURE_REGION = 48;
inline constexpr std::int32_t GESTURE_HOLD_MS = 1500;
inline constexpr std::int32_t GESTURE_STEP_MS = 400;

inline constexpr std::int32_t TEST_MODE = 0x8378;     // T-E-S-T: the ballast and its banner
inline constexpr std::int32_t STRING_CHECK = 0x7874;  // S-T-R-G: the string check and its report
inline constexpr std::int32_t FONT_CHECK = 0x366;     // F-O-N: the next bitmap font of the font check
inline constexpr std::int32_t FONT_PAGE_DOWN = 0x369; // the font check's next page
inline constexpr std::int32_t FONT_PAGE_UP = 0x363;   // the font check's previous page

} // namespace defaultpkg::DeveloperCode

namespace defaultpkg::CheatCode {

// Each spells a word on a phone keypad.
inline constexpr std::int32_t FAME_BOOST = 0x3263;       // F-A-M-E: 500 more fame and what it unlocks
inline constexpr std::int32_t TOP_FAME = 0x8673;         // T-O-P-F: fame at the cap and what it unlocks
inline constexpr std::int32_t CAREER_COMPLETE = 0x2273;  // C-A-R-E: fame at the cap, the career at its end
inline constexpr std::int32_t FAME_RESET = 0x9376;       // Z-E-R-O: no fame, only the free items unlocked
inline constexpr std::int32_t UNLOCK_ALL = 0x6736;       // O-P-E-N: every created-wrestler item unlocked
inline constexpr std::int32_t ATTRIBUTE_POINTS = 0x2887; // A-T-T-R: ten more attribute points
inline constexpr std::int32_t WIN_MATCH = 0x9467;        // W-I-N-S: the running match (or tutorial) won
inline constexpr std::int32_t LOSE_MATCH = 0x5673;       // L-O-S-E: the running match lost (a tutorial ends)

} // namespace defaultpkg::CheatCode

namespace defaultpkg::KeypadCodes {

inline constexpr std::array<std::int32_t, 13> ALL = {
    DeveloperCode::TEST_MODE,      DeveloperCode::STRING_CHECK, DeveloperCode::FONT_CHECK,
    DeveloperCode::FONT_PAGE_DOWN, DeveloperCode::FONT_PAGE_UP, CheatCode::FAME_BOOST,
    CheatCode::TOP_FAME,           CheatCode::CAREER_COMPLETE,  CheatCode::FAME_RESET,
    CheatCode::UNLOCK_ALL,         CheatCode::ATTRIBUTE_POINTS, CheatCode::WIN_MATCH,
    CheatCode::LOSE_MATCH};

// How many decimal digits the packed value holds, or 0 when a group of four bits is no
// digit.
constexpr int digits(std::int32_t code) {
    int n = 0;
    for (; code > 0; code >>= 4, ++n)
        if ((code & 0xF) > 9)
            return 0;
    return n;
}

constexpr bool allDiffer() {
    for (std::size_t i = 0; i < ALL.size(); ++i)
        for (std::size_t j = i + 1; j < ALL.size(); ++j)
            if (ALL[i] == ALL[j])
                return false;
    return true;
}

constexpr bool wellFormed() {
    for (std::size_t i = 0; i < ALL.size(); ++i) {
        const int n = digits(ALL[i]);
        // The five test-aid codes have three or four digits, the cheats four.
        if (i < 5 ? n < 3 || n > 4 : n != 4)
            return false;
    }
    return true;
}

static_assert(allDiffer(), "two keypad codes are the same");
static_assert(wellFormed(), "a keypad code is not a run of three or four digits (four for a cheat)");

} // namespace defaultpkg::KeypadCodes
