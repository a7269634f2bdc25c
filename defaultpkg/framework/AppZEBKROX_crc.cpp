// CRC-32 (ISO 3309, ITU-T V.42: the checksum of PNG chunks and zlib streams) and the
// texture key: the CRC of a texture piece list written big-endian. The table is built
// on first use.

#include "defaultpkg/framework/FrameworkLocal.h"

namespace defaultpkg {

std::int64_t AppZEBKROX::calculateCRC(Array<std::int8_t> data, std::int32_t offset, std::int32_t length) {
    if (_crcTable == nullptr) {
        _crcTable = Array<std::int32_t>::create(256);
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            _crcTable[n] = static_cast<std::int32_t>(c);
        }
    }
    if (length < 1)
        return 0;
    KROX_ASSERT(data != nullptr && offset >= 0 && length <= data->length - offset, "CRC range out of bounds");
    const std::int32_t* table = _crcTable->elements;
    const std::int8_t* bytes = data->elements + offset;
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::int32_t i = 0; i < length; ++i)
        c = static_cast<std::uint32_t>(table[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF]) ^ (c >> 8);
    return static_cast<std::int64_t>(c ^ 0xFFFFFFFFu);
}

std::int64_t AppZEBKROX::calculateChecknum(Array<std::int32_t> values) {
    std::int32_t count = values->length;
    std::int8_t* out = resourceBuffer->elements;
    for (std::int32_t i = 0; i < count; ++i) {
        auto v = static_cast<std::uint32_t>(values[i]);
        out[4 * i] = static_cast<std::int8_t>(v >> 24);
        out[4 * i + 1] = static_cast<std::int8_t>(v >> 16);
        out[4 * i + 2] = static_cast<std::int8_t>(v >> 8);
        out[4 * i + 3] = static_cast<std::int8_t>(v);
    }
    return calculateCRC(resourceBuffer, 0, 4 * count);
}

} // namespace defaultpkg
