#include "tools/bundle/Sounds.h"

#include <memory>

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

} // namespace bundle
