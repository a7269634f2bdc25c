#pragma once
// The in-memory player for WAV sound effects: the file is decoded once, at
// construction, into the mixer's format and shared with every other player of the
// same name; the one AudioMixer sums all started players. Stopping keeps the
// position, so a later start resumes there; the end of the last loop rewinds and
// makes the player PREFETCHED. A muted player neither sounds nor advances.
//
// A resource that is missing or holds no playable WAV leaves the player without
// samples; it then stays UNREALIZED and never plays. Main thread only.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "com/velmora/platform/media/PlayerBase.h"
#include "java/io/InputStream.h"
#include "java/lang/String.h"

namespace com::velmora::platform::media {

class AudioMixer;
struct SampleBuffer;

class BufferPlayer : public PlayerBase {
public:
    explicit BufferPlayer(memory::Reference<java::lang::String> locator);
    ~BufferPlayer() override;

    // CLOSED from any state; the samples are let go, the player stays in the mixer's list.
    void close() override;
    void realize() override;
    // A time of 0 or less rewinds; other times do nothing.
    std::int64_t setMediaTime(std::int64_t time) override;
    void start() override;
    void stop() override;

    // Decodes the WAV file of `stream` into a new, unshared sample buffer.
    void init(memory::Reference<java::io::InputStream> stream);
    // Adds the next n samples at the control's level to the sums: each 8-bit sample
    // s adds (s * (level * 65536 / 100)) >> 8, so 256 * s at level 100. Looping
    // continues in the same call; the end of the last loop stops the player there.
    void mix(std::int32_t n, std::int32_t* accumulator);

    BufferPlayer* nextPlayer;
    memory::Reference<AudioMixer> mixer;
    SampleBuffer* samples; // shared; null when closed or undecodable
    std::int32_t position;
    memory::Reference<java::lang::String> name;
};

} // namespace com::velmora::platform::media
