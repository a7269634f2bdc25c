#include "javax/microedition/rms/RecordStore.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "com/velmora/platform/io/File.h"
#include "com/velmora/platform/io/FileOutputStream.h"
#include "com/velmora/platform/io/FileSystem.h"
#include "java/io/InputStream.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/rms/RecordStoreFile.h"
#include "platform/Files.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using com::velmora::platform::io::File;
using com::velmora::platform::io::FileOutputStream;
using java::lang::String;
using java::lang::StringBuffer;

namespace javax::microedition::rms {

namespace {

using Bytes = std::vector<std::uint8_t>;

Reference<String> withSuffix(Reference<String> name, const char16_t* suffix) {
    Reference<StringBuffer> text(new StringBuffer(16));
    text->append(name);
    text->append(suffix);
    return text->toString();
}

Reference<File> documentsFile(Reference<String> name) {
    return Reference<File>(new File(name, false));
}

// The file's bytes, up to the largest size the layout can describe; false when the
// file cannot be opened or a read fails before its size is reached.
bool readWhole(File& file, Bytes& out) {
    Reference<java::io::InputStream> in = file.read();
    if (!in)
        return false;
    std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(std::max(in->available(), 0)),
                                             RecordStoreFile::MAX_FILE_SIZE);
    ArrayReference<std::int8_t> block = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(want));
    std::size_t got = 0;
    while (got < want) {
        int n = in->read(block, static_cast<int>(got), static_cast<int>(want - got));
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    auto* data = reinterpret_cast<const std::uint8_t*>(block->elements);
    out.assign(data, data + got);
    return got == want;
}

// Writes `bytes` to a temporary file beside `file`, syncs it and renames it over
// `file`. On failure the temporary file is removed and `file` is as it was.
bool replaceWhole(File& file, const Bytes& bytes) {
    if (!file.path)
        return false;
    Reference<File> temp = documentsFile(withSuffix(file.name, u".tmp"));
    if (!temp->path)
        return false;
    const std::string tempPath = temp->path->toUtf8();
    bool ok;
    {
        Reference<FileOutputStream> out(new FileOutputStream(temp->path, false));
        if (!out->isOpen())
            return false;
        auto n = static_cast<std::int32_t>(bytes.size());
        ArrayReference<std::int8_t> block = ArrayReference<std::int8_t>::create(n);
        std::memcpy(block->elements, bytes.data(), bytes.size());
        out->write(block, 0, n);
        out->sync();
        out->close();
        ok = !out->failed();
    }
    host::Files& files = host::Files::current();
    if (ok)
        ok = files.replace(tempPath, file.path->toUtf8());
    if (!ok)
        files.remove(tempPath);
    return ok;
}

// The caller's record, data[offset .. offset + numBytes), in `out`; false (and an
// abort in checked builds for a caller's mistake) when the range is not in the array
// or the layout cannot hold a record of that length.
bool recordOf(const ArrayReference<std::int8_t>& data, std::int32_t offset, std::int32_t numBytes,
              std::span<const std::uint8_t>& out) {
    if (numBytes < 0 || numBytes > RecordStoreFile::MAX_RECORD_LENGTH)
        return false;
    out = {};
    if (numBytes == 0)
        return true;
    KROX_CHECK_NOT_NULL(data.get());
    if (!data)
        return false;
    KROX_CHECK_RANGE(offset, static_cast<std::int64_t>(offset) + numBytes, data->length);
    if (offset < 0 || static_cast<std::int64_t>(offset) + numBytes > data->length)
        return false;
    out = {reinterpret_cast<const std::uint8_t*>(data->elements + offset),
           static_cast<std::size_t>(numBytes)};
    return true;
}

} // namespace

RecordStore::RecordStore(Reference<String> storeName, Reference<String> fileName, bool createIfNecessary,
                         std::int32_t numRecords)
    : storeName(storeName), fileName(fileName), createIfNecessary(createIfNecessary), numRecords(numRecords) {
}

RecordStore::~RecordStore() {
    fileName = nullptr;
    storeName = nullptr;
}

