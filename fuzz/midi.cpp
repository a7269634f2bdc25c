// Standard MIDI files as the streamed player opens them: FluidSynth's parse of the
// song, the probe that a playable song renders, rendering to the end of the song, and
// seeking (a replay from the start). Songs are bounded to about three seconds read.

#include "fuzz/AudioFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::fuzzAudioReader(data, size, "input.mid", host::decoders::openMidi, 1 << 17);
    return 0;
}
