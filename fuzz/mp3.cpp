// MPEG audio files as the streamed player opens them: libmpg123's open in 16-bit
// output, the format of the first frame, the scan for the length, and decoding from
// the start and from a later packet.

#include "fuzz/AudioFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::fuzzAudioReader(data, size, "input.mp3", host::decoders::openMp3, 1 << 18);
    return 0;
}
