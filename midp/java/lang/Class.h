#pragma once
// Class: the profile's way to open a named resource, reached as
// `getClass()->getResourceAsStream(name)` on any object. A Class knows no class and
// has no identity: getClass() makes a new one on every call.

#include "com/velmora/memory/Reference.h"
#include "java/io/InputStream.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"

namespace java::lang {

class Class : public Object {
public:
    // Always null.
    virtual com::velmora::memory::Reference<String> getName();
    // A bundle resource: getResourceAsStream(name, true).
    virtual com::velmora::memory::Reference<java::io::InputStream>
    getResourceAsStream(com::velmora::memory::Reference<String> name);
    // The file's input stream, or null when it does not exist.
    virtual com::velmora::memory::Reference<java::io::InputStream>
    getResourceAsStream(com::velmora::memory::Reference<String> name, bool isResource);
    virtual com::velmora::memory::Reference<java::io::InputStream> getResourceAsStream(const char16_t* name);
};

} // namespace java::lang
