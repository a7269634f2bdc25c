// When a frame's logged operations are held back, and when they are released.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "com/velmora/m3g/FrameRepeat.h"

using com::velmora::m3g::FrameRepeat;
using Step = FrameRepeat::Step;

namespace {

// One frame of one-word operations; the steps endOp gave.
std::vector<Step> frame(FrameRepeat& repeat, const std::vector<std::uint32_t>& ops, bool pixelsUnchanged,
                        std::uint64_t stamp = 0) {
    std::vector<Step> steps;
    repeat.beginFrame(true, stamp);
    for (std::uint32_t op : ops) {
        repeat.add(op);
        steps.push_back(repeat.endOp());
    }
    repeat.endFrame(pixelsUnchanged, stamp);
    return steps;
}

const std::vector<Step> kDrawn3 = {Step::Draw, Step::Draw, Step::Draw};
const std::vector<Step> kHeld3 = {Step::Held, Step::Held, Step::Held};

TEST(FrameRepeatTest, AFrameIsHeldOnlyAfterItsOperationsLeftThePixelsAsTheyWere) {
    FrameRepeat repeat;
    EXPECT_EQ(frame(repeat, {1, 2, 3}, false), kDrawn3);
    EXPECT_EQ(frame(repeat, {1, 2, 3}, false), kDrawn3); // the same operations changed the pixels
    EXPECT_EQ(frame(repeat, {1, 2, 3}, true), kDrawn3);  // now settled
    EXPECT_EQ(frame(repeat, {1, 2, 3}, false), kHeld3);
    EXPECT_EQ(frame(repeat, {1, 2, 3}, false), kHeld3); // a held frame keeps the fixed point

    // Equal pixels from other operations settle nothing.
    FrameRepeat other;
    frame(other, {1, 2, 3}, false);
    frame(other, {1, 2, 4}, true);
    EXPECT_EQ(frame(other, {1, 2, 4}, true), kDrawn3);
    EXPECT_EQ(frame(other, {1, 2, 4}, true), kHeld3);
}

TEST(FrameRepeatTest, TheFirstDifferenceReleasesEveryHeldOperation) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> ops;
        std::vector<Step> steps;
        std::vector<std::uint32_t> released; // after the release
    };
    const Case cases[] = {
        {"a middle one differs", {1, 9, 3}, {Step::Held, Step::Release, Step::Draw}, {1, 9, 3}},
        {"one more", {1, 2, 3, 4}, {Step::Held, Step::Held, Step::Held, Step::Release}, {1, 2, 3, 4}},
        {"the first differs", {7, 2, 3}, {Step::Release, Step::Draw, Step::Draw}, {7, 2, 3}},
    };
    for (const Case& c : cases) {
        FrameRepeat repeat;
        frame(repeat, {1, 2, 3}, false);
        frame(repeat, {1, 2, 3}, true);
        repeat.beginFrame(true, 0);
        std::vector<Step> steps;
        for (std::uint32_t op : c.ops) {
            repeat.add(op);
            steps.push_back(repeat.endOp());
        }
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(std::vector<std::uint32_t>(repeat.released().begin(), repeat.released().end()), c.released)
            << c.name;
        EXPECT_FALSE(repeat.wholeFrameHeld()) << c.name;
    }

    // A frame that stops short was held but is not the last frame whole.
    FrameRepeat repeat;
    frame(repeat, {1, 2, 3}, false);
    frame(repeat, {1, 2, 3}, true);
    repeat.beginFrame(true, 0);
    repeat.add(1);
    EXPECT_EQ(repeat.endOp(), Step::Held);
    EXPECT_FALSE(repeat.wholeFrameHeld());
    repeat.add(2);
    repeat.endOp();
    repeat.add(3);
    repeat.endOp();
    EXPECT_TRUE(repeat.wholeFrameHeld());
}

TEST(FrameRepeatTest, ChangesOutsideTheLogAndSpoiledFramesUnsettle) {
    // The stamp moved between frames: drawn, and the fixed point must be found again.
    FrameRepeat repeat;
    frame(repeat, {1, 2, 3}, false, 5);
    frame(repeat, {1, 2, 3}, true, 5);
    EXPECT_EQ(frame(repeat, {1, 2, 3}, false, 6), kDrawn3); // a new texture changed the pixels
    EXPECT_EQ(frame(repeat, {1, 2, 3}, true, 6), kDrawn3);
    EXPECT_EQ(frame(repeat, {1, 2, 3}, true, 6), kHeld3);

    // Within a frame: the frame's log does not settle the next.
    repeat.beginFrame(true, 6);
    repeat.add(1);
    EXPECT_EQ(repeat.endOp(), Step::Held);
    repeat.release();
    repeat.spoil();
    repeat.add(2);
    EXPECT_EQ(repeat.endOp(), Step::Draw);
    repeat.add(3);
    repeat.endOp();
    repeat.endFrame(true, 7);
    EXPECT_EQ(frame(repeat, {1, 2, 3}, true, 7), kDrawn3);
    EXPECT_EQ(frame(repeat, {1, 2, 3}, true, 7), kDrawn3);
    EXPECT_EQ(frame(repeat, {1, 2, 3}, true, 7), kHeld3);

    // A spoiled frame (a 3D pass) settles nothing; turned off, nothing is logged.
    repeat.beginFrame(true, 7);
    repeat.spoil();
    repeat.endFrame(true, 7);
    EXPECT_EQ(frame(repeat, {1, 2, 3}, true, 7), kDrawn3);
    repeat.beginFrame(false, 7);
    EXPECT_FALSE(repeat.logging());
    repeat.endFrame(true, 7);
    EXPECT_EQ(frame(repeat, {1, 2, 3}, true, 7), kDrawn3);
    EXPECT_EQ(frame(repeat, {1, 2, 3}, true, 7), kDrawn3);
    EXPECT_EQ(frame(repeat, {1, 2, 3}, true, 7), kHeld3);
}

} // namespace
