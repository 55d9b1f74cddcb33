/*
 * Keeps a level's running figures and folds many levels into one total. CountAttemptStart raises
 * the attempt count, and CountAttemptEnd later merges the AttemptResult into the same record.
 * Fewest serves both the single record and the total, so -1 means "no win yet" in each.
 */
#include "app/level_statistics.h"

#include <algorithm>

namespace lh {

namespace {
// The smaller of two "fewest" values where -1 means none yet.
template <class T>
T Fewest(T kept, T candidate) {
    // Fewest(-1, 7) gives 7, Fewest(7, 4) gives 4 and Fewest(7, -1) keeps 7.
    if (candidate < 0) return kept;
    return kept < 0 ? candidate : std::min(kept, candidate);
}
}  // namespace

float LevelStatistics::WinRate() const {
    // Wins are capped at Attempts, so a record with 5 wins in 4 attempts still gives 1.
    return Attempts > 0 ? static_cast<float>(std::min(Wins, Attempts)) / static_cast<float>(Attempts) : 0.0f;
}

void LevelStatistics::Fields(RecordVisitor& v) {
    v.Field("level", level);
    v.Field("Attempts", Attempts);
    v.Field("Wins", Wins);
    v.Field("BestScore", BestScore);
    v.Field("BestCombo", BestCombo);
    v.Field("FewestStock", FewestStock);
    v.Field("FastestWin", FastestWin);
    v.Field("Undos", Undos);
    v.Field("Boosters", Boosters);
    v.Extras(Extras);
}

void AttemptResult::Fields(RecordVisitor& v) {
    v.Field("Won", Won);
    v.Field("Score", Score);
    v.Field("MaxCombo", MaxCombo);
    v.Field("StockUsed", StockUsed);
    v.Field("Seconds", Seconds);
    v.Field("Undos", Undos);
    v.Field("Boosters", Boosters);
}

void CountAttemptStart(LevelStatistics& stats) { ++stats.Attempts; }

void CountAttemptEnd(LevelStatistics& stats, const AttemptResult& r) {
    stats.BestScore = std::max(stats.BestScore, r.Score);
    stats.BestCombo = std::max(stats.BestCombo, r.MaxCombo);
    stats.Undos += std::max(0, r.Undos);
    stats.Boosters += std::max(0, r.Boosters);
    // A lost attempt still counts for the bests, undos and boosters above; only a win touches the
    // rest.
    if (!r.Won) return;
    ++stats.Wins;
    // Zero is a real result here, while a negative value would be dropped by Fewest as "none".
    stats.FewestStock = Fewest(stats.FewestStock, std::max(0, r.StockUsed));
    stats.FastestWin = Fewest(stats.FastestWin, std::max(0.0f, r.Seconds));
}

// An empty list gives zero counts and -1 for both "fewest" values. Extras are not merged.
LevelStatistics TotalStatistics(const std::vector<LevelStatistics>& levels) {
    LevelStatistics total;
    total.level = 0;
    for (const LevelStatistics& s : levels) {
        total.Attempts += s.Attempts;
        total.Wins += s.Wins;
        total.BestScore = std::max(total.BestScore, s.BestScore);
        total.BestCombo = std::max(total.BestCombo, s.BestCombo);
        total.FewestStock = Fewest(total.FewestStock, s.FewestStock);
        total.FastestWin = Fewest(total.FastestWin, s.FastestWin);
        total.Undos += s.Undos;
        total.Boosters += s.Boosters;
    }
    return total;
}

}  // namespace lh
