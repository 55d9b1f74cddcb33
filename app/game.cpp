// Registration of the game's scenes and templates with the engine.
#include "app/program.h"
#include "engine/sandbox_scene.h"

namespace lh {
void RegisterGame() { RegisterSandboxScene(); }
}  // namespace lh
