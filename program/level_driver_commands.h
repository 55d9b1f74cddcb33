#pragma once
// Driver commands of the level scene: "autoplay" (the bot plays the running level to its end) and
// "set-level" (the level the next "level" scene plays) (docs/driver.md).
namespace lh {
void RegisterLevelDriverCommands();
}  // namespace lh
