#pragma once
// The real audio output: an SDL2 audio device fed from a ring of mixed samples.
//
// The device is opened when the first queue starts (44.1 kHz stereo; SDL converts to
// whatever the hardware wants). SDL's callback thread only copies samples out of the
// ring; the main thread mixes the queues into it from a run-loop timer, keeping it
// about 0.12 s ahead, so queue callbacks stay on the main thread. The timer rides on
// the loop's other wakes (the game's frames) and wakes the loop by itself only when
// the ring runs low. A late main thread makes a gap of silence, never a stale sample.
//
// Driver choice: SDL_AUDIODRIVER when set; otherwise SDL's own order, skipping drivers
// that would only complain on stderr (ALSA and sndio without a sound card); the dummy
// driver when nothing else opens, so a machine without sound runs quietly (silent()
// says so; ALSA's own messages are kept off stderr). The dummy driver's device is not
// kept: without a device the queues play into nothing at the real pace.

#include <memory>
#include <string>
#include <vector>

#include "platform/AudioOutput.h"

namespace host {

class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput();
    ~SdlAudioOutput() override;

    // Opens the device now if it is not open yet; false when not even the dummy
    // driver works (queues then play into nothing at the real pace).
    bool open();
    // The SDL driver in use, "" before open() or when none works.
    std::string driverName() const;
    // Whether no sound device opened (after open()): the queues play into nothing.
    bool silent() const { return silent_; }

protected:
    const AudioFormat& deviceFormat() override { return format_; }
    void wake() override;
    void pump() override;

private:
    struct Device;
    std::unique_ptr<Device> device_;
    AudioFormat format_{44100.0, 2};
    bool opened_ = false;
    bool silent_ = false;
    std::string driver_;
    double lastPump_ = 0; // without a device: the time up to which samples were rendered
    std::vector<std::int16_t> scratch_;
};

} // namespace host
