#pragma once
// The test platform for the media players: the virtual run loop and files of
// VirtualPlatform, a virtual audio output at the mixer's format (22,050 Hz mono, so
// the recording holds exactly the mixed samples) and a virtual audio session. The
// process-wide media state (music switch, fades, the mixer) starts fresh with every
// instance and is let go at its end.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/AudioSession.h"
#include "platform/VirtualAudioOutput.h"
#include "support/VirtualPlatform.h"

namespace testing_support {

class MediaPlatform : public VirtualPlatform {
public:
    MediaPlatform();
    ~MediaPlatform();

    void addResource(const std::string& name, const std::vector<std::uint8_t>& bytes);
    using VirtualPlatform::addResource;
    // Runs the loop for `seconds` and returns what the output played meanwhile.
    std::vector<std::int16_t> play(double seconds);

    host::VirtualAudioOutput output; // destroyed before the loop
    host::VirtualAudioSession session;
};

} // namespace testing_support
