// Ogg Vorbis files as the streamed player opens them: the page walk that finds what is
// damaged, libvorbisfile's open, and decoding (downmix of more than two channels,
// chained streams that change their channel count) from the start and from a later
// packet.

#include "fuzz/AudioFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::fuzzAudioReader(data, size, "input.ogg", host::decoders::openVorbis, 1 << 18);
    return 0;
}
