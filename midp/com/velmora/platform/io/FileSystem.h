#pragma once
// FileSystem: the free space of the documents folder's file system.

#include <cstdint>

namespace com::velmora::platform::io {

class FileSystem {
public:
    FileSystem() = delete;
    // Bytes free for the documents folder; 0 when unknown.
    static std::uint64_t getFreeSpace();
};

} // namespace com::velmora::platform::io
