#pragma once
// Every picture name the game looks up. The generator must draw all of them and the checker
// insists on finding each one in atlas.txt; keep this the single list.
#include <string>
#include <vector>

namespace lh::art {

// Rank letters: "a", "2".."10", "j", "q", "k", then the court letters of the French (v d r),
// German (b d k, plus o for the upper knave) and Dutch (b v h) decks.
std::vector<std::string> RankLetters();
// Special-card kinds, in the order of the card kinds; each has an item picture "<kind>" and a face "card_<kind>".
std::vector<std::string> SpecialKinds();
std::vector<std::string> FlagNames();
// "char_01".."char_100".
std::string CharacterName(int number);
inline constexpr int CharacterCount = 100;
inline constexpr int BackgroundCount = 10;
// The editor's preset thumbnails "01" to "21".
inline constexpr int PresetThumbnailCount = 21;
// The story map's decorations, three variants each: "deco_<name>_1".."_3".
inline constexpr int DecorationCount = 18;
std::vector<std::string> DecorationNames();

std::vector<std::string> RequiredNames();

// The application icon's sizes in pixels, the hicolor theme's usual ones.
std::vector<int> IconSizes();

}  // namespace lh::art
