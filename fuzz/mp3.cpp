// MPEG audio files as the streamed player opens them: libmpg123's open in 16-bit
// output, the format of the first frame, the scan for the length, and decoding from
// the start and from a later packet.

#include "fuzz/AudioFiles.h"
#include "platform/AudioFileDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz_support::scratchFile("input.mp3");
    fuzz_support::writeScratch(path, data, size);
    std::string error;
    std::unique_ptr<host::AudioFile> file = host::decoders::openMp3(path, error);
    fuzz_support::exerciseAudioFile(std::move(file), error, 1 << 18);
    return 0;
}
