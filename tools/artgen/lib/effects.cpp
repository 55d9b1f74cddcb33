// Effect pictures: projectiles, bursts, particles, card-sized fire frames and the cut card halves.
#include "lib/atlas.h"
#include "lib/items.h"
#include "lib/motifs.h"

#include <cmath>
#include <vector>

namespace lh::art {

namespace {
constexpr double Tau = 6.283185307179586;
// Shared by the fire frames and the card halves. CardHalf also has the height 336 written into its
// bevel sum, so a new size must be changed there too.
constexpr int CardW = 240, CardH = 336;

// One gradient stop: position from 0 at the centre to 1 at the radius, colour and opacity.
struct Stop {
    double At;
    Rgb C;
    double A;
};

// Paints the path the caller has already built, so the shape comes first and this call second.
// Past r the last stop carries on. With preserve set the path remains for a stroke, as Blast needs
// for its outline.
void RadialFill(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops, bool preserve = false) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.At, s.C.R, s.C.G, s.C.B, s.A);
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A star whose points have seeded lengths, for bursts that should not look stamped.
void RaggedStar(cairo_t* cr, double cx, double cy, double outerLo, double outerHi, double inner, int points,
                Rng& rng, double turn = 0) {
    // Each point takes two random numbers, one for the tip and one for the notch half a step
    // later. Changing the number of points therefore shifts what later users of the same generator
    // receive. An inner radius of 100 gives notches between 85 and 110.
    cairo_new_path(cr);
    for (int i = 0; i < points; ++i) {
        const double a = turn + i * Tau / points;
        const double ro = rng.Uniform(outerLo, outerHi);
        const double ri = inner * rng.Uniform(0.85, 1.1);
        cairo_line_to(cr, cx + std::cos(a) * ro, cy + std::sin(a) * ro);
        cairo_line_to(cr, cx + std::cos(a + Tau / points / 2) * ri, cy + std::sin(a + Tau / points / 2) * ri);
    }
    cairo_close_path(cr);
}

// A flame tongue rising from (cx, base) with its tip swayed sideways.
void Tongue(cairo_t* cr, double cx, double base, double w, double h, double sway) {
    // The tip lies at (cx + sway, base - h). The outline is left as the current path for the
    // caller to fill, and any earlier path is dropped.
    const double hw = w / 2, tx = cx + sway, ty = base - h;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - hw, base);
    // A full belly low down and a tip that curls with the sway.
    cairo_curve_to(cr, cx - hw * 1.35, base - h * 0.3, tx - hw * 0.7 - sway * 0.6, ty + h * 0.5, tx, ty);
    cairo_curve_to(cr, tx + hw * 0.1 - sway * 0.4, ty + h * 0.28, cx + hw * 1.35, base - h * 0.42, cx + hw, base);
    cairo_close_path(cr);
}

