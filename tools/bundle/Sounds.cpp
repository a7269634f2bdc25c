#include "tools/bundle/Sounds.h"

#include <array>
#include <filesystem>
#include <memory>

#include "defaultpkg/Ids.h"
#include "platform/AudioFile.h"
#include "platform/WavWriter.h"
#include "tools/bundle/OggVorbis.h"
#include "tools/bundle/Source.h"

namespace bundle {

namespace {

constexpr std::uint8_t kFileWav = 2;
constexpr std::uint8_t kFileOgg = 4;

double seconds(const Line& line, const std::string& word) {
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != word.size() || !(value > 0) || value > 60)
        line.fail("\"" + word + "\" is not a length in seconds (above 0, at most 60)");
    return value;
}

// Opens the written file with the runtime's decoders and checks what comes out.
void checkReadBack(const SoundSource& source, const std::string& path, std::size_t samples) {
    std::string error;
    std::unique_ptr<host::AudioFile> file = host::AudioFile::open(path, &error);
    const Line& line = source.recipe.line;
    if (!file)
        line.fail(path + " cannot be read back: " + error);
    if (file->format().sampleRate != kSoundRate || file->format().channels != 1)
        line.fail(path + " does not read back as 22,050 Hz mono");
    if (file->packetCount() != static_cast<std::int64_t>(samples))
        line.fail(path + " reads back " + std::to_string(file->packetCount()) + " samples instead of " +
                  std::to_string(samples));
}

// [SECTION] Fuzz seeds

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A variable-length quantity of a MIDI file.
void putVariable(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t bytes[5];
    int n = 0;
    do
        bytes[n++] = static_cast<std::uint8_t>(value & 0x7F);
    while ((value >>= 7) != 0);
    while (n > 1)
        out.push_back(bytes[--n] | 0x80);
    out.push_back(bytes[0]);
}

// A Standard MIDI file of these tracks' events at 96 ticks a quarter note.
std::vector<std::uint8_t> midiFile(int format, const std::vector<std::vector<std::uint8_t>>& tracks) {
    std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    putBigEndian(out, static_cast<std::uint32_t>(format), 2);
    putBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    putBigEndian(out, 96, 2);
    for (const std::vector<std::uint8_t>& events : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        putBigEndian(out, static_cast<std::uint32_t>(events.size() + 4), 4);
        out.insert(out.end(), events.begin(), events.end());
        out.insert(out.end(), {0, 0xFF, 0x2F, 0}); // end of track
    }
    return out;
}

// The tempo event for `bpm` beats per minute.
std::vector<std::uint8_t> tempoEvent(double bpm) {
    std::vector<std::uint8_t> e = {0, 0xFF, 0x51, 3};
    putBigEndian(e, static_cast<std::uint32_t>(60000000.0 / bpm), 3);
    return e;
}

// The chords on `channel` with `program`, a quarter note each, every note switched on
// and off; with `runningStatus` the status byte comes once per chord and the offs are
// ons of velocity 0.
std::vector<std::uint8_t> chordEvents(const ChordScore& score, int channel, int program, bool runningStatus) {
    std::vector<std::uint8_t> e = {0, static_cast<std::uint8_t>(0xC0 | channel),
                                   static_cast<std::uint8_t>(program)};
    for (const std::array<int, 3>& chord : score.chords) {
        for (std::size_t i = 0; i < chord.size(); ++i) {
            e.push_back(0);
            if (!runningStatus || i == 0)
                e.push_back(static_cast<std::uint8_t>(0x90 | channel));
            e.insert(e.end(), {static_cast<std::uint8_t>(chord[i]), 100});
        }
        for (std::size_t i = 0; i < chord.size(); ++i) {
            putVariable(e, i == 0 ? 96 : 0);
            if (!runningStatus)
                e.push_back(static_cast<std::uint8_t>(0x80 | channel));
            e.insert(e.end(), {static_cast<std::uint8_t>(chord[i]), 0});
        }
    }
    return e;
}

// `frames` silent MPEG audio frames of `bytes` each (the length the header's bitrate,
// rate and padding imply): side information and main data all zero, so every granule
// decodes to silence.
std::vector<std::uint8_t> silentMpegFrames(std::array<std::uint8_t, 4> header, std::size_t bytes,
                                           int frames) {
    std::vector<std::uint8_t> out;
    for (int f = 0; f < frames; ++f) {
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), bytes - header.size(), 0);
    }
    return out;
}

} // namespace

