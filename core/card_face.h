#pragma once
// Drawing a card's face from its record: the face, item and character pictures, the back of the
// chosen design, the obstacle over the face. The picture names come from core/card_art.h.
#include <string>

#include "core/card_types.h"
#include "engine/base/math.h"

namespace lh {

// The picture a special kind is drawn with when no configuration names one: the item picture of
// its rule, else the kind's name in lower case with underscores ("RocketLeft" -> "rocket_left").
std::string KindPictureName(CardType type);

// Where a plain card's character sits when no configuration says.
inline constexpr Vec3 kDefaultCharPosition{10, -22, 0};
inline constexpr Vec3 kDefaultCharScale{0.72f, 0.72f, 1};

}  // namespace lh