// Fills the current path and uses it up. Each end has its own opacity, so a fill can fade to
// nothing, and points beyond y0 or y1 take the nearest end's colour.
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, double topA, Rgb bottom, double bottomA) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.R, top.G, top.B, topA);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.R, bottom.G, bottom.B, bottomA);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The ball sits at 64 percent of the width to leave room for the tail. Tail, ball and hot core are
// painted in that order, so the ball hides the blunt front end of the tail.
void Fireball(cairo_t* cr, double w, double h) {
    const double cx = w * 0.64, cy = h / 2, r = h * 0.24;
    Glow(cr, cx, cy, h * 0.5, Pal::Marigold, 0.55);
    // The tail streams left, fading out.
    const struct {
        double Spread, Reach;
        Rgb C;
    } layers[] = {{1.05, 0.62, Hex(0xe8381e)}, {0.85, 0.52, Pal::Marigold}, {0.6, 0.4, Pal::Gold}};
    // Layers run from wide and long to narrow and short, so each one leaves a rim of the one
    // before. At a width of 96 the ball is centred at 61.4 and the longest tail ends near 1.9.
    for (const auto& l : layers) {
        const double tip = cx - w * l.Reach, s = r * l.Spread, len = cx - tip;
        // Three tapering licks trail behind the ball; the middle one is the longest.
        const double topX = tip + len * 0.3, topY = cy - s * 0.55, botX = tip + len * 0.24, botY = cy + s * 0.5;
        // Half way along the tail, where the upper and lower licks part from the middle one.
        const double notch = cx - len * 0.5;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy - s);
        cairo_curve_to(cr, cx - len * 0.3, cy - s * 1.02, topX + len * 0.25, topY - s * 0.3, topX, topY);
        cairo_curve_to(cr, topX + len * 0.15, topY + s * 0.1, notch, cy - s * 0.3, notch, cy - s * 0.22);
        cairo_curve_to(cr, notch - len * 0.15, cy - s * 0.2, tip + len * 0.2, cy - s * 0.15, tip, cy + s * 0.02);
        cairo_curve_to(cr, tip + len * 0.2, cy + s * 0.18, notch - len * 0.15, cy + s * 0.22, notch, cy + s * 0.22);
        cairo_curve_to(cr, notch, cy + s * 0.3, botX + len * 0.15, botY - s * 0.1, botX, botY);
        cairo_curve_to(cr, botX + len * 0.25, botY + s * 0.3, cx - len * 0.3, cy + s * 1.02, cx, cy + s);
        cairo_close_path(cr);
        // Runs along x from the tip to the ball, transparent at the tip, so the tail dissolves
        // without a hard end.
        cairo_pattern_t* p = cairo_pattern_create_linear(tip, 0, cx, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, l.C.R, l.C.G, l.C.B, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.6, l.C.R, l.C.G, l.C.B, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 1, l.C.R, l.C.G, l.C.B, 1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_arc(cr, cx, cy, r * 1.1, 0, Tau);
    RadialFill(cr, cx, cy, r * 1.1, {{0, Pal::Marigold, 1}, {0.85, Hex(0xe8381e), 1}, {1, Hex(0xb01030), 0.8}});
    cairo_arc(cr, cx + r * 0.12, cy, r * 0.9, 0, Tau);
    // The gradient centre is pushed right and slightly up from the ball, which puts the hottest
    // spot on the leading side.
    RadialFill(cr, cx + r * 0.2, cy - r * 0.1, r * 0.9,
               {{0, Pal::White, 1}, {0.35, Hex(0xfff4c0), 1}, {0.75, Pal::Gold, 1}, {1, Pal::Marigold, 1}});
    Rng rng(31);
    for (int i = 0; i < 6; ++i) {
        // Sparks stay behind the ball: at a width and height of 96 they lie between 5.8 and 38.4.
        const double x = rng.Uniform(w * 0.06, cx - r), y = cy + rng.Uniform(-r * 0.9, r * 0.9);
        cairo_arc(cr, x, y, rng.Uniform(1.2, 2.6), 0, Tau);
        Colour(cr, Pal::Gold, 0.9);
        cairo_fill(cr);
    }
}

void Smoke(cairo_t* cr, double w, double h) {
    // A radius of 0.47 around the middle keeps the cloud inside the picture, as Puff does not
    // reach beyond the radius it is given.
    Puff(cr, w / 2, h * 0.52, w * 0.47, Hex(0xc9c4d2), 0.5, 5, 9);
    // A lighter top reads as a lit volume.
    Glow(cr, w * 0.42, h * 0.4, w * 0.3, Hex(0xf2eff6), 0.35);
}

void Dust(cairo_t* cr, double w, double h) {
    Puff(cr, w / 2, h * 0.54, w * 0.44, Hex(0xd9c29a), 0.55, 17, 8);
    Glow(cr, w * 0.44, h * 0.42, w * 0.26, Hex(0xf4e6c8), 0.3);
    Rng rng(18);
    for (int i = 0; i < 9; ++i) {
        // Grit is scattered on an ellipse squashed to 0.8 in height, to match a cloud that lies
        // low.
        const double a = rng.Uniform(0, Tau), d = rng.Uniform(w * 0.18, w * 0.4);
        cairo_arc(cr, w / 2 + std::cos(a) * d, h * 0.54 + std::sin(a) * d * 0.8, rng.Uniform(1.2, 2.8), 0, Tau);
        Colour(cr, Hex(0x8a6a44), 0.7);
        cairo_fill(cr);
    }
}

void Blast(cairo_t* cr, double w, double h) {
    // Lengths below are written for a width of 400 and multiplied by s, so the burst keeps its
    // proportions at other sizes.
    const double cx = w / 2, cy = h / 2, s = w / 400.0;
    Glow(cr, cx, cy, w * 0.5, Pal::Marigold, 0.6);
    Rng rng(404);
    // Rays behind the burst.
    for (int i = 0; i < 14; ++i) {
        // The tips reach 196 at most, just inside the half width of 200. The blunt ends at 60
        // disappear under the stars painted next.
        const double a = i * Tau / 14 + rng.Uniform(-0.1, 0.1), len = rng.Uniform(170, 196) * s;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(a - 0.06) * 60 * s, cy + std::sin(a - 0.06) * 60 * s);
        cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
        cairo_line_to(cr, cx + std::cos(a + 0.06) * 60 * s, cy + std::sin(a + 0.06) * 60 * s);
        cairo_close_path(cr);
        Colour(cr, Pal::Gold, 0.55);
        cairo_fill(cr);
    }
    RaggedStar(cr, cx, cy, 150 * s, 182 * s, 100 * s, 16, rng, 0.1);
    // The path is kept here because the dark outline follows. The two smaller stars have no
    // outline and let it go.
    RadialFill(cr, cx, cy, 182 * s, {{0.4, Pal::Marigold, 1}, {1, Hex(0xd3153f), 1}}, true);
    Colour(cr, Hex(0x7a0a24));
    cairo_set_line_width(cr, 5 * s);
    // Rounded joins keep the sharp points from growing long spikes in the outline.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Each star is smaller than the last, with tips up to 182, 136 and 88, and hotter in colour.
    // The differing counts and turns keep their points from lining up.
    RaggedStar(cr, cx, cy, 112 * s, 136 * s, 76 * s, 12, rng, 0.35);
    RadialFill(cr, cx, cy, 136 * s, {{0.3, Pal::Gold, 1}, {1, Hex(0xff7a1a), 1}});
    RaggedStar(cr, cx, cy, 70 * s, 88 * s, 50 * s, 10, rng, 0.2);
    RadialFill(cr, cx, cy, 88 * s, {{0, Pal::White, 1}, {0.5, Hex(0xfff4c0), 1}, {1, Pal::Gold, 1}});
    Glow(cr, cx, cy, 70 * s, Pal::White, 0.9);
    // Festival confetti and sparks thrown out by the blast.
    const Rgb confetti[] = {Pal::Rose, Pal::Turquoise, Pal::Gold, Pal::Violet, Pal::Cream};
    for (int i = 0; i < 18; ++i) {
        const double a = rng.Uniform(0, Tau), d = rng.Uniform(140, 186) * s;
        cairo_save(cr);
        cairo_translate(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
        cairo_rotate(cr, rng.Uniform(0, Tau));
        RoundedRect(cr, -7 * s, -4 * s, 14 * s, 8 * s, 2 * s);
        // The piece is shaped in its turned frame, which is undone before painting, while the path
        // keeps its place. The fill and the thin outline then share it.
        cairo_restore(cr);
        Colour(cr, confetti[i % 5]);
        cairo_fill_preserve(cr);
        Colour(cr, Pal::Ink, 0.5);
        cairo_set_line_width(cr, 1.2 * s);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 8; ++i) {
        const double a = rng.Uniform(0, Tau), d = rng.Uniform(100, 170) * s;
        Sparkle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, rng.Uniform(8, 14) * s, Pal::White);
    }
}

