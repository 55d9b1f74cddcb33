#pragma once
namespace lh {
// The scene "level" and the background templates "Prefabs/Backgrounds/bk1".."bk10".
void RegisterLevelScene();
}  // namespace lh
