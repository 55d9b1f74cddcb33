// Test-wide set-up: keep the debug log off standard error (tests read it through the capture).
#include <gtest/gtest.h>

#include "engine/base/log.h"

namespace {
class QuietLog : public ::testing::Environment {
public:
    void SetUp() override { lh::Debug::SetEchoToStderr(false); }
};
const auto* const registered = ::testing::AddGlobalTestEnvironment(new QuietLog);
}  // namespace
