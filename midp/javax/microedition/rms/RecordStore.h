#pragma once
// RecordStore: persistent, numbered byte records, one small file per store in the
// documents folder (the store's name + ".rs", layout in RecordStoreFile.h). The
// store keeps no file open and no record in memory: every write reads the whole file
// and writes it again, every read reads the file afresh. Records are never deleted.
//
// Writes are atomic: the new file goes to a temporary file beside it (name + ".tmp"),
// is synced to the disk and then renamed over the old one, so a failure or a crash at
// any point leaves either the old store or the new one. A write that fails, or that
// the layout cannot hold (a 128th record, a record over 32767 bytes), is reported
// (setRecord false, addRecord -1) and leaves the store as it was; so does a write
// when the existing file cannot be read whole at that moment.
//
// A failure of the files below leaves its reason in host::Files::failure().
//
// Store names are plain file names: one leading "/" is dropped, and a name that would
// reach outside the documents folder ("/" inside, "..") opens no store. A damaged
// file (see RecordStoreFile: empty, a negative count, records missing or cut off,
// bytes left over) opens anyway, says so (isDamaged), is never written by opening it,
// and reads what is really there: its records are those present, missing ones read
// as -1, a record cut off by the end of the file reads short. The first write over it
// writes exactly those records (and the new one), so the file is whole again.
//
// Two store objects of one name are not coordinated; a write never writes fewer
// records than the file or the object holds.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"

namespace javax::microedition::rms {

class RecordStore : public java::lang::Object {
public:
    // Opens the store, creating it empty when it is missing and `createIfNecessary`
    // is set. Null when it is missing and not to be created, when the name is refused,
    // when the documents file system reports no free space for a new store, or when
    // the new file cannot be written.
    static com::velmora::memory::Reference<RecordStore>
    openRecordStore(com::velmora::memory::Reference<java::lang::String> recordStoreName,
                    bool createIfNecessary);
    // Makes the missing store `recordStoreName` holding one record, data[offset ..
    // offset + numBytes), in one write: the file appears whole or not at all, never as
    // an empty store. Null when the file is there (or the system will not say), when
    // the name is refused, when the documents file system reports no free space, when
    // the layout cannot hold the record, or when the write fails.
    static com::velmora::memory::Reference<RecordStore>
    createRecordStore(com::velmora::memory::Reference<java::lang::String> recordStoreName,
                      com::velmora::memory::ArrayReference<std::int8_t> data, std::int32_t offset,
                      std::int32_t numBytes);

    // Only openRecordStore makes stores.
    RecordStore(com::velmora::memory::Reference<java::lang::String> storeName,
                com::velmora::memory::Reference<java::lang::String> fileName, bool createIfNecessary,
                std::int32_t numRecords);
    ~RecordStore() override;

    // Nothing to do: the file is complete after every write.
    void closeRecordStore() {}
    std::int32_t getNumRecords() const { return numRecords; }
    // The file was damaged when the store was opened (and has not been written since).
    bool isDamaged() const { return damaged; }
    // Free bytes of the documents file system; the same for every store.
    long long getSizeAvailable();

    // Copies record `recordId` into `buffer` from `offset`, as much as fits, and
    // returns the record's length (bytes after the record are never copied). 0 for an
    // id below 1 and -1 for a record the file does not hold; the buffer is then
    // unchanged. The offset must lie within the buffer.
    std::int32_t getRecord(std::int32_t recordId, com::velmora::memory::ArrayReference<std::int8_t> buffer,
                           std::int32_t offset);
    // Replaces record `recordId` with newData[offset .. offset + numBytes), or appends
    // it as the next record when `recordId` is past the last one. False, with the store
    // unchanged, when the write fails, when the layout cannot hold the result, or for
    // an id below 1.
    bool setRecord(std::int32_t recordId, com::velmora::memory::ArrayReference<std::int8_t> newData,
                   std::int32_t offset, std::int32_t numBytes);
    // Appends a record; its id, or -1 when it could not be written.
    std::int32_t addRecord(com::velmora::memory::ArrayReference<std::int8_t> data, std::int32_t offset,
                           std::int32_t numBytes);

    com::velmora::memory::Reference<java::lang::String> storeName;
    com::velmora::memory::Reference<java::lang::String> fileName;
    bool createIfNecessary;
    std::int32_t numRecords;
    bool damaged = false;
};

} // namespace javax::microedition::rms
