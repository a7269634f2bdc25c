#pragma once
// Gives GL tests a current headless OpenGL ES context (Mesa's surfaceless EGL with
// llvmpipe). The context is made once per test program, installed as
// host::GLContext::current() and kept to the end, so the runtime's GL state cache
// stays true across tests.

#include <gtest/gtest.h>

#include <string>

#include "platform/HeadlessGLContext.h"

namespace krox::test {

// The program's context, or null with the reason in `error`.
host::HeadlessGLContext* headlessGL(std::string* error = nullptr);

// Fixture base: fails the test with the reason when no context can be made, and
// makes the context current and installed before each test.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    host::HeadlessGLContext& context() { return *context_; }

private:
    host::HeadlessGLContext* context_ = nullptr;
};

} // namespace krox::test
