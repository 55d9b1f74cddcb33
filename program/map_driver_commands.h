#pragma once
// The driver's commands of the story map: "map" (decorations, story step, open dialog) and "buy".
namespace lh {

void RegisterMapDriverCommands();

}  // namespace lh
