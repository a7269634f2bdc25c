/*
 * Logs each frame's operations as words and compares each one with the same stretch of the last
 * frame's log, so that a repeating frame can be held back. Calls go beginFrame, then add and endOp
 * per operation, then endFrame, which decides whether the next frame may hold and keeps the log.
 */
#include "com/velmora/m3g/FrameRepeat.h"

#include <algorithm>
#include <cstring>

namespace com::velmora::m3g {

void FrameRepeat::beginFrame(bool enabled, std::uint64_t stamp) {
    current_.clear();
    opStart_ = 0;
    startStamp_ = stamp;
    spoiled_ = false;
    logging_ = enabled;
    // Holding starts only after a settled frame whose log was valid, and only with the stamp it
    // ended with.
    holding_ = enabled && settled_ && lastValid_ && stamp == lastStamp_;
}

void FrameRepeat::add(const void* data, std::size_t words) {
    const std::size_t at = current_.size();
    current_.resize(at + words);
    if (words > 0)
        std::memcpy(current_.data() + at, data, words * sizeof(std::uint32_t));
}

FrameRepeat::Step FrameRepeat::endOp() {
    const std::size_t start = opStart_;
    opStart_ = current_.size();
    if (!holding_)
        return Step::Draw;
    // Every earlier operation matched, so comparing this one compares the prefix.
    if (current_.size() <= last_.size() &&
        std::equal(current_.begin() + static_cast<std::ptrdiff_t>(start), current_.end(),
                   last_.begin() + static_cast<std::ptrdiff_t>(start)))
        return Step::Held;
    // After one mismatch the rest of the frame returns Draw.
    holding_ = false;
    return Step::Release;
}

void FrameRepeat::release() {
    holding_ = false;
}

void FrameRepeat::endFrame(bool pixelsUnchanged, std::uint64_t stamp) {
    if (!logging_) {
        lastValid_ = settled_ = false;
        last_.clear();
        return;
    }
    const bool valid = !spoiled_ && stamp == startStamp_;
    const bool held = wholeFrameHeld();
    settled_ = valid && lastValid_ && (held || (pixelsUnchanged && current_ == last_));
    // A frame held whole logged exactly last_, so last_ already holds its log.
    if (!held)
        last_.swap(current_);
    lastValid_ = valid;
    lastStamp_ = stamp;
    holding_ = false;
}

} // namespace com::velmora::m3g