void Spark(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2;
    Glow(cr, cx, cy, w * 0.5, Pal::Gold, 0.9);
    // The small star is turned by an eighth of a turn, so its points show between those of the
    // large one.
    StarPath(cr, cx, cy, w * 0.3, w * 0.08, 4, Tau / 8);
    Colour(cr, Hex(0xfff4c0), 0.9);
    cairo_fill(cr);
    StarPath(cr, cx, cy, w * 0.46, w * 0.09, 4);
    Colour(cr, Pal::White);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, w * 0.09, 0, Tau);
    Colour(cr, Pal::White);
    cairo_fill(cr);
}

// Random zigzag from (x0, y0) to (x1, y1); the ends stay put so stretched segments join.
std::vector<std::pair<double, double>> Zigzag(double x0, double y0, double x1, double y1, int steps, double jitter,
                                              Rng& rng) {
    std::vector<std::pair<double, double>> out;
    // (nx, ny) is the unit normal of the line, along which the points are pushed. The length
    // divides here, so the two ends must differ, and steps must be at least 1.
    const double len = std::hypot(x1 - x0, y1 - y0), nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // The end points take no random number, so a bolt uses steps - 1 draws from the shared
        // generator and returns steps + 1 points.
        const double off = i == 0 || i == steps ? 0 : rng.Uniform(-jitter, jitter);
        out.emplace_back(x0 + (x1 - x0) * t + nx * off, y0 + (y1 - y0) * t + ny * off);
    }
    return out;
}

// Strokes the same line four times, from a broad faint halo to a thin white core. With a width of
// 7 the passes are 22.4, 13.3, 7 and 3.5 wide, which gives a glow without any blur.
void StrokeBolt(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, double width, Rgb glow) {
    const struct {
        double W;
        Rgb C;
        double A;
    } passes[] = {{width * 3.2, glow, 0.12}, {width * 1.9, glow, 0.35}, {width, Lighten(glow, 0.6), 1},
                  {width * 0.5, Pal::White, 1}};
    for (const auto& p : passes) {
        cairo_new_path(cr);
        // With an empty path the first cairo_line_to acts as a move, so no special case is needed.
        // Each stroke uses up the path, hence the rebuild per pass.
        for (const auto& [x, y] : pts) cairo_line_to(cr, x, y);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, p.W);
        Colour(cr, p.C, p.A);
        cairo_stroke(cr);
    }
}

void Lightning(cairo_t* cr, double w, double h) {
    Rng rng(77);
    const Rgb blue = Hex(0x6fe8ff);
    // Starts and ends at half height, so copies laid side by side continue each other.
    const auto main = Zigzag(0, h / 2, w, h / 2, 18, h * 0.2, rng);
    // Forks first so the main bolt sits on top.
    for (int i = 0; i < 4; ++i) {
        // The main bolt has 19 points, and forks leave from the inner ones, away from both ends.
        const auto& [x, y] = main[static_cast<size_t>(rng.Range(3, 16))];
        const double dir = rng.Uniform(0, 1) < 0.5 ? -1 : 1;
        // The tip lies 0.28 to 0.36 of the height from the middle line, so at a height of 64 it
        // stays within 23 of the centre. Its x is at least 30 further on, so the fork has a length
        // and Zigzag can divide by it.
        const double ex = x + rng.Uniform(30, 60), ey = h / 2 + dir * h * rng.Uniform(0.28, 0.36);
        StrokeBolt(cr, Zigzag(x, y, ex, ey, 4, 4, rng), 2.5, blue);
    }
    StrokeBolt(cr, main, 7, blue);
}

