/*
 * Decodes a store file in one pass, keeping its bytes and each present record's offset and length
 * so that record() returns views into them. encode checks the layout's limits before touching out,
 * then writes the count, lengths and bytes in id order.
 */
#include "javax/microedition/rms/RecordStoreFile.h"

#include "com/velmora/memory/Checks.h"

namespace javax::microedition::rms {

RecordStoreFile::RecordStoreFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    if (bytes_.empty())
        return;
    // The count byte is taken as signed, so 0x80 to 0xFF would be negative and count as no
    // records.
    count_ = static_cast<std::int8_t>(bytes_[0]);
    if (count_ < 0)
        count_ = 0;
    std::size_t at = 1;
    for (std::int32_t id = 1; id <= count_; ++id) {
        if (bytes_.size() - at < 2)
            return;
        auto length = static_cast<std::int16_t>((bytes_[at] << 8) | bytes_[at + 1]);
        at += 2;
        if (length < 0)
            return;
        std::size_t there = bytes_.size() - at;
        // A record that is cut off keeps what is there: a length of 10 with 4 bytes left stores 4
        // and stops reading.
        std::size_t n = static_cast<std::size_t>(length) < there ? static_cast<std::size_t>(length) : there;
        records_.push_back({at, n});
        at += n;
        if (n < static_cast<std::size_t>(length))
            return;
    }
    // This is reached only when every counted record was complete. The raw byte check keeps a
    // one-byte file with a negative count, clamped to 0, from reading as whole.
    whole_ = bytes_[0] < 0x80 && at == bytes_.size();
}

std::span<const std::uint8_t> RecordStoreFile::record(std::int32_t id) const {
    KROX_CHECK_INDEX(id - 1, present());
    const Extent& e = records_[static_cast<std::size_t>(id - 1)];
    return {bytes_.data() + e.offset, e.length};
}

bool RecordStoreFile::encode(std::span<const std::span<const std::uint8_t>> records,
                             std::vector<std::uint8_t>& out) {
    if (records.size() > static_cast<std::size_t>(MAX_RECORDS))
        return false;
    std::size_t size = 1;
    for (const auto& r : records) {
        if (r.size() > static_cast<std::size_t>(MAX_RECORD_LENGTH))
            return false;
        size += 2 + r.size();
    }
    out.clear();
    out.reserve(size);
    out.push_back(static_cast<std::uint8_t>(records.size()));
    for (const auto& r : records) {
        out.push_back(static_cast<std::uint8_t>(r.size() >> 8));
        out.push_back(static_cast<std::uint8_t>(r.size()));
        out.insert(out.end(), r.begin(), r.end());
    }
    return true;
}

} // namespace javax::microedition::rms
