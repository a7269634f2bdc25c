// MPEG audio files through libmpg123, quiet, always decoded to signed 16-bit samples
// in the format of the first frame (gapless information honoured), ID3v2 tags skipped.

#include <mpg123.h>

#include <vector>

#include "platform/AudioFileDecoders.h"

namespace host::decoders {

namespace {

class Mp3File final : public AudioFile {
public:
    ~Mp3File() override {
        if (handle_) {
            mpg123_close(handle_);
            mpg123_delete(handle_);
        }
    }

    bool open(const std::string& path, std::string& error) {
        int err = MPG123_OK;
        handle_ = mpg123_new(nullptr, &err);
        if (!handle_) {
            error = "cannot create an MPEG decoder";
            return false;
        }
        // ID3v2 tags are skipped, not parsed: the parse keeps a tag whole in memory, as
        // large as its header claims (up to 256 MB), and nothing here reads tags.
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0.0);
        // Every rate, only 16-bit output; then the first frame decides.
        mpg123_format_none(handle_);
        const long* rates = nullptr;
        std::size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (std::size_t i = 0; i < rateCount; ++i)
            mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_open(handle_, path.c_str()) != MPG123_OK ||
            mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
            channels < 1) {
            error = "not a readable MPEG audio file";
            return false;
        }
        mpg123_format_none(handle_);
        mpg123_format(handle_, rate, channels, encoding);
        format_.sampleRate = static_cast<double>(rate);
        format_.channels = channels == 2 ? 2 : 1;
        mpg123_scan(handle_);
        off_t length = mpg123_length(handle_);
        packetCount_ = length > 0 ? static_cast<std::int64_t>(length) : -1;
        return true;
    }

protected:
    bool seek(std::int64_t packet) override {
        return mpg123_seek(handle_, static_cast<off_t>(packet), SEEK_SET) >= 0;
    }

    std::int32_t decode(std::int32_t count, std::int16_t* out) override {
        std::size_t want = static_cast<std::size_t>(count) * static_cast<std::size_t>(format_.channels) * 2;
        for (int tries = 0; tries < 16; ++tries) { // format notices come without samples
            std::size_t done = 0;
            int result = mpg123_read(handle_, out, want, &done);
            if (done > 0)
                return static_cast<std::int32_t>(done / (2 * static_cast<std::size_t>(format_.channels)));
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
                return 0; // the end, or an error that decoding cannot pass
        }
        return 0;
    }

private:
    mpg123_handle* handle_ = nullptr;
};

} // namespace

std::unique_ptr<AudioFile> openMp3(const std::string& path, std::string& error) {
    auto file = std::make_unique<Mp3File>();
    if (!file->open(path, error))
        return nullptr;
    return file;
}

} // namespace host::decoders
