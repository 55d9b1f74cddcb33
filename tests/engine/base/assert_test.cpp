/*
 * Checks that LH_ASSERT logs one full line when its condition fails, aborts only where
 * AssertAborts is true, and does not build its message when the condition holds. The captured log
 * is read directly, except in the death tests, which match what a child process writes to stderr.
 */
#include "engine/base/assert.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.h"

namespace lh {
namespace {

struct AssertTest : ::testing::Test {
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::ClearCaptured();
    }
    void TearDown() override { Debug::SetEchoToStderr(true); }
};

int HalveAssertLine = 0;

// Sets reached past the assertion: a release build runs on past a broken invariant.
int Halve(int n, int& reached) {
    // Both statements share a line so that __LINE__ equals the line the assertion reports;
    // splitting them would break the expected text.
    HalveAssertLine = __LINE__; LH_ASSERT(n % 2 == 0, "Halve takes even numbers, got " + std::to_string(n));
    reached = 1;
    return n / 2;
}

TEST_F(AssertTest, ABrokenInvariantLogsFileLineMessageAndConditionThenAbortsOnlyInDebug) {
    int reached = 0;
    if (AssertAborts) {
        // SetUp() turned the echo off, so it is turned on again inside the dying statement;
        // otherwise there would be no text to match.
        EXPECT_DEATH((Debug::SetEchoToStderr(true), Halve(3, reached)), "Halve takes even numbers, got 3");
        return;
    }
    EXPECT_EQ(Halve(3, reached), 1);
    EXPECT_EQ(reached, 1) << "a release build goes on";
    ASSERT_EQ(Debug::Captured().size(), 1u);
    EXPECT_EQ(Debug::Captured()[0].level, LogLevel::Error);
    // The file is named from the project's top, whatever folder the build ran in.
    EXPECT_EQ(Debug::Captured()[0].text, "Assertion failed at tests/engine/base/assert_test.cpp:" +
                                             std::to_string(HalveAssertLine) +
                                             ": Halve takes even numbers, got 3 (n % 2 == 0)");
}

TEST_F(AssertTest, AHoldingInvariantLogsNothingAndNeverBuildsItsMessage) {
    int built = 0;
    auto message = [&] {
        ++built;
        return std::string("unused");
    };
    int reached = 0;
    EXPECT_EQ(Halve(4, reached), 2);
    LH_ASSERT(reached == 1, message());
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(Debug::Captured().empty());
}

TEST_F(AssertTest, TheAbortingPathWritesItsLineBeforeStopping) {
    // Passing true takes the aborting path in every build. The parentheses are escaped because the
    // pattern is a regular expression.
    EXPECT_DEATH((Debug::SetEchoToStderr(true), AssertFailed("ok", "broken", "x.cpp", 7, true)),
                 "Assertion failed at x.cpp:7: broken \\(ok\\)");
}

}  // namespace
}  // namespace lh
