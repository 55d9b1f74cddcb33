// Special-card items, obstacle pictures and the flame.
#include "lib/items.h"

#include "lib/atlas.h"
#include "lib/motifs.h"
#include "lib/names.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace lh::art {

namespace {
// One full turn in radians. Cairo takes radians and y grows downwards, so positive angles turn
// clockwise on screen: a quarter of Tau points down, three quarters point up.
constexpr double Tau = 6.283185307179586;
}  // namespace

// Strokes the current path and uses it up, so it comes last for a shape, after a fill that kept
// the path. The width and round join set here stay on the context after the call.
void Outline(cairo_t* cr, Rgb c, double width) {
    Colour(cr, Darken(c, 0.6));
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The gradient axis runs from the first point to the second, and beyond its ends Cairo carries on
// the end colours. With `preserve` the path survives for an Outline or stroke to follow; without
// it the fill clears the path, which suits shapes that get no rim.
void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb a, Rgb b, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, a.R, a.G, a.B);
    cairo_pattern_add_color_stop_rgb(p, 1, b.R, b.G, b.B);
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up just the one taken at
    // creation.
    cairo_pattern_destroy(p);
}

// Metal across a shape: dark, bright band, dark.
void FillMetal(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb base) {
    // The axis sets which way the metal seems to curve: equal y values shade across the width,
    // equal x values down the height. For a handle from -9 to 9 the brightest line falls at -1.8
    // and the plain base colour at 1.8. The path is kept, so the caller must follow with a stroke,
    // or clear it before starting another shape.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    const Rgb d = Darken(base, 0.35), l = Lighten(base, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, d.R, d.G, d.B);
    cairo_pattern_add_color_stop_rgb(p, 0.4, l.R, l.G, l.B);
    cairo_pattern_add_color_stop_rgb(p, 0.6, base.R, base.G, base.B);
    cairo_pattern_add_color_stop_rgb(p, 1, d.R, d.G, d.B);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// The halo goes down first and reaches 1.6 times the star's radius, so it shows around the four
// thin points. Nothing is left on the path afterwards.
void Sparkle(cairo_t* cr, double x, double y, double r, Rgb c) {
    Glow(cr, x, y, r * 1.6, c, 0.5);
    StarPath(cr, x, y, r, r * 0.22, 4);
    Colour(cr, c);
    cairo_fill(cr);
}

namespace {

// Every measure here is a fraction of `r`, so one routine serves both the large coin card and the
// small icon.
void GoldCoin(cairo_t* cr, double cx, double cy, double r) {
    Shadow(cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, r, 0, Tau); }, 0, r * 0.06, r * 0.12, 0.45);
    // A darker disc slightly lower than the face. Once the face covers it, a thin crescent remains
    // at the bottom and reads as the coin's thickness: with a radius of 80 it is 4.8 units deep.
    cairo_arc(cr, cx, cy + r * 0.06, r, 0, Tau);
    Colour(cr, Hex(0x9a5f06));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, Tau);
    FillLinear(cr, cx - r, cy - r, cx + r, cy + r, Hex(0xfff09a), Hex(0xd98b0c));
    Outline(cr, Hex(0xd98b0c), r * 0.05);
    cairo_arc(cr, cx, cy, r * 0.78, 0, Tau);
    // The end points are swapped compared with the face, so the light comes from the opposite
    // corner and the inner disc looks sunk into the rim.
    FillLinear(cr, cx + r, cy + r, cx - r, cy - r, Hex(0xffe27a), Hex(0xe39a16));
    Colour(cr, Hex(0xb06f08), 0.8);
    cairo_set_line_width(cr, r * 0.04);
    cairo_stroke(cr);
    // Embossed skull.
    cairo_save(cr);
    SugarSkull(cr, cx, cy + r * 0.04, r * 1.0, Hex(0xffd255), Hex(0xe0900e));
    cairo_restore(cr);
    cairo_save(cr);
    // The highlight ellipse reaches slightly past the upper left edge, so it is clipped to the
    // coin. A Cairo clip can be narrowed but not widened again, hence the save and restore around
    // it.
    cairo_arc(cr, cx, cy, r, 0, Tau);
    cairo_clip(cr);
    Ellipse(cr, cx - r * 0.3, cy - r * 0.5, r * 0.55, r * 0.25);
    Colour(cr, Pal::White, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Dynamite(cairo_t* cr, double w, double h) {
    // The centre sits 10 below the middle to leave room above the sticks for the fuse and its
    // spark.
    const double cx = w / 2, cy = h / 2 + 10;
    for (int i = -1; i <= 1; ++i) {
        // Sticks are 30 apart but 32 wide, so they overlap by 2 and leave no gap. The middle one
        // is raised by 10 compared with its neighbours.
        const double x = cx + i * 30, y = cy + (i == 0 ? -6 : 4);
        RoundedRect(cr, x - 16, y - 52, 32, 104, 8);
        FillMetal(cr, x - 16, 0, x + 16, 0, Hex(0xe0242c));
        Outline(cr, Hex(0xe0242c));
        Ellipse(cr, x, y - 50, 14, 4);
        Colour(cr, Hex(0xf8d8a0));
        cairo_fill(cr);
    }
    for (double y : {cy - 20.0, cy + 26.0}) {
        RoundedRect(cr, cx - 50, y - 7, 100, 14, 4);
        FillMetal(cr, 0, y - 7, 0, y + 7, Hex(0x6b4a2a));
        Outline(cr, Hex(0x6b4a2a), 2);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - 58);
    cairo_curve_to(cr, cx + 6, cy - 80, cx + 30, cy - 70, cx + 34, cy - 88);
    Colour(cr, Hex(0x3a2a1a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Two sparkles share a centre just past the end of the fuse. The white one has half the
    // radius, so it gives a hot core while the gold points still show around it.
    Sparkle(cr, cx + 36, cy - 90, 16, Pal::Gold);
    Sparkle(cr, cx + 36, cy - 90, 8, Pal::White);
}

void Joker(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2 + 26;
    // The skull is drawn before the cap, since the horns and the band have to cover the top of it.
    SugarSkull(cr, cx, cy, 100, Pal::Bone, Pal::Turquoise);
    const Rgb colours[] = {Pal::Rose, Pal::Turquoise, Pal::Marigold};
    const double base = cy - 36;
    // Three horns of the jester cap: base span and tip per horn.
    const double horns[][4] = {{-48, -12, -84, -64}, {-18, 18, 0, -98}, {12, 48, 84, -64}};
    // Tips are remembered while the horns are drawn, so that the balls can be painted in a later
    // pass, above the horns and the band.
    double tips[3][2];
    for (int i = 0; i < 3; ++i) {
        // The first three columns are offsets from `cx`, the fourth is an offset from `base`. On a
        // 200 by 200 canvas `base` is 90, so the first horn stands on x 52 to 88 and its tip lies
        // at (16, 26).
        const double x0 = cx + horns[i][0], x1 = cx + horns[i][1];
        const double tx = cx + horns[i][2], ty = base + horns[i][3];
        tips[i][0] = tx;
        tips[i][1] = ty;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, base);
        cairo_curve_to(cr, x0, base - 30, (x0 + tx) / 2, ty + 10, tx, ty);
        cairo_curve_to(cr, (x1 + tx) / 2 + 6, ty + 26, x1, base - 20, x1, base);
        cairo_close_path(cr);
        FillLinear(cr, cx, ty, cx, base, Lighten(colours[i], 0.35), colours[i]);
        Outline(cr, colours[i]);
    }
    RoundedRect(cr, cx - 52, base - 8, 104, 18, 9);
    FillMetal(cr, 0, base - 8, 0, base + 10, Pal::Gold);
    Outline(cr, Pal::DeepGold, 2);
    for (const auto& t : tips) {
        cairo_arc(cr, t[0], t[1], 9, 0, Tau);
        FillLinear(cr, t[0] - 9, t[1] - 9, t[0] + 9, t[1] + 9, Hex(0xfff3a0), Pal::DeepGold);
        Outline(cr, Pal::DeepGold, 2);
    }
}

void Key(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -0.7);
    // The outline is a lambda because the shadow needs it as well as the fill. Ring and shaft
    // overlap by 4 units (the ring ends at -22, the shaft starts at -26). Both run clockwise, so
    // Cairo's default winding rule fills the overlap solid instead of cutting a hole.
    auto path = [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_arc(c, -52, 0, 30, 0, Tau);
        cairo_new_sub_path(c);
        cairo_rectangle(c, -26, -8, 110, 16);
        cairo_new_sub_path(c);
        cairo_rectangle(c, 50, 8, 12, 22);
        cairo_new_sub_path(c);
        cairo_rectangle(c, 70, 8, 12, 30);
    };
    Shadow(cr, path, 3, 5, 6, 0.4);
    path(cr);
    FillMetal(cr, 0, -30, 0, 38, Pal::Gold);
    Outline(cr, Pal::DeepGold);
    cairo_new_path(cr);
    HeartPath(cr, -52, 2, 30);
    Colour(cr, Pal::Rose);
    cairo_fill_preserve(cr);
    Outline(cr, Pal::Rose, 2);
    cairo_restore(cr);
    // Drawn after the restore, so the position is in canvas units and the star is not tilted with
    // the key.
    Sparkle(cr, w * 0.72, h * 0.28, 12);
}

void Hammer(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2 + 6);
    cairo_rotate(cr, 0.6);
    // The handle starts at -40 and the head reaches down to -16, so the head must be painted later
    // to hide the joint. Gradients follow the rotated axes too, because a pattern is fixed to the
    // transform in force when it is set as source.
    RoundedRect(cr, -9, -40, 18, 120, 6);
    FillMetal(cr, -9, 0, 9, 0, Hex(0xa8642a));
    Outline(cr, Hex(0x8a4f20));
    RoundedRect(cr, -10, 56, 20, 26, 5);
    FillMetal(cr, -10, 0, 10, 0, Hex(0x5a2c1a));
    Outline(cr, Hex(0x5a2c1a), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, -62, -74);
    cairo_line_to(cr, 44, -74);
    cairo_curve_to(cr, 60, -74, 64, -60, 64, -52);
    cairo_line_to(cr, 64, -36);
    cairo_curve_to(cr, 64, -28, 60, -16, 44, -16);
    cairo_line_to(cr, -62, -16);
    cairo_curve_to(cr, -70, -30, -70, -60, -62, -74);
    cairo_close_path(cr);
    FillMetal(cr, 0, -74, 0, -16, Hex(0x8a92a8));
    Outline(cr, Hex(0x5a6078));
    cairo_restore(cr);
}

