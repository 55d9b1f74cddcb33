/*
 * A fixed table describes every decoration on the map, and the picture names in it are derived
 * from each decoration's name. The table is built on the first request and stays unchanged, so the
 * references and pointers handed out remain valid while the program runs.
 */
#include "meta/decorations.h"

#include <cctype>

namespace lh {

std::string DecorationPicture(std::string_view name, int variant) {
    // The name is lowered and the variant added: "Lamp" with 2 gives "deco_lamp_2". The cast to
    // unsigned char is needed because tolower is undefined for negative char values.
    std::string out = "deco_";
    for (char c : name) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out + "_" + std::to_string(variant);
}

namespace {
CemeteryItemInfo Make(const char* name, int price, int reward, bool startLocked, Vec2 at, Vec2 size) {
    CemeteryItemInfo i;
    i.Name = name;
    i.ItemPrice = price;
    i.DiamondReward = reward;
    i.StartLocked = startLocked;
    i.Item1 = DecorationPicture(name, 1);
    i.Item2 = DecorationPicture(name, 2);
    i.Item3 = DecorationPicture(name, 3);
    // The store shows the first of the three variants.
    i.SpriteStore = i.Item1;
    i.MapPosition = at;
    i.Size = size;
    return i;
}
}  // namespace

// Entries run in order of both rising price and rising x. Only the first two start unlocked, so a
// new entry needs its place in the row as well as its price.
const std::vector<CemeteryItemInfo>& CemeteryItemInfos() {
    using namespace Decorations;
    // The map is 3840 wide; the strip runs along the path from the gate on the left.
    static const std::vector<CemeteryItemInfo> list = {
        Make(FirstItem, 100, 20, false, {330, -80}, {220, 220}),
        Make(Guitar, 150, 20, false, {560, -50}, {220, 260}),
        Make(Flowers, 250, 25, true, {790, -100}, {240, 220}),
        Make(Liqueur, 300, 25, true, {1000, -70}, {180, 240}),
        Make(Offering, 350, 25, true, {1210, -100}, {260, 220}),
        Make(Cat, 400, 30, true, {1420, -80}, {200, 220}),
        Make(Cake, 500, 30, true, {1630, -90}, {240, 240}),
        Make(Portrait, 550, 30, true, {1840, -30}, {220, 280}),
        Make(Coffin, 600, 35, true, {2060, -70}, {280, 260}),
        Make(Chair, 650, 35, true, {2280, -70}, {220, 260}),
        Make(Lamp, 750, 40, true, {2490, -20}, {200, 320}),
        Make(Skull, 800, 40, true, {2690, -90}, {220, 220}),
        Make(Cross, 850, 40, true, {2890, -30}, {200, 300}),
        Make(Dog, 900, 45, true, {3080, -90}, {240, 220}),
        Make(StainedGlass, 1000, 50, true, {3280, 0}, {240, 320}),
        Make(Cushion, 1050, 50, true, {3470, -110}, {240, 180}),
        Make(Mariachi, 1150, 55, true, {3620, -40}, {200, 300}),
        Make(Altar, 1300, 60, true, {3760, -50}, {160, 300}),
    };
    return list;
}

// The match is exact, including upper and lower case, and an unknown name gives null, which
// callers must check.
const CemeteryItemInfo* FindCemeteryItemInfo(std::string_view name) {
    for (const CemeteryItemInfo& i : CemeteryItemInfos())
        if (i.Name == name) return &i;
    return nullptr;
}

}  // namespace lh
