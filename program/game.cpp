// Registration of the game's scenes and templates with the engine.
#include "program/dialogs_scene.h"
#include "program/driver_commands.h"
#include "program/program.h"
#include "app/name_check.h"
#include "menus/shared_dialogs.h"
#include "core/card_template.h"
#include "meta/cemetery_scene.h"
#include "meta/credits.h"
#include "program/booster_driver_commands.h"
#include "program/card_driver_commands.h"
#include "program/help_driver_command.h"
#include "program/keys_driver_commands.h"
#include "program/level_driver_commands.h"
#include "program/map_driver_commands.h"
#include "program/menu_driver_commands.h"
#include "app/loading_screen.h"
#include "menus/main_menu.h"
#include "menus/publisher_splash.h"
#include "menus/startup_scenes.h"
#include "program/replay_driver_commands.h"
#include "level/statistics_scene.h"
#include "program/table_scene.h"
#include "program/gallery_scene.h"
#include "level/level_scene.h"
#include "level/effects/effect_templates.h"
#include "program/sandbox_scene.h"
#include "program/services_driver_commands.h"
#include "program/widgets_scene.h"
#include "editor/editor_scene.h"
#include "services/game_services.h"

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
    RegisterGameServices();
    RegisterServicesDriverCommands();
    RegisterLoadingScene();
    RegisterStartupScenes();
    RegisterPublisherSplashScene();
    RegisterMainMenuScene();
    RegisterMenuDriverCommands();
    RegisterStatisticsScene();
    RegisterKeysDriverCommands();
    RegisterReplayDriverCommands();
    // A name nobody registers shows at start-up, not when a player first reaches it.
    CheckNamesInDevelopmentBuild();
}
}  // namespace lh
