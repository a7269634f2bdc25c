#pragma once
// Big-endian numbers, booleans, byte runs and modified UTF-8 text read from another
// input stream. No buffering: each operation is a few reads of the wrapped stream, so
// at the end of data the number reads give what the wrapped stream's -1 makes of them
// (readByte -1, readUnsignedByte 255, readInt -1 when its last byte is missing...).
//
// readFully and readUTF notice the end: readFully returns -1 when the data ends
// before the array part is filled (the bytes that did arrive are stored, the rest
// keep their old values), readUTF returns null when its count or its bytes are cut
// short.
//
// Closing (or destroying the last reference) closes the wrapped stream, once. A
// closed data stream reads as ended.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/io/DataInput.h"
#include "java/io/InputStream.h"

namespace java::io {

class DataInputStream : public InputStream, public DataInput {
public:
    explicit DataInputStream(com::velmora::memory::Reference<InputStream> in);
    ~DataInputStream() override;

    int available() override;
    void close() override;
    int read() override;
    int read(com::velmora::memory::ArrayReference<std::int8_t> b) override;
    int read(com::velmora::memory::ArrayReference<std::int8_t> b, int off, int len) override;
    long long skip(long long n) override;

    bool readBoolean() override;
    std::int8_t readByte() override;
    char16_t readChar() override;
    // len (0 for an empty request), or -1 when the data ends first.
    int readFully(com::velmora::memory::ArrayReference<std::int8_t> b) override;
    int readFully(com::velmora::memory::ArrayReference<std::int8_t> b, int off, int len) override;
    // The wrapped stream's readFastInt.
    std::int32_t readInt() override;
    std::int64_t readLong() override;
    std::int16_t readShort() override;
    int readUnsignedByte() override;
    int readUnsignedShort() override;
    // A 16-bit byte count and that many bytes of modified UTF-8; null at the end of
    // data. Forms cut off by the count decode with their missing bytes as 0.
    com::velmora::memory::Reference<java::lang::String> readUTF() override;
    // The text of n bytes of modified UTF-8 as readUTF decodes it (the M3G reader's
    // strings use the same decoding).
    static com::velmora::memory::Reference<java::lang::String> decodeModifiedUtf8(const std::uint8_t* bytes,
                                                                                  int n);
    int skipBytes(int n) override;

protected:
    com::velmora::memory::Reference<InputStream> in;
    InputStream* inStream; // the same stream, uncounted; null once closed
};

} // namespace java::io