// In its own coordinates the rocket points up with the nose at y -86, and `angle` turns it
// clockwise about the canvas centre. The parts are layered from back to front: flame, fins, hull,
// then the markings and the window.
void Rocket(cairo_t* cr, double w, double h, double angle) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, angle);
    Flame(cr, 0, 92, 34, 50);
    // The factor `s` mirrors the fin's x values, so both sides come from one set of points. The
    // hull is painted afterwards and covers the inner edges.
    for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, s * 20, 20);
        cairo_line_to(cr, s * 44, 56);
        cairo_line_to(cr, s * 40, 72);
        cairo_line_to(cr, s * 16, 56);
        cairo_close_path(cr);
        FillLinear(cr, 0, 20, 0, 72, Pal::Rose, Darken(Pal::Rose, 0.3));
        Outline(cr, Pal::Rose);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -86);
    cairo_curve_to(cr, 30, -60, 28, 20, 22, 62);
    cairo_line_to(cr, -22, 62);
    cairo_curve_to(cr, -28, 20, -30, -60, 0, -86);
    cairo_close_path(cr);
    FillMetal(cr, -28, 0, 28, 0, Hex(0xf2ecf6));
    Outline(cr, Hex(0x8a80a0));
    // The hull curve is repeated as a clip, so the plain rectangles for the nose and the stripe
    // take on its rounded sides. These points must stay equal to the hull above, or the colours
    // will stop short of its edge or spill over it.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -86);
    cairo_curve_to(cr, 30, -60, 28, 20, 22, 62);
    cairo_line_to(cr, -22, 62);
    cairo_curve_to(cr, -28, 20, -30, -60, 0, -86);
    cairo_clip(cr);
    cairo_rectangle(cr, -40, -100, 80, 42);
    FillMetal(cr, -28, 0, 28, 0, Pal::Rose);
    // FillMetal kept the nose rectangle on the path. Without this reset the stripe's fill would
    // cover it again and turn the nose turquoise.
    cairo_new_path(cr);
    cairo_rectangle(cr, -40, 40, 80, 8);
    Colour(cr, Pal::Turquoise);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_arc(cr, 0, -18, 15, 0, Tau);
    FillLinear(cr, -15, -33, 15, -3, Hex(0x9ff4ff), Hex(0x1d6fa0));
    Colour(cr, Pal::Gold);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    Ellipse(cr, -5, -24, 5, 3);
    Colour(cr, Pal::White, 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws an arc from `a0` to `a1` with a head at `a1`. The order of the angles picks the direction:
// a larger `a1` travels clockwise on screen, a smaller one anticlockwise. The round line cap stays
// set on the context afterwards.
void ArrowArc(cairo_t* cr, double cx, double cy, double r, double a0, double a1, Rgb c, double width) {
    cairo_new_path(cr);
    if (a1 > a0)
        cairo_arc(cr, cx, cy, r, a0, a1);
    else
        cairo_arc_negative(cr, cx, cy, r, a0, a1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // One path is stroked twice, first dark and 6 wider, then in the real colour, which leaves a
    // dark rim of 3 on both sides.
    Colour(cr, Darken(c, 0.55));
    cairo_set_line_width(cr, width + 6);
    cairo_stroke_preserve(cr);
    Colour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // Arrow head at a1, pointing along the direction of travel.
    const double dir = a1 > a0 ? 1 : -1;
    const double x = cx + std::cos(a1) * r, y = cy + std::sin(a1) * r;
    // The tangent is the derivative of the circle, (-sin, cos), negated for anticlockwise travel.
    // At `a1` = 0 going clockwise it is (0, 1), so the head points down and its base lies along
    // the x axis.
    const double tx = -std::sin(a1) * dir, ty = std::cos(a1) * dir;
    const double nx = std::cos(a1), ny = std::sin(a1);
    // Sizes the head from the line. A width of 12 gives 18, so the base is 36 across and the tip
    // lies 23.4 ahead of the arc's end.
    const double s = width * 1.5;
    cairo_new_path(cr);
    cairo_move_to(cr, x + tx * s * 1.3, y + ty * s * 1.3);
    cairo_line_to(cr, x + nx * s, y + ny * s);
    cairo_line_to(cr, x - nx * s, y - ny * s);
    cairo_close_path(cr);
    Colour(cr, c);
    cairo_fill_preserve(cr);
    Outline(cr, c, 3);
}

// Draws a card back of 70 by 100 units times `s`, centred on (`cx`, `cy`) and turned about that
// centre. The shadow offset and the line widths are not scaled, so they look the same on small and
// large cards.
void MiniCard(cairo_t* cr, double cx, double cy, double angle, double s, Rgb back) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    Shadow(cr, [&](cairo_t* c) { RoundedRect(c, -35 * s, -50 * s, 70 * s, 100 * s, 8 * s); }, 2, 3, 5, 0.35);
    RoundedRect(cr, -35 * s, -50 * s, 70 * s, 100 * s, 8 * s);
    FillLinear(cr, 0, -50 * s, 0, 50 * s, Lighten(back, 0.2), back);
    Outline(cr, back, 2.5);
    RoundedRect(cr, -28 * s, -43 * s, 56 * s, 86 * s, 5 * s);
    Colour(cr, Pal::Gold, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Shuffle(cairo_t* cr, double w, double h) {
    MiniCard(cr, w / 2 - 20, h / 2, -0.3, 0.9, Pal::Indigo);
    MiniCard(cr, w / 2 + 20, h / 2, 0.3, 0.9, Hex(0x6a1228));
    // Both arrows run clockwise. Three quarters of a turn is the top of the circle, so the range
    // 0.62 to 0.88 goes over the cards from left to right, while 0.12 to 0.38 returns beneath them
    // from right to left.
    ArrowArc(cr, w / 2, h / 2, 72, Tau * 0.62, Tau * 0.88, Pal::Turquoise, 12);
    ArrowArc(cr, w / 2, h / 2, 72, Tau * 0.12, Tau * 0.38, Pal::Gold, 12);
}

void ExtraCards(cairo_t* cr, double w, double h) {
    MiniCard(cr, w / 2 - 30, h / 2 + 10, -0.35, 1, Pal::Indigo);
    MiniCard(cr, w / 2, h / 2, 0, 1, Hex(0x10505e));
    MiniCard(cr, w / 2 + 30, h / 2 + 10, 0.35, 1, Hex(0x6a1228));
    // The green badge comes after the three cards so that it lies on top. Its centre is given as a
    // share of the canvas, and the two bars of the plus sign use that same centre.
    cairo_arc(cr, w * 0.72, h * 0.26, 30, 0, Tau);
    FillLinear(cr, 0, h * 0.26 - 30, 0, h * 0.26 + 30, Hex(0x7ff06a), Hex(0x1f9a3a));
    Outline(cr, Hex(0x1f9a3a));
    RoundedRect(cr, w * 0.72 - 18, h * 0.26 - 6, 36, 12, 3);
    RoundedRect(cr, w * 0.72 - 6, h * 0.26 - 18, 12, 36, 3);
    Colour(cr, Pal::White);
    cairo_fill(cr);
}

void Undo(cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, 80, 0, Tau);
    FillLinear(cr, 0, 20, 0, h - 20, Hex(0x5fe6d8), Hex(0x0f7f78), false);
    // The end angle is below the start, so the arrow runs anticlockwise for 0.6 of a turn: from
    // just under the right side, over the top, to just under the left side, where the head points
    // down.
    ArrowArc(cr, w / 2, h / 2 + 6, 46, Tau * 0.05, Tau * -0.55, Pal::White, 16);
}

void CrystalBall(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2 - 10;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 50, cy + 80);
    cairo_line_to(cr, cx + 50, cy + 80);
    cairo_line_to(cr, cx + 34, cy + 46);
    cairo_line_to(cr, cx - 34, cy + 46);
    cairo_close_path(cr);
    FillMetal(cr, cx - 50, 0, cx + 50, 0, Pal::Gold);
    Outline(cr, Pal::DeepGold);
    // The glow lies between the stand and the ball. The ball's lower edge is at `cy` + 58, below
    // the stand's top at `cy` + 46, so the ball appears to rest in the stand.
    Glow(cr, cx, cy, 90, Hex(0xc58bff), 0.5);
    cairo_arc(cr, cx, cy, 58, 0, Tau);
    // The small inner circle is shifted up and left of the ball's centre. This moves the brightest
    // spot towards the light and makes the flat disc look round.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 20, cy - 22, 5, cx, cy, 58);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.95, 0.9, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.62, 0.4, 0.95, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.25, 0.1, 0.5, 1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Outline(cr, Hex(0x5a2d8c), 3);
    // A swirl of mist and a few stars inside.
    cairo_new_path(cr);
    // A spiral of 41 points: the angle advances 0.3 per step to 12 radians, nearly two turns,
    // while the radius grows from 8 to 48. Heights are squashed to 0.6 to suggest depth. It needs
    // no clip, since 48 across and 38.8 down stay within the ball's radius of 58. With an empty
    // path, the first line_to acts as a move_to.
    for (int i = 0; i <= 40; ++i) {
        const double a = i * 0.3;
        const double r = 8 + i * 1.0;
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r * 0.6 + 10);
    }
    Colour(cr, Pal::White, 0.4);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Sparkle(cr, cx + 20, cy - 16, 10);
    Sparkle(cr, cx - 24, cy + 16, 7, Pal::Gold);
    Ellipse(cr, cx - 24, cy - 30, 16, 9);
    Colour(cr, Pal::White, 0.6);
    cairo_fill(cr);
}

