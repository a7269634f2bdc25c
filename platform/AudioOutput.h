#pragma once
// Audio output: queues of PCM buffers that the main thread fills and the output plays.
//
// A queue plays signed 16-bit interleaved samples at its own rate and channel count
// (1 or 2); the output resamples every running queue to the device format, applies
// the queue's volume and sums them, clamped. The owner allocates buffers from its
// queue, fills and enqueues them; when a buffer has been played the queue hands it
// back through the buffer callback, always as an event posted to the main run loop
// (RunLoop::main()), never from inside a queue call. Start and stop are reported the
// same way to the running listener, which then reads isRunning(). Callbacks may
// enqueue, stop or destroy the queue; nothing of a destroyed queue is called again.
//
// Stopping immediately drops the queued buffers (they come back through the callback
// unplayed); stopping without it lets them play out first. A running queue with no
// buffer plays silence until one is enqueued.
//
// Backends: SdlAudioOutput (a real device; a thread of SDL only copies samples that
// the main thread has already mixed) and VirtualAudioOutput (a sink that pulls samples
// in virtual time and records them). AudioOutput::current() is the one the runtime
// uses. Everything here runs on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/LoopTimer.h"
#include "platform/RunLoop.h"

namespace host {

struct AudioFormat {
    double sampleRate = 22050.0;
    int channels = 1; // 1 or 2
};

// Interleaved signed 16-bit samples, owned by its queue. The filler sets sampleCount
// (a multiple of the queue's channel count, at most capacity).
struct AudioBuffer {
    std::int16_t* samples = nullptr;
    std::uint32_t capacity = 0;
    std::uint32_t sampleCount = 0;
};

class AudioOutput;

class AudioQueue {
public:
    using BufferCallback = std::function<void(AudioQueue& queue, AudioBuffer& buffer)>;
    using RunningListener = std::function<void(AudioQueue& queue)>;

    ~AudioQueue(); // disposes at once: no callback follows
    AudioQueue(const AudioQueue&) = delete;
    AudioQueue& operator=(const AudioQueue&) = delete;

    const AudioFormat& format() const { return format_; }

    // A buffer of `capacity` samples, valid until the queue is destroyed.
    AudioBuffer* allocateBuffer(std::uint32_t capacity);
    // Appends a buffer of this queue to the play list. False for a foreign, already
    // queued or empty buffer.
    bool enqueue(AudioBuffer* buffer);
    // False when the output has gone; the queue then plays nothing.
    bool start();
    void stop(bool immediate);
    bool isRunning() const { return running_; }
    // Clamped to 0..1; takes effect with the next sample mixed.
    void setVolume(float volume);
    float volume() const { return volume_; }
    void setRunningListener(RunningListener listener) { runningListener_ = std::move(listener); }

    std::size_t queuedBufferCount() const { return queued_.size(); }

private:
    friend class AudioOutput;
    AudioQueue(AudioOutput& output, const AudioFormat& format, BufferCallback callback);

    // Mixing side, called by the output.
    void mixInto(float* out, int frames, const AudioFormat& device);
    void readFrame(const AudioBuffer& buffer, std::uint32_t frame, std::int32_t out[2]) const;
    void advanceFrame();
    void returnBuffers(std::vector<AudioBuffer*> buffers);
    void setRunning(bool running);
    void post(std::function<void(AudioQueue&)> event);

    AudioOutput* output_;
    AudioFormat format_;
    BufferCallback callback_;
    RunningListener runningListener_;
    struct Slot {
        AudioBuffer buffer;
        std::unique_ptr<std::int16_t[]> storage;
    };
    std::vector<std::unique_ptr<Slot>> owned_;
    std::vector<AudioBuffer*> queued_; // front first
    std::uint32_t frameIndex_ = 0;     // next frame of the front buffer
    std::uint64_t phase_ = 0;          // 32.32 fraction between the current and the next frame
    bool running_ = false;
    bool draining_ = false;
    float volume_ = 1.0f;
    std::shared_ptr<AudioQueue*> alive_; // posted events hold it weakly
};

class AudioOutput {
public:
    AudioOutput() = default;
    virtual ~AudioOutput(); // queues that outlive it play nothing
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    std::unique_ptr<AudioQueue> newQueue(const AudioFormat& format, AudioQueue::BufferCallback callback);

    // The output the runtime uses: a real device unless another is installed.
    static AudioOutput& current();
    // Installs an output (not owned); nullptr goes back to the real one.
    static void install(AudioOutput* output);

protected:
    // Mixes `frames` frames of every running queue into `out` (device format),
    // advancing the queues and posting their buffer and running events.
    void render(std::int16_t* out, int frames);
    bool anyRunning() const;

    virtual const AudioFormat& deviceFormat() = 0;
    // A queue starts running: make sure samples are pulled from now on.
    virtual void wake() = 0;
    // A queue is about to change what it plays (start, stop, enqueue, volume): a
    // backend that pulls in exact time renders everything due before the change.
    virtual void catchUp() {}
    // Called by the pump timer.
    virtual void pump() = 0;

    // Runs pump() on the main run loop every `period` seconds from now + period, each
    // within `tolerance` seconds of its date, until stopPump() (see LoopTimer for why
    // neither touches an earlier loop).
    void startPump(double period, double tolerance = 0);
    void stopPump() { pumpTimer_.cancel(); }
    bool pumping() const { return pumpTimer_.isActive(); }

private:
    friend class AudioQueue;
    std::vector<AudioQueue*> queues_; // in creation order
    std::vector<float> mix_;
    LoopTimer pumpTimer_;
};

} // namespace host