std::vector<SoundSource> readSoundSources(const std::string& path) {
    std::vector<SoundSource> byId(kSoundCount);
    std::vector<bool> seen(kSoundCount);
    for (const Line& line : readLines(path)) {
        if (line.words.size() < 6)
            line.fail("expected: <id> effect|music loop|once <priority> <seconds> <recipe ...>");
        const std::int64_t id = parseValueOf(line, "Sound", line.words[0]);
        if (id < 0 || id >= kSoundCount)
            line.fail("sound id " + std::to_string(id) + " is outside 0-37");
        if (seen[static_cast<std::size_t>(id)])
            line.fail("sound " + line.words[0] + " is given twice");
        seen[static_cast<std::size_t>(id)] = true;

        SoundSource source;
        source.id = static_cast<int>(id);
        SoundRecipe& recipe = source.recipe;
        recipe.line = line;
        if (line.words[1] != "effect" && line.words[1] != "music")
            line.fail("expected effect or music, not \"" + line.words[1] + "\"");
        recipe.music = line.words[1] == "music";
        if (line.words[2] != "loop" && line.words[2] != "once")
            line.fail("expected loop or once, not \"" + line.words[2] + "\"");
        recipe.looped = line.words[2] == "loop";
        const std::int64_t priority = parseNumber(line, line.words[3]);
        if (priority < 0 || priority > 255)
            line.fail("the priority must be 0-255");
        source.priority = static_cast<int>(priority);
        recipe.seconds = seconds(line, line.words[4]);
        if (!recipe.music && recipe.looped)
            line.fail("an effect must not loop: the loader waits while any sound plays");
        if (!recipe.music && recipe.seconds > kLongestEffect)
            line.fail("an effect lasts at most 1.2 s");
        parseRecipe(line, 5, recipe);
        byId[static_cast<std::size_t>(id)] = std::move(source);
    }
    std::string missing;
    for (int id = 0; id < kSoundCount; ++id)
        if (!seen[static_cast<std::size_t>(id)])
            missing += (missing.empty() ? "" : ", ") + std::to_string(id);
    if (!missing.empty())
        throw Error(path + ": no line for sound " + missing + " (every id 0-37 needs one)");
    return byId;
}

std::vector<std::uint8_t> soundDescriptorFile(const std::vector<SoundSource>& sources) {
    std::vector<std::uint8_t> out = {0, 0, 0, static_cast<std::uint8_t>(sources.size())};
    for (const SoundSource& s : sources) {
        const std::uint8_t record[] = {
            1,                                          // present
            static_cast<std::uint8_t>(s.recipe.looped), // looped
            static_cast<std::uint8_t>(s.recipe.music),  // type: 0 effect, 1 music
            s.recipe.music ? kFileOgg : kFileWav,       // file type
            static_cast<std::uint8_t>(s.priority),      // priority
            1,                                          // manipulable
            static_cast<std::uint8_t>(s.id),            // audio object: its own file
        };
        out.insert(out.end(), std::begin(record), std::end(record));
    }
    return out;
}

std::string soundFileName(const SoundSource& source) {
    return "au" + std::to_string(source.id) + (source.recipe.music ? ".ogg" : ".wav");
}

