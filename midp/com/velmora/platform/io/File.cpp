/*
 * Resolves a name to a file path in one of two host folders and opens byte streams on it. The
 * constructor normalises and checks the name, then fills `path` once; every other method works
 * only from `path` and `isResource`. A resource gets a path only if it exists at construction, so
 * later calls never ask the host about it again. A documents file gets a path whether or not it
 * exists, and its presence is asked of the host each time.
 */
#include "com/velmora/platform/io/File.h"

#include "com/velmora/platform/io/FileInputStream.h"
#include "com/velmora/platform/io/FileOutputStream.h"
#include "platform/Files.h"

using com::velmora::memory::Reference;
using java::lang::String;

namespace com::velmora::platform::io {

namespace {

// Examples: ".hidden" and "..x" are accepted; "", ".", "..", "a/b" and any name holding a 0 unit
// are refused.
bool isPlainFileName(const String& name) {
    const std::int32_t n = name.length();
    if (n == 0)
        return false;
    for (std::int32_t i = 0; i < n; ++i) {
        char16_t unit = name.charAt(i);
        if (unit == u'/' || unit == 0)
            return false;
    }
    if (name.charAt(0) == u'.' && (n == 1 || (n == 2 && name.charAt(1) == u'.')))
        return false;
    return true;
}

} // namespace

File::File(Reference<String> name, bool isResource) : isResource(isResource) {
    // Only one slash is dropped, so "/a.png" becomes "a.png", while "//a.png" becomes "/a.png" and
    // is then refused by the "/" check.
    if (name && name->length() > 0 && name->charAt(0) == u'/')
        name = name->substring(1);
    this->name = name;
    // A refused or null name leaves `path` null, which makes exists, read and write fail.
    if (!name || !isPlainFileName(*name))
        return;
    host::Files& files = host::Files::current();
    if (isResource) {
        std::string full = files.bundleDirectory() + "/" + name->toUtf8();
        if (files.exists(full))
            path = String::fromUtf8(full);
    } else if (!files.documentsDirectory().empty()) { // else no save may land in "/"
        path = String::fromUtf8(files.documentsDirectory() + "/" + name->toUtf8());
    }
}

bool File::exists() {
    if (!path)
        return false;
    // A resource with a path was found when it was constructed, so it counts as present without
    // asking the host again.
    return isResource || host::Files::current().exists(path->toUtf8());
}

host::Files::Presence File::presence() {
    if (!path)
        return host::Files::Presence::MISSING;
    if (isResource)
        return host::Files::Presence::PRESENT;
    return host::Files::current().presence(path->toUtf8());
}

Reference<java::io::InputStream> File::read() {
    if (!exists())
        return nullptr;
    Reference<FileInputStream> stream(new FileInputStream(path));
    if (!stream->isOpen())
        return nullptr;
    return stream;
}

Reference<java::io::OutputStream> File::write(bool append) {
    if (isResource || !path)
        return nullptr;
    Reference<FileOutputStream> stream(new FileOutputStream(path, append));
    if (!stream->isOpen())
        return nullptr;
    return stream;
}

} // namespace com::velmora::platform::io
