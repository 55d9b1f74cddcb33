/*
 * Measures a level in two ways and reports the result as JSON or text. AnalyzeLevel first has
 * SearchRounds load each round onto a throwaway board and search it exactly, then lets the
 * autoplay bot play a series of seeded deals through the level scene. The bot's winning scores go
 * to ProposeThresholds, and everything ends up in one LevelAnalysis that the two formatters only
 * read. Both halves reseed the shared random generator, so the seed decides the deals.
 */
#include "editor/level_analyzer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <numeric>

#include "app/main_controller.h"
#include "app/play_profile.h"
#include "app/scene_names.h"
#include "core/card_board.h"
#include "core/level_files.h"
#include "core/table_search.h"
#include "engine/base/random.h"
#include "engine/scene/world.h"
#include "level/autoplay.h"

namespace lh {

std::optional<std::array<int, 3>> ProposeThresholds(std::vector<int> winScores) {
    if (winScores.empty()) return std::nullopt;
    // Best score first. Wins of 400, 300, 200 and 100 give s1 = 99, s2 = winScores[2] = 200 and s3
    // = winScores[1] = 300: all four beat the first, two beat the second, one beats the third. The
    // halves round up, so five wins aim at three and two scores. A single win of 500 gives 499
    // three times.
    std::sort(winScores.begin(), winScores.end(), std::greater<>());
    const size_t n = winScores.size();
    // The k best scores lie strictly above the k-th next one (ties share their star).
    auto under = [&](size_t k) { return k < n ? winScores[k] : winScores.back() - 1; };
    int s1 = std::max(0, winScores.back() - 1);
    // Each threshold is at least the one before it, so ties cannot put them out of order.
    int s2 = std::max(s1, under((n + 1) / 2));
    int s3 = std::max(s2, under((n + 3) / 4));
    return std::array<int, 3>{s1, s2, s3};
}

std::vector<RoundAnalysis> SearchRounds(World& world, int level, const AnalyzerSettings& settings) {
    std::vector<RoundAnalysis> out;
    for (std::string_view suffix : kRoundSuffixes) {
        // Reseeded for each round, so a round's deal does not depend on how much randomness the
        // rounds before it used.
        Random::Seed(settings.Seed);
        GameObject* o = world.CreateObject("AnalyzerBoard");
        auto* board = o->AddComponent<CardBoard>();
        board->EnsurePileParents();
        bool loaded = board->Load(level, std::string(suffix), true);
        if (loaded) {
            board->ShuffleStock();
            // The trigger areas report overlaps at the next fixed steps.
            world.Advance(0.05f);
            SearchResult r = SearchTable(CaptureTable(*board), {settings.StateBudget});
            RoundAnalysis a;
            a.SubLevel = std::string(suffix);
            a.States = r.States;
            a.BudgetSpent = r.BudgetSpent;
            // Any other outcome leaves Clearable empty, which the reports keep apart from a proven
            // false.
            if (r.Outcome == SearchOutcome::Cleared) a.Clearable = true;
            if (r.Outcome == SearchOutcome::Impossible) a.Clearable = false;
            a.MinStock = r.MinStock;
            out.push_back(a);
        }
        // The board goes whether or not it loaded. The first suffix that fails to load then ends
        // the list, so later suffixes are not tried after a gap.
        world.Destroy(o);
        world.AdvanceFrames(1);
        if (!loaded) break;
    }
    return out;
}

LevelAnalysis AnalyzeLevel(World& world, int level, const AnalyzerSettings& settings) {
    LevelAnalysis a;
    a.Level = level;
    a.Rounds = SearchRounds(world, level, settings);
    a.Found = !a.Rounds.empty();
    if (!a.Found) return a;
    int stock = 0;
    bool all = true;
    for (const RoundAnalysis& r : a.Rounds) {
        // An undecided round counts as not clearable here, so the level gets a stock total only
        // when each round was proven clearable.
        all = all && r.Clearable.value_or(false);
        stock += r.MinStock;
    }
    if (all) a.MinStock = stock;

    // Hint bubbles would pause the first deal only (they show once per player): none at all.
    Main* m = Main::main();
    const bool showHelp = m && m->SaveData.ShowHelp;
    if (m) m->SaveData.ShowHelp = false;
    std::vector<int> scores, wins;
    for (int deal = 0; deal < settings.Deals; ++deal) {
        // Deal 0 uses the seed itself, deal 1 the next number: seed 1 with 20 deals plays seeds 1
        // to 20, and any one of them can be repeated alone.
        Random::Seed(settings.Seed + static_cast<uint64_t>(deal));
        Player* p = EnsurePlayProfile();
        // Leaving by break rather than return keeps the ShowHelp restore below on the path. Deals
        // counts only the deals played to the end.
        if (!p) break;
        p->SaveData.ActiveLevel = level;
        // The unlocked level is only ever raised, so analyzing an early level takes no progress
        // away.
        if (p->SaveData.UnlockedLevel < level) p->SaveData.UnlockedLevel = level;
        // Every deal starts as a first visit: no cards already found.
        p->SaveData.SpecialCardsAlreadyFound.clear();
        if (!world.LoadSceneNow(SceneNames::Level)) break;
        AutoplayResult r = Autoplay(world);
        bool won = r.Result == "completed";
        // A lost deal counts under 0 stars whatever the result says, and the clamp keeps the index
        // inside the four slots.
        int stars = won ? std::clamp(r.Stars, 0, 3) : 0;
        ++a.Stars[static_cast<size_t>(stars)];
        scores.push_back(r.Score);
        if (won) wins.push_back(r.Score);
        ++a.Deals;
    }
    if (m) m->SaveData.ShowHelp = showHelp;
    if (a.Deals > 0) {
        // A fraction from 0 to 1: 12 wins in 20 deals give 0.6. The average and worst scores
        // include lost deals; the proposed thresholds use wins only.
        a.WinRate = static_cast<double>(wins.size()) / a.Deals;
        a.AverageScore = std::accumulate(scores.begin(), scores.end(), 0.0) / static_cast<double>(scores.size());
        a.WorstScore = *std::min_element(scores.begin(), scores.end());
    }
    a.ProposedThresholds = ProposeThresholds(wins);
    return a;
}

std::string AnalysisJson(const LevelAnalysis& a) {
    nlohmann::ordered_json j;
    j["level"] = a.Level;
    j["found"] = a.Found;
    // Set to an array up front, so a level that was not found gives [] and not null.
    j["rounds"] = nlohmann::ordered_json::array();
    for (const RoundAnalysis& r : a.Rounds) {
        nlohmann::ordered_json round;
        round["subLevel"] = r.SubLevel;
        round["clearable"] = r.Clearable ? nlohmann::ordered_json(*r.Clearable) : nlohmann::ordered_json(nullptr);
        round["states"] = r.States;
        round["budgetSpent"] = r.BudgetSpent;
        // A negative count means no answer and is written as null.
        round["minStock"] = r.MinStock >= 0 ? nlohmann::ordered_json(r.MinStock) : nlohmann::ordered_json(nullptr);
        j["rounds"].push_back(round);
    }
    j["deals"] = a.Deals;
    j["winRate"] = a.WinRate;
    j["stars"] = a.Stars;
    j["minStock"] = a.MinStock ? nlohmann::ordered_json(*a.MinStock) : nlohmann::ordered_json(nullptr);
    j["averageScore"] = a.AverageScore;
    j["worstScore"] = a.WorstScore;
    j["proposedThresholds"] =
        a.ProposedThresholds ? nlohmann::ordered_json(*a.ProposedThresholds) : nlohmann::ordered_json(nullptr);
    return j.dump();
}

std::string AnalysisText(const LevelAnalysis& a) {
    std::string out = "Level " + std::to_string(a.Level) + (a.Found ? "" : ": not found") + "\n";
    for (const RoundAnalysis& r : a.Rounds) {
        std::string name = r.SubLevel.empty() ? "a" : r.SubLevel;
        // The empty case must be tested first, since the later branches read the value inside
        // Clearable.
        std::string verdict = !r.Clearable ? (r.BudgetSpent ? "gave up (state budget)" : "cannot tell")
                              : *r.Clearable ? "clearable, " + std::to_string(r.MinStock) + " stock cards"
                                             : "impossible";
        out += "  round " + name + ": " + verdict + " (" + std::to_string(r.States) + " states)\n";
    }
    if (a.Deals > 0) {
        char line[200];
        std::snprintf(line, sizeof line, "  bot: %d deals, %.0f%% won, stars 0/1/2/3: %d/%d/%d/%d, average %.0f, worst %d\n",
                      a.Deals, a.WinRate * 100, a.Stars[0], a.Stars[1], a.Stars[2], a.Stars[3], a.AverageScore,
                      a.WorstScore);
        out += line;
    }
    if (a.ProposedThresholds)
        out += "  proposed stars: " + std::to_string((*a.ProposedThresholds)[0]) + " / " +
               std::to_string((*a.ProposedThresholds)[1]) + " / " + std::to_string((*a.ProposedThresholds)[2]) + "\n";
    return out;
}

}  // namespace lh