void Sword(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // The sword is laid out upright with its tip at y -92. An eighth of a turn clockwise then aims
    // it at the upper right corner.
    cairo_rotate(cr, Tau / 8);
    auto blade = [](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, 0, -92);
        cairo_line_to(c, 12, -76);
        cairo_line_to(c, 12, 30);
        cairo_line_to(c, -12, 30);
        cairo_line_to(c, -12, -76);
        cairo_close_path(c);
    };
    Shadow(cr, blade, 4, 4, 6, 0.4);
    blade(cr);
    FillMetal(cr, -12, 0, 12, 0, Hex(0xc8d2e8));
    Outline(cr, Hex(0x6a7490));
    cairo_move_to(cr, 0, -84);
    cairo_line_to(cr, 0, 26);
    Colour(cr, Hex(0x8890a8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, -40, 30, 80, 14, 6);
    FillMetal(cr, 0, 30, 0, 44, Pal::Gold);
    Outline(cr, Pal::DeepGold);
    RoundedRect(cr, -8, 44, 16, 36, 4);
    FillMetal(cr, -8, 0, 8, 0, Hex(0x7a2a4a));
    Outline(cr, Hex(0x7a2a4a), 2);
    cairo_arc(cr, 0, 86, 10, 0, Tau);
    FillLinear(cr, -10, 76, 10, 96, Hex(0xfff3a0), Pal::DeepGold);
    Outline(cr, Pal::DeepGold, 2);
    // The gem sits at y 37, the middle of the guard, which spans 30 to 44. It must be drawn after
    // the guard to be seen.
    cairo_arc(cr, 0, 37, 5, 0, Tau);
    Colour(cr, Pal::Rose);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Cannon(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2 + 10);
    // The inner save limits the tilt to the barrel. After its restore the wheel is drawn with the
    // outer translation alone, so it stands level.
    cairo_save(cr);
    cairo_rotate(cr, -0.45);
    cairo_new_path(cr);
    cairo_move_to(cr, -60, -26);
    cairo_line_to(cr, 70, -18);
    cairo_line_to(cr, 70, 18);
    cairo_line_to(cr, -60, 26);
    cairo_curve_to(cr, -84, 26, -84, -26, -60, -26);
    cairo_close_path(cr);
    FillMetal(cr, 0, -26, 0, 26, Hex(0x3a3450));
    Outline(cr, Hex(0x2a2440));
    for (double x : {-30.0, 20.0, 64.0}) {
        RoundedRect(cr, x, -24, 8, 48, 2);
        FillMetal(cr, 0, -24, 0, 24, Pal::Gold);
        // The bands get no outline, so the path FillMetal kept is dropped here, before it can
        // carry over into the next shape.
        cairo_new_path(cr);
    }
    Ellipse(cr, 72, 0, 6, 18);
    Colour(cr, Pal::Ink);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_arc(cr, -6, 40, 34, 0, Tau);
    FillMetal(cr, -40, 0, 28, 0, Hex(0x9a5a2a));
    Outline(cr, Hex(0x6a3a1a));
    // The eight spokes are gathered in one path and stroked once. They end at 30, inside the
    // wheel's radius of 34, and the hub drawn afterwards hides the point where they meet.
    for (int i = 0; i < 8; ++i) {
        const double a = i * Tau / 8;
        cairo_move_to(cr, -6, 40);
        cairo_line_to(cr, -6 + std::cos(a) * 30, 40 + std::sin(a) * 30);
    }
    Colour(cr, Hex(0x6a3a1a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, -6, 40, 8, 0, Tau);
    FillMetal(cr, -14, 0, 2, 0, Pal::Gold);
    // The path is not part of what save and restore handle, so the hub left by FillMetal has to be
    // cleared explicitly.
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Builds the path and nothing more; the caller fills and strokes it. The bolt is 60 units high at
// `s` = 1, centred vertically on `y`.
void LightningBolt(cairo_t* cr, double x, double y, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + 8 * s, y - 30 * s);
    cairo_line_to(cr, x - 12 * s, y + 4 * s);
    cairo_line_to(cr, x + 2 * s, y + 4 * s);
    cairo_line_to(cr, x - 8 * s, y + 30 * s);
    cairo_line_to(cr, x + 14 * s, y - 6 * s);
    cairo_line_to(cr, x, y - 6 * s);
    cairo_close_path(cr);
}

void Tesla(cairo_t* cr, double w, double h) {
    const double cx = w / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 46, h - 14);
    cairo_line_to(cr, cx + 46, h - 14);
    cairo_line_to(cr, cx + 34, h - 36);
    cairo_line_to(cr, cx - 34, h - 36);
    cairo_close_path(cr);
    FillMetal(cr, cx - 46, 0, cx + 46, 0, Hex(0x4a4a60));
    Outline(cr, Hex(0x4a4a60));
    // The column starts at 70, and its height is chosen so that it ends at `h` - 36, exactly on
    // top of the base. At a height of 200 that is 94 units, from 70 to 164.
    RoundedRect(cr, cx - 22, 70, 44, h - 106, 8);
    FillMetal(cr, cx - 22, 0, cx + 22, 0, Hex(0xc8742a));
    Outline(cr, Hex(0x8a4a1a));
    for (double y = 76; y < h - 40; y += 7) {
        cairo_move_to(cr, cx - 22, y);
        cairo_line_to(cr, cx + 22, y + 3);
    }
    Colour(cr, Hex(0x7a3a12), 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Glow(cr, cx, 50, 48, Hex(0x7ff7ff), 0.7);
    cairo_arc(cr, cx, 50, 26, 0, Tau);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 8, 42, 2, cx, 50, 26);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.56, 0.7);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Outline(cr, Hex(0x6a7490));
    for (double s : {-1.0, 1.0}) {
        // The factor `s` places one bolt on either side but does not mirror it, so both lean the
        // same way.
        LightningBolt(cr, cx + s * 58, 44, 1.1);
        Colour(cr, Hex(0xfff36a));
        cairo_fill_preserve(cr);
        Outline(cr, Hex(0xe0a010), 2);
    }
}

