#pragma once
// Scene changes of the game. Screens change scene only here, by a name of app/scene_names.h.
#include <string>

namespace lh {

namespace SceneFlow {
// Fade to black, the new scene, fade back in. A scene this build lacks is refused with an error line.
void Go(const std::string& scene);
// The new scene at the next frame, without the fade: diagnostic screens that rebuild themselves.
void Swap(const std::string& scene);
// Whether this build has the scene (screens hide the ways to the ones it lacks).
bool Has(const std::string& scene);
// Whether a change started by Go is still fading out (screens ignore clicks meanwhile).
bool LoadingNow();
// Where the credits go back to when they end; "" is the main menu.
std::string& NeedBackTo();
}  // namespace SceneFlow

}  // namespace lh
