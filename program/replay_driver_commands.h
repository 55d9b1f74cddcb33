#pragma once
// Driver commands of replays and statistics: replay, stats-level.
namespace lh {
void RegisterReplayDriverCommands();
}  // namespace lh
