// Front-door pictures: the menu's night backdrop, the game's logo, the loading bar, the profile
// slots and the keyboard focus ring.
#include <cmath>

#include "lib/atlas.h"
#include "lib/motifs.h"
#include "lib/names.h"

namespace lh::art {

namespace {
constexpr double Tau = 6.283185307179586;

// A rolling ridge filled down to the bottom edge.
void Ridge(cairo_t* cr, double w, double h, double base, double amp, Rng& rng, Rgb c) {
    // Two random phases give each ridge its own shape. The sine weights add up to 1, so the crest
    // stays within amp of base.
    double phase = rng.Uniform(0, Tau), phase2 = rng.Uniform(0, Tau);
    cairo_move_to(cr, 0, h);
    // Runs one step past w so that the crest reaches the right edge even when the width is no
    // multiple of 8.
    for (double x = 0; x <= w + 8; x += 8)
        cairo_line_to(cr, x, base - amp * (0.6 * std::sin(x / w * 5 + phase) + 0.4 * std::sin(x / w * 13 + phase2)));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    Colour(cr, c);
    cairo_fill(cr);
}

void MenuBackground(cairo_t* cr, int w, int h) {
    // A fixed seed keeps the picture the same on each run. Stars, ridges and marigolds draw from
    // this one generator in turn, so an extra draw early on changes everything random after it.
    Rng rng(1414);
    VGradient(cr, 0, h, Hex(0x120a30), Hex(0x3b1e5e));
    cairo_paint(cr);
    for (int i = 0; i < 220; ++i) {
        // The limit of 0.62 keeps the stars above the farthest ridge: at height 1080 they end near
        // 670, while that crest rises no higher than about 694.
        double x = rng.Uniform(0, w), y = rng.Uniform(0, h * 0.62), r = rng.Uniform(0.6, 2.4);
        Ellipse(cr, x, y, r, r);
        Colour(cr, Pal::Cream, rng.Uniform(0.35, 0.95));
        cairo_fill(cr);
    }
    Glow(cr, w * 0.82, h * 0.2, 260, Pal::Gold, 0.25);
    Ellipse(cr, w * 0.82, h * 0.2, 90, 90);
    Colour(cr, Hex(0xfff1c4));
    cairo_fill(cr);
    // Painted from far to near, each ridge lower and darker than the one it partly covers.
    Ridge(cr, w, h, h * 0.68, 40, rng, Hex(0x2a1650));
    Ridge(cr, w, h, h * 0.78, 30, rng, Hex(0x1e103c));
    Ridge(cr, w, h, h * 0.9, 22, rng, Hex(0x140a2a));
    // A string of lanterns across the top, sagging in the middle.
    const Rgb colours[] = {Pal::Marigold, Pal::Rose, Pal::Turquoise, Pal::Gold, Hex(0x9a5cff)};
    cairo_set_line_width(cr, 3);
    Colour(cr, Hex(0x0c0620));
    cairo_move_to(cr, 0, 40);
    cairo_curve_to(cr, w * 0.33, 170, w * 0.66, 170, w, 40);
    cairo_stroke(cr);
    // Eleven lanterns at twelfths of the width, leaving both ends of the string bare; the five
    // colours repeat in order.
    for (int i = 1; i < 12; ++i) {
        double t = i / 12.0;
        double x = w * t;
        double y = 40 + 130 * 4 * t * (1 - t) * 0.98;
        PaperLantern(cr, x, y, 54 + 10 * std::sin(i * 1.7), colours[i % 5]);
    }
    // Marigolds along the ground, brightest at the edges where the menu leaves room.
    for (int i = 0; i < 60; ++i) {
        double x = rng.Uniform(0, w);
        // 0 in the middle and 1 at either side, which scales the flowers from 0.6 to 1.2 of their
        // random size.
        double edge = std::fabs(x / w - 0.5) * 2;
        double y = h - rng.Uniform(10, 90);
        Marigold(cr, x, y, rng.Uniform(12, 22) * (0.6 + 0.6 * edge), i % 3 ? Pal::Marigold : Pal::Gold);
    }
    for (double x : {w * 0.1, w * 0.9}) Candle(cr, x, h - 40, 36, 120, Pal::Cream);
    SugarSkull(cr, w * 0.06, h - 150, 70, Pal::Bone, Pal::Rose);
    SugarSkull(cr, w * 0.94, h - 150, 70, Pal::Bone, Pal::Turquoise);
}

void Logo(cairo_t* cr, int w, int h) {
    double cx = w / 2.0;
    Glow(cr, cx, h * 0.45, h * 0.36, Pal::Marigold, 0.3);
    PaperLantern(cr, cx, 6, h * 0.34, Pal::Marigold, false);
    // The title in two lines, gold with a dark rim.
    for (int pass = 0; pass < 2; ++pass) {
        TextPath(cr, "LANTERN", cx, h * 0.58, h * 0.2, true, 1.05);
        TextPath(cr, "HOLLOW", cx, h * 0.83, h * 0.2, true, 1.05);
        if (pass == 0) {
            Colour(cr, Hex(0x2a0f3a));
            cairo_set_line_width(cr, 14);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        } else {
            // One gradient spans both lines, so the upper is paler and the lower deeper gold.
            VGradient(cr, h * 0.45, h * 0.95, Hex(0xfff0a0), Pal::DeepGold);
            cairo_fill(cr);
        }
    }
    for (double x : {cx - w * 0.36, cx + w * 0.36}) {
        StarPath(cr, x, h * 0.7, 22, 9, 5);
        Colour(cr, Pal::Gold);
        cairo_fill(cr);
    }
}

void LanternIcon(cairo_t* cr, int w, int h) {
    Glow(cr, w / 2.0, h * 0.55, w * 0.45, Pal::Marigold, 0.4);
    PaperLantern(cr, w / 2.0, 8, h * 0.7, Pal::Marigold, false);
}

// A sliced frame: rounded, dark inside, gold rim.
void BarFrame(cairo_t* cr, int w, int h) {
    // The radius is half the inset height, so the ends are full half circles: at h = 80 the box is
    // 74 high and the radius 37. Inset and radius add up to 40, matching the border of 40 in the
    // recipe.
    RoundedRect(cr, 3, 3, w - 6, h - 6, h / 2.0 - 3);
    Colour(cr, Hex(0x140a2a), 0.85);
    cairo_fill_preserve(cr);
    Colour(cr, Pal::Gold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void BarFill(cairo_t* cr, int w, int h) {
    RoundedRect(cr, 0, 0, w, h, h / 2.0);
    VGradient(cr, 0, h, Hex(0xffd36a), Pal::Marigold);
    cairo_fill(cr);
    // A pale strip near the top gives the shine. It starts 0.3 h in from both ends to stay within
    // the rounded shape, and its radius is half its height.
    RoundedRect(cr, h * 0.3, 4, w - h * 0.6, h * 0.3, h * 0.15);
    Colour(cr, Pal::White, 0.45);
    cairo_fill(cr);
}

// Both states share the same outline box, so switching between them changes colours and rim width
// but not the slot's place or corners.
void ProfileSlot(cairo_t* cr, int w, int h, bool on) {
    RoundedRect(cr, 4, 4, w - 8, h - 8, 22);
    if (on)
        VGradient(cr, 4, h - 4, Hex(0xffb347), Hex(0xd9631f));
    else
        VGradient(cr, 4, h - 4, Hex(0x5b3b8f), Hex(0x35205e));
    cairo_fill_preserve(cr);
    Colour(cr, on ? Pal::Gold : Hex(0x8c6cc4));
    cairo_set_line_width(cr, on ? 5 : 3);
    cairo_stroke(cr);
}

void FocusRing(cairo_t* cr, int w, int h) {
    // White, so the game tints it; two strokes give it a soft edge.
    RoundedRect(cr, 5, 5, w - 10, h - 10, 22);
    Colour(cr, Pal::White, 0.35);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    // The same path is built again because cairo_stroke clears it.
    RoundedRect(cr, 5, 5, w - 10, h - 10, 22);
    Colour(cr, Pal::White);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}
}  // namespace

void AddMenuRecipes(std::vector<Recipe>& out) {
    out.push_back({"menu_background", 1920, 1080, 1, 0.5, 0.5, {}, true, MenuBackground, true});
    out.push_back({"logo", 1000, 480, 1, 0.5, 0.5, {}, false, Logo});
    out.push_back({"logo_lantern", 200, 200, 1, 0.5, 0.5, {}, false, LanternIcon});
    out.push_back({"loading_bar_frame", 120, 80, 1, 0.5, 0.5, {40, 40, 38, 38}, false, BarFrame});
    out.push_back({"loading_bar_fill", 80, 56, 1, 0.5, 0.5, {28, 28, 27, 27}, false, BarFill});
    // ProfileSlot takes a fourth argument, so lambdas fix the state here, while the other pictures
    // pass their functions directly.
    out.push_back({"profile_slot", 200, 92, 1, 0.5, 0.5, {34, 34, 34, 34}, false,
                   [](cairo_t* cr, int w, int h) { ProfileSlot(cr, w, h, false); }});
    out.push_back({"profile_slot_on", 200, 92, 1, 0.5, 0.5, {34, 34, 34, 34}, false,
                   [](cairo_t* cr, int w, int h) { ProfileSlot(cr, w, h, true); }});
    out.push_back({"focus_ring", 96, 96, 1, 0.5, 0.5, {32, 32, 32, 32}, false, FocusRing});
}

}  // namespace lh::art
