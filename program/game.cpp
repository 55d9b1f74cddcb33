// Registration of the game's scenes and templates with the engine.
#include "program/dialogs_scene.h"
#include "program/driver_commands.h"
#include "program/program.h"
#include "app/name_check.h"
#include "app/shared_dialogs.h"
#include "core/card_template.h"
#include "meta/cemetery_scene.h"
#include "meta/credits.h"
#include "program/booster_driver_commands.h"
#include "program/card_driver_commands.h"
#include "program/help_driver_command.h"
#include "program/level_driver_commands.h"
#include "program/map_driver_commands.h"
#include "program/table_scene.h"
#include "program/gallery_scene.h"
#include "level/level_scene.h"
#include "level/effects/effect_templates.h"
#include "program/sandbox_scene.h"
#include "program/widgets_scene.h"
#include "editor/editor_scene.h"

namespace lh {
void RegisterGame() {
    // Templates by name first: the scenes below make their actors from them.
    RegisterCardTemplate();
    RegisterEffectTemplates();
    RegisterSandboxScene();
    RegisterGalleryScene();
    RegisterWidgetsScene();
    RegisterSharedDialogs();
    RegisterAppDriverCommands();
    RegisterDialogsScene();
    RegisterTableScene();
    RegisterCardDriverCommands();
    RegisterLevelScene();
    RegisterEditorScene();
    RegisterLevelDriverCommands();
    RegisterHelpDriverCommand();
    RegisterBoosterDriverCommands();
    RegisterCemeteryScene();
    RegisterCreditsScenes();
    RegisterMapDriverCommands();
    // A name nobody registers shows at start-up, not when a player first reaches it.
    CheckNamesInDevelopmentBuild();
}
}  // namespace lh
