#pragma once
// RecordStoreFile: the byte layout of a record store's file, decoded and encoded in
// memory. No header, magic number, padding or checksum:
//
//   offset 0   1 byte   record count, a signed byte (0..127)
//   offset 1   2 bytes  length of record 1, big-endian signed 16-bit (0..32767)
//   offset 3   n bytes  record 1
//   ...                 each further record as its length and its bytes, in id order
//
// Decoding never fails and never reads past the bytes it is given: a count the file
// cannot back leaves the later records missing, a record cut off by the end of the
// file keeps the bytes that are there (and is the last present record), and a
// negative length ends the readable records. A missing or negative count byte reads
// as 0 records. Bytes after the counted records are not read. A file is whole when it
// is exactly its count byte and that many complete records; anything else (an empty
// file, a negative count, missing or cut-off records, bytes left over) is damaged.
//
// Encoding refuses what the layout cannot hold: more than 127 records or a record
// longer than 32767 bytes (they would read back negative).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace javax::microedition::rms {

class RecordStoreFile {
public:
    static constexpr std::int32_t MAX_RECORDS = 127;
    static constexpr std::int32_t MAX_RECORD_LENGTH = 32767;
    // The largest file the layout can describe.
    static constexpr std::size_t MAX_FILE_SIZE = 1 + MAX_RECORDS * (2 + std::size_t{MAX_RECORD_LENGTH});

    explicit RecordStoreFile(std::vector<std::uint8_t> bytes);

    // The count byte (0 when it is missing or negative).
    std::int32_t count() const { return count_; }
    // Records 1..present() can be read; present() <= count().
    std::int32_t present() const { return static_cast<std::int32_t>(records_.size()); }
    // Whether the bytes are exactly a valid store (see above).
    bool whole() const { return whole_; }
    // The bytes of record `id`, 1 <= id <= present().
    std::span<const std::uint8_t> record(std::int32_t id) const;

    // The file holding `records` in id order; false (and `out` untouched) when the
    // layout cannot hold them.
    static bool encode(std::span<const std::span<const std::uint8_t>> records,
                       std::vector<std::uint8_t>& out);

private:
    struct Extent {
        std::size_t offset;
        std::size_t length;
    };

    std::vector<std::uint8_t> bytes_;
    std::int32_t count_ = 0;
    bool whole_ = false;
    std::vector<Extent> records_;
};

} // namespace javax::microedition::rms
