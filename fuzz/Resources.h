#pragma once
// Bundle resources for the fuzz targets: the input written as a file of the bundle
// directory of the installed test file system (host::TempFiles).

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Files.h"

namespace fuzz_support {

inline void writeResource(const std::string& name, const std::uint8_t* bytes, std::size_t n) {
    host::Files& files = host::Files::current();
    auto out = files.openWrite(files.bundleDirectory() + "/" + name, false);
    out->write(bytes, static_cast<std::int64_t>(n));
    out->close();
}

inline void writeResource(const std::string& name, const std::string& bytes) {
    writeResource(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace fuzz_support
