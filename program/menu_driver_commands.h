#pragma once
// Driver commands of the front door: `scene` (the active scene, whether a change is under way and
// the scenes entered so far), `profiles` and `text` (typing into the focused field).
namespace lh {

class World;

// Starts recording the scenes the world enters; the program calls it before the first scene.
void RecordSceneHistory(World& world);
void RegisterMenuDriverCommands();

}  // namespace lh
