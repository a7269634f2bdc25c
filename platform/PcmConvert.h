#pragma once
// Whole-buffer conversions of signed 16-bit PCM: channel downmix and sample-rate
// change. Raising the rate interpolates linearly between neighbours; lowering it
// averages each output sample's span of input (a box filter), which keeps most of
// the aliasing out. The same rate returns the input unchanged.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::pcm {

// The mean of each frame's `channels` samples.
std::vector<std::int16_t> toMono(const std::int16_t* samples, std::size_t frames, int channels);

// Mono in, mono out; the result has round(frames * toRate / fromRate) samples.
std::vector<std::int16_t> resample(const std::int16_t* samples, std::size_t frames, double fromRate,
                                   double toRate);

} // namespace host::pcm
