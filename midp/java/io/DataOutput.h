#pragma once
// The writing operations of a data stream, as a second interface of DataOutputStream.
// Not an Object: it has no count of its own and is never held by a reference; the
// stream that implements it is. See DataOutputStream.h for the behaviour.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"

namespace java::lang {
class String;
}

namespace java::io {

class DataOutput {
public:
    virtual void write(com::velmora::memory::ArrayReference<std::int8_t> b) = 0;
    virtual void write(com::velmora::memory::ArrayReference<std::int8_t> b, int off, int len) = 0;
    virtual void write(int value) = 0;
    virtual void writeBoolean(bool v) = 0;
    virtual void writeByte(int v) = 0;
    virtual void writeChar(int v) = 0;
    virtual void writeChars(com::velmora::memory::Reference<java::lang::String> s) = 0;
    virtual void writeInt(std::int32_t v) = 0;
    virtual void writeLong(std::int64_t v) = 0;
    virtual void writeShort(int v) = 0;
    virtual int writeUTF(com::velmora::memory::Reference<java::lang::String> s) = 0;

protected:
    ~DataOutput() = default;
};

} // namespace java::io
