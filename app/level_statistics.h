#pragma once
// The player's statistics of one level, kept in the save: attempts, wins, the best score and
// combo, the fewest stock cards and the fastest time of a win, and the undos and boosters spent.
// An attempt is counted when the level starts and its end once, whatever ends it.
#include <string>
#include <vector>

#include "engine/base/record.h"

namespace lh {

struct LevelStatistics {
    int level = -1;  // the lookup key; 0 in a total over levels
    int Attempts = 0;
    int Wins = 0;
    int BestScore = 0;
    int BestCombo = 0;
    int FewestStock = -1;   // stock cards turned in the best win; -1 before a win
    float FastestWin = -1;  // seconds of play; -1 before a win
    int Undos = 0;
    int Boosters = 0;
    JsonExtras Extras;

    // Wins per attempt, 0 to 1 (0 before an attempt).
    float WinRate() const;
    void Fields(RecordVisitor& v);
};

// What one attempt ended with.
struct AttemptResult {
    bool Won = false;
    int Score = 0;
    int MaxCombo = 0;
    int StockUsed = 0;
    float Seconds = 0;
    int Undos = 0;
    int Boosters = 0;

    void Fields(RecordVisitor& v);
    bool operator==(const AttemptResult&) const = default;
};

void CountAttemptStart(LevelStatistics& stats);
void CountAttemptEnd(LevelStatistics& stats, const AttemptResult& result);
// Every level together: sums, best of bests, the fewest stock and the fastest win of any level.
LevelStatistics TotalStatistics(const std::vector<LevelStatistics>& levels);

}  // namespace lh
