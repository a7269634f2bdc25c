/*
 * Keeps one lazily made mixer that owns an output queue. start builds the queue and primes its
 * three buffers by rendering every started BufferPlayer. Each buffer the queue hands back is
 * rendered again and re-enqueued, but only while _instance is set. Players join an unowned singly
 * linked list in the order they are added. Fades run on a 0.1 s timer that reaches the mixer only
 * through _instance and scales the queue volume over one second. restart throws the queue away and
 * builds a new one.
 */
#include "com/velmora/platform/media/AudioMixer.h"

#include <algorithm>

#include "com/velmora/memory/HeapOwner.h"
#include "com/velmora/platform/media/AudioPlayer.h"
#include "com/velmora/platform/media/BufferPlayer.h"
#include "platform/AudioSession.h"
#include "platform/Clock.h"

namespace com::velmora::platform::media {

using java::lang::String;
using memory::Reference;

Reference<AudioMixer> AudioMixer::_instance;

namespace {

// Used as both the first delay and the repeat interval of the fade timer, so a one-second fade
// updates about ten times.
constexpr double kFadeStep = 0.1;

void activateSession() {
    host::AudioSession& session = host::AudioSession::current();
    session.setCategory(AudioPlayer::canPlayMusic() ? host::AudioSession::Category::SoloAmbientSound
                                                    : host::AudioSession::Category::AmbientSound);
    session.setActive(true);
}

double now() {
    return host::Clock::current().now();
}

} // namespace

// The accumulator holds kBufferBytes / 2 = 2048 32-bit samples, one per 16-bit output sample, so
// sums can go past the 16-bit range before clamping.
AudioMixer::AudioMixer()
    : firstPlayer(nullptr), dataFormat{kSampleRate, 1}, buffers{}, started(false),
      accumulator(kBufferBytes / 2), fadeTarget(0), fadeFrom(0), currentVolume(0), fadeStartTime(0),
      fadeState(0) {}

// _instance is already null here: it held a count until it let go.
AudioMixer::~AudioMixer() {
    // The timer is cancelled before the queue goes, so no fade callback can touch a queue that is
    // being destroyed.
    fadeTimer.cancel();
    queue.reset(); // disposing stops it at once
}

Reference<AudioMixer> AudioMixer::getInstance() {
    // The static reference holds one count, so the mixer lives until releaseInstance and every
    // player holding it have let go.
    if (!_instance)
        _instance = new AudioMixer();
    return _instance;
}

void AudioMixer::releaseInstance() {
    _instance = nullptr;
}

void AudioMixer::addPlayer(BufferPlayer* player) {
    BufferPlayer** link = &firstPlayer;
    while (*link)
        link = &(*link)->nextPlayer;
    *link = player;
    // Cleared after linking, so a player still carrying a stale link from an earlier list cannot
    // join a chain behind it.
    player->nextPlayer = nullptr;
}

void AudioMixer::removePlayer(BufferPlayer* player) {
    for (BufferPlayer** link = &firstPlayer; *link; link = &(*link)->nextPlayer) {
        // Only the first match is unlinked. A player not in the list leaves the list unchanged.
        if (*link == player) {
            *link = player->nextPlayer;
            return;
        }
    }
}

BufferPlayer* AudioMixer::getPlayer(Reference<String> name) {
    if (!name)
        return nullptr;
    for (BufferPlayer* p = firstPlayer; p; p = p->nextPlayer) {
        if (p->samples && p->name && p->name->equals(name))
            return p;
    }
    return nullptr;
}

// [SECTION] The queue

void AudioMixer::render(std::int16_t* out, std::int32_t n) {
    // n is clamped to [0, 2048] so mixing never writes past the accumulator.
    n = std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(accumulator.size()));
    std::fill_n(accumulator.begin(), n, 0);
    for (BufferPlayer* p = firstPlayer; p; p = p->nextPlayer) {
        if (p->state == BufferPlayer::STARTED)
            p->mix(n, accumulator.data());
    }
    // Example: two players each adding 20000 to a sample give 40000, which is clamped to 32767.
    for (std::int32_t i = 0; i < n; ++i)
        out[i] =
            static_cast<std::int16_t>(std::clamp(accumulator[static_cast<std::size_t>(i)], -32768, 32767));
}

void AudioMixer::fill(host::AudioBuffer& buffer) {
    // With the 2048-sample buffers from buildQueue, capacity * 2 is 4096, so each fill renders
    // 2048 samples.
    std::uint32_t bytes = std::min(kBufferBytes, buffer.capacity * 2);
    render(buffer.samples, static_cast<std::int32_t>(bytes / 2));
    buffer.sampleCount = bytes / 2;
    queue->enqueue(&buffer);
}

