#pragma once
// The bundle's sounds, from data/sounds.txt: one line per SoundId,
//
//   <id> effect|music loop|once <priority> <seconds> <recipe ...>
//
// the id a number or a Sound.NAME of defaultpkg/Ids.h without the "Sound." (PYRO,
// MENU_MUSIC), the recipe as Synth.h describes it. Effects become au<id>.wav (16-bit
// PCM, mono, 22,050 Hz, peak at -6 dBFS), music au<id>.ogg (Vorbis at the same rate);
// the sound descriptor file "audio" lists all 38 with the sound's own audio file.
//
// Checks, each naming the source line: every id 0-37 exactly once, no looped effect
// (the loader waits while any sound plays, so a looping effect would hold it for
// good), effects of at most 1.2 s, and every file read back by the runtime's decoders
// at 22,050 Hz mono with exactly its length.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bundle/Synth.h"

namespace bundle {

constexpr int kSoundCount = 38;
constexpr double kLongestEffect = 1.2;
constexpr double kEffectPeak = 0.5; // -6 dBFS
constexpr double kMusicPeak = 0.4;  // headroom for the encoder's overshoot
constexpr int kOggSerialBase = 0x4B524F00;

struct SoundSource {
    int id = 0;
    int priority = 0;
    SoundRecipe recipe; // music, looped, seconds and the layers
};

// All 38 sources in id order.
std::vector<SoundSource> readSoundSources(const std::string& path);

// The descriptor file: a 3-byte header, the count, then one 7-byte record per sound
// (present, looped, type, file type, priority, manipulable, audio object = own id).
std::vector<std::uint8_t> soundDescriptorFile(const std::vector<SoundSource>& sources);

// The name of a source's file in the bundle: "au<id>.wav" or "au<id>.ogg".
std::string soundFileName(const SoundSource& source);

// Synthesises, writes and checks every sound, then writes "audio".
void writeSounds(const std::string& sourcePath, const std::string& outDirectory);

// Small seeds for the fuzz targets of the audio readers, by path under fuzz/corpus/,
// from the sounds of `sourcePath`: vorbis/ (excerpts of two sounds), midi/ (the
// progressions of two music tracks) and mp3/ (silent frames: the bundle has no MPEG
// audio).
struct SoundSeed {
    std::string path;
    std::vector<std::uint8_t> bytes;
};
std::vector<SoundSeed> soundFuzzSeeds(const std::string& sourcePath);

} // namespace bundle
