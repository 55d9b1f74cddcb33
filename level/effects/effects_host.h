#pragma once
// The level's answers to the card table's effect hooks (core/card_effects.h): the effect actors.
// The scenes that build a level install them, after the table's host.

namespace lh {

void InstallLevelEffects();

}  // namespace lh
