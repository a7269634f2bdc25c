#pragma once
// The streamed player: plays an audio file of the bundle (music, crowd) through an
// output queue of three buffers of about a quarter second each, refilled from the
// file on the main thread as they come back. Every buffer is filled whole: a loop goes
// on from the start of the file inside the same buffer, so even a file shorter than a
// buffer plays without a gap. Priming cannot loop yet (the loop count is known only at
// start), so buffers it leaves empty at the end of the file wait and are filled when
// the player starts. Whenever the queue stops running (the end of the last loop, stop)
// the player rebuilds it primed from the start of the file and is PREFETCHED again;
// stop rebuilds at once, so a start in the same frame plays from the start too.
//
// Class-wide it keeps the music switch (whether streamed music may play at all: not
// while other audio played at launch, until music is enabled), the one-second fades
// of all streamed players that the shell runs on suspend and resume, and the rebuild
// or disposal of all queues around audio interruptions. Every player ever constructed
// is in the list from _firstPlayer until it is destroyed.
//
// A file that is missing or cannot be decoded leaves the player UNREALIZED: it never
// plays, and the game goes on without the sound. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/velmora/memory/Reference.h"
#include "com/velmora/platform/media/PlayerBase.h"
#include "java/lang/String.h"
#include "platform/AudioFile.h"
#include "platform/AudioOutput.h"
#include "platform/LoopTimer.h"

namespace com::velmora::platform::media {

class AudioPlayer : public PlayerBase {
public:
    // The locator is a bundle resource name, with or without a leading "/".
    explicit AudioPlayer(memory::Reference<java::lang::String> locator);
    ~AudioPlayer() override;

    void close() override;
    void realize() override;
    // Does nothing: a streamed player always starts from the beginning of its file.
    std::int64_t setMediaTime(std::int64_t time) override { return TIME_UNKNOWN; }
    void start() override;
    void stop() override;

    // Whether music may play: asked of the audio session once (no other audio
    // playing), then changed only by enableMusic and disableMusic.
    static bool canPlayMusic();
    static void enableMusic();
    // Switches music off and stops every streamed player that plays.
    static void disableMusic();
    static void fadeOutPlayers();
    static void fadeInPlayers();
    // Rebuilds every queue from the start of its file; looping players that were
    // playing start again at volume 0 for the fade-in, the others become PREFETCHED.
    static void restartPlayers();
    // Throws away every queue (an interruption began); states stay.
    static void disposePlayers();
    // Stops a running fade; true when there was one.
    static bool cleanup();

    std::string fileUrl; // the bundle file's path (UTF-8); empty when there is none
    host::AudioFormat dataFormat;
    std::unique_ptr<host::AudioQueue> queue;
    std::array<host::AudioBuffer*, 3> buffers;
    // Buffers of the queue that are neither queued nor on their way back: priming
    // reached the end of the file before them.
    std::vector<host::AudioBuffer*> idleBuffers;
    std::unique_ptr<host::AudioFile> audioFile;
    std::uint32_t bufferByteSize;
    std::int64_t currentPacket;
    std::uint32_t numPacketsToRead;
    AudioPlayer* nextPlayer;
    std::int32_t fadeFrom;      // 0-100
    std::int32_t currentVolume; // 0-100
    bool fadeStopped;           // a fade-out stopped the queue; STARTED stays for restart

    static std::int32_t _canPlayMusic; // -1 unknown, 1 yes, 0 no
    static std::int32_t _fadeState;    // 0 none, 1 in, 2 out
    static host::LoopTimer _timer;
    static double _fadeStartTime;
    static AudioPlayer* _firstPlayer;

private:
    void handleOutputBuffer(host::AudioBuffer& buffer);
    void queueRunningNotification(host::AudioQueue& stopped);
    void createQueue();
    void primeBuffers();
    // Starts the queue and fills the buffers priming left empty.
    bool startQueue();
    void disposeQueue();
    void reload();
    void restart();
    static void fadeOutCallback();
    static void fadeInCallback();
};

} // namespace com::velmora::platform::media
