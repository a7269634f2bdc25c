// Standard MIDI files rendered by FluidSynth into 44.1 kHz stereo. The file is kept
// in memory and played by a FluidSynth player timed by the samples rendered, not by
// a clock, so rendering runs as fast as it is asked for. FluidSynth's own logging is
// switched off and no FluidSynth audio driver is ever created. Seeking replays the
// file from its start up to the asked packet. The end is the end of the song; notes
// still ringing then are cut.

#include <fluidsynth.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/AudioFileDecoders.h"

namespace host::decoders {

namespace {

constexpr double kRenderRate = 44100.0;

const char* const kSoundfonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

void silenceFluidSynth() {
    static bool done = false;
    if (done)
        return;
    done = true;
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, nullptr, nullptr);
}

class MidiFile final : public AudioFile {
public:
    ~MidiFile() override {
        if (player_)
            delete_fluid_player(player_);
        if (synth_)
            delete_fluid_synth(synth_);
        if (settings_)
            delete_fluid_settings(settings_);
    }

    bool open(const std::string& path, std::string& error) {
        std::ifstream in(path, std::ios::binary);
        song_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (song_.empty() || !fluid_is_midifile(path.c_str())) {
            error = "not a readable MIDI file";
            return false;
        }
        silenceFluidSynth();
        settings_ = new_fluid_settings();
        if (!settings_) {
            error = "cannot create a synthesizer";
            return false;
        }
        fluid_settings_setnum(settings_, "synth.sample-rate", kRenderRate);
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        fluid_settings_setint(settings_, "synth.lock-memory", 0);
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
        synth_ = new_fluid_synth(settings_);
        if (!synth_ || !loadSoundfont()) {
            error = "no General MIDI soundfont";
            return false;
        }
        // The player reads the song when it starts rendering; a broken one ends at once.
        std::int16_t probe[2 * 64];
        if (!restart() || decode(64, probe) == 0 || !playing() || !restart()) {
            error = "not a playable MIDI file";
            return false;
        }
        format_.sampleRate = kRenderRate;
        format_.channels = 2;
        return true;
    }

protected:
    bool seek(std::int64_t packet) override {
        if (!restart())
            return false;
        std::vector<std::int16_t> discard(4096 * 2);
        for (std::int64_t left = packet; left > 0;) {
            std::int32_t n =
                decode(static_cast<std::int32_t>(std::min<std::int64_t>(left, 4096)), discard.data());
            if (n <= 0)
                return false;
            left -= n;
        }
        return true;
    }

    std::int32_t decode(std::int32_t count, std::int16_t* out) override {
        std::int32_t done = 0;
        while (done < count && playing()) {
            int n = std::min(count - done, 64);
            std::int16_t* at = out + static_cast<std::ptrdiff_t>(done) * 2;
            fluid_synth_write_s16(synth_, n, at, 0, 2, at, 1, 2);
            done += n;
        }
        return done;
    }

private:
    // The song ends at its last tick. The player itself would go on until the last
    // voice has died away, which puts a pause into every loop.
    bool playing() {
        if (fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING)
            return false;
        int total = fluid_player_get_total_ticks(player_);
        return total <= 0 || fluid_player_get_current_tick(player_) < total;
    }

    bool loadSoundfont() {
        for (const char* path : kSoundfonts) {
            if (std::ifstream(path).good() && fluid_synth_sfload(synth_, path, 1) != FLUID_FAILED)
                return true;
        }
        return false;
    }

    bool restart() {
        if (player_)
            delete_fluid_player(player_);
        fluid_synth_system_reset(synth_);
        player_ = new_fluid_player(synth_);
        return player_ && fluid_player_add_mem(player_, song_.data(), song_.size()) == FLUID_OK &&
               fluid_player_play(player_) == FLUID_OK;
    }

    std::vector<char> song_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
};

} // namespace

std::unique_ptr<AudioFile> openMidi(const std::string& path, std::string& error) {
    auto file = std::make_unique<MidiFile>();
    if (!file->open(path, error))
        return nullptr;
    return file;
}

} // namespace host::decoders
