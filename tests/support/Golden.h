#pragma once
// Golden images: a frame compared with a PNG kept in tests/golden/, within a tolerance.
//
//     EXPECT_TRUE(testing_support::matchesGolden(frame, "fonts-pangram"));
//
// A pixel differs when one of its colour channels is off by more than `tolerance`; the
// frame matches when at most `allowedPixels` pixels differ. On a mismatch the frame is
// written beside the build (build/golden-actual/<name>.png) and the message names it.
// With KROX_UPDATE_GOLDEN=1 in the environment the golden is (re)written instead and the
// comparison passes: look at the new PNG before committing it.

#include <gtest/gtest.h>

#include <string>

#include "platform/FrameGrabber.h"

namespace testing_support {

::testing::AssertionResult matchesGolden(const host::Frame& frame, const std::string& name, int tolerance = 8,
                                         int allowedPixels = 0);

} // namespace testing_support
