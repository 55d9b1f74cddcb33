#pragma once
// The statistics screen (scene "statistics") and the statistics of the current profile that other
// screens show (the level list on the map).
#include "app/level_statistics.h"

namespace lh {

void RegisterStatisticsScene();
// The current profile's statistics of a level; level 0 or less gives every level together.
// Without a profile, empty statistics.
LevelStatistics CurrentLevelStatistics(int level);

}  // namespace lh