void AudioMixer::handleOutputBuffer(host::AudioBuffer& buffer) {
    // After releaseInstance the buffer is not refilled or re-enqueued, so the queue runs dry.
    if (!_instance)
        return;
    fill(buffer);
}

void AudioMixer::buildQueue() {
    // The queue and its buffers are made inside the SOUNDS heap-owner scope.
    const com::velmora::memory::HeapOwner::Scope sounds(com::velmora::memory::HeapOwner::SOUNDS);
    queue = host::AudioOutput::current().newQueue(
        dataFormat, [this](host::AudioQueue&, host::AudioBuffer& buffer) { handleOutputBuffer(buffer); });
    for (host::AudioBuffer*& buffer : buffers) {
        buffer = queue->allocateBuffer(kBufferBytes / 2);
        // Each buffer is rendered and enqueued before the queue starts, so playback begins with
        // about 0.28 s of audio already mixed.
        fill(*buffer);
    }
}

void AudioMixer::start() {
    if (started)
        return;
    activateSession();
    buildQueue();
    if (!queue->start()) {
        // The output refused: rebuild from a fresh session and try once more.
        activateSession();
        for (int i = 0; i < 2; ++i) {
            queue.reset();
            activateSession();
            buildQueue();
        }
        queue->start();
    }
    started = true;
}

void AudioMixer::restart() {
    if (!_instance)
        return;
    AudioMixer& mixer = *_instance;
    if (mixer.started) {
        // stop(true) halts the queue at once. Clearing `started` lets start build a fresh queue.
        mixer.queue->stop(true);
        mixer.queue.reset();
        mixer.started = false;
    }
    mixer.start();
}

// [SECTION] Fades: one second in steps of 0.1 s

void AudioMixer::fadeOutPlayers() {
    if (!_instance || _instance->fadeState == 2)
        return;
    AudioMixer& mixer = *_instance;
    bool fadingIn = mixer.fadeState == 1;
    mixer.fadeState = 2;
    mixer.fadeTimer.cancel();
    mixer.fadeTarget = 0.0;
    // If a fade-in is still under way, the fade-out begins from the volume it had reached.
    // Otherwise it begins from full volume, 1.0.
    mixer.fadeFrom = fadingIn ? mixer.currentVolume : 1.0;
    mixer.fadeStartTime = now();
    mixer.fadeTimer.start(kFadeStep, kFadeStep, [] {
        if (_instance)
            _instance->fadeOutCallback();
    });
}

void AudioMixer::fadeOutCallback() {
    if (fadeState != 2)
        return;
    double t = now() - fadeStartTime;
    // Example: with fadeFrom 1.0, at t = 0.3 s the volume is 0.7, and it reaches 0 at t = 1 s.
    currentVolume = fadeFrom - t * fadeFrom;
    if (currentVolume <= 0) {
        currentVolume = 0;
        // The queue is stopped, but `started` stays set, so start does nothing. Only restart
        // builds a new queue.
        if (started)
            queue->stop(true); // `started` stays: restart brings it back
    } else if (started) {
        queue->setVolume(static_cast<float>(currentVolume));
    }
    // The timer runs until a full second has passed, even after the volume has reached 0.
    if (t >= 1.0) {
        fadeTimer.cancel();
        fadeState = 0;
    }
}

void AudioMixer::fadeInPlayers() {
    if (!_instance || _instance->fadeState == 1)
        return;
    AudioMixer& mixer = *_instance;
    mixer.fadeState = 1;
    mixer.fadeTimer.cancel();
    mixer.fadeTarget = 1.0;
    mixer.fadeStartTime = now();
    mixer.fadeTimer.start(kFadeStep, kFadeStep, [] {
        if (_instance)
            _instance->fadeInCallback();
    });
}

void AudioMixer::fadeInCallback() {
    if (fadeState != 1)
        return;
    double t = now() - fadeStartTime;
    // The volume rises from 0 in proportion to time: at t = 0.4 s it is 0.4, and it stays at 1.0
    // from t = 1 s on.
    currentVolume = std::min(t * fadeTarget, fadeTarget);
    if (started)
        queue->setVolume(static_cast<float>(currentVolume));
    if (t >= 1.0) {
        fadeTimer.cancel();
        fadeState = 0;
    }
}

} // namespace com::velmora::platform::media
