#pragma once
// Installs the test backends of the platform layer for the life of a test: a virtual
// run loop (with its virtual clock) and temporary bundle and documents directories.

#include "platform/Files.h"
#include "platform/RunLoop.h"

namespace testing_support {

class VirtualPlatform {
public:
    VirtualPlatform() {
        host::RunLoop::install(&loop);
        host::Files::install(&files);
    }
    ~VirtualPlatform() {
        host::Files::install(nullptr);
        host::RunLoop::install(nullptr);
    }
    VirtualPlatform(const VirtualPlatform&) = delete;
    VirtualPlatform& operator=(const VirtualPlatform&) = delete;

    double now() const { return loop.clock().now(); }
    // Writes a file into the bundle directory.
    void addResource(const std::string& name, const std::string& bytes);

    host::VirtualRunLoop loop;
    host::TempFiles files;
};

} // namespace testing_support