void CardTwist(cairo_t* cr, double w, double h) {
    MiniCard(cr, w / 2, h / 2, 0.15, 1.1, Pal::Indigo);
    // The end angle goes past a full turn on purpose. Written as 0.05 it would be smaller than the
    // start, and ArrowArc would take the anticlockwise way round. The two arrows are half a turn
    // apart and cover 0.35 of a turn each.
    ArrowArc(cr, w / 2, h / 2, 76, Tau * 0.7, Tau * 1.05, Pal::Rose, 11);
    ArrowArc(cr, w / 2, h / 2, 76, Tau * 0.2, Tau * 0.55, Pal::Rose, 11);
}

void ColorSwitch(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    // The disc is made by clipping two plain rectangles to a circle. The gold ring is stroked
    // after the restore, because the clip would otherwise cut off its outer half.
    cairo_arc(cr, w / 2, h / 2, 80, 0, Tau);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, w / 2, h);
    Colour(cr, Hex(0xffe6ec));
    cairo_fill(cr);
    cairo_rectangle(cr, w / 2, 0, w / 2, h);
    Colour(cr, Hex(0x2b2140));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_arc(cr, w / 2, h / 2, 80, 0, Tau);
    Outline(cr, Pal::Gold, 5);
    SuitPath(cr, Suit::Heart, w / 2 - 38, h / 2, 54);
    FillLinear(cr, 0, h / 2 - 27, 0, h / 2 + 27, Hex(0xff4468), Hex(0xa40a2c), false);
    SuitPath(cr, Suit::Spade, w / 2 + 38, h / 2, 54);
    Colour(cr, Pal::White);
    cairo_fill(cr);
    ArrowArc(cr, w / 2, h / 2, 92, Tau * 0.62, Tau * 0.88, Pal::Gold, 8);
    ArrowArc(cr, w / 2, h / 2, 92, Tau * 0.12, Tau * 0.38, Pal::Gold, 8);
}

