/*
 * Picks a decoder from a file's leading bytes and holds the packet loop that all decoders share.
 * readPackets clamps to a known count, seeks only when the start differs from the tracked
 * position, and calls decode until it has enough or decode stops.
 */
#include "platform/AudioFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/AudioFileDecoders.h"

namespace host {

std::unique_ptr<AudioFile> AudioFile::open(const std::string& path, std::string* error) {
    std::string reason;
    std::unique_ptr<AudioFile> file;
    unsigned char magic[12] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::size_t got = f ? std::fread(magic, 1, sizeof magic, f) : 0;
    if (f)
        std::fclose(f);
    // A decoder writes reason itself when it fails; files shorter than a signature fall through to
    // unknown audio format.
    if (!f)
        reason = "cannot open file";
    else if (got >= 12 && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0)
        file = decoders::openWav(path, reason);
    else if (got >= 4 && std::memcmp(magic, "OggS", 4) == 0)
        file = decoders::openVorbis(path, reason);
    else if (got >= 4 && std::memcmp(magic, "MThd", 4) == 0)
        file = decoders::openMidi(path, reason);
    else if ((got >= 3 && std::memcmp(magic, "ID3", 3) == 0) ||
             (got >= 2 && magic[0] == 0xFF && (magic[1] & 0xE0) == 0xE0))
        file = decoders::openMp3(path, reason);
    else
        reason = "unknown audio format";
    if (!file && error)
        *error = reason;
    return file;
}

std::int32_t AudioFile::readPackets(std::int64_t start, std::int32_t count, std::int16_t* out) {
    if (count <= 0 || start < 0 || (packetCount_ >= 0 && start >= packetCount_))
        return 0;
    // A damaged MPEG file can decode to more than its scan counted: the file ends at its count.
    if (packetCount_ >= 0)
        count = static_cast<std::int32_t>(std::min<std::int64_t>(count, packetCount_ - start));
    // Reading packets 0..99 leaves position_ at 100, so a following read from 100 continues
    // without a seek.
    if (start != position_) {
        if (!seek(start))
            return 0;
        position_ = start;
    }
    std::int32_t total = 0;
    while (total < count) {
        // The offset is in samples: in stereo, after 64 packets the next ones go from sample 128.
        std::int32_t n = decode(count - total, out + static_cast<std::ptrdiff_t>(total) * format_.channels);
        if (n <= 0)
            break;
        total += n;
    }
    position_ += total;
    return total;
}

namespace decoders {

void downmixInPlace(std::int16_t* samples, std::int32_t frames, int channels) {
    for (std::int32_t i = 0; i < frames; ++i) {
        std::int32_t sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += samples[static_cast<std::ptrdiff_t>(i) * channels + c];
        // Writing samples[i] cannot overwrite frames not yet read, since frame i starts at
        // i*channels; three channels of 300, 600 and 900 give 600.
        samples[i] = static_cast<std::int16_t>(sum / channels);
    }
}

} // namespace decoders

} // namespace host
