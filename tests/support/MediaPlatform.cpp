/*
 * Sets up the media test platform and tears it down again. The constructor installs the virtual
 * audio output and session, then clears the shared player and mixer state. The destructor clears
 * that state once more before it uninstalls both. play returns only the samples recorded during
 * its own run.
 */
#include "support/MediaPlatform.h"

#include "com/velmora/platform/media/AudioMixer.h"
#include "com/velmora/platform/media/AudioPlayer.h"

namespace testing_support {

namespace {
// Returns the process-wide media statics to their starting values: the mixer instance released,
// the player cleaned up, no fade, and the music switch at -1.
void resetMediaState() {
    using com::velmora::platform::media::AudioMixer;
    using com::velmora::platform::media::AudioPlayer;
    AudioMixer::releaseInstance();
    AudioPlayer::cleanup();
    AudioPlayer::_fadeState = 0;
    AudioPlayer::_canPlayMusic = -1;
}
} // namespace

MediaPlatform::MediaPlatform() : output(host::AudioFormat{22050.0, 1}, 0.005) {
    host::AudioOutput::install(&output);
    host::AudioSession::install(&session);
    resetMediaState();
}

MediaPlatform::~MediaPlatform() {
    // The reset runs while the output and session are still installed; they are then removed in
    // the reverse of the constructor's order.
    resetMediaState();
    host::AudioSession::install(nullptr);
    host::AudioOutput::install(nullptr);
}

void MediaPlatform::addResource(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    addResource(name, std::string(bytes.begin(), bytes.end()));
}

std::vector<std::int16_t> MediaPlatform::play(double seconds) {
    // Remembers where the recording ended, so the returned slice holds only what this run added.
    std::size_t from = output.recorded().size();
    loop.runFor(seconds);
    output.pullToNow();
    const auto& all = output.recorded();
    return std::vector<std::int16_t>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
}

} // namespace testing_support
