#pragma once
// The "table" diagnostic scene: one level's rounds on a board, played by mouse the way a level
// plays (fresh stock, shuffle, banner, fly-in, automatic first turn), without the level controller.
namespace lh {
void RegisterTableScene();
}  // namespace lh
