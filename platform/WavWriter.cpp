/*
 * Builds a canonical 44-byte-header WAV of 16-bit integer PCM in memory: the helpers append
 * little-endian values and four-character chunk ids, and encodeWav16 writes the RIFF header, the
 * "fmt " chunk and the "data" chunk in that fixed order.
 */
#include "platform/WavWriter.h"

namespace host {

namespace {
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Low byte first, as RIFF is little-endian.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void tag(std::vector<std::uint8_t>& out, const char id[4]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(id[i]));
}
} // namespace

std::vector<std::uint8_t> encodeWav16(const std::vector<std::int16_t>& samples, int channels,
                                      std::uint32_t rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto block = static_cast<std::uint32_t>(channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    tag(out, "RIFF");
    // The RIFF size counts what follows its own field: "WAVE" (4), the fmt chunk with its header
    // (24) and the data header (8) make 36, plus the sample bytes.
    put32(out, 36 + dataBytes);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // integer PCM
    put16(out, static_cast<std::uint32_t>(channels));
    put32(out, rate);
    // Byte rate, e.g. 22,050 Hz stereo: 22050 × 4 = 88,200.
    put32(out, rate * block);
    put16(out, block);
    put16(out, 16);
    tag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples)
        put16(out, static_cast<std::uint16_t>(s));
    return out;
}

} // namespace host