void RocketInFlight(cairo_t* cr, double w, double h) {
    const double cy = h / 2, tail = w * 0.37, nose = w - 4, r = h * 0.24;
    // Flame and a trail of sparks from the tail, pointing left.
    cairo_save(cr);
    cairo_translate(cr, tail + 4, cy);
    // A quarter turn anticlockwise makes the upward flame point left, away from the nose.
    cairo_rotate(cr, -Tau / 4);
    Flame(cr, 0, 0, h * 0.42, tail - 6);
    cairo_restore(cr);
    Rng rng(160);
    for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, rng.Uniform(4, tail * 0.5), cy + rng.Uniform(-h * 0.18, h * 0.18), rng.Uniform(1.2, 2.4), 0, Tau);
        Colour(cr, Pal::Gold, 0.9);
        cairo_fill(cr);
    }
    // The hull is needed once to paint and once to clip, so it is built by a function.
    auto body = [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, nose, cy);
        cairo_curve_to(c, nose - w * 0.1, cy - r * 1.05, nose - w * 0.28, cy - r, tail + w * 0.1, cy - r * 0.95);
        cairo_curve_to(c, tail + 2, cy - r * 0.9, tail, cy - r * 0.8, tail, cy - r * 0.7);
        cairo_line_to(c, tail, cy + r * 0.7);
        cairo_curve_to(c, tail, cy + r * 0.8, tail + 2, cy + r * 0.9, tail + w * 0.1, cy + r * 0.95);
        cairo_curve_to(c, nose - w * 0.28, cy + r, nose - w * 0.1, cy + r * 1.05, nose, cy);
        cairo_close_path(c);
    };
    // Fins behind the body.
    for (double s : {-1.0, 1.0}) {
        // One loop draws both fins, with s mirroring them about the axis. The outer tips stop 3
        // short of the picture edge, which leaves room for the outline.
        cairo_new_path(cr);
        cairo_move_to(cr, tail + w * 0.2, cy + s * r * 0.8);
        cairo_line_to(cr, tail + w * 0.04, cy + s * (h / 2 - 3));
        cairo_line_to(cr, tail - w * 0.03, cy + s * (h / 2 - 5));
        cairo_line_to(cr, tail + 2, cy + s * r * 0.6);
        cairo_close_path(cr);
        // The gradient starts at the axis and follows the sign of s outward, so both fins darken
        // towards their tips.
        FillLinear(cr, 0, cy, 0, cy + s * h / 2, Pal::Rose, Darken(Pal::Rose, 0.3));
        Outline(cr, Pal::Rose, 2);
    }
    body(cr);
    FillMetal(cr, 0, cy - r, 0, cy + r, Hex(0xf2ecf6));
    // The path is not rebuilt before this call, so it depends on FillMetal leaving it in place.
    // The same pairing recurs through the wheel, the cannon and the coil.
    Outline(cr, Hex(0x8a80a0), 2);
    cairo_save(cr);
    body(cr);
    // The nose cap and the stripe are plain rectangles; the clip gives them the curved edge of the
    // hull.
    cairo_clip(cr);
    cairo_rectangle(cr, nose - w * 0.18, 0, w, h);
    FillMetal(cr, 0, cy - r, 0, cy + r, Pal::Rose);
    // Drops the nose rectangle, which would otherwise be painted turquoise along with the stripe
    // if it is still in the path.
    cairo_new_path(cr);
    cairo_rectangle(cr, tail + w * 0.06, 0, w * 0.04, h);
    Colour(cr, Pal::Turquoise);
    cairo_fill(cr);
    cairo_restore(cr);
    const double px = tail + w * 0.34;
    cairo_arc(cr, px, cy, r * 0.55, 0, Tau);
    FillLinear(cr, px - r * 0.5, cy - r * 0.5, px + r * 0.5, cy + r * 0.5, Hex(0x9ff4ff), Hex(0x1d6fa0));
    Colour(cr, Pal::Gold);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    Ellipse(cr, px - r * 0.15, cy - r * 0.2, r * 0.2, r * 0.12);
    Colour(cr, Pal::White, 0.8);
    cairo_fill(cr);
}

// Measures are fractions of r, so the cannon can use one drawing for its small far wheel and its
// large near one.
void Wheel(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy, r, 0, Tau);
    FillMetal(cr, cx - r, 0, cx + r, 0, Hex(0x9a5a2a));
    Outline(cr, Hex(0x6a3a1a), r * 0.08);
    cairo_arc(cr, cx, cy, r * 0.82, 0, Tau);
    Colour(cr, Hex(0x6a3a1a));
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    const Rgb spokes[] = {Pal::Rose, Pal::Turquoise, Pal::Gold};
    for (int i = 0; i < 8; ++i) {
        const double a = i * Tau / 8 + 0.2;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.2, cy + std::sin(a) * r * 0.2);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8);
        Colour(cr, Hex(0x5a2c14));
        cairo_set_line_width(cr, r * 0.14);
        // The dark, wider stroke keeps the path so that the coloured one can run over it and leave
        // a dark rim on either side of the spoke.
        cairo_stroke_preserve(cr);
        Colour(cr, spokes[i % 3]);
        cairo_set_line_width(cr, r * 0.07);
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, r * 0.22, 0, Tau);
    FillMetal(cr, cx - r * 0.22, 0, cx + r * 0.22, 0, Pal::Gold);
    Outline(cr, Pal::DeepGold, 2);
}

void FestiveCannon(cairo_t* cr, double w, double h) {
    const double s = w / 260.0;
    cairo_save(cr);
    // From here on the numbers are positions in a 260 by 180 picture. Width and height scale
    // separately, so other proportions would stretch the cannon.
    cairo_scale(cr, s, h / 180.0);
    Ellipse(cr, 150, 172, 100, 7);
    Colour(cr, Hex(0x000000), 0.3);
    cairo_fill(cr);
    // The far wheel goes first and the near one last, with carriage and barrel between them, which
    // gives the drawing its depth.
    Wheel(cr, 216, 146, 24);
    // The carriage under the barrel.
    cairo_new_path(cr);
    cairo_move_to(cr, 100, 112);
    cairo_line_to(cr, 200, 100);
    cairo_line_to(cr, 240, 152);
    cairo_line_to(cr, 100, 156);
    cairo_close_path(cr);
    FillMetal(cr, 0, 100, 0, 156, Hex(0xa8642a));
    Outline(cr, Hex(0x8a4f20), 3);
    for (double y : {124.0, 140.0}) {
        cairo_move_to(cr, 104, y);
        cairo_line_to(cr, 226 + (y - 124) * 0.5, y - 2);
    }
    Colour(cr, Hex(0x6a3a1a), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Marigold(cr, 210, 128, 10, Pal::Marigold);
    // The barrel, raised a little towards the muzzle on the left.
    cairo_save(cr);
    cairo_translate(cr, 150, 88);
    // Positive angles turn clockwise on the screen, so the left end goes up: the muzzle, 130 from
    // the pivot, rises by about 9.
    cairo_rotate(cr, 0.07);
    // Tapers from a half height of 30 at the breech to 19 at the muzzle. The bands below repeat
    // these numbers to fit, so the two must change together.
    auto barrel = [](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, -116, -19);
        cairo_line_to(c, 64, -30);
        cairo_curve_to(c, 84, -30, 84, 30, 64, 30);
        cairo_line_to(c, -116, 19);
        cairo_close_path(c);
    };
    Shadow(cr, barrel, 0, 6, 8, 0.35);
    barrel(cr);
    FillMetal(cr, 0, -30, 0, 30, Hex(0x3a3450));
    Outline(cr, Hex(0x2a2440), 3);
    cairo_arc(cr, 86, 0, 9, 0, Tau);
    FillMetal(cr, 77, 0, 95, 0, Pal::Gold);
    Outline(cr, Pal::DeepGold, 2);
    for (const double x : {-70.0, 0.0, 52.0}) {
        // Half height of the barrel at x, read off the straight taper. At x = -70 it is 19 + 46 /
        // 180 * 11, about 21.8, and the band then stands out by 1 on each side.
        const double hh = 19 + (x + 116) / 180 * 11;
        RoundedRect(cr, x, -hh - 1, 8, 2 * hh + 2, 2);
        FillMetal(cr, 0, -hh, 0, hh, Pal::Gold);
        Outline(cr, Pal::DeepGold, 1.5);
    }
    // Flared muzzle with its dark bore facing left.
    RoundedRect(cr, -130, -25, 18, 50, 5);
    FillMetal(cr, 0, -25, 0, 25, Hex(0x4a4460));
    Outline(cr, Hex(0x2a2440), 3);
    RoundedRect(cr, -124, -25, 5, 50, 2);
    FillMetal(cr, 0, -25, 0, 25, Pal::Gold);
    // Clears what the gold ring may have left behind, so that the ink fills the bore alone.
    cairo_new_path(cr);
    Ellipse(cr, -130, 0, 5, 17);
    Colour(cr, Pal::Ink);
    cairo_fill(cr);
    SugarSkull(cr, -34, -2, 40, Pal::Bone, Pal::Rose);
    cairo_restore(cr);
    // Trunnion cap over the barrel's pivot.
    cairo_arc(cr, 150, 100, 10, 0, Tau);
    FillMetal(cr, 140, 0, 160, 0, Pal::Gold);
    Outline(cr, Pal::DeepGold, 2);
    Wheel(cr, 132, 136, 38);
    cairo_restore(cr);
}

