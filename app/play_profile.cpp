#include "app/play_profile.h"

#include <memory>

#include "app/main_controller.h"
#include "engine/base/log.h"

namespace lh {

Player* EnsurePlayProfile() {
    Main* m = Main::main();
    if (!m) return nullptr;
    if (Player* p = m->Player()) return p;
    // A level opened without the menus plays with a first profile, made on first start.
    if (m->Config.UseOnlyEditorPlayer) {
        m->EditorPlayer = std::make_shared<lh::Player>("Player");
        return m->EditorPlayer.get();
    }
    if (!m->SaveData.AddPlayer("Player")) return nullptr;
    Debug::Log("A first profile was made for play");
    m->Save();
    return m->Player();
}

}  // namespace lh