void MagicWand(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, Tau / 8);
    RoundedRect(cr, -8, -70, 16, 150, 6);
    FillMetal(cr, -8, 0, 8, 0, Hex(0x2a2040));
    Outline(cr, Hex(0x2a2040));
    RoundedRect(cr, -9, -80, 18, 30, 6);
    FillMetal(cr, -9, 0, 9, 0, Hex(0xf4f0ff));
    Outline(cr, Hex(0x8a80a0), 2);
    cairo_restore(cr);
    // The star stands upright, so it is drawn outside the rotated block and the wand's tip is
    // worked out by hand. The local point (0, -72) turned by an eighth becomes (72 sin, -72 cos),
    // which on a 200 by 200 canvas is about (150.9, 49.1).
    const double tx = w / 2 + std::sin(Tau / 8) * 72, ty = h / 2 - std::cos(Tau / 8) * 72;
    Glow(cr, tx, ty, 60, Pal::Gold, 0.7);
    StarPath(cr, tx, ty, 30, 13, 5);
    FillLinear(cr, tx, ty - 30, tx, ty + 30, Hex(0xfff7b0), Pal::Marigold);
    Outline(cr, Pal::DeepGold, 2.5);
    Sparkle(cr, tx - 46, ty + 6, 9);
    Sparkle(cr, tx + 8, ty + 46, 7, Pal::Rose);
    Sparkle(cr, tx - 20, ty - 34, 6, Pal::Turquoise);
}

void CharacterBadge(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2;
    Glow(cr, cx, cy, 96, Hex(0xe6d2ff), 0.6);
    cairo_new_path(cr);
    // Makes a seal with 16 points by alternating radius 84 with radius 70. The inner corner lies
    // half a step further on, since Tau / 32 is half of the Tau / 16 between points.
    for (int i = 0; i < 16; ++i) {
        const double a = i * Tau / 16;
        cairo_line_to(cr, cx + std::cos(a) * 84, cy + std::sin(a) * 84);
        cairo_line_to(cr, cx + std::cos(a + Tau / 32) * 70, cy + std::sin(a + Tau / 32) * 70);
    }
    cairo_close_path(cr);
    FillLinear(cr, cx, cy - 84, cx, cy + 84, Pal::Gold, Pal::DeepGold);
    Outline(cr, Pal::DeepGold);
    cairo_arc(cr, cx, cy, 62, 0, Tau);
    FillLinear(cr, cx, cy - 62, cx, cy + 62, Hex(0x7a45d0), Hex(0x2b1d63));
    Outline(cr, Hex(0x2b1d63));
    SugarSkull(cr, cx, cy + 4, 96, Pal::Bone, Pal::Rose);
    Marigold(cr, cx + 40, cy - 40, 16, Pal::Marigold);
}

// --- obstacles over a whole card ---

void Boulder(cairo_t* cr, double cx, double cy, double rx, double ry, std::uint64_t seed) {
    // The generator is seeded from the argument, so the seed picks the rock's shape. The draws
    // follow one another in a fixed sequence: adding or removing one changes the speckles and
    // cracks that come after it.
    Rng rng(seed);
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 10; ++i) {
        // Corners are about 0.63 radians apart and shift by at most 0.15 either way. Neighbours
        // therefore cannot swap places, and the outline does not cross itself.
        const double a = i * Tau / 10 + rng.Uniform(-0.15, 0.15);
        const double k = rng.Uniform(0.85, 1.05);
        pts.emplace_back(cx + std::cos(a) * rx * k, cy + std::sin(a) * ry * k);
    }
    auto path = [&](cairo_t* c) {
        cairo_new_path(c);
        // The corners are rounded by running from the middle of one edge to the middle of the
        // next, with both control points on the corner between them. The indices wrap, so for `i`
        // = 9 the curve ends halfway between points 0 and 1, which is where the path began.
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto& p0 = pts[i];
            const auto& p1 = pts[(i + 1) % pts.size()];
            const double mx = (p0.first + p1.first) / 2, my = (p0.second + p1.second) / 2;
            if (i == 0) cairo_move_to(c, mx, my);
            const auto& p2 = pts[(i + 2) % pts.size()];
            cairo_curve_to(c, p1.first, p1.second, p1.first, p1.second, (p1.first + p2.first) / 2,
                           (p1.second + p2.second) / 2);
        }
        cairo_close_path(c);
    };
    Shadow(cr, path, 0, 8, 10, 0.55);
    path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - rx * 0.35, cy - ry * 0.4, rx * 0.1, cx, cy, rx * 1.1);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.78, 0.74, 0.8);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.5, 0.46, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.26, 0.23, 0.3);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // Faceted planes: lit top-left, shaded bottom-right.
    cairo_save(cr);
    path(cr);
    // The facets below run through the raw corner points, which lie outside the rounded outline,
    // so they have to be clipped to it.
    cairo_clip(cr);
    const double ix = cx + rx * 0.08, iy = cy - ry * 0.1;
    // Each entry is a fan from the inner point through a range of corners. Corners are about 36
    // degrees apart, starting at the right and going clockwise, so 5 to 9 covers the left side and
    // the top, 0 to 3 the right side down to the bottom, and 3 to 5 the lower left.
    for (const auto& [from, to, light] : {std::tuple{5, 9, true}, std::tuple{0, 3, false}, std::tuple{3, 5, false}}) {
        cairo_new_path(cr);
        cairo_move_to(cr, ix, iy);
        for (int i = from; i <= to; ++i) cairo_line_to(cr, pts[i % 10].first, pts[i % 10].second);
        cairo_close_path(cr);
        Colour(cr, light ? Pal::White : Hex(0x1a1424), light ? 0.16 : 0.14);
        cairo_fill(cr);
    }
    for (int i = 0; i < 16; ++i) {
        const double a = rng.Uniform(0, Tau), d = rng.Uniform(0, 0.75);
        cairo_arc(cr, cx + std::cos(a) * rx * d, cy + std::sin(a) * ry * d, rng.Uniform(1.2, 3), 0, Tau);
        Colour(cr, i % 3 ? Hex(0x3a3444) : Hex(0xe8e0ec), 0.45);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    path(cr);
    Outline(cr, Hex(0x4a4458), 3);
    // Cracks and a cap of moss.
    cairo_new_path(cr);
    double x = cx + rng.Uniform(-rx * 0.3, rx * 0.3), y = cy - ry * 0.6;
    cairo_move_to(cr, x, y);
    // The main crack takes four steps of a quarter of `ry`, from 0.6 above the centre to 0.4 below
    // it, drifting sideways at random. After the second step a short branch is added, and the
    // move_to returns to the main line so that the crack continues from there.
    for (int i = 0; i < 4; ++i) {
        x += rng.Uniform(-rx * 0.2, rx * 0.2);
        y += ry * 0.25;
        cairo_line_to(cr, x, y);
        if (i == 1) {
            cairo_rel_line_to(cr, rx * 0.22, ry * 0.1);
            cairo_move_to(cr, x, y);
        }
    }
    Colour(cr, Hex(0x2a2430), 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int pass = 0; pass < 2; ++pass) {
        // The generator is created again with the same seed in both passes, so the second pass
        // lands on the same tufts. It paints them smaller, lighter and a little higher, as
        // highlights. Both passes must draw the same random values in the same order.
        Rng moss(seed + 7);
        for (int i = 0; i < 9; ++i) {
            const double a = Tau * 0.6 + i * 0.1 + moss.Uniform(-0.03, 0.03);
            const double r = rx * moss.Uniform(0.08, 0.14), k = moss.Uniform(0.76, 0.86);
            cairo_arc(cr, cx + std::cos(a) * rx * k, cy + std::sin(a) * ry * k - (pass ? r * 0.3 : 0),
                      pass ? r * 0.55 : r, 0, Tau);
            // Without a new sub-path, Cairo would join the end of one arc to the start of the next
            // with a straight line.
            cairo_new_sub_path(cr);
        }
        Colour(cr, pass ? Hex(0x86c95a) : Hex(0x3f8a34), pass ? 0.8 : 0.95);
        cairo_fill(cr);
    }
}

