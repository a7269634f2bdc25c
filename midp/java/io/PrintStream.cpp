/*
 * Prints lines by converting a String to UTF-8 plus a newline. The bytes are written as one array
 * through a DataOutputStream created over the given stream.
 */
#include "java/io/PrintStream.h"

#include <cstring>
#include <string>

#include "com/velmora/memory/ArrayReference.h"
#include "java/io/DataOutputStream.h"
#include "java/lang/String.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace java::io {

PrintStream::PrintStream(Reference<OutputStream> out) : out_(new DataOutputStream(out)) {}

PrintStream::~PrintStream() {
    // DataOutputStream::close also flushes and closes the stream below it, then drops it, so the
    // calls here reach the whole chain.
    out_->flush();
    out_->close();
}

void PrintStream::println(Reference<java::lang::String> s) {
    std::string line = s ? s->toUtf8() : std::string("null");
    line += '\n';
    auto bytes = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(line.size()));
    std::memcpy(bytes->elements, line.data(), line.size());
    out_->write(bytes, 0, bytes->length);
}

} // namespace java::io