// Lengths are meant for a width of 96. The two stars draw from one generator, so a change in the
// first alters the second.
void MuzzleFlash(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, s = w / 96.0;
    Glow(cr, cx, cy, w * 0.5, Pal::Gold, 0.75);
    Rng rng(96);
    RaggedStar(cr, cx, cy, 34 * s, 46 * s, 18 * s, 10, rng);
    RadialFill(cr, cx, cy, 46 * s, {{0.3, Pal::Gold, 1}, {1, Hex(0xff6a1a), 0.95}});
    RaggedStar(cr, cx, cy, 22 * s, 30 * s, 12 * s, 8, rng, 0.3);
    RadialFill(cr, cx, cy, 30 * s, {{0, Pal::White, 1}, {0.6, Hex(0xfff4c0), 1}, {1, Pal::Gold, 1}});
    Glow(cr, cx, cy, 18 * s, Pal::White, 1);
}

void WaterDrop(cairo_t* cr, double w, double h) {
    // Works upward from the bottom: the round part ends 2 above the edge and the tip starts at 2.
    // At 32 by 32 the radius is 9.6 and its centre is at 20.4.
    const double cx = w / 2, r = w * 0.3, cy = h - r - 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, 2);
    cairo_curve_to(cr, cx + r * 0.3, cy - r * 1.2, cx + r, cy - r * 0.7, cx + r, cy);
    // With y pointing down, the half turn from 0 runs along the bottom from right to left, and so
    // joins the two side curves.
    cairo_arc(cr, cx, cy, r, 0, Tau / 2);
    cairo_curve_to(cr, cx - r, cy - r * 0.7, cx - r * 0.3, cy - r * 1.2, cx, 2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 1, cx, cy, r * 1.4);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.8, 0.98, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.3, 0.75, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.07, 0.35, 0.7);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Colour(cr, Hex(0x0d3f78));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Ellipse(cr, cx - r * 0.4, cy - r * 0.3, r * 0.22, r * 0.34);
    Colour(cr, Pal::White, 0.85);
    cairo_fill(cr);
}