// The two-boulder pile of a fresh rock, lowered by `sink` pixels (clipped by the card).
void RockPile(cairo_t* cr, double w, double h, double sink) {
    // The small upper boulder goes first, so the larger one in front overlaps its foot. The fixed
    // seeds keep the pile the same in the still picture and in the animation frames.
    Boulder(cr, w * 0.5, h * 0.3 + sink, 80, 66, 21);
    Boulder(cr, w * 0.5, h * 0.66 + sink, 104, 90, 22);
}

// A frame of the rock bursting up through the card: dust, chips and the pile rising.
void RockShow(cairo_t* cr, double w, double h, int frame) {
    cairo_save(cr);
    CardOutline(cr, w, h);
    cairo_clip(cr);
    // Frames count from 1. At a height of 336 the pile is lowered by 184.8, then 73.9, then not at
    // all, so the last frame shows the pile in the position of the finished rock.
    const double sink = h * (frame == 1 ? 0.55 : frame == 2 ? 0.22 : 0.0);
    RockPile(cr, w, h, sink);
    Rng rng(300 + frame);
    // The dust follows the rising pile but is held at 0.9 of the height at most. For a height of
    // 336 the unlimited value in frame 1 would be 375.6, so 302.4 is used; frame 2 gives about
    // 264.7.
    const double dustY = frame == 3 ? h * 0.92 : std::min(h * 0.9, h * 0.3 + sink + 90);
    for (int i = 0; i < 5; ++i)
        Puff(cr, w * (0.1 + i * 0.2), dustY + rng.Uniform(-10, 10), frame == 3 ? 46 : 60 - frame * 6, Hex(0xcdb189),
             frame == 3 ? 0.45 : 1.0 - frame * 0.12, 40 + frame * 5 + i, 7);
    // Flying chips thin out as the rock settles: six in frame 1, three in frame 2 and none in
    // frame 3.
    for (int i = 0; i < (3 - frame) * 3; ++i) {
        const double x = rng.Uniform(20, w - 20), y = dustY - rng.Uniform(30, 110);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.Uniform(0, Tau));
        cairo_new_path(cr);
        cairo_move_to(cr, -8, -5);
        cairo_line_to(cr, 6, -7);
        cairo_line_to(cr, 9, 4);
        cairo_line_to(cr, -4, 7);
        cairo_close_path(cr);
        // Cairo transforms points as they are added, so the chip stays rotated after this restore.
        // The gradient set next uses the unrotated axes, which keeps the light on the chips coming
        // from one side.
        cairo_restore(cr);
        FillLinear(cr, x - 8, y - 8, x + 8, y + 8, Hex(0xc8bccc), Hex(0x4a4458));
        Outline(cr, Hex(0x4a4458), 1.5);
    }
    cairo_restore(cr);
}

