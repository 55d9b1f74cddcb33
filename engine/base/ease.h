/*
 * Names the easing curves and declares the function that evaluates one and the function that gives
 * its name.
 */
#pragma once
// The standard easing curves; every one maps 0 to 0 and 1 to 1.
#include <string_view>

namespace lh {

// The order is also the index into the table in EaseName, so a new curve goes in the same place in
// both. Without a case in Evaluate it would act as Linear.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Kept by hand next to the enum: a curve left out here is missed by loops over this list.
inline constexpr Ease AllEases[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,     Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,    Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,     Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,  Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

// A motion that names no ease uses this one.
constexpr Ease DefaultEase = Ease::OutQuad;

// Input outside 0 to 1 gives the nearer end. In between, the back and elastic curves leave that
// range.
float Evaluate(Ease ease, float x);
std::string_view EaseName(Ease ease);

}  // namespace lh
