#pragma once
// Test sounds made on the spot: sines, WAV files of any layout, Ogg Vorbis and MP3
// encodings of them, tiny MIDI songs, and the measurement of a sound's dominant
// frequency.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testaudio {

// Interleaved sine (the same in every channel) of `amplitude` (0..1 of full scale).
std::vector<std::int16_t> sine(double frequency, double rate, int channels, std::size_t frames,
                               double amplitude = 0.5);

// Little-endian helpers for building RIFF files by hand.
void put16(std::vector<std::uint8_t>& out, unsigned v);
void put32(std::vector<std::uint8_t>& out, std::uint32_t v);
// A chunk with its header and, for odd sizes, the pad byte (unless `pad` is false).
std::vector<std::uint8_t> chunk(const char id[4], const std::vector<std::uint8_t>& content, bool pad = true);
// A plain "fmt " chunk content of 16 bytes (tag 1 PCM, 3 float).
std::vector<std::uint8_t> fmtContent(int tag, int channels, std::uint32_t rate, int bits);
// "RIFF" size "WAVE" followed by the chunks.
std::vector<std::uint8_t> riff(const std::vector<std::vector<std::uint8_t>>& chunks);
// A 16-bit PCM WAV of the samples.
std::vector<std::uint8_t> wav16(const std::vector<std::int16_t>& samples, int channels, std::uint32_t rate);
// An 8-bit mono WAV at 22,050 Hz that decodes to exactly these signed samples.
std::vector<std::uint8_t> wav8(const std::vector<std::int8_t>& samples);

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
bool writeOgg(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int channels,
              int rate);
bool writeMp3(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int channels,
              int rate);
// A one-track MIDI file: `program` (0-based GM) playing `note` for `seconds` at 120 bpm,
// the song ending with the note.
std::vector<std::uint8_t> midiNote(int note, double seconds, int program = 73);

// The frequency (Hz) with the most energy between lo and hi, to about 1 Hz.
double dominantFrequency(const std::vector<std::int16_t>& mono, double rate, double lo = 50,
                         double hi = 5000);
// The mean of each frame's channels.
std::vector<std::int16_t> mono(const std::vector<std::int16_t>& samples, int channels);

// A fresh directory removed with everything in it at the end of the scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace testaudio
