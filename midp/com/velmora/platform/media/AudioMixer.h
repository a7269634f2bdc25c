#pragma once
// The one software mixer of the in-memory players: it sums every started
// BufferPlayer into a single 22,050 Hz mono 16-bit stream, clamped, on its own output
// queue of three 2,048-sample buffers (about 0.28 s ahead of mixing). Once started it
// runs for good, producing silence when no player plays; fades, restarts (a new audio
// session category, the way back after a fade-out or an interruption) and destruction
// are the only things that stop it.
//
// The list from firstPlayer holds every constructed BufferPlayer in construction
// order and does not own them; every player holds a count on the mixer. Main thread
// only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"
#include "platform/AudioOutput.h"
#include "platform/LoopTimer.h"

namespace com::velmora::platform::media {

class BufferPlayer;

class AudioMixer : public java::lang::Object {
public:
    static constexpr double kSampleRate = 22050.0;
    static constexpr std::uint32_t kBufferBytes = 4096;

    AudioMixer();
    ~AudioMixer() override;

    // The singleton, made on first use.
    static memory::Reference<AudioMixer> getInstance();
    // Lets go of the singleton (the runtime's static finalisation); players that
    // still hold the mixer keep it alive.
    static void releaseInstance();
    // Stops and rebuilds the queue of the instance, if there is one.
    static void restart();
    static void fadeOutPlayers();
    static void fadeInPlayers();

    void addPlayer(BufferPlayer* player);
    void removePlayer(BufferPlayer* player);
    // The first player of that name that still holds samples, or null.
    BufferPlayer* getPlayer(memory::Reference<java::lang::String> name);
    // Builds and starts the queue unless it runs already.
    void start();
    // Mixes the next n samples (at most kBufferBytes / 2) of every started player into out.
    void render(std::int16_t* out, std::int32_t n);

    BufferPlayer* firstPlayer;
    host::AudioFormat dataFormat;
    std::unique_ptr<host::AudioQueue> queue;
    std::array<host::AudioBuffer*, 3> buffers;
    bool started;
    std::vector<std::int32_t> accumulator;
    double fadeTarget;
    double fadeFrom;
    double currentVolume;
    double fadeStartTime;
    host::LoopTimer fadeTimer;
    std::int32_t fadeState; // 0 none, 1 in, 2 out

    static memory::Reference<AudioMixer> _instance;

private:
    void buildQueue();
    void fill(host::AudioBuffer& buffer);
    void handleOutputBuffer(host::AudioBuffer& buffer);
    void fadeOutCallback();
    void fadeInCallback();
};

} // namespace com::velmora::platform::media
