// Standard MIDI files rendered by FluidSynth into 44.1 kHz stereo. The file is kept
// in memory and played by a FluidSynth player timed by the samples rendered, not by
// a clock, so rendering runs as fast as it is asked for. FluidSynth's own logging is
// switched off and no FluidSynth audio driver is ever created. Seeking replays the
// file from its start up to the asked packet. The end is the end of the song; notes
// still ringing then are cut.

#include <fluidsynth.h>

#include <cstring>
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

// Why the song's chunks and events do not keep within the file, or empty. FluidSynth
// takes a meta or system-exclusive event's length as it stands and allocates it, so a
// few bytes could ask for hundreds of megabytes: every length must fit in its track,
// every track in the file.
std::string structureFault(const std::vector<char>& song) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(song.data());
    const std::size_t size = song.size();
    auto be32 = [bytes](std::size_t at) {
        return std::size_t(bytes[at]) << 24 | std::size_t(bytes[at + 1]) << 16 |
               std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    for (std::size_t at = 0; at < size;) {
        if (size - at < 8)
            return "it ends inside a chunk header";
        const bool track = std::memcmp(bytes + at, "MTrk", 4) == 0;
        const std::size_t length = be32(at + 4);
        if (length > size - at - 8)
            return "a chunk runs past the end of the file";
        at += 8;
        const std::size_t end = at + length;
        // Events: a delta time, then a channel message (running status allowed), a
        // meta event (FF, type, length) or a system-exclusive one (F0 or F7, length).
        auto quantity = [&](std::size_t& p, std::size_t& value) {
            value = 0;
            for (int n = 0; n < 4; ++n) {
                if (p >= end)
                    return false;
                const unsigned char b = bytes[p++];
                value = value << 7 | (b & 0x7F);
                if (!(b & 0x80))
                    return true;
            }
            return false;
        };
        unsigned char status = 0;
        for (std::size_t p = at; track && p < end;) {
            std::size_t value = 0;
            if (!quantity(p, value) || p >= end)
                return "a track ends inside an event";
            unsigned char b = bytes[p];
            if (b == 0xFF || b == 0xF0 || b == 0xF7) {
                p += b == 0xFF ? 2 : 1;
                if (p > end || !quantity(p, value) || value > end - p)
                    return "an event runs past the end of its track";
                p += value;
                continue;
            }
            if (b >= 0xF0)
                return "a track holds a system message";
            if (b & 0x80) {
                status = b;
                ++p;
            } else if (status == 0) {
                return "a track starts with data before any status";
            }
            const std::size_t data = (status & 0xE0) == 0xC0 ? 1 : 2; // program change, channel pressure
            if (data > end - p)
                return "an event runs past the end of its track";
            p += data;
        }
        at = end;
    }
    return "";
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
        if (const std::string fault = structureFault(song_); !fault.empty()) {
            error = "not a readable MIDI file: " + fault;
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
