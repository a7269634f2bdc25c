#pragma once
// The request-method names of the profile's HTTP connection. The system has no
// connection code; the names exist because the profile defines them, and nothing
// reads them.

#include "com/velmora/memory/Reference.h"

namespace java::lang {
class String;
}

namespace javax::microedition::io {

class HttpConnection {
public:
    static com::velmora::memory::Reference<java::lang::String> HEAD;
    static com::velmora::memory::Reference<java::lang::String> GET;
    static com::velmora::memory::Reference<java::lang::String> POST;
};

} // namespace javax::microedition::io
