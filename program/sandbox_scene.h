#pragma once
// The "sandbox" diagnostic scene: a few objects, a tween, a sequence and two trigger areas that
// overlap while one of them moves. It shows the engine core at work with nothing of the game.
namespace lh {
void RegisterSandboxScene();
}  // namespace lh
