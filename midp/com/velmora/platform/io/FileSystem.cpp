/*
 * Asks host::Files for the free space on the file system that holds the documents directory.
 */
#include "com/velmora/platform/io/FileSystem.h"

#include "platform/Files.h"

namespace com::velmora::platform::io {

std::uint64_t FileSystem::getFreeSpace() {
    host::Files& files = host::Files::current();
    return files.freeSpace(files.documentsDirectory());
}

} // namespace com::velmora::platform::io
