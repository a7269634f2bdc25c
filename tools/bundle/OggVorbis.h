#pragma once
// Ogg Vorbis encoding through libvorbisenc, for the bundle's music. The stream holds
// exactly the samples given (the last page's granule position ends the stream
// there), so a decoder returns every sample and nothing more, and a looped file
// repeats without a gap.
//
// The same samples, quality and serial give the same bytes on one kind of machine;
// the encoder's floating point may differ between machine kinds.

#include <cstdint>
#include <string>
#include <vector>

namespace bundle {

// Interleaved 16-bit samples (1 or 2 channels) at `rate` as a VBR stream of quality
// -0.1 .. 1. Empty, with `error` set, when the encoder refuses the format.
std::vector<std::uint8_t> encodeOggVorbis(const std::vector<std::int16_t>& samples, int channels, int rate,
                                          float quality, int serial, std::string* error = nullptr);

} // namespace bundle