void Chain(cairo_t* cr, double x0, double y0, double x1, double y1) {
    const double len = std::hypot(x1 - x0, y1 - y0), a = std::atan2(y1 - y0, x1 - x0);
    // A link is placed about every 22 units while being 28 long, so neighbours overlap and look
    // joined. A line of length 379 gets 17 links. Below 22 the count is zero and the loop is
    // skipped, so the division by `links` is not reached.
    const int links = static_cast<int>(len / 22);
    for (int i = 0; i < links; ++i) {
        const double t = (i + 0.5) / links;
        cairo_save(cr);
        cairo_translate(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        cairo_rotate(cr, a);
        // Odd links are narrow and even ones wide, as if alternate links were turned on edge.
        if (i % 2)
            RoundedRect(cr, -14, -4, 28, 8, 4);
        else
            RoundedRect(cr, -14, -9, 28, 18, 9);
        cairo_restore(cr);
        Colour(cr, Hex(0x2a2a3a));
        cairo_set_line_width(cr, 8);
        cairo_stroke_preserve(cr);
        Colour(cr, Hex(0xb8c0d8));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

void Padlock(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    // Cairo raises an end angle that is below the start by full turns, so half a turn to 0 sweeps
    // over the top and gives an arch. Its ends lie at 10 `s` above the centre, just inside the
    // body, which is painted later and covers them.
    cairo_arc(cr, cx, cy - 10 * s, 26 * s, Tau / 2, 0);
    Colour(cr, Hex(0x3a3a4a));
    cairo_set_line_width(cr, 14 * s);
    cairo_stroke_preserve(cr);
    Colour(cr, Hex(0xc8d0e8));
    cairo_set_line_width(cr, 8 * s);
    cairo_stroke(cr);
    auto body = [&](cairo_t* c) { RoundedRect(c, cx - 40 * s, cy - 12 * s, 80 * s, 64 * s, 12 * s); };
    Shadow(cr, body, 0, 5 * s, 6 * s, 0.5);
    body(cr);
    FillMetal(cr, cx - 40 * s, 0, cx + 40 * s, 0, Pal::Gold);
    Outline(cr, Pal::DeepGold);
    // The keyhole is a circle and a tapering slot in one path, filled together. The move_to starts
    // the slot separately, so no line links it to the circle.
    cairo_arc(cr, cx, cy + 12 * s, 9 * s, 0, Tau);
    cairo_move_to(cr, cx - 5 * s, cy + 14 * s);
    cairo_line_to(cr, cx + 5 * s, cy + 14 * s);
    cairo_line_to(cr, cx + 3 * s, cy + 36 * s);
    cairo_line_to(cr, cx - 3 * s, cy + 36 * s);
    cairo_close_path(cr);
    Colour(cr, Hex(0x4a2e08));
    cairo_fill(cr);
}

// Roots gripping a card; withered ones are greyed, broken and shed curled leaves.
void Root(cairo_t* cr, double w, double h, bool withered) {
    // The seed is fixed, and the vines are laid out before anything depends on `withered`. Both
    // states therefore share the same vines, and the withered picture can replace the living one
    // without a jump. Keep random draws that differ between the states after the layout.
    Rng rng(4242);
    const Rgb dark = withered ? Hex(0x3a2c22) : Hex(0x3a2212), mid = withered ? Hex(0x7a6450) : Hex(0x8a5a2e),
              light = withered ? Hex(0x9a8670) : Hex(0xb88450);
    struct Vine {
        std::vector<std::pair<double, double>> Pts;
        double Width;
    };
    std::vector<Vine> vines;
    // Spread the vines' starts over the width, alternating from the top and the bottom edge.
    for (int v = 0; v < 5; ++v) {
        // Widths repeat as 18, 14, 10, so the five vines get 18, 14, 10, 18 and 14.
        Vine vine{{}, 18.0 - (v % 3) * 4};
        const bool fromTop = v % 2 == 0;
        double x = w * (v + 0.5) / 5 + rng.Uniform(-12, 12);
        for (int i = 0; i <= 6; ++i) {
            // Vines start 12 units outside one edge and end 12 outside the opposite one, so their
            // round ends do not show on the card. After the first point, x is held at least 8 from
            // the sides.
            const double y = fromTop ? -12 + i * (h + 24) / 6 : h + 12 - i * (h + 24) / 6;
            vine.Pts.emplace_back(x, y);
            x = std::clamp(x + rng.Uniform(-50, 50), 8.0, w - 8);
        }
        vines.push_back(vine);
    }
    // One wraps across the card.
    for (int v = 0; v < 1; ++v) {
        // This vine is added last and is therefore drawn over the upright ones.
        Vine vine{{}, 12};
        double y = h * 0.62 + rng.Uniform(-20, 20);
        for (int i = 0; i <= 5; ++i) {
            vine.Pts.emplace_back(-12 + i * (w + 24) / 5, y);
            y += rng.Uniform(-34, 34);
        }
        vines.push_back(vine);
    }
    auto trace = [](cairo_t* c, const std::vector<std::pair<double, double>>& pts) {
        cairo_new_path(c);
        cairo_move_to(c, pts[0].first, pts[0].second);
        for (size_t i = 1; i < pts.size(); ++i) {
            const auto& [x0, y0] = pts[i - 1];
            const auto& [x1, y1] = pts[i];
            // The control points leave and enter along the longer direction of the segment, so
            // consecutive segments meet without a kink. At 240 by 336 an upright vine moves 60
            // down and at most 50 sideways per step, while the crossing one moves 52.8 across and
            // at most 34 up or down.
            const bool vertical = std::fabs(y1 - y0) > std::fabs(x1 - x0);
            if (vertical)
                cairo_curve_to(c, x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, x1, y1);
            else
                cairo_curve_to(c, (x0 + x1) / 2, y0, (x0 + x1) / 2, y1, x1, y1);
        }
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Vine& vine : vines) {
        if (withered) {
            // Broken into pieces with gaps.
            const double dashes[] = {rng.Uniform(70, 110), rng.Uniform(14, 24), rng.Uniform(40, 80),
                                     rng.Uniform(12, 20)};
            cairo_set_dash(cr, dashes, 4, rng.Uniform(0, 60));
        }
        trace(cr, vine.Pts);
        // One path is stroked three times, from wide to narrow: a dark edge showing 3 on both
        // sides, the body, and a pale line a quarter of the width as a highlight.
        Colour(cr, dark);
        cairo_set_line_width(cr, vine.Width + 6);
        cairo_stroke_preserve(cr);
        Colour(cr, mid);
        cairo_set_line_width(cr, vine.Width);
        cairo_stroke_preserve(cr);
        Colour(cr, light, 0.6);
        cairo_set_line_width(cr, vine.Width * 0.25);
        cairo_stroke(cr);
        // The dash pattern stays on the context until it is replaced, so it is switched off here
        // to keep the rootlets whole.
        cairo_set_dash(cr, nullptr, 0, 0);
        // Rootlets branching off each bend.
        for (size_t i = 1; i + 1 < vine.Pts.size(); i += 2) {
            const auto& [x, y] = vine.Pts[i];
            const double a = rng.Uniform(0, Tau), len = rng.Uniform(18, 34);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + std::cos(a) * len * 0.5, y + std::sin(a) * len * 0.5,
                           x + std::cos(a + 0.6) * len * 0.8, y + std::sin(a + 0.6) * len * 0.8,
                           x + std::cos(a + 0.3) * len, y + std::sin(a + 0.3) * len);
            Colour(cr, dark);
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            Colour(cr, mid);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            if (!withered) {
                Leaf(cr, x, y, rng.Uniform(18, 26), a + 1.4, i % 4 == 1 ? Hex(0x4f9a3c) : Hex(0x2f7a2c));
            } else if (withered) {
                Leaf(cr, x + rng.Uniform(-20, 20), y + rng.Uniform(0, 30), rng.Uniform(12, 18), rng.Uniform(0, Tau),
                     i % 2 ? Hex(0x9a6a2a) : Hex(0xc08a3a));
            }
        }
    }
    if (!withered) {
        // A few marigolds caught in the roots.
        for (const auto& [fx, fy] :
             {std::pair{w * 0.24, h * 0.2}, std::pair{w * 0.78, h * 0.56}, std::pair{w * 0.3, h * 0.82}})
            Marigold(cr, fx, fy, 13, Pal::Marigold);
    } else {
        for (int i = 0; i < 30; ++i) {
            cairo_arc(cr, rng.Uniform(10, w - 10), rng.Uniform(10, h - 10), rng.Uniform(1, 2.4), 0, Tau);
            Colour(cr, Hex(0x6a5a48), 0.7);
            cairo_fill(cr);
        }
    }
}

void Water(cairo_t* cr, double w, double h) {
    // The fill is translucent, from 0.55 at the top to 0.78 at the bottom, so whatever lies under
    // the water stays visible.
    CardOutline(cr, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.45, 0.85, 1.0, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.35, 0.75, 0.78);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    CardOutline(cr, w, h);
    cairo_clip(cr);
    for (int row = 0; row < 9; ++row) {
        const double y = 30 + row * 36;
        cairo_new_path(cr);
        for (int i = 0; i <= 48; ++i) {
            const double x = i * w / 48.0;
            // Two full waves fit across the width with a height of 6. Adding `row` to the phase
            // shifts each line by one radian, so the crests do not stack in columns.
            cairo_line_to(cr, x, y + std::sin(x / w * Tau * 2 + row) * 6);
        }
        Colour(cr, Pal::White, 0.35 - row * 0.02);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    Rng rng(99);
    for (int i = 0; i < 14; ++i) {
        const double x = rng.Uniform(20, w - 20), y = rng.Uniform(20, h - 20), r = rng.Uniform(4, 10);
        cairo_arc(cr, x, y, r, 0, Tau);
        Colour(cr, Pal::White, 0.5);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, x - r * 0.3, y - r * 0.3, r * 0.25, 0, Tau);
        Colour(cr, Pal::White, 0.8);
        cairo_fill(cr);
    }
    // The clip is lifted before the rim is drawn. The stroke is centred on the card's edge, and a
    // clip to that same edge would remove its outer half.
    cairo_restore(cr);
    CardOutline(cr, w, h);
    Colour(cr, Hex(0x9fe8ff), 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void Ice(cairo_t* cr, double w, double h) {
    CardOutline(cr, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.9, 0.98, 1.0, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.55, 0.85, 0.98, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.75, 0.92, 1.0, 0.8);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    CardOutline(cr, w, h);
    cairo_clip(cr);
    // Facets: bright diagonal streaks and a few cracks.
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        // The streaks start 70 apart and are 30 wide. They slant 120 to the left on the way down,
        // so some run past the card's edge and rely on the clip.
        const double x = 30 + i * 70;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 30, 0);
        cairo_line_to(cr, x - 90, h);
        cairo_line_to(cr, x - 120, h);
        cairo_close_path(cr);
        Colour(cr, Pal::White, 0.28);
        cairo_fill(cr);
    }
    Rng rng(7);
    // Each crack is a short random walk of four steps, moving at most 30 in either direction per
    // step. The starting points stay 40 from the edges.
    for (int c = 0; c < 3; ++c) {
        double x = rng.Uniform(40, w - 40), y = rng.Uniform(40, h - 40);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        for (int i = 0; i < 4; ++i) {
            x += rng.Uniform(-30, 30);
            y += rng.Uniform(-30, 30);
            cairo_line_to(cr, x, y);
        }
        Colour(cr, Pal::White, 0.85);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    RoundedRect(cr, 6, 6, w - 12, h - 12, 14);
    Colour(cr, Pal::White, 0.7);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    CardOutline(cr, w, h);
    Colour(cr, Hex(0x5ab8e0));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Frost flakes at the corners.
    for (const auto& [fx, fy] : {std::pair{30.0, 30.0}, std::pair{w - 30.0, h - 30.0}, std::pair{w - 36.0, 40.0}}) {
        // Three lines through the centre, 60 degrees apart, make a flake with six arms.
        for (int i = 0; i < 3; ++i) {
            const double a = i * Tau / 6;
            cairo_move_to(cr, fx - std::cos(a) * 14, fy - std::sin(a) * 14);
            cairo_line_to(cr, fx + std::cos(a) * 14, fy + std::sin(a) * 14);
        }
        Colour(cr, Pal::White);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

}  // namespace

// Appends to `out` and leaves what is there in place. The special kinds come first, in the order
// SpecialKinds gives them, followed by the fixed pictures. Drawing happens later, when a recipe's
// function is called with its canvas size.
void AddItemRecipes(std::vector<Recipe>& out) {
    using Fn = void (*)(cairo_t*, double, double);
    const std::map<std::string, Fn> plain = {
        {"dynamite", Dynamite},       {"joker", Joker},          {"key", Key},
        {"hammer", Hammer},           {"shuffle", Shuffle},      {"extra_cards", ExtraCards},
        {"undo", Undo},               {"crystal_ball", CrystalBall}, {"sword", Sword},
        {"cannon", Cannon},           {"tesla", Tesla},          {"card_twist", CardTwist},
        {"color_switch", ColorSwitch}, {"magic_wand", MagicWand}, {"character_card", CharacterBadge}};
    for (const std::string& kind : SpecialKinds()) {
        DrawFn draw;
        if (auto it = plain.find(kind); it != plain.end()) {
            // The function pointer is copied into the lambda because the map is local and is gone
            // when the recipe is drawn.
            Fn fn = it->second;
            draw = [fn](cairo_t* cr, int w, int h) { fn(cr, w, h); };
        } else if (kind == "coin") {
            draw = [](cairo_t* cr, int w, int h) { GoldCoin(cr, w / 2.0, h / 2.0, w * 0.4); };
        } else {
            // Whatever is neither in the table nor the coin is treated as a rocket, and a name
            // other than up, right or down gets the angle for left. A new kind therefore needs its
            // own entry in the table or a branch before this one.
            const double angle = kind == "rocket_up" ? 0 : kind == "rocket_right" ? Tau / 4 : kind == "rocket_down" ? Tau / 2 : -Tau / 4;
            draw = [angle](cairo_t* cr, int w, int h) { Rocket(cr, w, h, angle); };
        }
        out.push_back({kind, 200, 200, 2, 0.5, 0.5, {}, false, draw});
    }
    out.push_back({"icon_gold", 96, 96, 2, 0.5, 0.5, {}, false,
                   [](cairo_t* cr, int w, int h) { GoldCoin(cr, w / 2.0, h / 2.0 - 2, w * 0.42); }});
    out.push_back({"padlock", 120, 140, 2, 0.5, 0.5, {}, false,
                   [](cairo_t* cr, int w, int h) { Padlock(cr, w / 2.0, h / 2.0 + 4, 1.2); }});
    // The obstacle pictures below share this canvas size, so they can be laid over one another or
    // swapped without changing position.
    const int cw = 240, ch = 336;
    out.push_back({"rock_1", cw, ch, 2, 0.5, 0.5, {}, false,
                   [](cairo_t* cr, int w, int h) { Boulder(cr, w / 2.0, h * 0.55, 92, 80, 11); }});
    out.push_back(
        {"rock_2", cw, ch, 2, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) { RockPile(cr, w, h, 0); }});
    // The loop runs from 1 to 3 because RockShow tests for those frame numbers. The number is
    // captured by value, so each recipe keeps its own.
    for (int f = 1; f <= 3; ++f)
        out.push_back({"fx_rock_show_" + std::to_string(f), cw, ch, 2, 0.5, 0.5, {}, false,
                       [f](cairo_t* cr, int w, int h) { RockShow(cr, w, h, f); }});
    out.push_back({"water", cw, ch, 2, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) { Water(cr, w, h); }});
    out.push_back({"ice", cw, ch, 2, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) { Ice(cr, w, h); }});
    out.push_back({"root", cw, ch, 2, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) { Root(cr, w, h, false); }});
    out.push_back(
        {"fx_root_wither", cw, ch, 2, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) { Root(cr, w, h, true); }});
    out.push_back({"lock", cw, ch, 2, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) {
                       cairo_save(cr);
                       CardOutline(cr, w, h);
                       cairo_clip(cr);
                       // The chains run along both diagonals and start 10 units beyond the sides,
                       // so the clip cuts through links instead of leaving loose ends. The padlock
                       // follows after the restore and covers the point where they cross.
                       Chain(cr, -10, 30, w + 10, h - 30);
                       Chain(cr, w + 10, 30, -10, h - 30);
                       cairo_restore(cr);
                       Padlock(cr, w / 2.0, h / 2.0 - 4, 1.3);
                   }});
    out.push_back(
        {"fire", 240, 260, 2, 0.5, 1.0, {}, false, [](cairo_t* cr, int w, int h) { Bonfire(cr, w, h); }});
}

}  // namespace lh::art
