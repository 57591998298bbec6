// A fixture for tests of ENGINE_ASSERT: each case runs on a fresh engine with a handler that
// throws, so FailureOf(call) gives the message of the assert the call fails ("" when it passes)
// and the call stops there, leaving things as they were.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

struct AssertFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct AssertCatcher : ::testing::Test {
    void SetUp() override {
        engine::Engine::Reset();
        engine::SetAssertHandler([](std::string_view message, const char*, int) {
            throw AssertFailure(std::string(message));
        });
    }
    void TearDown() override {
        engine::SetAssertHandler(nullptr);
        engine::Engine::Reset();
    }
    // The message of the assert `call` fails, or "" when it passes.
    template <class F>
    static std::string FailureOf(F call) {
        try {
            call();
        } catch (const AssertFailure& failure) {
            return failure.what();
        }
        return "";
    }
};
