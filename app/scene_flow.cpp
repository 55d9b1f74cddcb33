#include "app/scene_flow.h"

#include "app/loading_screen.h"
#include "engine/scene/world.h"

namespace lh {

void SceneFlow::Go(const std::string& scene) { LoadingScreen::LoadLevel(scene); }

void SceneFlow::Swap(const std::string& scene) { World::Current().LoadScene(scene); }

bool SceneFlow::Has(const std::string& scene) { return SceneRegistry::Has(scene); }

bool SceneFlow::LoadingNow() { return LoadingScreen::LoadingNow; }

std::string& SceneFlow::NeedBackTo() { return LoadingScreen::NeedBackTo; }

}  // namespace lh
