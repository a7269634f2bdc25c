// Data streams over outside bytes (record stores, bundle files): the first byte picks
// the reads, the rest is the stream. Also converts every decoded text to UTF-8 and
// back, which must give the same units wherever no unpaired surrogate was replaced.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "java/io/ByteArrayInputStream.h"
#include "java/io/DataInputStream.h"
#include "java/lang/String.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::io::ByteArrayInputStream;
using java::io::DataInputStream;
using java::lang::String;

namespace {

bool hasSurrogate(const Reference<String>& s) {
    for (std::int32_t i = 0; i < s->length(); ++i) {
        if (s->charAt(i) >= 0xD800 && s->charAt(i) <= 0xDFFF)
            return true;
    }
    return false;
}

void checkUtf8(const Reference<String>& s) {
    Reference<String> back = String::fromUtf8(s->toUtf8());
    if (!hasSurrogate(s) && !back->equals(s))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > (1 << 20))
        return 0;
    std::uint8_t plan = data[0];
    auto bytes = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(size - 1));
    if (size > 1)
        std::memcpy(bytes->elements, data + 1, size - 1);

    // The raw bytes as UTF-8 text (file names and font text cross this way).
    checkUtf8(String::fromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)));

    Reference<DataInputStream> in(new DataInputStream(new ByteArrayInputStream(bytes)));
    for (int step = 0; step < 64 && in->available() > 0; ++step) {
        switch ((plan >> (step % 4 * 2)) & 3) {
        case 0: {
            Reference<String> text = in->readUTF();
            if (text)
                checkUtf8(text);
            break;
        }
        case 1: {
            auto chunk = ArrayReference<std::int8_t>::create(in->readUnsignedByte());
            in->readFully(chunk);
            break;
        }
        case 2:
            in->readInt();
            in->readShort();
            break;
        default:
            in->readLong();
            in->skipBytes(in->readByte());
            break;
        }
    }
    return 0;
}
