#pragma once
namespace lh {
// The application's driver commands: "save", "settings", "dialogs".
void RegisterAppDriverCommands();
}  // namespace lh