void writeSounds(const std::string& sourcePath, const std::string& outDirectory) {
    const std::vector<SoundSource> sources = readSoundSources(sourcePath);
    for (const SoundSource& source : sources) {
        const SoundRecipe& recipe = source.recipe;
        std::vector<std::int16_t> samples = synthesize(recipe, recipe.music ? kMusicPeak : kEffectPeak);
        std::vector<std::uint8_t> bytes;
        if (recipe.music) {
            std::string error;
            bytes = encodeOggVorbis(samples, 1, kSoundRate, 0.4f, kOggSerialBase + source.id, &error);
            if (bytes.empty())
                recipe.line.fail(error);
        } else {
            bytes = host::encodeWav16(samples, 1, kSoundRate);
        }
        const std::string path = outDirectory + "/" + soundFileName(source);
        writeFile(path, bytes);
        checkReadBack(source, path, samples.size());
    }
    writeFile(outDirectory + "/audio", soundDescriptorFile(sources));
}

std::vector<SoundSeed> soundFuzzSeeds(const std::string& sourcePath) {
    const std::vector<SoundSource> sources = readSoundSources(sourcePath);
    std::vector<SoundSeed> seeds;
    namespace Sound = defaultpkg::Sound;
    const SoundRecipe& menuMusic = sources[Sound::MENU_MUSIC].recipe;
    const SoundRecipe& punch = sources[Sound::PUNCH].recipe;
    const SoundRecipe& entrance = sources[Sound::ENTRANCE_A].recipe;

    // Ogg Vorbis: a quarter second of the menu music, and the punch in stereo (the
    // bundle's own files are mono).
    auto excerpt = [](SoundRecipe recipe, double seconds) {
        recipe.seconds = seconds;
        recipe.looped = false;
        return synthesize(recipe, kMusicPeak);
    };
    std::vector<std::int16_t> stereo;
    for (std::int16_t s : excerpt(punch, 0.15))
        stereo.insert(stereo.end(), {s, static_cast<std::int16_t>(-s)});
    seeds.push_back({"vorbis/menu-music", encodeOggVorbis(excerpt(menuMusic, 0.25), 1, kSoundRate, 0.1f,
                                                          kOggSerialBase + Sound::MENU_MUSIC)});
    seeds.push_back(
        {"vorbis/punch-stereo", encodeOggVorbis(stereo, 2, kSoundRate, 0.1f, kOggSerialBase + Sound::PUNCH)});

    // MIDI: the progressions of the menu music as a type 0 file, and of the first
    // entrance as a type 1 file with a tempo track and running status.
    const ChordScore menu = chordScore(menuMusic), first = chordScore(entrance);
    std::vector<std::uint8_t> single = tempoEvent(menu.tempo);
    const std::vector<std::uint8_t> menuChords = chordEvents(menu, 0, 0, false);
    single.insert(single.end(), menuChords.begin(), menuChords.end());
    seeds.push_back({"midi/menu-music.mid", midiFile(0, {single})});
    seeds.push_back(
        {"midi/entrance-a.mid", midiFile(1, {tempoEvent(first.tempo), chordEvents(first, 1, 33, true)})});

    // MPEG audio: the bundle has none, so silent frames in the two layouts the decoder
    // meets most (MPEG-1 layer III stereo at 44.1 kHz, 128 kbit/s; MPEG-2 layer III
    // mono at 22.05 kHz, 32 kbit/s), the second behind an empty ID3v2 tag.
    seeds.push_back({"mp3/mpeg1-stereo", silentMpegFrames({0xFF, 0xFB, 0x90, 0x00}, 417, 4)});
    std::vector<std::uint8_t> tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 10};
    tagged.insert(tagged.end(), 10, 0);
    const std::vector<std::uint8_t> mono = silentMpegFrames({0xFF, 0xF3, 0x40, 0xC0}, 104, 4);
    tagged.insert(tagged.end(), mono.begin(), mono.end());
    seeds.push_back({"mp3/mpeg2-mono-id3", tagged});
    return seeds;
}

} // namespace bundle
