/*
 * Encodes interleaved 16-bit PCM into an in-memory Ogg Vorbis stream with libvorbisenc's VBR mode.
 * The three header packets are flushed onto pages of their own. Samples then go to the analyser in
 * chunks of at most 4096 frames, converted to floats. Each finished block's packets are paged out
 * and appended until the page marked end-of-stream arrives. All libvorbis and libogg state is
 * local to the one function and cleared before it returns, so calls share nothing.
 */
#include "tools/bundle/OggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace bundle {

namespace {

// A page is its header bytes followed by its body bytes; both are copied because libogg reuses
// those buffers on the next pageout or flush.
void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<std::uint8_t> encodeOggVorbis(const std::vector<std::int16_t>& samples, int channels, int rate,
                                          float quality, int serial, std::string* error) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // The channel count is tested first so the encoder is never asked for more than two channels;
    // a nonzero result from vorbis_encode_init_vbr also means refusal, and the info must still be
    // cleared.
    if (channels < 1 || channels > 2 || vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        if (error)
            *error = "the Vorbis encoder refuses " + std::to_string(channels) + " channel(s) at " +
                     std::to_string(rate) + " Hz";
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_page page;

    ogg_packet header, commentHeader, codebooks;
    // The comment header carries no tags, since the comment structure is only initialised.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    // The audio starts on a page of its own, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    // A trailing partial frame is dropped: five samples in stereo give two frames.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::size_t at = 0;
    bool ended = false;
    while (!ended) {
        // Once every frame is written, n is 0 and the zero-length write tells the encoder the
        // input is over, so the following packets can end the stream.
        const std::size_t n = std::min<std::size_t>(4096, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0); // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] =
                        samples[(at + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] /
                        32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // Each ready block is analysed without an output packet so that bitrate management, which
        // VBR setup enables, hands out the packets.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // Pages are appended only while the end-of-stream page has not been seen, and that
                // page sets `ended`, which also stops the outer loop.
                while (!ended && ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    ended = ogg_page_eos(&page) != 0;
                }
            }
        }
    }

    // Teardown runs in the reverse order of setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace bundle
