#pragma once
// Installs the test backends of the platform layer for the life of a test: a virtual
// run loop (with its virtual clock), temporary bundle and documents directories, and a
// browser that only records what it is asked to open.

#include "platform/Browser.h"
#include "platform/Files.h"
#include "platform/RunLoop.h"

namespace testing_support {

class VirtualPlatform {
public:
    VirtualPlatform() {
        host::RunLoop::install(&loop);
        host::Files::install(&files);
        host::Browser::install(&browser);
    }
    ~VirtualPlatform() {
        host::Browser::install(nullptr);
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
    host::RecordingBrowser browser;
};

} // namespace testing_support
