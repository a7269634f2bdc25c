#pragma once
// Big-endian numbers, booleans and modified UTF-8 text written to another output
// stream, byte by byte through its write(int). No buffering and no error reports,
// except that writeUTF refuses text whose encoding exceeds the 65,535 bytes its
// count can say: it then writes nothing and returns -1.
//
// Closing (or destroying the last reference) flushes and closes the wrapped stream,
// once. A closed data stream writes nothing.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/io/DataOutput.h"
#include "java/io/OutputStream.h"

namespace java::io {

class DataOutputStream : public OutputStream, public DataOutput {
public:
    explicit DataOutputStream(com::velmora::memory::Reference<OutputStream> out);
    ~DataOutputStream() override;

    void close() override;
    void flush() override;
    void write(com::velmora::memory::ArrayReference<std::int8_t> b) override;
    void write(com::velmora::memory::ArrayReference<std::int8_t> b, int off, int len) override;
    void write(int value) override;

    void writeBoolean(bool v) override;
    void writeByte(int v) override;
    void writeChar(int v) override;
    // Two bytes per UTF-16 unit, high byte first.
    void writeChars(com::velmora::memory::Reference<java::lang::String> s) override;
    void writeInt(std::int32_t v) override;
    void writeLong(std::int64_t v) override;
    void writeShort(int v) override;
    // One- to three-byte forms per UTF-16 unit (U+0000 as one 0 byte, surrogates one
    // by one) behind a 16-bit byte count. Returns the bytes written, or -1 (and
    // writes nothing) when the forms take more than 65,535 bytes.
    int writeUTF(com::velmora::memory::Reference<java::lang::String> s) override;

    static constexpr int MAX_UTF_BYTES = 65535;

protected:
    com::velmora::memory::Reference<OutputStream> out;
};

} // namespace java::io
