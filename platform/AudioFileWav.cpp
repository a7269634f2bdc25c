// WAV files streamed from disk: the header is parsed once, the samples are read and
// converted a block at a time.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/AudioFileDecoders.h"
#include "platform/WavReader.h"

namespace host::decoders {

namespace {

// Reads with pread at an offset computed from next_, so no shared file position is used. The
// object owns fd_ and closes it when destroyed.
class WavFile final : public AudioFile {
public:
    WavFile(int fd, const WavLayout& layout) : fd_(fd), layout_(layout) {
        format_.sampleRate = layout.format.sampleRate;
        // More than two channels are reported as mono, matching decode(), which copies one sample
        // per frame after downmixInPlace().
        format_.channels = layout.format.channels == 2 ? 2 : 1;
        packetCount_ = static_cast<std::int64_t>(layout.frames);
        damage_ = layout.damage;
    }
    ~WavFile() override { ::close(fd_); }

protected:
    bool seek(std::int64_t packet) override {
        next_ = static_cast<std::uint64_t>(packet);
        // Seeking to exactly layout_.frames is accepted and leaves nothing to decode.
        return next_ <= layout_.frames;
    }

    std::int32_t decode(std::int32_t count, std::int16_t* out) override {
        std::uint64_t left = layout_.frames - next_;
        // If 1000 frames are left and count is 4096, only 1000 frames' worth of bytes is
        // requested.
        std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), left);
        const WavFormat& f = layout_.format;
        std::size_t frameBytes = static_cast<std::size_t>(f.frameBytes());
        bytes_.resize(n * frameBytes);
        ssize_t got = ::pread(fd_, bytes_.data(), bytes_.size(),
                              static_cast<off_t>(layout_.dataOffset + next_ * frameBytes));
        // Zero means the end or a read error.
        if (got <= 0)
            return 0;
        // A short read drops the partial frame: 1001 bytes with 4-byte frames gives 250 frames.
        // next_ advances by whole frames only, so the extra byte is read again next time.
        std::size_t frames = static_cast<std::size_t>(got) / frameBytes;
        if (f.channels <= 2) {
            convertWavFrames(f, bytes_.data(), frames, out);
        } else {
            wide_.resize(frames * static_cast<std::size_t>(f.channels));
            convertWavFrames(f, bytes_.data(), frames, wide_.data());
            downmixInPlace(wide_.data(), static_cast<std::int32_t>(frames), f.channels);
            std::copy(wide_.begin(), wide_.begin() + static_cast<std::ptrdiff_t>(frames), out);
        }
        next_ += frames;
        return static_cast<std::int32_t>(frames);
    }

private:
    int fd_;
    WavLayout layout_;
    std::uint64_t next_ = 0;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::int16_t> wide_;
};

} // namespace

std::unique_ptr<AudioFile> openWav(const std::string& path, std::string& error) {
    // O_CLOEXEC keeps the descriptor out of processes spawned later.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        error = "cannot open file";
        return nullptr;
    }
    // Errors and end of file both come back as zero bytes, so parseWav sees a short read.
    auto read = [fd](std::uint64_t offset, void* dst, std::size_t size) -> std::size_t {
        ssize_t got = ::pread(fd, dst, size, static_cast<off_t>(offset));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    };
    WavLayout layout;
    if (!parseWav(read, static_cast<std::uint64_t>(st.st_size), layout, error)) {
        ::close(fd);
        return nullptr;
    }
    // From here the WavFile owns the descriptor; every earlier failure path closes it.
    return std::make_unique<WavFile>(fd, layout);
}

} // namespace host::decoders
