/*
 * Decodes compressed bytes pulled from a source stream and serves them through the InputStream
 * calls. Compressed bytes go from the source into the input array (fetchInput), then into the
 * Inflater. Decoded output lands either in the window (refill) or straight in a caller's array
 * (decode). readPosition and availableBytes track the unread part of the window. Once decoding
 * ends, fails or is cut short, finished is set, the Inflater is released, and reads only drain
 * what the window still holds.
 */
#include "com/velmora/zip/InflaterInputStream.h"

#include <algorithm>
#include <cstring>

#include "com/velmora/memory/Checks.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace com::velmora::zip {

namespace {

// The number of compressed bytes fetched from the source per read call into the input array.
constexpr int kInputSize = 16 * 1024;
// Decoded bytes waiting to be read; array reads at least this long bypass it.
constexpr int kWindowSize = 32 * 1024;

} // namespace

InflaterInputStream::InflaterInputStream(Reference<java::io::InputStream> source, bool headerless)
    : source(source), inflater(new Inflater(headerless ? Inflater::Format::Raw : Inflater::Format::Zlib)),
      input(ArrayReference<std::int8_t>::create(kInputSize)), window(new std::uint8_t[kWindowSize]) {
    if (headerless)
        return;
    // The zlib header is read and checked now; the data follows on demand.
    int cmf = source ? source->read() : -1;
    // The flag byte is read only when the first byte arrived, so a missing byte of either kind
    // leaves flg negative and the stream ends as truncated.
    int flg = cmf >= 0 ? source->read() : -1;
    if (flg < 0) {
        finished = true;
        errorKey_ = Inflater::kTruncated;
        // With finished set, no later call reaches the released inflater.
        inflater.reset();
        return;
    }
    std::uint8_t header[2] = {std::uint8_t(cmf), std::uint8_t(flg)};
    inflater->setInput(header, 2);
    std::size_t none;
    // With only the header as input and no room for output, an Error here reports a bad header.
    // Any other status is accepted, and the data is pulled later by decode.
    if (inflater->inflate(nullptr, 0, none) == Inflater::Status::Error) {
        finished = true;
        errorKey_ = inflater->errorKey();
        inflater.reset();
    }
}

InflaterInputStream::~InflaterInputStream() {
    close();
}

int InflaterInputStream::available() {
    if (!finished)
        return availableBytes;
    return availableBytes > 0 ? availableBytes : -1;
}

void InflaterInputStream::close() {
    // Clearing source makes a second call, such as the destructor's after an explicit close, close
    // the source only once.
    if (source) {
        source->close();
        source = nullptr;
    }
    inflater.reset();
    input = nullptr;
    window.reset();
    availableBytes = 0;
    finished = true;
}

int InflaterInputStream::read() {
    if (availableBytes == 0) {
        if (finished)
            return -1;
        refill();
        if (availableBytes == 0)
            return -1;
    }
    --availableBytes;
    return window[readPosition++];
}

int InflaterInputStream::read(ArrayReference<std::int8_t> b) {
    return read(b, 0, b->length);
}

int InflaterInputStream::read(ArrayReference<std::int8_t> b, int off, int len) {
    if (len <= 0)
        return 0;
    KROX_CHECK_NOT_NULL(b.get());
    KROX_CHECK_RANGE(off, static_cast<std::int64_t>(off) + len, b->length);
    auto* out = reinterpret_cast<std::uint8_t*>(b->elements + off);
    int copied = 0;
    while (copied < len) {
        if (availableBytes == 0) {
            if (finished)
                break;
            // A remaining request of at least 32 KiB with an empty window is decoded straight into
            // the caller's array, and smaller ones go through the window. For example, with len
            // 40000 and nothing buffered, decode writes up to 40000 bytes directly.
            if (len - copied >= kWindowSize)
                copied += int(decode(out + copied, std::size_t(len - copied)));
            else
                refill();
            // decode falls short of its capacity only after setting finished, so this loop cannot
            // spin without progress.
            continue;
        }
        int n = std::min(availableBytes, len - copied);
        std::memcpy(out + copied, window.get() + readPosition, std::size_t(n));
        readPosition += n;
        availableBytes -= n;
        copied += n;
    }
    return copied;
}

long long InflaterInputStream::skip(long long n) {
    // n = 2^32 + 5 skips up to 5 bytes, and any n whose low 32 bits are negative as int32 skips
    // nothing.
    auto count = static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
    int skipped = 0;
    while (skipped < count) {
        if (availableBytes == 0) {
            if (finished)
                break;
            refill();
            continue;
        }
        int k = std::min(availableBytes, count - skipped);
        readPosition += k;
        availableBytes -= k;
        skipped += k;
    }
    return skipped;
}

void InflaterInputStream::refill() {
    // refill is called only when availableBytes is 0, so restarting at 0 discards no unread bytes.
    readPosition = 0;
    availableBytes = int(decode(window.get(), kWindowSize));
}

// Runs the inflater until `capacity` bytes are out or the data ends, feeding it from
// the source as it asks.
std::size_t InflaterInputStream::decode(std::uint8_t* out, std::size_t capacity) {
    std::size_t produced = 0;
    while (produced < capacity && !finished) {
        std::size_t n = 0;
        Inflater::Status status = inflater->inflate(out + produced, capacity - produced, n);
        produced += n;
        switch (status) {
        case Inflater::Status::OutputFull:
            break;
        case Inflater::Status::Done:
            finished = true;
            break;
        case Inflater::Status::Error:
            finished = true;
            errorKey_ = inflater->errorKey();
            break;
        case Inflater::Status::NeedInput:
            // A source with nothing more to give while the inflater still wants input means the
            // data was cut short.
            if (!fetchInput()) {
                finished = true;
                errorKey_ = Inflater::kTruncated;
            }
            break;
        }
    }
    if (finished)
        inflater.reset(); // its tables and history are no longer needed
    return produced;
}

bool InflaterInputStream::fetchInput() {
    // sourceEnded keeps a source that ended once from being read again.
    if (sourceEnded || !source)
        return false;
    int n = source->read(input, 0, input->length);
    if (n <= 0) {
        sourceEnded = true;
        return false;
    }
    inflater->setInput(reinterpret_cast<const std::uint8_t*>(input->elements), std::size_t(n));
    return true;
}

} // namespace com::velmora::zip
