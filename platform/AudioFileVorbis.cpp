// Ogg Vorbis files through libvorbisfile. A chained stream whose later links change
// the channel count ends where the change happens.

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <vector>

#include "platform/AudioFileDecoders.h"

namespace host::decoders {

namespace {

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
