/*
 * Provides the process-wide output, which install() can replace, and mixes its queues into device
 * samples. Each output keeps raw pointers to its queues and each queue points back; whichever is
 * destroyed first clears the link. render() zeroes a float mix buffer, lets every running queue
 * add its resampled, volume-scaled frames, then rounds and clamps to 16 bits. Every change to what
 * a queue plays calls catchUp() first. Buffer returns and running changes go out as events posted
 * to the main run loop, guarded by a weak pointer.
 */
#include "platform/AudioOutput.h"

#include <algorithm>
#include <cmath>

#include "platform/SdlAudioOutput.h"

namespace host {

namespace {
AudioOutput* installedOutput = nullptr;
// 1.0 in the 32.32 fixed-point format used for phase_ and the resampling step.
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;
} // namespace

// [SECTION] AudioOutput

AudioOutput& AudioOutput::current() {
    // The device object is constructed on the first call even when another output is installed,
    // because the static is initialized before the check.
    static SdlAudioOutput real;
    return installedOutput ? *installedOutput : real;
}

// The pointer is not owned, so the caller must keep the output alive while it stays installed.
void AudioOutput::install(AudioOutput* output) {
    installedOutput = output;
}

// Clearing each queue's back pointer makes start() fail and its destructor skip the list once the
// output is gone.
AudioOutput::~AudioOutput() {
    for (AudioQueue* queue : queues_)
        queue->output_ = nullptr;
}

// The format is normalized: two or more channels become 2, anything else 1. A rate that is not
// positive, NaN included, becomes 22050.
std::unique_ptr<AudioQueue> AudioOutput::newQueue(const AudioFormat& format,
                                                  AudioQueue::BufferCallback callback) {
    AudioFormat clean = format;
    clean.channels = format.channels >= 2 ? 2 : 1;
    if (!(clean.sampleRate > 0))
        clean.sampleRate = 22050.0;
    std::unique_ptr<AudioQueue> queue(new AudioQueue(*this, clean, std::move(callback)));
    queues_.push_back(queue.get());
    return queue;
}

// A timer that is already running is left as it is, so its period does not change.
void AudioOutput::startPump(double period, double tolerance) {
    if (!pumping())
        pumpTimer_.start(
            period, period, [this] { pump(); }, tolerance);
}

bool AudioOutput::anyRunning() const {
    return std::any_of(queues_.begin(), queues_.end(), [](const AudioQueue* q) { return q->running_; });
}

// For 512 stereo frames the mix holds 1024 floats. Sums of several queues can exceed 16 bits, so
// each one is rounded with lrint and clamped.
void AudioOutput::render(std::int16_t* out, int frames) {
    const AudioFormat& device = deviceFormat();
    std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(device.channels);
    mix_.assign(count, 0.0f);
    // A queue may only be destroyed from posted events, never while this loop runs.
    for (AudioQueue* queue : queues_)
        queue->mixInto(mix_.data(), frames, device);
    for (std::size_t i = 0; i < count; ++i) {
        long v = std::lrint(mix_[i]);
        out[i] = static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L));
    }
}

// [SECTION] AudioQueue

AudioQueue::AudioQueue(AudioOutput& output, const AudioFormat& format, BufferCallback callback)
    : output_(&output), format_(format), callback_(std::move(callback)),
      alive_(std::make_shared<AudioQueue*>(this)) {}

