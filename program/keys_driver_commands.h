#pragma once
// Driver command of the table by keyboard: focus.
namespace lh {
void RegisterKeysDriverCommands();
}  // namespace lh
