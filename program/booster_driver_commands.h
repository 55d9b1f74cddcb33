#pragma once
// Driver commands of the booster bar: "boosters" (the bar's kinds) and "use-booster" (presses a
// kind's button, then its Use button when the panel offers one) (docs/driver.md).
namespace lh {
void RegisterBoosterDriverCommands();
}  // namespace lh
