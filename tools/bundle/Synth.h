#pragma once
// The sound synthesiser of the bundle builder: a recipe of layers becomes mono 16-bit
// PCM at 22,050 Hz, normalised to a fixed peak. Effects are built from noise bursts,
// tones and sweeps, and bells, each under an envelope; music from a few voices (pad
// chords, bass, arpeggio, lead, drums) over a chord progression at a tempo, or from
// a crowd of filtered noise with cheers.
//
// A recipe is the words after a sound's fixed fields (Sounds.h): "seed=N" and the
// music settings "tempo=", "key=", "scale=", "chords=", then layers, each a layer
// word followed by its key=value words:
//
//   noise  at= len= amp= lp= hp= attack= decay=      white noise, low- and high-passed
//   tone   at= len= amp= freq= | from= to= wave= attack= decay=
//                                                    an oscillator, gliding from -> to
//   bell   at= len= amp= freq= decay=                inharmonic partials, long decay
//   pad    amp= octave= wave=                        the bar's triad, held
//   bass   amp= octave= wave= pattern=               the chord's root on the pattern's hits
//   arp    amp= octave= wave= rate=                  chord tones upwards, `rate` per beat
//   lead   amp= octave= wave= rate= rest=            a seeded melody on the scale
//   kick | snare | hat  amp= pattern=                drums
//   crowd  amp= lp= cheers=                          a murmuring crowd with cheer swells
//
// Times are seconds, frequencies Hz; decay is the envelope's time constant (0: none).
// A pattern is one bar of steps: 'X' accent, 'x' hit, '.' rest. Waves: sine, square,
// saw, triangle (band-limited). Keys: a note name with octave ("A2", "Eb2"; sharps
// start a comment in the sources, so write flats);
// the key's octave is the bass octave and other voices default above it.
//
// A looped sound is rendered on a circle: whatever rings past the end continues at
// the start and the noise filters run around the loop, so the file repeats without
// a seam. Only +, -, *, / and floor are used on doubles (no library maths, no fused
// operations), so the samples are the same on every machine.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/bundle/Source.h"

namespace bundle {

constexpr int kSoundRate = 22050;

struct SynthLayer {
    std::string kind;
    std::map<std::string, std::string> values;
};

struct SoundRecipe {
    Line line; // for errors
    bool music = false;
    bool looped = false;
    double seconds = 0;
    std::uint64_t seed = 1;
    std::map<std::string, std::string> settings; // tempo, key, scale, chords
    std::vector<SynthLayer> layers;
};

// Reads the recipe words from words[first] on, checking every layer, key and value;
// errors name the line.
void parseRecipe(const Line& line, std::size_t first, SoundRecipe& recipe);

// The samples of the recipe, exactly seconds * 22,050 of them (rounded), with their
// peak at `peak` of full scale.
std::vector<std::int16_t> synthesize(const SoundRecipe& recipe, double peak);

// A music recipe's progression as notes: its tempo (beats per minute) and, per chord,
// the MIDI notes of its triad an octave above the key. For the MIDI fuzz seeds.
struct ChordScore {
    double tempo = 120;
    std::vector<std::array<int, 3>> chords;
};
ChordScore chordScore(const SoundRecipe& recipe);

} // namespace bundle
