#pragma once
// Registers every effect actor and pooled visual of the level under its pool item name.

namespace lh {

void RegisterEffectTemplates();

}  // namespace lh
