#pragma once
// Every scene, template and pool name the game asks the engine for, kept in one place so that the
// registrations and the requests cannot drift apart. Plain strings: nothing here knows the engine.
// The card actor's names live with the card (core sits below the shell) and join the table below.
#include <string>
#include <vector>

namespace lh {

namespace SceneNames {
inline constexpr const char* Level = "level";
// Diagnostic scenes of the program.
inline constexpr const char* Table = "table";
inline constexpr const char* Gallery = "gallery";
inline constexpr const char* Sandbox = "sandbox";
inline constexpr const char* Widgets = "widgets";
inline constexpr const char* Dialogs = "dialogs";
// Screens a build may still lack; the code asks whether they are there before using them.
inline constexpr const char* Editor = "editor";
inline constexpr const char* Cemetery = "cemetery";
inline constexpr const char* MainMenu = "mainmenu";
inline constexpr const char* Credits = "credits";
// The end sequence after the story's last level.
inline constexpr const char* Ending = "ending";
}  // namespace SceneNames

namespace TemplateNames {
// The dialogs every screen shares.
inline constexpr const char* FormOptions = "Prefabs/formOptions";
inline constexpr const char* FormQuitGame = "Prefabs/formQuitGame";
inline constexpr const char* FormExtras = "Prefabs/formExtras";
// The diamond offers; a build may lack it.
inline constexpr const char* FormInAppPurchase = "Prefabs/formInAppPurchase";
// The level's heads-up pieces; the first three are items of the pool "level".
inline constexpr const char* ScoreBonusText = "ScoreBonusText";
inline constexpr const char* CoinBonus = "CoinBonus";
inline constexpr const char* GoldDiamondUse = "GoldDiamondUse";
inline constexpr const char* DiamondBonus = "Prefabs/Effects/DiamondBonus";
inline constexpr const char* Task = "Prefabs/Task";
// The level backgrounds "Prefabs/Backgrounds/bk1" to "...bk10".
inline constexpr const char* BackgroundPrefix = "Prefabs/Backgrounds/bk";
inline constexpr int BackgroundCount = 10;
inline std::string Background(int number) { return BackgroundPrefix + std::to_string(number); }
}  // namespace TemplateNames

// The effect actors and the short visuals of the level, all items of the pool "level".
namespace EffectNames {
inline constexpr const char* Fireball = "Fireball";
inline constexpr const char* CannonSmoke = "CannonSmoke";
inline constexpr const char* CardExplode = "CardExplode";
inline constexpr const char* BurnCard = "BurnCard";
inline constexpr const char* HammerUse = "HammerUse";
inline constexpr const char* RockBreak = "rock_break";
inline constexpr const char* KeyUnlock = "KeyUnlock";
inline constexpr const char* RootUnlock = "RootUnlock";
inline constexpr const char* Rocket = "Rocket";
inline constexpr const char* ExplodeBomb = "ExplodeBomb";
inline constexpr const char* CortaCarta = "CortaCarta";
inline constexpr const char* RockDust = "rock_dust";
inline constexpr const char* WaterCreate = "water_create";
inline constexpr const char* WaterDust = "water_dust";
inline constexpr const char* Smoke = "Smoke";
inline constexpr const char* BlackToRed = "BlackToRed";
inline constexpr const char* RedToBlack = "RedToBlack";
inline constexpr const char* All[] = {Fireball, CannonSmoke, CardExplode, BurnCard, HammerUse, RockBreak,
                                      KeyUnlock, RootUnlock, Rocket, ExplodeBomb, CortaCarta, RockDust,
                                      WaterCreate, WaterDust, Smoke, BlackToRed, RedToBlack};
}  // namespace EffectNames

namespace PoolNames {
// Pools are made on first use; only their items are registered.
inline constexpr const char* Level = "level";
}  // namespace PoolNames

// One name the code asks for. `MayBeMissing` marks screens a build may leave out.
struct AskedName {
    enum class Kind { Scene, Template };
    Kind What = Kind::Scene;
    std::string Name;
    bool MayBeMissing = false;
};

// Every scene and template name of the lists above, the card actor's included.
std::vector<AskedName> AskedNames();

}  // namespace lh
