#pragma once
// Driver commands of the card table: seed, board, stats, press-card, press-stock (docs/driver.md).
namespace lh {
void RegisterCardDriverCommands();
}  // namespace lh
