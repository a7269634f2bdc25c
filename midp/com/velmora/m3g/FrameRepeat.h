#pragma once
// Holds back the drawing of a frame that repeats the last one. The screen surface logs
// each frame's 2D operations (scissor loads and batches, with their vertex data) as
// words. Once a frame logged the same operations as the frame before and left the
// pixels as they were, the pixels are a fixed point of those operations: a next frame
// with the same operations would paint the same pixels again. Such a frame's
// operations are held back, not drawn, while they repeat the last frame's; the first
// that differs releases every held one, to be drawn in order before it, and the rest
// of the frame is drawn as it comes. A frame held back whole needs no drawing at all.
//
// The stamp counts what changes pixels outside the log (texture uploads, a new
// framebuffer): a frame holds back only when the stamp is the one the last frame ended
// with, and a frame whose stamp moved, or that was spoiled (a 3D pass, a frame
// flushed half-painted), does not settle the next one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace com::velmora::m3g {

class FrameRepeat {
public:
    enum class Step {
        Draw,    // draw the operation now
        Held,    // it repeats the last frame: nothing to draw
        Release, // it differs: draw released() (the held operations, this one last)
    };

    // Starts a frame; with `enabled` false nothing is logged or held.
    void beginFrame(bool enabled, std::uint64_t stamp);
    bool logging() const { return logging_; }
    bool holding() const { return holding_; }

    // An operation is its words, added between two endOp calls.
    void add(std::uint32_t word) { current_.push_back(word); }
    void add(const void* data, std::size_t words);
    Step endOp();

    // The words of the operations logged this frame; after Step::Release, or after
    // release(), those to draw.
    std::span<const std::uint32_t> released() const { return current_; }
    // Ends holding: the caller draws released().
    void release();
    // The frame's log does not tell its pixels.
    void spoil() { spoiled_ = true; }

    // Every operation of the frame was held and the last frame had no more.
    bool wholeFrameHeld() const { return holding_ && current_.size() == last_.size(); }
    // Ends the frame: `pixelsUnchanged` when its presented pixels equal the frame before.
    void endFrame(bool pixelsUnchanged, std::uint64_t stamp);

private:
    std::vector<std::uint32_t> last_;
    std::vector<std::uint32_t> current_;
    std::size_t opStart_ = 0;
    std::uint64_t startStamp_ = 0;
    std::uint64_t lastStamp_ = 0;
    bool logging_ = false;
    bool holding_ = false;
    bool spoiled_ = false;
    bool lastValid_ = false;
    bool settled_ = false;
};

} // namespace com::velmora::m3g