// A running queue makes the backend render what was due before it disappears. Its alive_ pointer
// dies with it, so events already posted find it expired and do nothing.
AudioQueue::~AudioQueue() {
    if (!output_)
        return;
    if (running_)
        output_->catchUp();
    auto& list = output_->queues_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// A zero capacity still allocates one sample so samples is never null. Each Slot lives on the
// heap, so the returned pointer stays valid as owned_ grows.
AudioBuffer* AudioQueue::allocateBuffer(std::uint32_t capacity) {
    auto slot = std::make_unique<Slot>();
    slot->storage = std::make_unique<std::int16_t[]>(capacity == 0 ? 1 : capacity);
    slot->buffer.samples = slot->storage.get();
    slot->buffer.capacity = capacity;
    owned_.push_back(std::move(slot));
    return &owned_.back()->buffer;
}

bool AudioQueue::enqueue(AudioBuffer* buffer) {
    bool ours =
        std::any_of(owned_.begin(), owned_.end(), [&](const auto& s) { return &s->buffer == buffer; });
    if (!ours || std::find(queued_.begin(), queued_.end(), buffer) != queued_.end())
        return false;
    std::uint32_t channels = static_cast<std::uint32_t>(format_.channels);
    // The count is clipped to capacity and rounded down to whole frames: stereo with 1001 samples
    // becomes 1000.
    buffer->sampleCount = std::min(buffer->sampleCount, buffer->capacity) / channels * channels;
    if (buffer->sampleCount == 0)
        return false;
    if (output_ && running_)
        output_->catchUp();
    // Enqueueing onto an empty list restarts at the buffer's first frame with no fraction left
    // over.
    if (queued_.empty())
        frameIndex_ = 0, phase_ = 0;
    queued_.push_back(buffer);
    return true;
}

bool AudioQueue::start() {
    if (!output_)
        return false;
    // On a queue that is already running, start() only cancels a pending drain.
    if (running_) {
        draining_ = false;
        return true;
    }
    output_->catchUp();
    draining_ = false;
    setRunning(true);
    output_->wake();
    return true;
}

void AudioQueue::stop(bool immediate) {
    if (output_ && running_)
        output_->catchUp();
    // An immediate stop drops and returns the buffers even when the queue is not running. Each one
    // comes back through a posted callback, unplayed.
    if (immediate) {
        std::vector<AudioBuffer*> dropped;
        dropped.swap(queued_);
        frameIndex_ = 0, phase_ = 0;
        draining_ = false;
        setRunning(false);
        returnBuffers(std::move(dropped));
        return;
    }
    if (!running_)
        return;
    // Otherwise the queue is marked draining, so mixInto() stops it once the last buffer has
    // played.
    if (queued_.empty())
        setRunning(false);
    else
        draining_ = true;
}

void AudioQueue::setVolume(float volume) {
    if (output_ && running_)
        output_->catchUp();
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioQueue::post(std::function<void(AudioQueue&)> event) {
    if (!output_)
        return; // its output is gone (at exit, the run loop may be gone too)
    // The event keeps only a weak pointer, so it runs on the main loop only if the queue still
    // exists then.
    std::weak_ptr<AudioQueue*> alive = alive_;
    RunLoop::main().post([alive, event = std::move(event)] {
        if (std::shared_ptr<AudioQueue*> queue = alive.lock())
            event(**queue);
    });
}

void AudioQueue::setRunning(bool running) {
    // Only real transitions post an event. The listener reads isRunning() when the event is
    // delivered, which may differ from the state at posting.
    if (running_ == running)
        return;
    running_ = running;
    // The handlers run from copies: they may destroy the queue that holds them.
    post([](AudioQueue& queue) {
        if (RunningListener listener = queue.runningListener_)
            listener(queue);
    });
}

void AudioQueue::returnBuffers(std::vector<AudioBuffer*> buffers) {
    for (AudioBuffer* buffer : buffers) {
        // One event is posted per buffer, in order. The callback is looked up at delivery, so a
        // replaced callback is the one that runs.
        post([buffer](AudioQueue& queue) {
            if (BufferCallback callback = queue.callback_)
                callback(queue, *buffer);
        });
    }
}

void AudioQueue::readFrame(const AudioBuffer& buffer, std::uint32_t frame, std::int32_t out[2]) const {
    const std::int16_t* s = buffer.samples + static_cast<std::size_t>(frame) * format_.channels;
    out[0] = s[0];
    // A mono frame is duplicated into both slots, so mixing always works on pairs.
    out[1] = format_.channels == 2 ? s[1] : s[0];
}

// Moves past the current frame; a buffer whose last frame has been played goes back.
void AudioQueue::advanceFrame() {
    // Requires a non-empty list.
    AudioBuffer* front = queued_.front();
    if (++frameIndex_ < front->sampleCount / static_cast<std::uint32_t>(format_.channels))
        return;
    queued_.erase(queued_.begin());
    frameIndex_ = 0;
    returnBuffers({front});
}

void AudioQueue::mixInto(float* out, int frames, const AudioFormat& device) {
    if (!running_)
        return;
    // The step is the queue rate over the device rate in 32.32 form. For 22050 into 44100 it is
    // 2^31, so each source frame serves two device frames, the second one interpolated halfway.
    const std::uint64_t step = static_cast<std::uint64_t>(
        std::llround(format_.sampleRate / device.sampleRate * static_cast<double>(kOne)));
    const bool stereoIn = format_.channels == 2;
    const bool stereoOut = device.channels == 2;
    for (int i = 0; i < frames; ++i) {
        if (queued_.empty()) {
            if (draining_) {
                draining_ = false;
                setRunning(false);
                return;
            }
            // An underrun adds nothing and does not move the position.
            continue; // underrun: silence until a buffer comes
        }
        std::int32_t a[2], b[2];
        const AudioBuffer& front = *queued_.front();
        readFrame(front, frameIndex_, a);
        // The frame after the current one comes from the same buffer, else from the next queued
        // buffer, else it repeats the current frame. For a=100, b=200 and phase 2^31 the result is
        // 150.
        if (phase_ != 0) {
            std::uint32_t frameCount = front.sampleCount / static_cast<std::uint32_t>(format_.channels);
            if (frameIndex_ + 1 < frameCount)
                readFrame(front, frameIndex_ + 1, b);
            else if (queued_.size() > 1)
                readFrame(*queued_[1], 0, b);
            else
                b[0] = a[0], b[1] = a[1];
            for (int c = 0; c < 2; ++c)
                a[c] += static_cast<std::int32_t>(
                    (static_cast<std::int64_t>(b[c] - a[c]) * static_cast<std::int64_t>(phase_)) >> 32);
        }
        float* o = out + static_cast<std::ptrdiff_t>(i) * device.channels;
        if (stereoOut) {
            o[0] += static_cast<float>(a[0]) * volume_;
            o[1] += static_cast<float>(a[1]) * volume_;
        } else {
            // Stereo played on a mono device is averaged.
            float v = stereoIn ? 0.5f * static_cast<float>(a[0] + a[1]) : static_cast<float>(a[0]);
            o[0] += v * volume_;
        }
        phase_ += step;
        // A step above one, as when 48000 plays on a 22050 device, can pass several source frames
        // per device frame.
        while (phase_ >= kOne && !queued_.empty()) {
            phase_ -= kOne;
            advanceFrame();
        }
        if (queued_.empty())
            phase_ = 0;
    }
    // This catches a drain whose last buffer ended on the final device frame of this call.
    if (queued_.empty() && draining_) {
        draining_ = false;
        setRunning(false);
    }
}

} // namespace host