void RockChip(cairo_t* cr, double w, double h) {
    Rng rng(32);
    const double cx = w / 2, cy = h / 2;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 6; ++i) {
        // Corners are about 1.05 radians apart and move by 0.3 at most, so they stay in order
        // around the centre and the outline cannot cross itself.
        const double a = i * Tau / 6 + rng.Uniform(-0.3, 0.3), r = w * rng.Uniform(0.3, 0.44);
        pts.emplace_back(cx + std::cos(a) * r, cy + std::sin(a) * r * 0.85);
    }
    cairo_new_path(cr);
    for (const auto& [x, y] : pts) cairo_line_to(cr, x, y);
    cairo_close_path(cr);
    FillLinear(cr, cx - w * 0.3, cy - h * 0.3, cx + w * 0.3, cy + h * 0.3, Hex(0xc8bccc), Hex(0x4a4458));
    Outline(cr, Hex(0x4a4458), 1.5);
    // One lit facet.
    cairo_move_to(cr, pts[3].first, pts[3].second);
    cairo_line_to(cr, cx + w * 0.02, cy - h * 0.02);
    cairo_line_to(cr, pts[5].first, pts[5].second);
    Colour(cr, Pal::White, 0.35);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void SoftGlow(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = w / 2;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    // Close to a gaussian, reaching zero at the edge so nothing shows a rim.
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        // The second factor forces the curve to zero at the edge, where the exponential alone
        // would still leave about 0.018. Half way out the opacity is about 0.28.
        cairo_pattern_add_color_stop_rgba(p, t, 1, 1, 1, std::exp(-4.0 * t * t) * (1 - t * t));
    }
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, Tau);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Flames over a whole card; the frames loop because every motion is a whole number of turns over four frames.
void FireFrame(cairo_t* cr, double w, double h, int frame) {
    // Frames 0 to 3 are quarter turns. A new motion has to use a whole multiple of this angle, or
    // the step from the last frame back to the first will jump.
    const double phase = frame * Tau / 4;
    cairo_save(cr);
    CardOutline(cr, w, h);
    // Keeps flames and embers inside the card shape. The restore at the end lifts the clip again.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    // A dark scorch that starts clear at 40 percent of the height and deepens towards the bottom,
    // behind the flames.
    FillVertical(cr, h * 0.4, h, Hex(0x3a1206), 0, Hex(0x2a0a04), 0.45);
    Glow(cr, w / 2, h * 0.75, h * 0.6, Pal::Marigold, 0.45 + 0.08 * std::sin(phase));
    const struct {
        int Count;
        double Height, Amp, Width;
        Rgb Top, Bottom;
        double Seed;
    } rows[] = {
        {5, 0.62, 0.1, 0.44, Hex(0xff5a1a), Hex(0xc0102e), 0.0},
        {4, 0.46, 0.09, 0.46, Pal::Gold, Hex(0xff6a1a), 1.3},
        {4, 0.26, 0.06, 0.4, Hex(0xfff4c0), Pal::Gold, 2.1},
    };
    // Rows go from the tall red ones at the back to the short pale ones in front, so the hottest
    // colours end up lowest.
    for (const auto& row : rows) {
        for (int i = 0; i < row.Count; ++i) {
            // The position has no phase in it, so each tongue stays rooted while its tip moves.
            const double cx = w * (i + 0.5) / row.Count + w * 0.04 * std::sin(row.Seed * 3 + i);
            const double k = row.Seed + i * 2.4;
            // One swing per loop plus a smaller one at double speed, both whole turns. The back
            // row reaches 0.76 of the height at most, about 255 on a card 336 high.
            const double fh = h * (row.Height + row.Amp * std::sin(phase + k) + 0.04 * std::sin(2 * phase + k * 1.7));
            const double sway = w * 0.1 * std::sin(phase + k * 0.7);
            // The root lies 6 below the card, so the flat bottom edge of the tongue is clipped
            // away.
            Tongue(cr, cx, h + 6, w * row.Width, fh, sway);
            // The fill uses up the path and the core replaces it, so a copy is kept for the
            // outline. The outline comes after the core to stay visible, and the copy is freed
            // below.
            cairo_path_t* tongue = cairo_copy_path(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, h - fh, 0, h);
            cairo_pattern_add_color_stop_rgba(p, 0, row.Top.R, row.Top.G, row.Top.B, 0.9);
            cairo_pattern_add_color_stop_rgba(p, 1, row.Bottom.R, row.Bottom.G, row.Bottom.B, 1);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            // A lighter core and a lick of flame breaking off above the tip.
            Tongue(cr, cx + sway * 0.2, h + 6, w * row.Width * 0.5, fh * 0.7, sway * 0.6);
            Colour(cr, Lighten(row.Top, 0.35), 0.45);
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_append_path(cr, tongue);
            Colour(cr, Darken(row.Bottom, 0.35), 0.5);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_path_destroy(tongue);
            // Tongues take turns: the even ones shed a lick in one frame and the odd ones in the
            // next. Four frames are an even number, so the pattern closes with the loop.
            if ((i + frame) % 2 == 0) {
                // The lick starts between 0.02 and 0.08 of the height above the tip, rising and
                // falling with the flame's own swing.
                const double lift = fh + h * (0.05 + 0.03 * std::sin(phase + k));
                Tongue(cr, cx + sway * 1.2, h + 6 - lift, w * 0.06, h * 0.07, sway * 0.3);
                Colour(cr, row.Top, 0.85);
                cairo_fill(cr);
            }
        }
    }
    // Embers climb one or two card heights per loop.
    Rng rng(1000);
    // The same seed in each frame gives each ember the same start, speed and size, so the frame
    // number alone moves it. That holds as long as the draws per ember do not depend on the frame.
    for (int i = 0; i < 16; ++i) {
        const double x0 = rng.Uniform(16, w - 16), y0 = rng.Uniform(0, 1), speed = rng.Range(1, 3);
        // The speed is a whole number, so after four frames the fraction is back where it began. A
        // start of 0.6 at speed 1 is 1.1 in frame 2 and wraps to 0.1, low on the card again.
        const double t = std::fmod(y0 + speed * frame / 4.0, 1.0);
        const double y = h * 0.95 - t * h * 0.85, x = x0 + 8 * std::sin(phase * speed + i);
        // Shrinks to half size by the top, while the glow fades out completely, which hides the
        // jump back to the bottom.
        const double r = rng.Uniform(2, 4) * (1 - t * 0.5);
        Glow(cr, x, y, r * 3, Pal::Marigold, 0.6 * (1 - t));
        cairo_arc(cr, x, y, r, 0, Tau);
        Colour(cr, Hex(0xfff0a0), 1 - t * 0.7);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void CardHalf(cairo_t* cr, double w, double h, bool left) {
    // Both halves use the same slanted line in a picture of full card size, so they fit together
    // when placed at the same spot. On a card 240 wide it runs from 177.6 at the top to 62.4 at
    // the bottom.
    const double topX = w * 0.74, bottomX = w * 0.26;
    cairo_save(cr);
    cairo_new_path(cr);
    if (left) {
        // The clip goes 1 beyond the card on its outer sides, so that it does not soften the
        // card's own edges.
        cairo_move_to(cr, -1, -1);
        cairo_line_to(cr, topX, -1);
        cairo_line_to(cr, bottomX, h + 1);
        cairo_line_to(cr, -1, h + 1);
    } else {
        cairo_move_to(cr, topX, -1);
        cairo_line_to(cr, w + 1, -1);
        cairo_line_to(cr, w + 1, h + 1);
        cairo_line_to(cr, bottomX, h + 1);
    }
    cairo_close_path(cr);
    cairo_clip(cr);
    CardOutline(cr, w, h);
    VGradient(cr, 0, h, Hex(0xfffbf1), Hex(0xf3e2c0));
    cairo_fill(cr);
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 17);
    Colour(cr, Hex(0x9c6f35));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The cut: a darker edge with a pale bevel just inside it.
    CardOutline(cr, w, h);
    // This narrows the clip to the part of the half inside the card, so the strokes along the cut
    // end at the card's outline.
    cairo_clip(cr);
    // The x part of the unit normal to the cut, pointing into this half. For the left half it is
    // about -0.946, which moves the bevel 4.7 to the left.
    const double side = left ? -1 : 1, nx = side * 336.0 / std::hypot(336.0, topX - bottomX);
    cairo_move_to(cr, topX, -1);
    cairo_line_to(cr, bottomX, h + 1);
    Colour(cr, Hex(0x9c6f35));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Moving both ends sideways by the same amount keeps the bevel parallel to the cut. The brown
    // stroke is 5 wide with half of it clipped away, so the bevel lies just beyond.
    cairo_move_to(cr, topX + nx * 5, -1);
    cairo_line_to(cr, bottomX + nx * 5, h + 1);
    Colour(cr, Pal::White, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void TeslaCoil(cairo_t* cr, double w, double h) {
    const double s = w / 200.0, cx = w / 2;
    cairo_save(cr);
    cairo_scale(cr, s, h / 260.0);
    Ellipse(cr, cx, 252, 70, 6);
    Colour(cr, Hex(0x000000), 0.3);
    cairo_fill(cr);
    // Stepped plinth with a skull badge.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 66, 250);
    cairo_line_to(cr, cx + 66, 250);
    cairo_line_to(cr, cx + 50, 222);
    cairo_line_to(cr, cx - 50, 222);
    cairo_close_path(cr);
    FillMetal(cr, cx - 66, 0, cx + 66, 0, Hex(0x4a4a60));
    Outline(cr, Hex(0x4a4a60), 3);
    SugarSkull(cr, cx, 238, 24, Pal::Bone, Pal::Turquoise);
    RoundedRect(cr, cx - 40, 212, 80, 12, 4);
    FillMetal(cr, cx - 40, 0, cx + 40, 0, Pal::Gold);
    Outline(cr, Pal::DeepGold, 2);
    // Copper coil.
    RoundedRect(cr, cx - 24, 100, 48, 114, 8);
    FillMetal(cr, cx - 24, 0, cx + 24, 0, Hex(0xc8742a));
    Outline(cr, Hex(0x8a4a1a), 2.5);
    // Each winding drops by 3 from left to right, half the spacing of 6, which makes the flat
    // lines read as a spiral.
    for (double y = 106; y < 210; y += 6) {
        cairo_move_to(cr, cx - 24, y);
        cairo_line_to(cr, cx + 24, y + 3);
    }
    Colour(cr, Hex(0x7a3a12), 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The two collars are painted after the windings and cover the top and bottom ends of the
    // coil.
    for (double y : {100.0, 204.0}) {
        RoundedRect(cr, cx - 28, y - 2, 56, 10, 4);
        FillMetal(cr, cx - 28, 0, cx + 28, 0, Pal::Gold);
        Outline(cr, Pal::DeepGold, 1.5);
    }
    RoundedRect(cr, cx - 5, 78, 10, 24, 3);
    FillMetal(cr, cx - 5, 0, cx + 5, 0, Hex(0xb8c0d8));
    Outline(cr, Hex(0x6a7490), 1.5);
    // The toroid and its glowing orb.
    Glow(cr, cx, 56, 62, Hex(0x7ff7ff), 0.75);
    Ellipse(cr, cx, 84, 58, 18);
    FillMetal(cr, 0, 66, 0, 102, Hex(0xb8c0d8));
    Outline(cr, Hex(0x6a7490), 2.5);
    // A dark, flat ellipse near the top makes the ring look hollow.
    Ellipse(cr, cx, 80, 30, 6);
    Colour(cr, Hex(0x4a5068), 0.7);
    cairo_fill(cr);
    Rng rng(260);
    // Each pair is an angle in radians and a reach. Negative angles point up, so four arcs rise
    // and one dips.
    const double arcs[][2] = {{-0.35, 62}, {0.4, 58}, {-2.6, 66}, {-2.0, 50}, {-1.4, 54}};
    for (const auto& a : arcs)
        StrokeBolt(cr,
                   Zigzag(cx + std::cos(a[0]) * 20, 52 + std::sin(a[0]) * 20, cx + std::cos(a[0]) * a[1],
                          52 + std::sin(a[0]) * a[1] * 0.8, 5, 6, rng),
                   2.5, Hex(0x6fe8ff));
    cairo_arc(cr, cx, 52, 22, 0, Tau);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 7, 45, 2, cx, 52, 22);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.7, 0.98, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.65, 0.85);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Outline(cr, Hex(0x3aa8c8), 2);
    Glow(cr, cx, 52, 16, Pal::White, 0.8);
    cairo_restore(cr);
}

}  // namespace

void Bonfire(cairo_t* cr, double w, double h) {
    // Leaves room for the coals: the lowest may sit 4 below the base with a half height of 9,
    // which ends 1 above the bottom edge.
    const double base = h - 14;
    Glow(cr, w / 2, base - h * 0.35, h * 0.5, Pal::Marigold, 0.5);
    // Offsets, widths and sways are fractions of w and heights are fractions of h. The order is
    // the painting order: three red tongues, two gold ones, then the pale heart.
    const struct {
        double Dx, Width, Height, Sway;
        Rgb Top, Bottom;
    } tongues[] = {
        {-0.24, 0.34, 0.5, -0.06, Hex(0xff5a1a), Hex(0xc0102e)}, {0.24, 0.34, 0.46, 0.07, Hex(0xff5a1a), Hex(0xc0102e)},
        {0.0, 0.5, 0.86, 0.05, Hex(0xff5a1a), Hex(0xc0102e)},    {-0.14, 0.32, 0.5, -0.05, Pal::Gold, Hex(0xff6a1a)},
        {0.14, 0.32, 0.56, 0.06, Pal::Gold, Hex(0xff6a1a)},      {0.0, 0.3, 0.4, -0.03, Hex(0xfff4c0), Pal::Gold},
    };
    for (const auto& t : tongues) {
        const double cx = w / 2 + t.Dx * w, fh = t.Height * h, sway = t.Sway * w;
        Tongue(cr, cx, base, t.Width * w, fh, sway);
        // Kept for the outline, as the fill and the lighter core both do away with the current
        // path. It has to be destroyed in the same pass of the loop.
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, base - fh, 0, base);
        cairo_pattern_add_color_stop_rgb(p, 0, t.Top.R, t.Top.G, t.Top.B);
        cairo_pattern_add_color_stop_rgb(p, 1, t.Bottom.R, t.Bottom.G, t.Bottom.B);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        Tongue(cr, cx + sway * 0.2, base, t.Width * w * 0.5, fh * 0.7, sway * 0.6);
        Colour(cr, Lighten(t.Top, 0.35), 0.45);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        Colour(cr, Darken(t.Bottom, 0.35), 0.55);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_path_destroy(path);
    }
    // Glowing coals along the base.
    Rng rng(261);
    for (int i = 0; i < 6; ++i) {
        const double x = w / 2 + (i - 2.5) * w * 0.12, y = base + rng.Uniform(-2, 4);
        Ellipse(cr, x, y, w * 0.08, 9);
        FillVertical(cr, y - 9, y + 9, Pal::Gold, 1, Hex(0x8a0a20), 1);
        // FillVertical has used up the shape, so the coal is built a second time for its outline.
        Ellipse(cr, x, y, w * 0.08, 9);
        Colour(cr, Hex(0x5a0614), 0.7);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 7; ++i) {
        // Embers float between 0.5 and 0.85 of the height above the base, around and over the
        // flame tips.
        const double x = w / 2 + rng.Uniform(-w * 0.3, w * 0.3), y = base - rng.Uniform(h * 0.5, h * 0.85);
        Glow(cr, x, y, 8, Pal::Marigold, 0.6);
        cairo_arc(cr, x, y, rng.Uniform(1.5, 3), 0, Tau);
        Colour(cr, Hex(0xfff0a0));
        cairo_fill(cr);
    }
}

