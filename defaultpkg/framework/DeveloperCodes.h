#pragma once
// The developer test mode's settings: the keypad's opening gesture and the five codes
// of the test aids. A code is typed as "*", its digits, "#" and compared as its digits
// packed four bits each, the last digit lowest (so "*8378#" is 0x8378). The match
// cheats use codes of their own, which must differ from these.
//
// Numbers only; it includes nothing of the runtime.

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
