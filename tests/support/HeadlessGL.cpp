/*
 * Makes the headless context once, on the first call, and keeps it and any failure reason in
 * statics for the whole program, so every GL fixture reuses and installs the same context.
 */
#include "support/HeadlessGL.h"

#include <memory>

namespace krox::test {

host::HeadlessGLContext* headlessGL(std::string* error) {
    static std::string reason;
    static std::unique_ptr<host::HeadlessGLContext> context = host::HeadlessGLContext::create(&reason);
    if (!context && error)
        *error = reason;
    return context.get();
}

void GLTest::SetUp() {
    std::string error;
    context_ = headlessGL(&error);
    ASSERT_NE(context_, nullptr) << error;
    ASSERT_TRUE(context_->makeCurrent());
    host::GLContext::install(context_);
}

} // namespace krox::test
