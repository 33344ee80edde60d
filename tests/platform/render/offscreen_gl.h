#pragma once
// A hidden window with a GL context on SDL's offscreen driver, for tests that
// draw. Without any GL at all the tests skip, except under CI=true, where a
// missing context is a failure: CI must prove the renderer works.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/window/window.h"

namespace testing_support {

inline bool RunningInCi() {
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

// Opens the window or explains why not; the caller skips or fails with the reason.
inline std::unique_ptr<engine::Window> OpenOffscreenWindow(int width, int height, std::string& error) {
    engine::Window::ChooseVideoDriver(true);
    auto window = std::make_unique<engine::Window>();
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    if (!window->Open(options, error)) return nullptr;
    return window;
}

}  // namespace testing_support

// Inside a test body or SetUp: skip or fail when no GL context can be had.
#define REQUIRE_GL_WINDOW(window, width, height)                                                             \
    do {                                                                                                     \
        std::string glError_;                                                                                \
        window = testing_support::OpenOffscreenWindow(width, height, glError_);                              \
        if (!window) {                                                                                       \
            if (testing_support::RunningInCi()) FAIL() << "no OpenGL context under CI=true: " << glError_;   \
            GTEST_SKIP() << "no OpenGL context can be had here (" << glError_ << "); drawing is not tested"; \
        }                                                                                                    \
    } while (0)
