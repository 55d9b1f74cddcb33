#pragma once
// The level analyzer: for each round of a level, whether a deal of it can be cleared at all with
// the stock known (the exact search of core/table_search), and over N random deals the autoplay
// bot's win rate, stars and scores, with star thresholds proposed from them. It reads the level
// the way the game reads it and plays it through the real level scene.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lh {

class World;

struct AnalyzerSettings {
    int Deals = 20;
    uint64_t Seed = 1;
    size_t StateBudget = 1'000'000;
};

struct RoundAnalysis {
    std::string SubLevel;
    std::optional<bool> Clearable;  // none: the budget ran out, or the model cannot tell
    size_t States = 0;
    int MinStock = -1;
    bool BudgetSpent = false;
};

struct LevelAnalysis {
    int Level = 0;
    bool Found = false;
    std::vector<RoundAnalysis> Rounds;
    int Deals = 0;
    double WinRate = 0;
    std::array<int, 4> Stars{};  // deals ending with 0, 1, 2 and 3 stars
    std::optional<int> MinStock;  // the rounds' fewest stock cards together
    double AverageScore = 0;
    int WorstScore = 0;
    std::optional<std::array<int, 3>> ProposedThresholds;
};

// Thresholds from the bot's winning scores: every win earns a star, the better half two, the best
// quarter three (a star is earned by a score strictly above its threshold). None without wins.
std::optional<std::array<int, 3>> ProposeThresholds(std::vector<int> winScores);

// The exact search of each round, each on a fresh deal drawn from settings.Seed.
std::vector<RoundAnalysis> SearchRounds(World& world, int level, const AnalyzerSettings& settings);
// The whole analysis. The world must have the game registered; the current profile plays the deals.
LevelAnalysis AnalyzeLevel(World& world, int level, const AnalyzerSettings& settings);

// One JSON object on one line: level, rounds [{subLevel, clearable, states}], winRate, stars,
// minStock, averageScore, worstScore, proposedThresholds, deals.
std::string AnalysisJson(const LevelAnalysis& analysis);
// A few lines for people.
std::string AnalysisText(const LevelAnalysis& analysis);

}  // namespace lh
