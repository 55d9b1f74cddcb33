#pragma once
// The driver command "help": which tutorial hint bubble is open (docs/driver.md).
namespace lh {
void RegisterHelpDriverCommand();
}  // namespace lh