Reference<RecordStore> RecordStore::openRecordStore(Reference<String> recordStoreName,
                                                    bool createIfNecessary) {
    if (!recordStoreName)
        return nullptr;
    Reference<String> fileName = withSuffix(recordStoreName, u".rs");
    Reference<File> file = documentsFile(fileName);
    if (!file->path)
        return nullptr;

    Bytes bytes;
    if (!readWhole(*file, bytes)) {
        // A file that exists but cannot be read is not replaced by an empty store, nor
        // is one the system will not say is missing.
        if (!createIfNecessary || file->presence() != host::Files::Presence::MISSING)
            return nullptr;
        if (static_cast<long long>(com::velmora::platform::io::FileSystem::getFreeSpace()) <= 0)
            return nullptr;
        bytes.assign(1, 0);
        if (!replaceWhole(*file, bytes))
            return nullptr;
    }
    RecordStoreFile contents(std::move(bytes));
    // A damaged file counts the records it really holds, not its count byte.
    Reference<RecordStore> store(
        new RecordStore(recordStoreName, fileName, createIfNecessary, contents.present()));
    store->damaged = !contents.whole();
    return store;
}

Reference<RecordStore> RecordStore::createRecordStore(Reference<String> recordStoreName,
                                                      ArrayReference<std::int8_t> data, std::int32_t offset,
                                                      std::int32_t numBytes) {
    std::span<const std::uint8_t> record;
    if (!recordStoreName || !recordOf(data, offset, numBytes, record))
        return nullptr;
    Reference<String> fileName = withSuffix(recordStoreName, u".rs");
    Reference<File> file = documentsFile(fileName);
    if (!file->path || file->presence() != host::Files::Presence::MISSING)
        return nullptr;
    if (static_cast<long long>(com::velmora::platform::io::FileSystem::getFreeSpace()) <= 0)
        return nullptr;
    Bytes whole;
    if (!RecordStoreFile::encode({&record, 1}, whole) || !replaceWhole(*file, whole))
        return nullptr;
    return Reference<RecordStore>(new RecordStore(recordStoreName, fileName, true, 1));
}

long long RecordStore::getSizeAvailable() {
    return static_cast<long long>(com::velmora::platform::io::FileSystem::getFreeSpace());
}

std::int32_t RecordStore::getRecord(std::int32_t recordId, ArrayReference<std::int8_t> buffer,
                                    std::int32_t offset) {
    if (recordId < 1)
        return 0;
    Bytes bytes;
    readWhole(*documentsFile(fileName), bytes);
    RecordStoreFile contents(std::move(bytes));
    if (recordId > contents.present())
        return -1;
    std::span<const std::uint8_t> record = contents.record(recordId);
    const auto length = static_cast<std::int32_t>(record.size());

    KROX_CHECK_NOT_NULL(buffer.get());
    if (!buffer)
        return length;
    KROX_CHECK_RANGE(offset, offset, buffer->length);
    if (offset < 0 || offset >= buffer->length)
        return length;
    std::int32_t n = std::min(length, buffer->length - offset);
    std::memcpy(buffer->elements + offset, record.data(), static_cast<std::size_t>(n));
    return length;
}

bool RecordStore::setRecord(std::int32_t recordId, ArrayReference<std::int8_t> newData, std::int32_t offset,
                            std::int32_t numBytes) {
    std::span<const std::uint8_t> record;
    if (recordId < 1 || !recordOf(newData, offset, numBytes, record))
        return false;

    // The other records are written back from what is read now: a store that exists
    // but cannot be read whole is not rewritten from a part of it.
    Reference<File> file = documentsFile(fileName);
    Bytes old;
    if (!readWhole(*file, old) && file->presence() != host::Files::Presence::MISSING)
        return false;
    RecordStoreFile contents(std::move(old));

    // Another store object of the same name may have added records meanwhile; a count
    // byte that promises more than the file holds is not believed.
    const std::int32_t known = std::max(numRecords, contents.present());
    const std::int32_t count = recordId > known ? known + 1 : known;
    if (count > RecordStoreFile::MAX_RECORDS)
        return false;
    std::vector<std::span<const std::uint8_t>> records(static_cast<std::size_t>(count));
    for (std::int32_t id = 1; id <= contents.present() && id <= count; ++id)
        records[static_cast<std::size_t>(id - 1)] = contents.record(id);
    // Records this object wrote that the file no longer holds are written empty.
    records[static_cast<std::size_t>(std::min(recordId, count) - 1)] = record;

    Bytes bytes;
    if (!RecordStoreFile::encode(records, bytes) || !replaceWhole(*file, bytes))
        return false;
    numRecords = count;
    damaged = false;
    return true;
}

std::int32_t RecordStore::addRecord(ArrayReference<std::int8_t> data, std::int32_t offset,
                                    std::int32_t numBytes) {
    std::int32_t id = numRecords + 1;
    return setRecord(id, data, offset, numBytes) ? id : -1;
}

} // namespace javax::microedition::rms
