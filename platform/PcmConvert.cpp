/*
 * Converts whole buffers of signed 16-bit PCM. toMono averages each frame's channels; resample
 * computes step, the input distance between successive output samples, and uses linear
 * interpolation when step is below 1 (rate rising) or box averaging over a span of step otherwise.
 */
#include "platform/PcmConvert.h"

#include <algorithm>
#include <cmath>

namespace host::pcm {

std::vector<std::int16_t> toMono(const std::int16_t* samples, std::size_t frames, int channels) {
    // One channel, or a count of zero or below, returns a plain copy of the frames.
    if (channels <= 1)
        return std::vector<std::int16_t>(samples, samples + frames);
    std::vector<std::int16_t> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        std::int32_t sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        // Integer division truncates toward zero: stereo samples 3 and -4 sum to -1 and give 0.
        out[i] = static_cast<std::int16_t>(sum / channels);
    }
    return out;
}

namespace {

std::vector<std::int16_t> interpolate(const std::int16_t* in, std::size_t frames, double step,
                                      std::size_t count) {
    std::vector<std::int16_t> out(count);
    for (std::size_t j = 0; j < count; ++j) {
        double x = static_cast<double>(j) * step;
        // x is output j's input position: step 0.5 and j = 3 give x = 1.5, halfway between in[1]
        // and in[2]; past the last input the final sample is held.
        std::size_t i = std::min(static_cast<std::size_t>(x), frames - 1);
        double f = x - static_cast<double>(i);
        double a = in[i];
        double b = i + 1 < frames ? in[i + 1] : a;
        out[j] = static_cast<std::int16_t>(std::lround(a + (b - a) * f));
    }
    return out;
}

// Each input sample k covers [k, k + 1); output sample j is the mean over a span of
// `step` centred on input position j * step.
std::vector<std::int16_t> average(const std::int16_t* in, std::size_t frames, double step,
                                  std::size_t count) {
    std::vector<std::int64_t> prefix(frames + 1, 0);
    for (std::size_t k = 0; k < frames; ++k)
        prefix[k + 1] = prefix[k] + in[k];
    double end = static_cast<double>(frames);
    // integral(x) is the area under the input's step shape from 0 to x: the whole samples from
    // prefix plus the covered part of sample k.
    auto integral = [&](double x) {
        x = std::clamp(x, 0.0, end);
        std::size_t k = static_cast<std::size_t>(x);
        double whole = static_cast<double>(prefix[k]);
        return k < frames ? whole + (x - static_cast<double>(k)) * in[k] : whole;
    };
    std::vector<std::int16_t> out(count);
    for (std::size_t j = 0; j < count; ++j) {
        double centre = static_cast<double>(j) * step + 0.5;
        // With step 2, output 0 has centre 0.5 and span [-0.5, 1.5], clipped to [0, 1.5], giving
        // (in[0] + in[1] / 2) / 1.5.
        double a = std::max(0.0, centre - step / 2), b = std::min(end, centre + step / 2);
        double v = b > a ? (integral(b) - integral(a)) / (b - a) : 0.0;
        out[j] = static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
    }
    return out;
}

} // namespace

std::vector<std::int16_t> resample(const std::int16_t* samples, std::size_t frames, double fromRate,
                                   double toRate) {
    // NaN or non-positive rates fail the > tests and return a copy.
    if (frames == 0 || !(fromRate > 0) || !(toRate > 0) || fromRate == toRate)
        return std::vector<std::int16_t>(samples, samples + frames);
    double step = fromRate / toRate;
    // For example, 3 frames from 44100 to 22050 Hz: step 2, 3 / 2 = 1.5 rounds to 2 outputs.
    auto count = static_cast<std::size_t>(std::llround(static_cast<double>(frames) / step));
    return step < 1 ? interpolate(samples, frames, step, count) : average(samples, frames, step, count);
}

} // namespace host::pcm
