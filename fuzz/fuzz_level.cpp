// Level files: the input as a packaged round (read leniently), as a packaged configuration, and
// as a designer's round in a levels folder (read strictly); each level read is then built onto
// the piles the way the board does.
#include "fuzz_support.h"

#include "core/level_files.h"
#include "engine/base/files.h"

using namespace lh;

namespace {
constexpr std::string_view kRound =
    R"({"Background":1,"Mesa":[{"CardType":0,"CardNumber":1,"Position":{"x":0,"y":0,"z":0}},)"
    R"({"CardType":0,"CardNumber":-1,"Flipped":true,"Position":{"x":66,"y":-70,"z":-0.5}}]})";
constexpr std::string_view kConfig = R"({"Level":1,"TotalCards":2,"Score1Star":100})";

void Build(int level) {
    LevelRounds rounds;
    if (!PreLoadLevel(level, rounds, false)) return;
    for (CardBoardSave* round : {&rounds.LevelA, &rounds.LevelB}) {
        BoardPiles piles;
        LevelLoadContext context;
        context.Level = level;
        context.Playing = true;
        FinishLevelLoading(*round, piles, context, true);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::BeginInput();
    const std::string_view input = fuzz::Text(data, size);
    const std::string packaged = fuzz::FreshFolder("res");
    const std::string levels = Files::Join(packaged, "levels");
    const std::string designer = fuzz::FreshFolder("mine");
    Files::CreateFolder(levels);
    Files::SetResourceDir(packaged);
    Resources::SetOverride("Levels", designer);

    fuzz::Write(Files::Join(levels, "001.cfg.txt"), kConfig);
    fuzz::Write(Files::Join(levels, "001.txt"), input);
    fuzz::Write(Files::Join(levels, "001b.txt"), input);
    fuzz::Write(Files::Join(levels, "002.cfg.txt"), input);
    fuzz::Write(Files::Join(levels, "002.txt"), kRound);
    fuzz::Write(Files::Join(levels, "003.cfg.txt"), kConfig);
    fuzz::Write(Files::Join(levels, "003.txt"), kRound);
    fuzz::Write(Files::Join(designer, "003.txt"), input);
    fuzz::Write(Files::Join(designer, "003b.txt"), input);
    for (int level = 1; level <= 3; ++level) Build(level);
    (void)LevelAvailable(3);
    Resources::SetOverride("Levels", "");
    return 0;
}
