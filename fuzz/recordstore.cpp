// Record-store files from outside (a damaged or foreign save): decoding must stay
// within the bytes, never promise more records than the count, and the records it
// returns must encode and decode back to themselves.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "javax/microedition/rms/RecordStoreFile.h"

using javax::microedition::rms::RecordStoreFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > RecordStoreFile::MAX_FILE_SIZE)
        return 0;
    RecordStoreFile file(std::vector<std::uint8_t>(data, data + size));
    if (file.count() < 0 || file.count() > RecordStoreFile::MAX_RECORDS || file.present() > file.count())
        std::abort();

    std::vector<std::span<const std::uint8_t>> records;
    std::size_t total = file.present() > 0 ? 1 : 0;
    for (std::int32_t id = 1; id <= file.present(); ++id) {
        std::span<const std::uint8_t> r = file.record(id);
        if (r.size() > static_cast<std::size_t>(RecordStoreFile::MAX_RECORD_LENGTH))
            std::abort();
        total += 2 + r.size();
        records.push_back(r);
    }
    if (total > size)
        std::abort();

    std::vector<std::uint8_t> encoded;
    if (!RecordStoreFile::encode(records, encoded))
        std::abort();
    RecordStoreFile again(encoded);
    if (again.count() != file.present() || again.present() != file.present())
        std::abort();
    for (std::int32_t id = 1; id <= file.present(); ++id) {
        std::span<const std::uint8_t> a = file.record(id), b = again.record(id);
        if (a.size() != b.size() || !std::equal(a.begin(), a.end(), b.begin()))
            std::abort();
    }
    return 0;
}
