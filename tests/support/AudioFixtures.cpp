/*
 * Makes test sounds in memory and on disk. sine produces interleaved 16-bit samples. The
 * little-endian put/chunk/fmtContent/riff helpers assemble RIFF WAV bytes, which wav8 uses, while
 * wav16 hands off to the platform's WAV writer. writeOgg and writeMp3 encode samples with
 * libvorbis/libogg and LAME. midiNote writes a one-note standard MIDI file. dominantFrequency runs
 * a Goertzel power measure, first coarsely and then finely, over samples that mono can average
 * down to one channel. TempDir owns a scratch directory that is removed when it goes out of scope.
 */
#include "support/AudioFixtures.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>

#include "platform/WavWriter.h"

namespace testaudio {

std::vector<std::int16_t> sine(double frequency, double rate, int channels, std::size_t frames,
                               double amplitude) {
    std::vector<std::int16_t> out(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        // Each frame's value is computed once and copied into every channel. For example, 1000 Hz
        // at 8000 Hz, frame 2, amplitude 0.5: sin(pi/2) gives 16383.5, which lround makes 16384.
        double v =
            amplitude * 32767.0 * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c)
            out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(std::lround(v));
    }
    return out;
}

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    // Low byte first. Only the low 16 bits of v survive the casts.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Low half, then high half, giving four little-endian bytes.
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<std::uint8_t> chunk(const char id[4], const std::vector<std::uint8_t>& content, bool pad) {
    std::vector<std::uint8_t> out(id, id + 4);
    // The size field counts the content only, never the pad byte.
    put32(out, static_cast<std::uint32_t>(content.size()));
    out.insert(out.end(), content.begin(), content.end());
    // RIFF chunks are word-aligned, so odd-sized content gets one zero byte. Passing pad = false
    // lets tests build unaligned files.
    if (pad && content.size() % 2 == 1)
        out.push_back(0);
    return out;
}

std::vector<std::uint8_t> fmtContent(int tag, int channels, std::uint32_t rate, int bits) {
    std::vector<std::uint8_t> out;
    // Block align is channels times bytes per sample, with bits rounded up to whole bytes. For
    // example, 2 channels of 24 bits give 6, and at 44100 Hz the byte rate is 264600.
    unsigned block = static_cast<unsigned>(channels * ((bits + 7) / 8));
    put16(out, static_cast<unsigned>(tag));
    put16(out, static_cast<unsigned>(channels));
    put32(out, rate);
    put32(out, rate * block);
    put16(out, block);
    put16(out, static_cast<unsigned>(bits));
    return out;
}

std::vector<std::uint8_t> riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
    std::vector<std::uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const auto& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
    // The RIFF size covers "WAVE" and all chunks, but not the 8-byte "RIFF" header itself.
    put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> wav16(const std::vector<std::int16_t>& samples, int channels, std::uint32_t rate) {
    return host::encodeWav16(samples, channels, rate);
}

std::vector<std::uint8_t> wav8(const std::vector<std::int8_t>& samples) {
    std::vector<std::uint8_t> data;
    for (std::int8_t s : samples)
        data.push_back(static_cast<std::uint8_t>(s + 128));
    return riff({chunk("fmt ", fmtContent(1, 1, 22050, 8)), chunk("data", data)});
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // True only if the open and the write both succeeded.
    return static_cast<bool>(out);
}

bool writeOgg(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int channels,
              int rate) {
    std::ofstream out(path, std::ios::binary);
    vorbis_info vi;
    vorbis_info_init(&vi);
    // VBR at quality 0.4. On failure, the function returns before any later structure is set up.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0)
        return false;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_page og;
    auto writePage = [&] {
        out.write(reinterpret_cast<const char*>(og.header), og.header_len);
        out.write(reinterpret_cast<const char*>(og.body), og.body_len);
    };
    ogg_packet header, comments, code;
    // The three header packets are flushed first, so they end up on pages of their own ahead of
    // any audio page.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og) != 0)
        writePage();
    // A trailing partial frame is dropped.
    std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::size_t at = 0;
    bool eos = false;
    while (!eos) {
        // Up to 4096 frames are fed each pass. Once none remain, wrote(0) tells the encoder the
        // input has ended, so it can emit its last packets and mark the end-of-stream page.
        std::size_t n = std::min<std::size_t>(4096, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] =
                        samples[(at + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] /
                        32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        // Drains every ready block through analysis and bitrate management, then moves each packet
        // into the Ogg stream and writes every page that completes.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    writePage();
                    eos = eos || ogg_page_eos(&og) != 0;
                }
            }
        }
        // After end of input has been signalled once, the loop stops even if no end-of-stream page
        // has appeared yet; the flush below writes what is left.
        if (n == 0)
            eos = true;
    }
    // Writes any final partial page.
    while (ogg_stream_flush(&os, &og) != 0)
        writePage();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return static_cast<bool>(out);
}

