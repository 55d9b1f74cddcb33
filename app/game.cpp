// Registration of the game's scenes and templates with the engine.
#include "app/dialogs_scene.h"
#include "app/driver_commands.h"
#include "app/program.h"
#include "app/shared_dialogs.h"
#include "core/card_driver_commands.h"
#include "core/table_scene.h"
#include "engine/gallery_scene.h"
#include "level/autoplay.h"
#include "level/level_scene.h"
#include "engine/sandbox_scene.h"
#include "engine/widgets_scene.h"

namespace lh {
// Calls each module's own register function, for scenes, shared dialogs and driver commands alike.
// A scene or command set with a register function of this kind joins the game through a call added
// here.
void RegisterGame() {
    RegisterSandboxScene();
    RegisterGalleryScene();
    RegisterWidgetsScene();
    RegisterSharedDialogs();
    RegisterAppDriverCommands();
    RegisterDialogsScene();
    RegisterTableScene();
    RegisterCardDriverCommands();
    RegisterLevelScene();
    RegisterLevelDriverCommands();
}
}  // namespace lh
