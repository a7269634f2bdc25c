#pragma once
// Writing RIFF WAVE files: the canonical 44-byte layout, a 16-byte "fmt " chunk of
// 16-bit integer PCM followed by the "data" chunk and nothing else.

#include <cstdint>
#include <vector>

namespace host {

// Interleaved signed 16-bit samples (a whole number of frames) as a WAV file.
std::vector<std::uint8_t> encodeWav16(const std::vector<std::int16_t>& samples, int channels,
                                      std::uint32_t rate);

} // namespace host
