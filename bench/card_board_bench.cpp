// The card board: loading a 40-card round, and one fixed step of a settled table of 52 cards.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/main_controller.h"
#include "core/card.h"
#include "core/card_board.h"
#include "core/card_template.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "level/table_host.h"

namespace lh {
namespace {

// A level of 40 overlapping cards in four rows, written to a scratch resources folder.
std::string WriteLevel() {
    auto dir = std::filesystem::temp_directory_path() / "lantern-board-bench";
    std::filesystem::create_directories(dir / "levels");
    std::string mesa;
    for (int i = 0; i < 40; ++i) {
        int row = i / 10, col = i % 10;
        if (!mesa.empty()) mesa += ",";
        mesa += "{\"CardType\":0,\"CardNumber\":" + std::to_string(1 + i % 13) + ",\"Flipped\":" +
                (row == 3 ? "true" : "false") + ",\"Position\":{\"x\":" + std::to_string(-585 + 130 * col + 65 * (row % 2)) +
                ",\"y\":" + std::to_string(200 - 100 * row) + ",\"z\":" + std::to_string(-(row + 1)) + "}}";
    }
    std::ofstream(dir / "levels" / "001.txt") << "{\"Background\":2,\"Mesa\":[" << mesa << "]}";
    std::ofstream(dir / "levels" / "001.cfg.txt") << "{\"Level\":1}";
    return dir.string();
}

struct BoardWorld {
    World world;
    CardBoard* board = nullptr;
    BoardWorld() {
        Debug::SetEchoToStderr(false);
        Random::Seed(7);
        RegisterCardTemplate();
        // As in play: the controller is there (without it every lookup of it walks the scene).
        Main::StartFullScreen = false;
        Main::Ensure(world);
        InstallControllerTableHost();
        board = world.CreateObject("CardBoard")->AddComponent<CardBoard>();
        world.Frame(0);
    }
};

void BM_LoadRoundOf40(benchmark::State& state) {
    std::string previous = Files::ResourceDir();
    Files::SetResourceDir(WriteLevel());
    BoardWorld w;
    for (auto _ : state) {
        bool ok = w.board->Load(1, "", true);
        benchmark::DoNotOptimize(ok);
        // The replaced actors go at the end of the frame, as in play.
        w.world.Frame(0);
    }
    state.counters["cards"] = static_cast<double>(w.board->Mesa.size() + w.board->Deck.size());
    Files::SetResourceDir(previous);
}
BENCHMARK(BM_LoadRoundOf40)->Unit(benchmark::kMicrosecond);

void BM_SettledTableFixedStep(benchmark::State& state) {
    BoardWorld w;
    CardBoard* b = w.board;
    for (int i = 0; i < 52; ++i) {
        int row = i / 13, col = i % 13;
        Card* c = b->AddCard(CardPosition::Table, CardType::Card, 1 + col, static_cast<Naipe>(row), row == 3, "", false, "");
        c->Object()->SetLocalPosition({-780.0f + 130 * col + 65 * (row % 2), 300.0f - 100 * row, -(row + 1.0f)});
    }
    for (int i = 0; i < 10; ++i) b->AddRandomCardCard();
    b->AlignCardsDeck(false);
    b->ViraCartaSeTiverNoDeck();
    b->Playing = true;
    b->PlayingTickCount = 10;
    w.world.Advance(1.0f);
    for (auto _ : state) w.world.Frame(Time::FixedDeltaTime);
    state.counters["tableCards"] = static_cast<double>(b->Mesa.size());
}
BENCHMARK(BM_SettledTableFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lh
