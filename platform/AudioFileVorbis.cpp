// Ogg Vorbis files through libvorbisfile. A chained stream whose later links change
// the channel count ends where the change happens.
//
// libvorbisfile passes over what is not a whole page with a valid checksum and
// decodes the rest, so before decoding the file is walked page by page: bytes that
// belong to no page, a file that ends inside a page or before the last page of its
// stream make it damaged (AudioFile::damage), and it plays what it holds.

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <vector>

#include "platform/AudioFileDecoders.h"

namespace host::decoders {

namespace {

// What is wrong with the pages of the Ogg file at `path`; empty when it is whole.
std::string pageDamage(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return "it cannot be read again";
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_page page;
    long outside = 0;   // bytes that belong to no page
    bool ended = false; // the last page read ends its stream
    for (bool more = true; more;) {
        char* buffer = ogg_sync_buffer(&sync, 65536);
        const std::size_t got = buffer ? std::fread(buffer, 1, 65536, f) : 0;
        more = got > 0;
        ogg_sync_wrote(&sync, static_cast<long>(got));
        for (long step; (step = ogg_sync_pageseek(&sync, &page)) != 0;) {
            if (step < 0) {
                outside -= step;
            } else {
                ended = ogg_page_eos(&page) != 0;
            }
        }
    }
    const long unfinished = sync.fill - sync.returned; // a page cut off by the end
    std::fclose(f);
    ogg_sync_clear(&sync);
    if (outside > 0)
        return std::to_string(outside) + " bytes are not in a whole page";
    if (unfinished > 0)
        return "it ends inside a page";
    if (!ended)
        return "it ends before the last page of its stream";
    return "";
}

class VorbisFile final : public AudioFile {
public:
    ~VorbisFile() override {
        if (opened_)
            ov_clear(&file_);
    }

    // libvorbisfile keeps pointers into the struct, so it is opened in place.
    bool open(const std::string& path, std::string& error) {
        if (ov_fopen(path.c_str(), &file_) != 0) {
            error = "not a readable Ogg Vorbis file";
            return false;
        }
        opened_ = true;
        vorbis_info* info = ov_info(&file_, -1);
        if (!info || info->channels < 1 || info->rate <= 0) {
            error = "Ogg Vorbis stream without channels or rate";
            return false;
        }
        channels_ = info->channels;
        format_.sampleRate = static_cast<double>(info->rate);
        format_.channels = channels_ == 2 ? 2 : 1;
        ogg_int64_t total = ov_pcm_total(&file_, -1);
        packetCount_ = total >= 0 ? total : -1;
        damage_ = pageDamage(path);
        return true;
    }

protected:
    bool seek(std::int64_t packet) override { return ov_pcm_seek(&file_, packet) == 0; }

    std::int32_t decode(std::int32_t count, std::int16_t* out) override {
        std::int16_t* dst = out;
        if (channels_ > 2) {
            wide_.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(channels_));
            dst = wide_.data();
        }
        int bitstream = 0;
        long bytes;
        do // a hole (lost pages) is reported once; decoding goes on after it
            bytes = ov_read(&file_, reinterpret_cast<char*>(dst), count * channels_ * 2, 0, 2, 1, &bitstream);
        while (bytes == OV_HOLE);
        if (bytes <= 0)
            return 0;
        vorbis_info* info = ov_info(&file_, bitstream);
        if (!info || info->channels != channels_)
            return 0;
        auto frames = static_cast<std::int32_t>(bytes / (2 * channels_));
        if (channels_ > 2) {
            downmixInPlace(dst, frames, channels_);
            std::copy(dst, dst + frames, out);
        }
        return frames;
    }

private:
    OggVorbis_File file_{};
    bool opened_ = false;
    int channels_ = 1;
    std::vector<std::int16_t> wide_;
};

} // namespace

std::unique_ptr<AudioFile> openVorbis(const std::string& path, std::string& error) {
    auto file = std::make_unique<VorbisFile>();
    if (!file->open(path, error))
        return nullptr;
    return file;
}

} // namespace host::decoders
