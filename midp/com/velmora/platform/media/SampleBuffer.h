#pragma once
// The decoded samples of one WAV sound in the mixer's format (mono, 22,050 Hz,
// signed 8-bit), shared by every BufferPlayer of the same name and counted by hand:
// the last player to let go frees it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace com::velmora::platform::media {

struct SampleBuffer {
    std::unique_ptr<std::int8_t[]> data;
    std::int32_t sampleCount = 0;
    std::int32_t shareCount = 1;

    // Decodes a WAV file of any supported encoding, rate and channel count: channels
    // are averaged, the rate is converted to 22,050 Hz, and each sample keeps the
    // high byte of its 16-bit value (8-bit files come back exactly). Null, with a
    // reason, for a file that holds no playable samples; a file that plays but is not
    // whole says what is wrong in `damage` (host::WavLayout::damage).
    static SampleBuffer* fromWav(const std::uint8_t* bytes, std::size_t size, std::string* error = nullptr,
                                 std::string* damage = nullptr);

    SampleBuffer* share() {
        ++shareCount;
        return this;
    }
    void release() {
        if (--shareCount == 0)
            delete this;
    }
};

} // namespace com::velmora::platform::media
