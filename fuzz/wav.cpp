// WAV files as the in-memory players decode them: parsing, conversion of every
// encoding, downmix and resampling to the mixer's format. Any input must end in a
// sample buffer or a reason, within bounded memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "com/velmora/platform/media/SampleBuffer.h"

using com::velmora::platform::media::SampleBuffer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    SampleBuffer* buffer = SampleBuffer::fromWav(data, size, &error);
    if (buffer) {
        if (buffer->sampleCount <= 0 || buffer->shareCount != 1)
            std::abort();
        buffer->release();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
