#pragma once
// RIFF WAVE parsing: where the samples are and how they are encoded, and their
// conversion to signed 16-bit PCM.
//
// Reads integer PCM of 8 to 32 bits, 32- and 64-bit IEEE float, and both in the
// extensible format. Chunks are walked by their sizes, odd sizes with their pad byte;
// the "fmt " chunk may be longer than 16 bytes. A file whose "data" comes without a
// "fmt " chunk before it is taken as 8-bit mono at 22,050 Hz. The data is cut to the
// bytes the file really has and to whole frames. Compressed encodings, a missing
// "data" chunk, no samples at all and headers cut short are failures with a reason.
// A file that still gives samples but is not whole (its data chunk ends past the end
// of the file, or bytes follow its RIFF chunk) says so in the layout's `damage`.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace host {

struct WavFormat {
    enum class Encoding { Integer, Float };
    Encoding encoding = Encoding::Integer;
    int channels = 1;
    double sampleRate = 22050.0;
    int bytesPerSample = 1; // container size of one sample
    int frameBytes() const { return bytesPerSample * channels; }
};

struct WavLayout {
    WavFormat format;
    std::uint64_t dataOffset = 0;
    std::uint64_t frames = 0;
    std::string damage; // empty for a whole file
};

// Copies up to `size` bytes at `offset` into `dst`; returns how many it copied.
using WavByteReader = std::function<std::size_t(std::uint64_t offset, void* dst, std::size_t size)>;

bool parseWav(const WavByteReader& read, std::uint64_t fileSize, WavLayout& layout, std::string& error);
bool parseWav(const std::uint8_t* bytes, std::size_t size, WavLayout& layout, std::string& error);

// Converts `frames` whole frames at `src` into interleaved 16-bit samples (all
// channels kept); 8-bit values b become (b - 128) * 256, wider integers keep their
// top 16 bits, floats are scaled by 32768 and clamped.
void convertWavFrames(const WavFormat& format, const std::uint8_t* src, std::size_t frames,
                      std::int16_t* dst);

} // namespace host
