/*
 * Walks a resource through the steps its player would take and stops at the first that fails: find
 * it, open it, then decode it the way its player would. The verdict comes back with the system's
 * or the decoder's words.
 */
#include "com/velmora/platform/media/AudioResourceCheck.h"

#include <vector>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/platform/io/File.h"
#include "com/velmora/platform/media/SampleBuffer.h"
#include "platform/AudioFile.h"
#include "platform/Files.h"

namespace com::velmora::platform::media {

using memory::Reference;

AudioResourceCheck::Result AudioResourceCheck::check(Reference<java::lang::String> locator) {
    Result result;
    io::File file(locator, true);
    if (!locator || !file.path) {
        result.verdict = Verdict::Missing;
        return result;
    }
    // A file that is there but will not open is unreadable, in the system's words.
    host::Files& files = host::Files::current();
    // Cleared first so that the failure read below belongs to this open and not to an earlier one.
    files.clearFailure();
    if (!files.openRead(file.path->toUtf8())) {
        result.verdict = Verdict::Unreadable;
        result.reason = files.failure().empty() ? "it cannot be opened" : files.failure();
        return result;
    }
    std::string error, damage;
    if (locator->endsWith(u".wav")) {
        // As BufferPlayer: the whole file, decoded into the mixer's format.
        Reference<java::io::InputStream> in = file.read();
        if (!in) {
            result.verdict = Verdict::Undecodable;
            result.reason = "it cannot be read";
            return result;
        }
        std::vector<std::uint8_t> bytes;
        auto block = memory::ArrayReference<std::int8_t>::create(65536);
        // Reads the stream to its end in 64 KiB blocks; a read of 0 or less ends it.
        for (int n; (n = in->read(block, 0, block->length)) > 0;)
            bytes.insert(bytes.end(), block->elements, block->elements + n);
        in->close();
        SampleBuffer* samples = SampleBuffer::fromWav(bytes.data(), bytes.size(), &error, &damage);
        // The samples are not kept; only the error and damage text left by the decoding matter.
        if (samples)
            samples->release();
    } else {
        // As AudioPlayer, which streams it.
        std::unique_ptr<host::AudioFile> audio = host::AudioFile::open(file.path->toUtf8(), &error);
        if (audio)
            damage = audio->damage();
        else
            error = error.empty() ? "it does not decode" : error;
    }
    // An error outranks damage; with neither, the verdict stays Whole with an empty reason.
    if (!error.empty()) {
        result.verdict = Verdict::Undecodable;
        result.reason = error;
    } else if (!damage.empty()) {
        result.verdict = Verdict::Damaged;
        result.reason = damage;
    }
    return result;
}

} // namespace com::velmora::platform::media