bool writeMp3(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int channels,
              int rate) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    // Joint stereo for two channels, mono otherwise.
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1); // the LAME tag carries the gapless lengths
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    // Room for 1.25 bytes per frame plus 7200 for encoding and 8192 more for the flush. For
    // example, 44100 frames give 70517 bytes.
    std::vector<unsigned char> mp3(frames * 5 / 4 + 7200 + 8192);
    int n;
    if (channels == 2) {
        n = lame_encode_buffer_interleaved(lame, const_cast<short*>(samples.data()), static_cast<int>(frames),
                                           mp3.data(), static_cast<int>(mp3.size()));
    } else {
        // Mono input passes the same buffer as both left and right.
        n = lame_encode_buffer(lame, samples.data(), samples.data(), static_cast<int>(frames), mp3.data(),
                               static_cast<int>(mp3.size()));
    }
    if (n < 0) {
        lame_close(lame);
        return false;
    }
    // The flush appends the encoder's remaining frames after the first n bytes; a negative m
    // counts as nothing written.
    int m = lame_encode_flush(lame, mp3.data() + n, static_cast<int>(mp3.size()) - n);
    mp3.resize(static_cast<std::size_t>(n + std::max(m, 0)));
    unsigned char tag[4096];
    std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    // The tag is copied only if it fits in the output. Otherwise the stream is written unchanged.
    if (tagSize > 0 && tagSize <= mp3.size())
        std::memcpy(mp3.data(), tag, tagSize); // the tag replaces the placeholder frame
    lame_close(lame);
    return writeFile(path, std::vector<std::uint8_t>(mp3.begin(), mp3.end()));
}

namespace {
// MIDI variable-length quantity: 7 bits per byte, most significant group first, with the high bit
// set on every byte but the last. For example, 960 = 7 × 128 + 64 becomes 0x87 0x40.
void putVariable(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t bytes[5];
    int n = 0;
    bytes[n++] = v & 0x7F;
    while ((v >>= 7) != 0)
        bytes[n++] = static_cast<std::uint8_t>(0x80 | (v & 0x7F));
    while (n > 0)
        out.push_back(bytes[--n]);
}
// Big-endian, as MIDI chunk fields require.
void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}
} // namespace

std::vector<std::uint8_t> midiNote(int note, double seconds, int program) {
    const std::uint32_t division = 480; // ticks per quarter note; 120 bpm: 960 ticks a second
    std::vector<std::uint8_t> track;
    // Program change and note-on at delta 0 on channel 0, then note-off after the note's length,
    // then the end-of-track meta event.
    putVariable(track, 0);
    track.insert(track.end(), {0xC0, static_cast<std::uint8_t>(program)});
    putVariable(track, 0);
    // Velocity 100.
    track.insert(track.end(), {0x90, static_cast<std::uint8_t>(note), 100});
    // For example, 1.5 seconds gives 1440 ticks.
    putVariable(track, static_cast<std::uint32_t>(std::lround(seconds * 960)));
    track.insert(track.end(), {0x80, static_cast<std::uint8_t>(note), 0});
    putVariable(track, 0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd'};
    // The header chunk is 6 bytes: format 0, one track, then the division as two big-endian bytes.
    putBig32(out, 6);
    out.insert(out.end(),
               {0, 0, 0, 1, static_cast<std::uint8_t>(division >> 8), static_cast<std::uint8_t>(division)});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    putBig32(out, static_cast<std::uint32_t>(track.size()));
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

namespace {
double power(const std::vector<std::int16_t>& x, double rate, double frequency) {
    // Goertzel filter at an arbitrary frequency.
    double w = 2 * std::numbers::pi * frequency / rate, coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::int16_t v : x) {
        double s = v + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The squared magnitude of the component at `frequency`. Because w is computed directly, the
    // frequency need not fall on an FFT bin.
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}
} // namespace

// Scans in 5 Hz steps, then in 0.25 Hz steps within ±5 Hz of the coarse winner. For 50-5000 Hz
// that is 991 probes, then 41. Only strictly greater power moves the result, so ties keep the
// lower frequency, and the fine scan starts from the coarse bestPower.
double dominantFrequency(const std::vector<std::int16_t>& mono, double rate, double lo, double hi) {
    double best = lo, bestPower = -1;
    for (double f = lo; f <= hi; f += 5) {
        double p = power(mono, rate, f);
        if (p > bestPower)
            best = f, bestPower = p;
    }
    double centre = best;
    for (double f = centre - 5; f <= centre + 5; f += 0.25) {
        double p = power(mono, rate, f);
        if (p > bestPower)
            best = f, bestPower = p;
    }
    return best;
}

std::vector<std::int16_t> mono(const std::vector<std::int16_t>& samples, int channels) {
    // A trailing partial frame is dropped. The integer division truncates toward zero; for
    // example, the samples 3 and -4 average to 0.
    std::vector<std::int16_t> out(samples.size() / static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < out.size(); ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        out[i] = static_cast<std::int16_t>(sum / channels);
    }
    return out;
}

TempDir::TempDir() {
    // mkdtemp fills in the XXXXXX in place and creates the directory. On failure, path_ stays
    // empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "krox-audio-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data()))
        path_ = made;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing, and an empty path means nothing
    // is removed.
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

} // namespace testaudio
