// PNG data from outside: decoded from memory (PngDecoder::decode, the byte-array path
// of Image::createImage) and through a stream (Image::parsePNG). Both must agree:
// both refuse, or both give the same pixels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "java/io/ByteArrayInputStream.h"
#include "javax/microedition/lcdui/Image.h"
#include "javax/microedition/lcdui/PngDecoder.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Image;
using javax::microedition::lcdui::PngDecoder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Inputs above 1 MiB are skipped, so the size always fits the int32 length cast below.
    if (size > (1 << 20))
        return 0;
    PngDecoder::Result direct = PngDecoder::decode(data, size);
    // A refusal from the direct decoder must carry an error key; one without a key aborts.
    if (!direct && !direct.errorKey)
        std::abort();

    ArrayReference<std::int8_t> bytes = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(size));
    // An empty input skips the copy and leaves a zero-length array for the stream.
    if (size)
        std::memcpy(bytes->elements, data, size);
    Reference<Image> streamed =
        Image::createImage(Reference<java::io::InputStream>(new java::io::ByteArrayInputStream(bytes)));
    // The two paths must agree on whether the input is a valid image.
    if (static_cast<bool>(direct) != static_cast<bool>(streamed))
        std::abort();
    if (!streamed)
        return 0;
    if (streamed->getWidth() != direct.width || streamed->getHeight() != direct.height)
        std::abort();
    ArrayReference<int> pixels = ArrayReference<int>::create(direct.width * direct.height);
    // A scan length equal to the width packs the rows back to back, giving the same row-major
    // layout as the direct decoder's pixel array, so one byte comparison covers every pixel.
    streamed->getRGB(pixels, 0, direct.width, 0, 0, direct.width, direct.height);
    if (std::memcmp(pixels->elements, direct.pixels->elements,
                    sizeof(int) * static_cast<std::size_t>(pixels->length)))
        std::abort();
    return 0;
}