// Builds a cloud from soft discs: a large one in the middle and smaller ones around it. The
// furthest edge is 0.55 + 0.45 of r, so the cloud stays within r. Overlapping discs add up, so the
// cloud gets denser than alpha. The seed fixes the shape, and a count of zero draws nothing.
void Puff(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha, std::uint64_t seed, int blobs) {
    Rng rng(seed);
    for (int i = 0; i < blobs; ++i) {
        const double a = i * Tau / blobs + rng.Uniform(-0.3, 0.3);
        const double d = i == 0 ? 0 : r * rng.Uniform(0.38, 0.55);
        const double br = r * (i == 0 ? 0.6 : rng.Uniform(0.34, 0.45));
        const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        cairo_arc(cr, x, y, br, 0, Tau);
        // Opacity falls to zero at the rim, so the separate discs do not show as circles.
        RadialFill(cr, x, y, br, {{0, c, alpha}, {0.55, c, alpha * 0.75}, {1, c, 0}});
    }
}

// Appends the recipes without drawing. A still picture that needs nothing but its size goes in the
// table; fire frames and card halves carry an extra value, so they get loops of their own.
void AddEffectRecipes(std::vector<Recipe>& out) {
    using Fn = void (*)(cairo_t*, double, double);
    const struct {
        const char* Name;
        int W, H;
        Fn Draw;
    } plain[] = {
        {"fx_fireball", 96, 96, Fireball},      {"fx_smoke", 128, 128, Smoke},
        {"fx_blast", 400, 400, Blast},          {"fx_spark", 32, 32, Spark},
        {"fx_lightning", 512, 64, Lightning},   {"fx_rocket", 160, 64, RocketInFlight},
        {"fx_cannon", 260, 180, FestiveCannon}, {"fx_cannon_muzzle", 96, 96, MuzzleFlash},
        {"fx_dust", 96, 96, Dust},              {"fx_water_drop", 32, 32, WaterDrop},
        {"fx_rock_chip", 32, 32, RockChip},     {"fx_glow", 256, 256, SoftGlow},
        {"fx_tesla", 200, 260, TeslaCoil},
    };
    for (const auto& p : plain) {
        // Copies the function pointer out of the local table, so the stored lambda does not refer
        // to an array that is gone once this function returns.
        Fn fn = p.Draw;
        out.push_back({p.Name, p.W, p.H, 2, 0.5, 0.5, {}, false, [fn](cairo_t* cr, int w, int h) { fn(cr, w, h); }});
    }
    // Names count from 1 to 4, while FireFrame counts from 0, hence the f - 1.
    for (int f = 1; f <= 4; ++f)
        out.push_back({"fx_fire_" + std::to_string(f), CardW, CardH, 2, 0.5, 0.5, {}, false,
                       [f](cairo_t* cr, int w, int h) { FireFrame(cr, w, h, f - 1); }});
    // The flag chooses both the name and the side that is drawn, so the two cannot disagree.
    for (bool left : {true, false})
        out.push_back({left ? "fx_card_half_left" : "fx_card_half_right", CardW, CardH, 2, 0.5, 0.5, {}, false,
                       [left](cairo_t* cr, int w, int h) { CardHalf(cr, w, h, left); }});
}

}  // namespace lh::art
