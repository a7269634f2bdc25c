#pragma once
// The reading operations of a data stream, as a second interface of DataInputStream.
// Not an Object: it has no count of its own and is never held by a reference; the
// stream that implements it is. See DataInputStream.h for the behaviour.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"

namespace java::lang {
class String;
}

namespace java::io {

class DataInput {
public:
    virtual bool readBoolean() = 0;
    virtual std::int8_t readByte() = 0;
    virtual char16_t readChar() = 0;
    virtual int readFully(com::velmora::memory::ArrayReference<std::int8_t> b) = 0;
    virtual int readFully(com::velmora::memory::ArrayReference<std::int8_t> b, int off, int len) = 0;
    virtual std::int32_t readInt() = 0;
    virtual std::int64_t readLong() = 0;
    virtual std::int16_t readShort() = 0;
    virtual int readUnsignedByte() = 0;
    virtual int readUnsignedShort() = 0;
    virtual com::velmora::memory::Reference<java::lang::String> readUTF() = 0;
    virtual int skipBytes(int n) = 0;

protected:
    ~DataInput() = default;
};

} // namespace java::io
