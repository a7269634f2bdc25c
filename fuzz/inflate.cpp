// Inflate fuzz target. The first byte picks the format and how the data is cut up; the
// rest is the compressed data. The same data is decoded three ways: in one call, in
// small pieces of input and output, and through InflaterInputStream. None may read or
// write out of bounds, and all three must agree on the bytes, the status and the
// error key; any disagreement aborts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/zip/Inflater.h"
#include "com/velmora/zip/InflaterInputStream.h"
#include "java/io/ByteArrayInputStream.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using com::velmora::zip::Inflater;
using com::velmora::zip::InflaterInputStream;

namespace {

// Decoded bytes looked at: past one 32 KiB window, small enough to keep runs fast.
constexpr std::size_t kLimit = 1 << 16;

void require(bool ok) {
    if (!ok)
        std::abort();
}

std::string keyOf(const char* key) {
    return key ? key : "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    const bool raw = mode & 1;
    const Inflater::Format format = raw ? Inflater::Format::Raw : Inflater::Format::Zlib;
    static const std::size_t inSteps[] = {1, 2, 7, 64};
    static const std::size_t outSteps[] = {1, 5, 300, 40000};
    const std::size_t inStep = inSteps[(mode >> 1) & 3];
    const std::size_t outStep = outSteps[(mode >> 3) & 3];

    // One call. The input is copied to a block of its own size so a read past its end
    // is caught.
    std::vector<std::uint8_t> input(data, data + size);
    std::vector<std::uint8_t> once(kLimit);
    Inflater::Result r = Inflater::inflateAll(format, input.data(), input.size(), once.data(), once.size());
    once.resize(r.produced);
    const std::string onceKey = keyOf(r.errorKey);

    // Small pieces, each in a block of its own; an input piece is freed as soon as the
    // inflater has asked for the next one.
    Inflater z(format);
    std::vector<std::uint8_t> pieces;
    std::unique_ptr<std::vector<std::uint8_t>> piece;
    std::size_t fed = 0;
    Inflater::Status status;
    std::vector<std::uint8_t> out(outStep);
    for (;;) {
        // Never more than the one call could take, so both stop at the same byte.
        std::size_t room = std::min(outStep, kLimit - pieces.size());
        std::size_t n = 0;
        status = z.inflate(out.data(), room, n);
        require(n <= room);
        pieces.insert(pieces.end(), out.begin(), out.begin() + std::ptrdiff_t(n));
        if (status == Inflater::Status::NeedInput) {
            require(z.inputLeft() == 0);
            if (fed == size)
                break;
            std::size_t k = std::min(inStep, size - fed);
            piece = std::make_unique<std::vector<std::uint8_t>>(data + fed, data + fed + k);
            z.setInput(piece->data(), k);
            fed += k;
            continue;
        }
        if (status != Inflater::Status::OutputFull || pieces.size() == kLimit)
            break;
    }
    require(pieces == once);
    if (r.status == Inflater::Status::Error && onceKey == Inflater::kTruncated)
        require(status == Inflater::Status::NeedInput);
    else
        require(status == r.status && keyOf(z.errorKey()) == onceKey);

    // The stream, with one array read.
    auto bytes = ArrayReference<std::int8_t>::create(int(size));
    if (size > 0)
        std::memcpy(bytes->elements, data, size);
    Reference<InflaterInputStream> stream(new InflaterInputStream(
        Reference<java::io::InputStream>(new java::io::ByteArrayInputStream(bytes)), raw));
    auto got = ArrayReference<std::int8_t>::create(int(kLimit));
    int n = stream->read(got);
    require(n == int(once.size()));
    require(n == 0 || std::memcmp(got->elements, once.data(), std::size_t(n)) == 0);
    if (r.status != Inflater::Status::OutputFull)
        require(keyOf(stream->errorKey()) == onceKey);
    return 0;
}
