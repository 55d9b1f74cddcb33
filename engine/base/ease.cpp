/*
 * Computes easing curves from a position between 0 and 1. Evaluate settles the two ends first and
 * then picks a formula, with the power and bounce families sharing small helpers. The in-and-out
 * forms squeeze two half-size curves together so that they meet at 0.5.
 */
#include "engine/base/ease.h"

#include <cmath>

#include "engine/base/math.h"

namespace lh {
namespace {
float Pow(float b, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= b;
    return r;
}
float PolyIn(float x, int n) { return Pow(x, n); }
float PolyOut(float x, int n) { return 1 - Pow(1 - x, n); }
// The factor makes the halves meet: for n = 3 the left gives 4 * 0.125 = 0.5 at the middle, and
// the right 1 - 1/2.
float PolyInOut(float x, int n) {
    return x < 0.5f ? Pow(2.0f, n - 1) * Pow(x, n) : 1 - Pow(2 - 2 * x, n) / 2;
}
// Four parabolas of the same steepness, each reaching 1 where the next begins. The dips between
// them go to 0.75, 0.9375 and 0.984375, so each bounce is a quarter as deep as the one before.
float BounceOut(float x) {
    const float n = 7.5625f, d = 2.75f;
    if (x < 1 / d) return n * x * x;
    if (x < 2 / d) {
        x -= 1.5f / d;
        return n * x * x + 0.75f;
    }
    if (x < 2.5f / d) {
        x -= 2.25f / d;
        return n * x * x + 0.9375f;
    }
    x -= 2.625f / d;
    return n * x * x + 0.984375f;
}
// C3 is C1 + 1 so that InBack ends at C3 - C1 = 1. C4 and C5 set the swing: one wave takes 0.3 of
// the way in InElastic and OutElastic, 0.225 in InOutElastic.
constexpr float C1 = 1.70158f, C2 = C1 * 1.525f, C3 = C1 + 1, C4 = 2 * Pi / 3, C5 = 2 * Pi / 4.5f;
}  // namespace

float Evaluate(Ease e, float x) {
    // More than a shortcut: the exponential curves do not hit their ends exactly, as 2^-10 is not
    // 0, and the circular ones would take the root of a negative number outside the range.
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    switch (e) {
        case Ease::Linear: return x;
        case Ease::InSine: return 1 - std::cos(x * Pi / 2);
        case Ease::OutSine: return std::sin(x * Pi / 2);
        case Ease::InOutSine: return -(std::cos(Pi * x) - 1) / 2;
        case Ease::InQuad: return PolyIn(x, 2);
        case Ease::OutQuad: return PolyOut(x, 2);
        case Ease::InOutQuad: return PolyInOut(x, 2);
        case Ease::InCubic: return PolyIn(x, 3);
        case Ease::OutCubic: return PolyOut(x, 3);
        case Ease::InOutCubic: return PolyInOut(x, 3);
        case Ease::InQuart: return PolyIn(x, 4);
        case Ease::OutQuart: return PolyOut(x, 4);
        case Ease::InOutQuart: return PolyInOut(x, 4);
        case Ease::InQuint: return PolyIn(x, 5);
        case Ease::OutQuint: return PolyOut(x, 5);
        case Ease::InOutQuint: return PolyInOut(x, 5);
        case Ease::InExpo: return std::pow(2.0f, 10 * x - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * x);
        case Ease::InOutExpo:
            return x < 0.5f ? std::pow(2.0f, 20 * x - 10) / 2 : (2 - std::pow(2.0f, 10 - 20 * x)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - x * x);
        case Ease::OutCirc: return std::sqrt(1 - (x - 1) * (x - 1));
        case Ease::InOutCirc:
            return x < 0.5f ? (1 - std::sqrt(1 - 4 * x * x)) / 2
                            : (std::sqrt(1 - (2 - 2 * x) * (2 - 2 * x)) + 1) / 2;
        case Ease::InBack: return C3 * x * x * x - C1 * x * x;
        case Ease::OutBack: return 1 + C3 * Pow(x - 1, 3) + C1 * Pow(x - 1, 2);
        case Ease::InOutBack:
            return x < 0.5f ? (Pow(2 * x, 2) * ((C2 + 1) * 2 * x - C2)) / 2
                            : (Pow(2 * x - 2, 2) * ((C2 + 1) * (2 * x - 2) + C2) + 2) / 2;
        case Ease::InElastic: return -std::pow(2.0f, 10 * x - 10) * std::sin((10 * x - 10.75f) * C4);
        case Ease::OutElastic: return std::pow(2.0f, -10 * x) * std::sin((10 * x - 0.75f) * C4) + 1;
        case Ease::InOutElastic:
            return x < 0.5f ? -(std::pow(2.0f, 20 * x - 10) * std::sin((20 * x - 11.125f) * C5)) / 2
                            : (std::pow(2.0f, -20 * x + 10) * std::sin((20 * x - 11.125f) * C5)) / 2 + 1;
        // The bounce played backwards and upside down.
        case Ease::InBounce: return 1 - BounceOut(1 - x);
        case Ease::OutBounce: return BounceOut(x);
        case Ease::InOutBounce: return x < 0.5f ? (1 - BounceOut(1 - 2 * x)) / 2 : (1 + BounceOut(2 * x - 1)) / 2;
    }
    return x;
}

std::string_view EaseName(Ease e) {
    // Indexed by the enum value, so the order must match Ease; the index is not checked.
    static constexpr std::string_view names[] = {
        "Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",   "InOutQuad",
        "InCubic",    "OutCubic",  "InOutCubic", "InQuart",      "OutQuart", "InOutQuart", "InQuint",
        "OutQuint",   "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",   "OutCirc",
        "InOutCirc",  "InBack",    "OutBack",    "InOutBack",    "InElastic", "OutElastic", "InOutElastic",
        "InBounce",   "OutBounce", "InOutBounce",
    };
    return names[static_cast<int>(e)];
}

}  // namespace lh
