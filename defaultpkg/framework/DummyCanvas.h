#pragma once
// DummyCanvas: no data, no instances; only its place in the class-initialisation order.

namespace defaultpkg {

class DummyCanvas final {
public:
    DummyCanvas() = delete;

    static bool __initialized;
    static void __clinit() { __initialized = true; }
    static void __clfinalize() { __initialized = false; }
};

} // namespace defaultpkg
