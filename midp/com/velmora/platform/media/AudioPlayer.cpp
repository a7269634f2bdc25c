#include "com/velmora/platform/media/AudioPlayer.h"

#include <algorithm>

#include "com/velmora/platform/io/File.h"
#include "com/velmora/platform/media/AudioMixer.h"
#include "platform/AudioSession.h"
#include "platform/Clock.h"

namespace com::velmora::platform::media {

using java::lang::String;
using memory::Reference;

// Index:
// [SECTION] Construction and destruction
// [SECTION] Player operations
// [SECTION] The queue: priming, refilling, rebuilding
// [SECTION] Music switch and interruptions
// [SECTION] Fades

std::int32_t AudioPlayer::_canPlayMusic = -1;
std::int32_t AudioPlayer::_fadeState = 0;
host::LoopTimer AudioPlayer::_timer;
double AudioPlayer::_fadeStartTime = 0;
AudioPlayer* AudioPlayer::_firstPlayer = nullptr;

namespace {

constexpr double kBufferSeconds = 0.25;
constexpr std::uint32_t kMaxBufferBytes = 0x50000;
constexpr std::uint32_t kMinBufferBytes = 0x4000;
constexpr double kFadeStep = 0.1;

void activateSession(host::AudioSession::Category category) {
    host::AudioSession& session = host::AudioSession::current();
    session.setCategory(category);
    session.setActive(true);
}

template <class F> void forEachPlayer(F f) {
    for (AudioPlayer* p = AudioPlayer::_firstPlayer; p; p = p->nextPlayer)
        f(*p);
}

} // namespace

// [SECTION] Construction and destruction

AudioPlayer::AudioPlayer(Reference<String> locator)
    : PlayerBase(0), buffers{}, bufferByteSize(0), currentPacket(0), numPacketsToRead(0), nextPlayer(nullptr),
      fadeFrom(0), currentVolume(0), fadeStopped(false) {
    if (locator) {
        // File drops the leading "/"; the path keeps every character of the name.
        io::File file(locator, true);
        if (file.path)
            fileUrl = file.path->toUtf8();
    }
    AudioPlayer** link = &_firstPlayer;
    while (*link)
        link = &(*link)->nextPlayer;
    *link = this;
}

AudioPlayer::~AudioPlayer() {
    queue.reset();
    audioFile.reset();
    for (AudioPlayer** link = &_firstPlayer; *link; link = &(*link)->nextPlayer) {
        if (*link == this) {
            *link = nextPlayer;
            break;
        }
    }
    if (volumeControl)
        volumeControl->player = nullptr; // a caller may still hold the control
}

// [SECTION] Player operations

void AudioPlayer::close() {
    if (state == CLOSED)
        return;
    disposeQueue();
    audioFile.reset();
    state = CLOSED;
}

void AudioPlayer::realize() {
    if (state != UNREALIZED)
        return;
    if (!canPlayMusic()) {
        // No file and no queue: the player stays silent until music is allowed.
        volumeControl = new AudioPlayerVolumeControl(this);
        state = REALIZED;
        return;
    }
    activateSession(host::AudioSession::Category::SoloAmbientSound);
    audioFile = fileUrl.empty() ? nullptr : host::AudioFile::open(fileUrl);
    if (!audioFile)
        return;
    dataFormat = audioFile->format();
    // A quarter second of packets per buffer, within 16 KB and 320 KB.
    auto maxPacketSize = static_cast<std::uint32_t>(audioFile->bytesPerPacket());
    bufferByteSize = static_cast<std::uint32_t>(dataFormat.sampleRate * kBufferSeconds * maxPacketSize);
    if (bufferByteSize > kMaxBufferBytes && maxPacketSize < bufferByteSize)
        bufferByteSize = kMaxBufferBytes;
    else if (bufferByteSize < kMinBufferBytes)
        bufferByteSize = kMinBufferBytes;
    numPacketsToRead = bufferByteSize / maxPacketSize;
    createQueue();
    // From the start of the file: a queue thrown away while music was not allowed
    // left the old read position behind, and priming at the end of the file would
    // enqueue nothing, leaving a started queue silent for good.
    currentPacket = 0;
    primeBuffers();
    if (!volumeControl)
        volumeControl = new AudioPlayerVolumeControl(this);
    state = REALIZED;
}

void AudioPlayer::start() {
    if (state == STARTED || state == CLOSED)
        return;
    // Without a queue (realized while music was not allowed, or thrown away by an
    // interruption) the player realizes again.
    if (!queue)
        state = UNREALIZED;
    if (!enterStarted())
        return;
    fadeStopped = false;
    if (queue && !startQueue()) {
        // The output refused: rebuild the queue from a fresh session and try once more.
        activateSession(host::AudioSession::Category::SoloAmbientSound);
        for (int i = 0; i < 2; ++i) {
            disposeQueue();
            reload();
        }
        if (queue)
            startQueue();
    }
    if (volumeControl)
        volumeControl->apply();
}

void AudioPlayer::stop() {
    if (state != STARTED)
        return;
    state = PREFETCHED;
    fadeStopped = false;
    if (!queue)
        return;
    // The stopped queue's notice would come later, after a start in the same frame had
    // already resumed it mid-file: rebuild it from the start of the file now (a queue
    // that a fade-out stopped sends no notice at all). The old queue's notices die with it.
    disposeQueue();
    reload();
}

// [SECTION] The queue: priming, refilling, rebuilding

void AudioPlayer::createQueue() {
    queue = host::AudioOutput::current().newQueue(
        dataFormat, [this](host::AudioQueue&, host::AudioBuffer& buffer) { handleOutputBuffer(buffer); });
    queue->setRunningListener([this](host::AudioQueue& q) { queueRunningNotification(q); });
}

// Fills and enqueues the three buffers from the current packet (the state must not be
// REALIZED or PREFETCHED, or nothing is read).
void AudioPlayer::primeBuffers() {
    for (host::AudioBuffer*& buffer : buffers) {
        buffer = queue->allocateBuffer(bufferByteSize / 2);
        handleOutputBuffer(*buffer);
    }
}

void AudioPlayer::disposeQueue() {
    queue.reset();
    buffers = {};
    idleBuffers.clear();
}

bool AudioPlayer::startQueue() {
    if (!queue->start())
        return false;
    std::vector<host::AudioBuffer*> waiting;
    waiting.swap(idleBuffers);
    for (host::AudioBuffer* buffer : waiting) {
        if (!queue)
            break;
        handleOutputBuffer(*buffer);
    }
    return true;
}

void AudioPlayer::handleOutputBuffer(host::AudioBuffer& buffer) {
    if (state == REALIZED || state == PREFETCHED || !queue || !audioFile)
        return;
    const auto channels = static_cast<std::uint32_t>(dataFormat.channels);
    const std::uint32_t room = std::min(numPacketsToRead, buffer.capacity / channels);
    std::uint32_t filled = 0; // packets
    bool finished = false;    // the last loop has ended: the queue plays out and stops
    while (filled < room) {
        std::int32_t read = audioFile->readPackets(currentPacket, static_cast<std::int32_t>(room - filled),
                                                   buffer.samples + std::size_t{filled} * channels);
        if (read > 0) {
            filled += static_cast<std::uint32_t>(read);
            currentPacket += read;
            continue;
        }
        // The end of the file. Before the start the loop count is not known yet.
        if (state != STARTED || loopCount == 0)
            break;
        if (loopCount > 0 && --loopCount == 0) {
            finished = true;
            break;
        }
        if (currentPacket == 0) {
            finished = true; // nothing to play at all: looping would never end
            break;
        }
        currentPacket = 0; // go on from the start in the same buffer, without a gap
    }
    if (filled > 0) {
        buffer.sampleCount = filled * channels;
        queue->enqueue(&buffer);
    } else if (!finished) {
        idleBuffers.push_back(&buffer); // filled once the player starts
    }
    if (finished)
        queue->stop(false); // the queued buffers play out
}

void AudioPlayer::queueRunningNotification(host::AudioQueue& stopped) {
    if (stopped.isRunning())
        return;
    // Ready to play again from the start of the file. `stopped` dies here.
    disposeQueue();
    reload();
    state = fadeStopped ? STARTED : PREFETCHED;
}

void AudioPlayer::reload() {
    if (!canPlayMusic())
        return;
    std::int32_t remembered = state;
    state = UNREALIZED;
    if (!audioFile) {
        realize();
        return;
    }
    activateSession(host::AudioSession::Category::SoloAmbientSound);
    createQueue();
    currentPacket = 0;
    primeBuffers();
    state = remembered;
}

void AudioPlayer::restart() {
    disposeQueue();
    reload();
    fadeStopped = false;
    if (!canPlayMusic() || state != STARTED)
        return;
    if ((loopCount == -1 || loopCount > 1) && queue) {
        queue->setVolume(0.0f); // the fade-in raises it
        startQueue();
    } else {
        state = PREFETCHED;
    }
}

// [SECTION] Music switch and interruptions

bool AudioPlayer::canPlayMusic() {
    if (_canPlayMusic == -1)
        _canPlayMusic = host::AudioSession::current().otherAudioIsPlaying() ? 0 : 1;
    return _canPlayMusic == 1;
}

void AudioPlayer::enableMusic() {
    if (canPlayMusic())
        return;
    host::AudioSession& session = host::AudioSession::current();
    session.setActive(false);
    activateSession(host::AudioSession::Category::SoloAmbientSound);
    _canPlayMusic = 1;
    AudioMixer::restart();
}

void AudioPlayer::disableMusic() {
    if (_canPlayMusic != 1)
        return;
    host::AudioSession& session = host::AudioSession::current();
    session.setActive(false);
    activateSession(host::AudioSession::Category::AmbientSound);
    _canPlayMusic = 0;
    forEachPlayer([](AudioPlayer& p) { p.stop(); });
    AudioMixer::restart();
}

void AudioPlayer::restartPlayers() {
    forEachPlayer([](AudioPlayer& p) { p.restart(); });
}

void AudioPlayer::disposePlayers() {
    forEachPlayer([](AudioPlayer& p) { p.disposeQueue(); });
}

bool AudioPlayer::cleanup() {
    bool running = _timer.isActive();
    _timer.cancel();
    return running;
}

// [SECTION] Fades

void AudioPlayer::fadeOutPlayers() {
    if (_fadeState == 2)
        return;
    bool fadingIn = _fadeState == 1;
    _fadeState = 2;
    _timer.cancel();
    forEachPlayer([fadingIn](AudioPlayer& p) {
        if (p.volumeControl)
            p.fadeFrom = fadingIn ? p.currentVolume : p.volumeControl->getLevel();
    });
    _fadeStartTime = host::Clock::current().now();
    _timer.start(kFadeStep, kFadeStep, &AudioPlayer::fadeOutCallback);
}

void AudioPlayer::fadeOutCallback() {
    if (_fadeState != 2)
        return;
    double t = host::Clock::current().now() - _fadeStartTime;
    forEachPlayer([t](AudioPlayer& p) {
        if (p.state != STARTED || !p.queue || !p.queue->isRunning())
            return;
        auto v = static_cast<std::int32_t>(p.fadeFrom - t * p.fadeFrom);
        p.currentVolume = v;
        if (v <= 0) {
            p.currentVolume = 0;
            p.queue->stop(true);
            p.fadeStopped = true; // still STARTED, so that restart resumes it
        } else {
            p.queue->setVolume(static_cast<float>(v) / 100.0f);
        }
    });
    if (t >= 1.0) {
        _timer.cancel();
        _fadeState = 0;
    }
}

void AudioPlayer::fadeInPlayers() {
    if (_fadeState == 1)
        return;
    _fadeState = 1;
    _timer.cancel();
    _fadeStartTime = host::Clock::current().now();
    _timer.start(kFadeStep, kFadeStep, &AudioPlayer::fadeInCallback);
}

void AudioPlayer::fadeInCallback() {
    if (_fadeState != 1)
        return;
    double t = host::Clock::current().now() - _fadeStartTime;
    forEachPlayer([t](AudioPlayer& p) {
        if (p.state != STARTED || !p.queue || !p.queue->isRunning() || !p.volumeControl)
            return;
        std::int32_t level = p.volumeControl->getLevel();
        auto v = std::min(static_cast<std::int32_t>(t * level), level);
        p.currentVolume = v;
        p.queue->setVolume(static_cast<float>(v) / 100.0f);
    });
    if (t >= 1.0) {
        _timer.cancel();
        _fadeState = 0;
    }
}

} // namespace com::velmora::platform::media
