/*
 * Keeps one constexpr table of obstacle rules and answers lookups into it by kind or by stored
 * text. A kind is used directly as the row index, while a text is found by scanning the rows. The
 * references, spans and views handed out point into the static table, so they stay valid for the
 * whole run.
 */
#include "core/obstacles.h"

#include <array>

namespace lh {

namespace {

using A = ObstacleAppearance;
using F = ObstacleFaceUp;
using H = ObstacleHit;
using L = ObstacleList;

// kind, text, turn, play, re-dealt, explosions, register, picture, appearance, face up
constexpr std::array<ObstacleRules, 8> kRules{{
    {ObstacleKind::None, "", true, true, true, H::Burns, L::None, "", A::None, F::MayBeDown},
    {ObstacleKind::Rock1, "rock_1", false, false, false, H::Ignored, L::None, "rock_1", A::AtOnce, F::MayBeDown},
    {ObstacleKind::Rock2, "rock_2", false, false, true, H::Ignored, L::TemHammerRock, "rock_2", A::Rock, F::MayBeDown},
    {ObstacleKind::Fire, "fire", false, false, true, H::Ignored, L::FireCards, "", A::Burning, F::MayBeDown},
    {ObstacleKind::Water, "water", true, true, true, H::BurnsExplodesWater, L::WaterCards, "water", A::FadeIn,
     F::FromRedraw},
    {ObstacleKind::Lock, "lock", false, false, true, H::Ignored, L::TemCardKeyLock, "lock", A::GrowIn, F::MayBeDown},
    {ObstacleKind::Root, "root", true, true, true, H::Ignored, L::TemVine, "root", A::FadeIn, F::FromRedraw},
    {ObstacleKind::Ice, "ice", false, false, false, H::Ignored, L::None, "ice", A::AtOnce, F::FromCreation},
}};

// Indexing by kind needs row i to hold kind i, so a misplaced row stops the build here: swapping
// Rock1 and Rock2 would put kind 2 at row 1.
static_assert([] {
    for (size_t i = 0; i < kRules.size(); ++i)
        if (static_cast<size_t>(kRules[i].Kind) != i) return false;
    return true;
}(), "the table follows the order of ObstacleKind");

const ObstacleRules* Find(std::string_view text) {
    for (const ObstacleRules& r : kRules)
        if (r.Text == text) return &r;
    return nullptr;
}

}  // namespace

std::span<const ObstacleRules> AllObstacles() { return kRules; }

const ObstacleRules& RulesOf(ObstacleKind kind) { return kRules[static_cast<size_t>(kind)]; }

const ObstacleRules& RulesOf(std::string_view text) {
    const ObstacleRules* r = Find(text);
    // An unknown text falls back to row 0, the None row, so a caller that must tell it from "" has
    // to ask IsKnownObstacle.
    return r ? *r : kRules[0];
}

bool IsKnownObstacle(std::string_view text) { return Find(text) != nullptr; }

ObstacleKind ObstacleOf(std::string_view text) { return RulesOf(text).Kind; }

std::string_view ObstacleText(ObstacleKind kind) { return RulesOf(kind).Text; }

}  // namespace lh
