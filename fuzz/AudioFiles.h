#pragma once
// The streamed audio readers for the fuzz targets: the input written to a file of this
// process (the readers open paths), opened by one decoder, then read as a player
// reads it, from the start and again from a later packet, within a bound of packets.
// Any input must open or give a reason, and what opens must keep to its format.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/AudioFile.h"
#include "platform/AudioFileDecoders.h"

namespace fuzz_support {

// A file for the inputs of this process, in a folder of its own under /tmp.
inline const std::string& scratchFile(const char* name) {
    static const std::string path = [name] {
        char folder[] = "/tmp/krox-fuzz-XXXXXX";
        if (!::mkdtemp(folder))
            std::abort();
        return std::string(folder) + "/" + name;
    }();
    return path;
}

inline void writeScratch(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();
}

// Checks what `open` made of the input at `path`, reading at most `most` packets.
inline void exerciseAudioFile(std::unique_ptr<host::AudioFile> file, const std::string& error,
                              std::int64_t most) {
    if (!file) {
        if (error.empty())
            std::abort(); // a refusal says why
        return;
    }
    const host::AudioFormat& format = file->format();
    if ((format.channels != 1 && format.channels != 2) || !(format.sampleRate > 0))
        std::abort();
    constexpr std::int32_t kBlock = 4096;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kBlock) * 2);
    std::int64_t read = 0;
    while (read < most) {
        const std::int32_t n = file->readPackets(read, kBlock, samples.data());
        if (n < 0 || n > kBlock)
            std::abort();
        if (n == 0)
            break;
        read += n;
    }
    if (file->packetCount() >= 0 && read > file->packetCount())
        std::abort(); // no more packets than the file says it has
    // A player that loops or is restarted reads again from another packet.
    const std::int64_t again = read / 2;
    const std::int32_t n = file->readPackets(again, kBlock, samples.data());
    if (n < 0 || n > kBlock)
        std::abort();
}

// One input of a target: written to the scratch file `name`, opened by `open` (one of
// platform/AudioFileDecoders.h), read up to `most` packets.
inline void fuzzAudioReader(const std::uint8_t* data, std::size_t size, const char* name,
                            std::unique_ptr<host::AudioFile> (*open)(const std::string&, std::string&),
                            std::int64_t most) {
    const std::string& path = scratchFile(name);
    writeScratch(path, data, size);
    std::string error;
    std::unique_ptr<host::AudioFile> file = open(path, error);
    exerciseAudioFile(std::move(file), error, most);
}

} // namespace fuzz_support
