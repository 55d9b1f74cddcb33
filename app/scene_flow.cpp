/*
 * Runs a scene change as a chain: Go starts the fade to black, its callback loads the scene, and a
 * coroutine then fades back in.
 */
#include "app/scene_flow.h"

#include "app/main_controller.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace lh {

namespace {
bool loadingNow = false;

Task FadeBackIn() {
    // The load takes effect at the next frame, so the fade waits one frame to uncover the new
    // scene.
    co_await NextFrame();
    if (Main* m = Main::main()) m->FadeOutBlack(nullptr);
}
}  // namespace

void SceneFlow::Go(const std::string& scene) {
    Main* m = Main::main();
    World& w = World::Current();
    if (!SceneRegistry::Has(scene)) {
        Debug::LogError("Scene '" + scene + "' is not part of this build");
        return;
    }
    if (!m) {
        w.LoadScene(scene);
        return;
    }
    m->SetBlockedUITickCount(0.8f);
    // The callback runs later, so it asks the handle again whether the controller still exists.
    Handle<Main> handle(m);
    loadingNow = true;
    m->FadeInBlack([handle, scene] {
        loadingNow = false;
        World::Current().LoadScene(scene);
        if (Main* c = handle.Get()) c->StartSequence(FadeBackIn());
    });
}

void SceneFlow::Swap(const std::string& scene) { World::Current().LoadScene(scene); }

bool SceneFlow::Has(const std::string& scene) { return SceneRegistry::Has(scene); }

bool SceneFlow::LoadingNow() { return loadingNow; }

std::string& SceneFlow::NeedBackTo() {
    static std::string backTo;
    return backTo;
}

}  // namespace lh
