#include "platform/VirtualAudioOutput.h"

#include <cmath>

namespace host {

VirtualAudioOutput::VirtualAudioOutput(AudioFormat device, double period)
    : format_(device), period_(period > 0 ? period : 0.01) {
    format_.channels = device.channels >= 2 ? 2 : 1;
}

std::uint64_t VirtualAudioOutput::frameAt(double time) const {
    if (!started_ || time <= startTime_)
        return 0;
    // Absolute times near 8e8 s carry about 1e-7 s of rounding; a time on a frame's
    // boundary belongs to that frame.
    double position = (time - startTime_) * format_.sampleRate;
    return static_cast<std::uint64_t>(std::ceil(position - 0.01));
}

void VirtualAudioOutput::pullToNow() {
    if (!started_)
        return;
    std::uint64_t due = frameAt(RunLoop::main().clock().now());
    if (due <= frames_)
        return;
    std::uint64_t n = due - frames_;
    std::size_t samples = static_cast<std::size_t>(n) * static_cast<std::size_t>(format_.channels);
    // While a queue runs the pump pulls every period; a pull after a long quiet spell
    // (the pump stops with the last queue) is that spell's silence, not mixed.
    if (!anyRunning()) {
        if (recording_)
            recorded_.insert(recorded_.end(), samples, 0);
        else
            recorded_.clear(), recordedFrom_ = due;
        frames_ = due;
        return;
    }
    scratch_.resize(samples);
    render(scratch_.data(), static_cast<int>(n));
    if (recording_)
        recorded_.insert(recorded_.end(), scratch_.begin(), scratch_.end());
    else
        recorded_.clear(), recordedFrom_ = due;
    frames_ = due;
}

void VirtualAudioOutput::clearRecording() {
    recorded_.clear();
    recordedFrom_ = frames_;
}

void VirtualAudioOutput::wake() {
    if (!started_) {
        started_ = true;
        startTime_ = RunLoop::main().clock().now();
    }
    pullToNow();
    startPump(period_);
}

void VirtualAudioOutput::catchUp() {
    pullToNow();
}

void VirtualAudioOutput::pump() {
    pullToNow();
    if (!anyRunning())
        stopPump();
}

} // namespace host
