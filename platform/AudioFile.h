#pragma once
// Audio files as packets of decoded PCM: one packet is one frame of signed 16-bit
// samples, interleaved, mono or stereo at the file's own rate.
//
// The type comes from the content, not the name: RIFF WAVE (our own reader), Ogg
// Vorbis (libvorbisfile), MPEG audio (libmpg123) and Standard MIDI files (rendered by
// FluidSynth with the system's General MIDI soundfont at 44.1 kHz). Files with more
// than two channels are mixed down to mono. No decoder writes to stderr or opens a
// sound device. A missing, empty or undecodable file does not open.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/AudioOutput.h"

namespace host {

class AudioFile {
public:
    virtual ~AudioFile() = default;
    AudioFile(const AudioFile&) = delete;
    AudioFile& operator=(const AudioFile&) = delete;

    // Null when the file is missing or cannot be decoded; `error` then says why.
    static std::unique_ptr<AudioFile> open(const std::string& path, std::string* error = nullptr);

    // What is wrong with a file that opened all the same ("it ends inside a page"):
    // it plays what it holds. Empty for a whole file. WAV and Ogg files are checked;
    // MPEG and MIDI files report only what keeps them from opening.
    const std::string& damage() const { return damage_; }

    const AudioFormat& format() const { return format_; }
    int bytesPerPacket() const { return 2 * format_.channels; }
    // Packets in the file, or -1 when only the end tells (MIDI).
    std::int64_t packetCount() const { return packetCount_; }
    // Reads up to `count` packets from packet `start` into `out`; returns how many,
    // fewer only at the end of the file (at packetCount when it is known), 0 past it
    // or on a decoding error.
    std::int32_t readPackets(std::int64_t start, std::int32_t count, std::int16_t* out);

protected:
    AudioFile() = default;
    virtual bool seek(std::int64_t packet) = 0;
    // The next packets from the current position; 0 at the end.
    virtual std::int32_t decode(std::int32_t count, std::int16_t* out) = 0;

    AudioFormat format_;
    std::int64_t packetCount_ = -1;
    std::string damage_;

private:
    std::int64_t position_ = 0;
};

} // namespace host
