#pragma once
// The special-card and character configurations shipped with the game ("cards/cardconfigs"), by
// asset name. The card table owns the list; the program loads it once when it starts.
#include <string>
#include <vector>

#include "core/card_types.h"

namespace lh {

// The loaded configurations; empty until LoadSpecialCardConfigs.
const std::vector<SpecialCardConfig>& SpecialCardConfigList();
// Reads the shipped file into the list. A missing or broken file gives what could be read, with
// an error line.
void LoadSpecialCardConfigs();
// The first configuration with this asset name, or with this kind; null when there is none.
const SpecialCardConfig* FindSpecialCardConfig(const std::string& name);
const SpecialCardConfig* FindSpecialCardConfig(CardType type);

}  // namespace lh
