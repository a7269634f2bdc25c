/*
 * Construction decodes or shares the samples and enters the player in the mixer's list, where it
 * stays until destruction. Start, stop and the loop count only move the state, and the mixer calls
 * mix to add the player's samples to its sums.
 */
#include "com/velmora/platform/media/BufferPlayer.h"

#include <algorithm>
#include <vector>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/platform/media/AudioMixer.h"
#include "com/velmora/platform/media/SampleBuffer.h"
#include "java/lang/Class.h"

namespace com::velmora::platform::media {

using java::lang::String;
using memory::ArrayReference;
using memory::Reference;

BufferPlayer::BufferPlayer(Reference<String> locator)
    : PlayerBase(1), nextPlayer(nullptr), samples(nullptr), position(0), name(locator) {
    mixer = AudioMixer::getInstance();
    // A player of the same name that already exists lends its buffer, which is counted once more
    // instead of being decoded again.
    if (BufferPlayer* twin = mixer->getPlayer(name)) {
        samples = twin->samples->share();
    } else if (name) {
        Reference<java::io::InputStream> stream = getClass()->getResourceAsStream(name);
        if (stream) {
            init(stream);
            stream->close();
        }
    }
    mixer->addPlayer(this);
}

BufferPlayer::~BufferPlayer() {
    if (samples)
        samples->release();
    samples = nullptr;
    mixer->removePlayer(this);
}

void BufferPlayer::init(Reference<java::io::InputStream> stream) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(std::max(0, stream->available())));
    auto block = ArrayReference<std::int8_t>::create(65536);
    for (;;) {
        int n = stream->read(block, 0, block->length);
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), block->elements, block->elements + n);
    }
    // Lets go of any buffer held before, so a second init does not keep the old samples.
    if (samples)
        samples->release();
    samples = SampleBuffer::fromWav(bytes.data(), bytes.size());
}

void BufferPlayer::close() {
    state = CLOSED;
    if (samples)
        samples->release();
    samples = nullptr;
}

void BufferPlayer::realize() {
    if (state != UNREALIZED || !samples)
        return;
    // The control has no player, so it only keeps the level and mute flag for mix to read.
    volumeControl = new AudioPlayerVolumeControl(nullptr);
    mixer->start();
    state = REALIZED;
}

std::int64_t BufferPlayer::setMediaTime(std::int64_t time) {
    if (time <= 0)
        position = 0;
    return TIME_UNKNOWN;
}

void BufferPlayer::start() {
    if (state != STARTED && state != CLOSED)
        enterStarted();
}

void BufferPlayer::stop() {
    if (state == STARTED)
        state = PREFETCHED;
}

void BufferPlayer::mix(std::int32_t n, std::int32_t* accumulator) {
    if (!samples || (volumeControl && volumeControl->isMuted()))
        return;
    const std::int8_t* data = samples->data.get();
    std::int32_t o = 0;
    while (n > 0) {
        // Takes at most the samples left before the end of the buffer, then wraps.
        std::int32_t k = std::min(n, samples->sampleCount - position);
        std::int32_t level = volumeControl ? volumeControl->getLevel() : 100;
        // Level 50 gives a gain of 32768, so a sample of 10 adds 10 * 32768 >> 8 = 1280.
        std::int32_t gain = level * 65536 / 100;
        const std::int8_t* from = data + position;
        std::int32_t* to = accumulator + o;
        for (std::int32_t i = 0; i < k; ++i)
            to[i] += (from[i] * gain) >> 8;
        position += k;
        o += k;
        n -= k;
        if (position == samples->sampleCount) {
            position = 0;
            // With 100 samples, position 90, n 30 and loopCount 1, ten samples are added,
            // loopCount reaches 0 and the player stops, leaving the last 20 sums untouched; a
            // loopCount of -1 never ends.
            if (loopCount != -1 && --loopCount == 0) {
                state = PREFETCHED;
                return;
            }
        }
    }
}

} // namespace com::velmora::platform::media
