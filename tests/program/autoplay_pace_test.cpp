// The bot at a quick pace, through the whole program's driver.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace lh {
namespace {
using json = nlohmann::json;

// At 40 game seconds a frame-second one frame is two thirds of a second: level 1's first hint
// bubble opens in the frame of a press the bot chose before it. That refused press must not mark
// the card as one that does nothing, or the bot turns level 1's endless stock until it gives up.
TEST(AutoplayPaceTest, LevelOneFinishesAtAQuickPaceAsAtTheDefaultOne) {
    for (const char* speed : {"8", "40"}) {
        SCOPED_TRACE(std::string("speed ") + speed);
        test::TempDir data;
        const std::vector<std::string> lines{
            R"({"cmd":"seed","value":11})",
            R"({"cmd":"set-level","level":1})",
            R"({"cmd":"load","scene":"level"})",
            R"({"cmd":"advance","seconds":4})",
            std::string(R"({"cmd":"autoplay","speed":)") + speed + "}",
        };
        std::vector<json> answers = test::RunProgram(data, lines);
        ASSERT_EQ(answers.size(), lines.size());
        const json& a = answers.back();
        EXPECT_EQ(a["result"], "completed") << a.dump();
        EXPECT_EQ(a["cardsLeft"], 0);
        EXPECT_LT(a["gameSeconds"].get<double>(), 600);
    }
}

}  // namespace
}  // namespace lh
