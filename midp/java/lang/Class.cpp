/*
 * Opens a named resource by building a platform File from the name and the resource flag and
 * returning the stream that File's read() gives; the one-argument String and char16_t* forms both
 * take the resource case.
 */
#include "java/lang/Class.h"

#include "com/velmora/platform/io/File.h"

using com::velmora::memory::Reference;

namespace java::lang {

Reference<String> Class::getName() {
    return nullptr;
}

Reference<java::io::InputStream> Class::getResourceAsStream(Reference<String> name) {
    return getResourceAsStream(name, true);
}

Reference<java::io::InputStream> Class::getResourceAsStream(Reference<String> name, bool isResource) {
    Reference<com::velmora::platform::io::File> file(new com::velmora::platform::io::File(name, isResource));
    return file->read();
}

Reference<java::io::InputStream> Class::getResourceAsStream(const char16_t* name) {
    return getResourceAsStream(Reference<String>(new String(name)));
}

} // namespace java::lang
