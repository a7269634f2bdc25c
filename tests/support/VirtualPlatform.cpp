/*
 * Puts test resources, as named files, into the bundle directory of the temporary files backend.
 */
#include "support/VirtualPlatform.h"

namespace testing_support {

void VirtualPlatform::addResource(const std::string& name, const std::string& bytes) {
    auto out = files.openWrite(files.bundleDirectory() + "/" + name, false);
    out->write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

} // namespace testing_support
