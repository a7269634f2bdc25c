#pragma once
// Prints lines of text to an output stream, as UTF-8 ending in '\n' (a console shows
// them as they are). Not itself an output stream: it writes through a data stream
// that it makes over the one it is given. Destroying it flushes and closes that
// chain. Errors of the stream below are not reported.

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"

namespace java::lang {
class String;
}

namespace java::io {

class DataOutputStream;
class OutputStream;

class PrintStream : public java::lang::Object {
public:
    explicit PrintStream(com::velmora::memory::Reference<OutputStream> out);
    ~PrintStream() override;

    // The text as UTF-8 and a '\n'; a null reference prints "null".
    void println(com::velmora::memory::Reference<java::lang::String> s);

private:
    com::velmora::memory::Reference<DataOutputStream> out_;
};

} // namespace java::io
