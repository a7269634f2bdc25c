#pragma once
// The test audio output: a sink that pulls samples in virtual time.
//
// Frame i of the device stream plays at startTime() + i / rate, where startTime() is
// the moment the first queue started. Samples are mixed exactly up to the current
// time of the run loop's clock whenever a queue is about to change (start, stop,
// enqueue, volume) and on a timer every `period` seconds while a queue runs, so a
// test sees which sample played when; buffer callbacks come at most one period after
// the buffer's last frame. Time without a running queue counts as silence.
//
// Use it with a VirtualRunLoop installed (RunLoop::install) and install this output
// with AudioOutput::install. Recording can be switched off for long runs; the count
// of frames still advances. The recording is held by the C library (CLibraryAllocator.h):
// a run that records measures the same own heap as one that does not.

#include <cstdint>
#include <vector>

#include "platform/AudioOutput.h"
#include "platform/CLibraryAllocator.h"

namespace host {

class VirtualAudioOutput final : public AudioOutput {
public:
    explicit VirtualAudioOutput(AudioFormat device = AudioFormat{22050.0, 1}, double period = 0.01);

    const AudioFormat& format() const { return format_; }
    bool started() const { return started_; }
    double startTime() const { return startTime_; }
    // Frames pulled since the start (recorded or not).
    std::uint64_t framesPlayed() const { return frames_; }
    // Interleaved device samples of every frame pulled since the start or the last
    // clearRecording(); recordedFrom() is the index of the first recorded frame.
    const CLibraryVector<std::int16_t>& recorded() const { return recorded_; }
    std::uint64_t recordedFrom() const { return recordedFrom_; }
    void clearRecording();
    void setRecording(bool on) { recording_ = on; }
    // The frame that plays at `time` (the first frame not before it).
    std::uint64_t frameAt(double time) const;
    // Pulls everything due up to the clock's current time.
    void pullToNow();

protected:
    const AudioFormat& deviceFormat() override { return format_; }
    void wake() override;
    void catchUp() override;
    void pump() override;

private:
    AudioFormat format_;
    double period_;
    bool started_ = false;
    double startTime_ = 0;
    std::uint64_t frames_ = 0;
    bool recording_ = true;
    CLibraryVector<std::int16_t> recorded_;
    std::uint64_t recordedFrom_ = 0;
    std::vector<std::int16_t> scratch_;
};

} // namespace host
