#pragma once
// The scene "cemetery", built in code: the map and its decorations, the store slots, the buttons
// and every dialog the map opens.
namespace lh {

void RegisterCemeteryScene();

}  // namespace lh
