/*
 * Turns WAV bytes into a buffer for the mixer in steps: parse the layout, check the length after
 * resampling, convert every frame to 16-bit, average the channels, resample to the mixer's rate,
 * then keep the high byte of each sample.
 */
#include "com/velmora/platform/media/SampleBuffer.h"

#include <vector>

#include "com/velmora/memory/HeapOwner.h"
#include "com/velmora/platform/media/AudioMixer.h"
#include "platform/PcmConvert.h"
#include "platform/WavReader.h"

namespace com::velmora::platform::media {

namespace {
constexpr double kMaxSamples = 1 << 26; // 50 minutes at the mixer's rate
}

SampleBuffer* SampleBuffer::fromWav(const std::uint8_t* bytes, std::size_t size, std::string* error,
                                    std::string* damage) {
    const com::velmora::memory::HeapOwner::Scope sounds(com::velmora::memory::HeapOwner::SOUNDS);
    host::WavLayout layout;
    std::string reason;
    if (!host::parseWav(bytes, size, layout, reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    const host::WavFormat& format = layout.format;
    // A bogus low rate would stretch a few bytes into gigabytes.
    double length = static_cast<double>(layout.frames) * AudioMixer::kSampleRate / format.sampleRate;
    if (length > kMaxSamples) {
        if (error)
            *error = "sound too long";
        return nullptr;
    }
    std::vector<std::int16_t> wide(layout.frames * static_cast<std::size_t>(format.channels));
    host::convertWavFrames(format, bytes + layout.dataOffset, layout.frames, wide.data());
    std::vector<std::int16_t> mono = host::pcm::toMono(wide.data(), layout.frames, format.channels);
    std::vector<std::int16_t> mixed =
        host::pcm::resample(mono.data(), mono.size(), format.sampleRate, AudioMixer::kSampleRate);
    // Refusing an empty result means every buffer holds at least one sample, so the wrap in
    // BufferPlayer::mix always advances.
    if (mixed.empty()) {
        if (error)
            *error = "no samples";
        return nullptr;
    }
    // damage is set only for a buffer that is returned.
    if (damage)
        *damage = layout.damage;
    auto* buffer = new SampleBuffer;
    buffer->sampleCount = static_cast<std::int32_t>(mixed.size());
    buffer->data = std::make_unique<std::int8_t[]>(mixed.size());
    for (std::size_t i = 0; i < mixed.size(); ++i)
        buffer->data[i] = static_cast<std::int8_t>(mixed[i] >> 8);
    return buffer;
}

} // namespace com::velmora::platform::media
