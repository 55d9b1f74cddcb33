// Registration of the game's scenes and templates with the engine.
#include "app/program.h"
#include "engine/gallery_scene.h"
#include "engine/sandbox_scene.h"
#include "engine/widgets_scene.h"

namespace lh {
void RegisterGame() {
    RegisterSandboxScene();
    RegisterGalleryScene();
    RegisterWidgetsScene();
}
}  // namespace lh
