// Standard MIDI files as the streamed player opens them: FluidSynth's parse of the
// song, the probe that a playable song renders, rendering to the end of the song, and
// seeking (a replay from the start). Songs are bounded to about three seconds read.

#include "fuzz/AudioFiles.h"
#include "platform/AudioFileDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz_support::scratchFile("input.mid");
    fuzz_support::writeScratch(path, data, size);
    std::string error;
    std::unique_ptr<host::AudioFile> file = host::decoders::openMidi(path, error);
    fuzz_support::exerciseAudioFile(std::move(file), error, 1 << 17);
    return 0;
}
