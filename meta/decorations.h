#pragma once
// The decorations of the story map: one record per decoration, its name being its key in the
// profile, its title term and, with "_desc", its description term. Prices rise along the map so
// the later pieces wait for the gold of later levels.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace lh {

struct CemeteryItemInfo {
    std::string Name;
    std::string SpriteStore;  // the slot's icon
    int ItemPrice = 100;
    int DiamondReward = 20;
    std::string Item1, Item2, Item3;  // the three variants
    bool StartLocked = true;
    // Where the decoration stands on the map (centre, from the map's left edge and its middle
    // line) and how large it is drawn.
    Vec2 MapPosition;
    Vec2 Size{260, 260};
};

// The names the story asks for by slot.
namespace Decorations {
inline constexpr const char* FirstItem = "Candles";
inline constexpr const char* Guitar = "Guitar";
inline constexpr const char* Flowers = "Flowers";
inline constexpr const char* Cake = "Cake";
inline constexpr const char* Chair = "Chair";
inline constexpr const char* Dog = "Dog";
inline constexpr const char* Mariachi = "Mariachi";
inline constexpr const char* Liqueur = "Liqueur";
inline constexpr const char* Offering = "Offering";
inline constexpr const char* Cat = "Cat";
inline constexpr const char* Portrait = "Portrait";
inline constexpr const char* Coffin = "Coffin";
inline constexpr const char* Lamp = "Lamp";
inline constexpr const char* Skull = "Skull";
inline constexpr const char* Cross = "Cross";
inline constexpr const char* StainedGlass = "StainedGlass";
inline constexpr const char* Cushion = "Cushion";
inline constexpr const char* Altar = "Altar";
}  // namespace Decorations

// Every decoration in the order of the store strip (left to right on the map).
const std::vector<CemeteryItemInfo>& CemeteryItemInfos();
const CemeteryItemInfo* FindCemeteryItemInfo(std::string_view name);
// "deco_<name lower case>_<variant>": the picture of a variant 1 to 3.
std::string DecorationPicture(std::string_view name, int variant);

}  // namespace lh
