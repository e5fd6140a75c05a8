#pragma once

#include "platform/engine/gpu/gl_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/// Gives each drawing test the one GL context of the test program. When none can be made the test fails and
/// says why, so a broken driver never passes for a green run.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (context || !failure.empty()) return;
        try {
            context = std::make_unique<engine::GlContext>();
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    void SetUp() override {
        ASSERT_TRUE(context) << "Cannot draw: " << failure << " (set SDL_VIDEODRIVER=offscreen for Mesa's EGL)";
    }

    static inline std::unique_ptr<engine::GlContext> context;
    static inline std::string failure;
};
