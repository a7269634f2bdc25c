#pragma once
// Loader: turns a bundle resource, or a range of a byte array, into scene objects.
// PNG data (by its signature) becomes one RGBA Image2D with the PNG's pixels; anything
// else must be an M3G file (M3GFile), whose root objects are returned, preceded by its
// external references. An external reference names another bundle resource, loaded
// the same way.
//
// A rejected load returns null and keeps nothing it made; errorKey() and
// errorMessage() then say why, until the next load. Keys: "missing" (no such
// resource), "identifier" (neither M3G nor PNG, or under 12 bytes), "png" (the PNG
// does not decode), "budget" (the objects would need more memory than the load's
// budget), "truncated", "compression", "section length", "stored length",
// "section size", "inflate", "checksum", "object length", "index", "class",
// "null", "count", "enumeration", "parent", "depth", "track", "keyframes",
// "reference" (an external reference that is not a plain bundle name, names a file
// being loaded, nests deeper than 4, gives no object or is itself rejected).
//
// The memory budget (64 MiB unless set) is shared by a load and the files it
// references. Loading needs no GL context.

#include <cstdint>
#include <string>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/String.h"
#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::m3g {

class Loader {
public:
    using ObjectArray = com::velmora::memory::ArrayReference<com::velmora::memory::Reference<Object3D>>;

    static const std::uint8_t M3G_FILE_IDENTIFIER[12];
    static const std::uint8_t PNG_FILE_IDENTIFIER[8];
    // Files an external reference may nest through (the top-level file not counted).
    static constexpr int kMaxNesting = 4;

    Loader() = delete;

    static ObjectArray load(com::velmora::memory::Reference<java::lang::String> name);
    static ObjectArray load(com::velmora::memory::ArrayReference<std::int8_t> data, std::int32_t offset,
                            std::int32_t length);

    // Why the last load was rejected (null and empty after a load that succeeded).
    static const char* errorKey();
    static const std::string& errorMessage();
    // What the last load that succeeded passed over in a file it took (bytes after an
    // M3G file's TotalFileSize, which are not read), or empty.
    static const std::string& notice();
    // The memory budget of each top-level load; 0 restores the default.
    static void setMemoryBudget(std::int64_t bytes);

    // Why `name` cannot be loaded as an external reference now (not a plain bundle
    // name, a file being loaded, too deep), or empty when it can.
    static std::string checkReference(const std::string& name);
};

} // namespace javax::microedition::m3g
