// Standard MIDI files as the streamed player opens them: FluidSynth's parse of the
// song, the probe that a playable song renders, rendering, and seeking (a replay from
// the start). A third of a second of each song is rendered, as ASan slows the
// synthesizer.
//
// Each open makes a synthesizer and loads the soundfont into it; one more synthesizer
// holding the soundfont for the whole run keeps its samples in FluidSynth's sample
// cache, so an open does not read them again (some forty times the inputs a second).

#include <fluidsynth.h>

#include "fuzz/AudioFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fluid_synth_t* const holder = [] {
        fluid_synth_t* synth = new_fluid_synth(new_fluid_settings());
        // The decoder's first choice; on a system without it the opens refuse anyway.
        fluid_synth_sfload(synth, "/usr/share/sounds/sf2/default-GM.sf2", 1);
        return synth;
    }();
    (void)holder;
    fuzz_support::fuzzAudioReader(data, size, "input.mid", host::decoders::openMidi, 1 << 14);
    return 0;
}
