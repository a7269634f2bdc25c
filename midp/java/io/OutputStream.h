#pragma once
// The base of every byte output stream. Subclasses provide the single-byte write;
// the array forms write byte by byte through it unless a subclass overrides them.
// Nothing is reported: write errors are the subclass's to ignore or record.
//
// Subclasses that override one `write` overload bring the others back into scope
// with `using OutputStream::write;`.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "java/lang/Object.h"

namespace java::io {

class OutputStream : public java::lang::Object {
public:
    virtual void close();
    virtual void flush();
    // write(b, 0, b.length).
    virtual void write(com::velmora::memory::ArrayReference<std::int8_t> b);
    // b[off] .. b[off + len - 1] in ascending order through write(int); nothing when
    // len <= 0.
    virtual void write(com::velmora::memory::ArrayReference<std::int8_t> b, int off, int len);
    // The low 8 bits of value.
    virtual void write(int value) = 0;
};

} // namespace java::io
