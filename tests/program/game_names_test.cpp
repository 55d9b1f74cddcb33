// The real game registers every scene and template name its code asks for.
#include <gtest/gtest.h>

#include "app/name_check.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "program/program.h"

namespace lh {
namespace {

TEST(GameNames, TheGameRegistersEveryNameItAsksFor) {
    FakeOs os;
    os.DevelopmentBuild = true;
    SetOs(&os);
    Debug::SetEchoToStderr(false);
    Debug::ClearCaptured();
    RegisterGame();
    EXPECT_FALSE(Debug::HasLine("nobody registers it", LogLevel::Error));
    EXPECT_EQ(ReportUnregisteredNames(AskedNames()), std::vector<std::string>{});
    SetOs(nullptr);
}

}  // namespace
}  // namespace lh
