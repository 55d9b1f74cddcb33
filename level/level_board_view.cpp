/*
 * Finds whose diamonds a level pays into and where an object, on the canvas or in the world, sits
 * in world space.
 */
#include "level/level_board_view.h"

#include "app/main_controller.h"
#include "engine/scene/camera.h"
#include "engine/ui/ui.h"
#include "engine/scene/world.h"

namespace lh {

LevelBoardView& LevelBoard() {
    static LevelBoardView view;
    return view;
}

PlayerSaveData* LevelBoardView::CurrentPurse() const {
    // An explicit purse wins before the world is consulted, so it needs no running scene.
    if (Purse) return Purse;
    if (!World::CurrentOrNull()) return nullptr;
    Main* m = Main::main();
    lh::Player* p = m ? m->Player() : nullptr;
    return p ? &p->SaveData : nullptr;
}

Vec3 LevelBoardView::WorldPointOf(GameObject* obj) {
    if (!obj) return {};
    if (Ui::CanvasOf(obj)) {
        Rect r = Ui::ScreenRectOf(obj);
        return Camera::Main().ScreenToWorld({r.x + r.w / 2, r.y + r.h / 2});
    }
    return obj->Position();
}

}  // namespace lh
