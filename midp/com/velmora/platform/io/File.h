#pragma once
// File: a name resolved to a read-only bundle resource or to a writable file in the
// documents folder (host::Files gives both directories).
//
// One leading "/" of the name is dropped. The rest must be one plain file name:
// empty names, ".", "..", names with "/" or a 0 unit are refused (the path stays null,
// `exists` is false, `read` and `write` return null), so no name reaches outside the
// two folders.

#include "com/velmora/memory/Reference.h"
#include "java/io/InputStream.h"
#include "java/io/OutputStream.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"
#include "platform/Files.h"

namespace com::velmora::platform::io {

class File : public java::lang::Object {
public:
    File(memory::Reference<java::lang::String> name, bool isResource);

    bool exists();
    // For a documents file: whether it is there, or UNKNOWN when the system will not
    // say (host::Files::failure says why). A refused name is MISSING.
    host::Files::Presence presence();
    // A new FileInputStream over the file, or null when it does not exist.
    memory::Reference<java::io::InputStream> read();
    // A new FileOutputStream, or null for a resource or a refused name. Creates a
    // missing file; without append the file starts empty.
    memory::Reference<java::io::OutputStream> write(bool append);

    memory::Reference<java::lang::String> name;
    // Null for a bundle resource that does not exist and for a refused name.
    memory::Reference<java::lang::String> path;
    bool isResource;
};

} // namespace com::velmora::platform::io
