// Test-wide set-up: keep the debug log off standard error (tests read it through the capture).
#include <gtest/gtest.h>

#include "app/game_content.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/gfx/text.h"

namespace {
class QuietLog : public ::testing::Environment {
public:
    void SetUp() override {
        lh::Debug::SetEchoToStderr(false);
        // The folders follow the game's name, as in the program (LANTERN_HOLLOW_DATA_DIR in tests).
        lh::Files::SetAppName(lh::kGameFolderName);
    }
    // Tests that measure text open the fonts once and leave them open: close them before the
    // leak check at exit.
    void TearDown() override { lh::TextSystem::Shutdown(); }
};
const auto* const registered = ::testing::AddGlobalTestEnvironment(new QuietLog);
}  // namespace
