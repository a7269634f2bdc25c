#pragma once
// The console sink behind System::out and System::err: every byte goes to the C
// library's standard output or standard error. Nothing is reported; closing does
// nothing but flush, and flushing leaves buffering to the C library.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "java/io/OutputStream.h"

namespace com::velmora::platform::io {

class SystemOutStream : public java::io::OutputStream {
public:
    explicit SystemOutStream(bool toStandardError);

    void close() override;
    void flush() override;
    void write(com::velmora::memory::ArrayReference<std::int8_t> b) override;
    void write(com::velmora::memory::ArrayReference<std::int8_t> b, int off, int len) override;
    // The low 8 bits of value.
    void write(int value) override;

private:
    bool toStandardError;
};

} // namespace com::velmora::platform::io
