// Ogg Vorbis files as the streamed player opens them: the page walk that finds what is
// damaged, libvorbisfile's open, and decoding (downmix of more than two channels,
// chained streams that change their channel count) from the start and from a later
// packet.

#include "fuzz/AudioFiles.h"
#include "platform/AudioFileDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz_support::scratchFile("input.ogg");
    fuzz_support::writeScratch(path, data, size);
    std::string error;
    std::unique_ptr<host::AudioFile> file = host::decoders::openVorbis(path, error);
    fuzz_support::exerciseAudioFile(std::move(file), error, 1 << 18);
    return 0;
}
