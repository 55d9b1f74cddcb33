#pragma once
// The card actor's template "prefabs/CardBoard/Card": its parts and their places. The program
// registers it by name; the board makes its cards from it or from the pool "level".

namespace lh {

class GameObject;
class World;

inline constexpr const char* kCardTemplate = "prefabs/CardBoard/Card";
inline constexpr const char* kCardPoolName = "level";
inline constexpr const char* kCardPoolItem = "Card";
// A card's size in world units.
inline constexpr float kCardWidth = 120;
inline constexpr float kCardHeight = 168;

// Builds one card actor under parent (the template's factory).
GameObject* BuildCardActor(World& world, GameObject* parent);
// Registers the factory as "prefabs/CardBoard/Card" and as the pool item "Card".
void RegisterCardTemplate();

}  // namespace lh
