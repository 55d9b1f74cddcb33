/*
 * Builds small festive ornaments from cairo fills and strokes plus the helpers in paint.h. Each
 * function paints at once, back to front, so later shapes cover the joins of earlier ones.
 * Measurements are fractions of one or two arguments, which lets a motif scale as a whole. Candle
 * ends by calling Flame, and SugarSkull borrows HeartPath and Daisy. No state is kept here between
 * calls, but the last source colour and any line width set stay on the caller's context.
 */
#include "lib/motifs.h"

#include <cmath>

namespace lh::art {

namespace {
constexpr double Tau = 6.283185307179586;
}

void PaperLantern(cairo_t* cr, double cx, double top, double size, Rgb c, bool glow) {
    // The body starts 0.12 of size below the hook, so the whole lantern is taller than size: with
    // top 0 and size 100 the paper spans 12 to 112 and the tassels end at 140.
    const double rx = size * 0.42, ry = size * 0.5, cy = top + size * 0.12 + ry;
    if (glow) Glow(cr, cx, cy, size * 1.3, Lighten(c, 0.3), 0.35);
    Colour(cr, Hex(0x3b2a14));
    cairo_set_line_width(cr, std::max(0.8, size * 0.04));
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx, top + size * 0.14);
    cairo_stroke(cr);
    Ellipse(cr, cx, cy, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, ry);
    const Rgb hi = Lighten(c, 0.6), lo = Darken(c, 0.15);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.R, hi.G, hi.B);
    cairo_pattern_add_color_stop_rgb(p, 0.55, c.R, c.G, c.B);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.R, lo.G, lo.B);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Ribs follow the paper's folds.
    Colour(cr, Darken(c, 0.35), 0.6);
    cairo_set_line_width(cr, std::max(0.6, size * 0.025));
    for (int i = 1; i < 4; ++i) {
        const double k = i / 4.0;
        Ellipse(cr, cx, cy, rx, ry * (1 - k) + 0.001);
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // k runs through 0.25, 0.5 and 0.75, which makes the ribs 0.8, 0.6 and 0.4 of the body's
        // half-width while they all keep its full height.
        cairo_scale(cr, rx * (1 - k * 0.8) + 0.001, ry);
        cairo_arc(cr, 0, 0, 1, -Tau / 4, Tau / 4);
        // The path survives the restore but the scale does not, so the rib is stroked with a pen
        // of even width instead of a squashed one.
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    for (double capY : {cy - ry, cy + ry}) {
        RoundedRect(cr, cx - rx * 0.45, capY - size * 0.06, rx * 0.9, size * 0.12, size * 0.03);
        Colour(cr, Pal::DeepGold);
        cairo_fill(cr);
    }
    Colour(cr, Darken(c, 0.2));
    cairo_set_line_width(cr, std::max(0.6, size * 0.03));
    for (int i = -1; i <= 1; ++i) {
        // The tassels start at the lower cap's bottom edge, 0.06 of size below the body, and fan
        // out slightly.
        cairo_move_to(cr, cx + i * rx * 0.2, cy + ry + size * 0.06);
        cairo_line_to(cr, cx + i * rx * 0.25, cy + ry + size * 0.28);
    }
    cairo_stroke(cr);
}

void Flame(cairo_t* cr, double cx, double base, double w, double h) {
    Glow(cr, cx, base - h * 0.4, h * 0.85, Pal::Gold, 0.4);
    for (int layer = 0; layer < 3; ++layer) {
        // Layers shrink to 1, 0.7 and 0.4 of the full size while their base rises by 0.04 h each
        // time. For h 100 the tips stand 100, 74 and 48 above base, which leaves the outer colours
        // visible around the paler core.
        const double k = 1.0 - layer * 0.3;
        const Rgb c = layer == 0 ? Hex(0xff6a1a) : (layer == 1 ? Hex(0xffb32e) : Hex(0xfff4c0));
        const double hw = w * 0.5 * k, hh = h * k;
        const double b = base - layer * h * 0.04;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, b - hh);
        cairo_curve_to(cr, cx + hw * 0.3, b - hh * 0.6, cx + hw * 1.1, b - hh * 0.35, cx + hw, b - hh * 0.18);
        cairo_curve_to(cr, cx + hw * 0.9, b + hh * 0.05, cx - hw * 0.9, b + hh * 0.05, cx - hw, b - hh * 0.18);
        cairo_curve_to(cr, cx - hw * 1.1, b - hh * 0.35, cx - hw * 0.3, b - hh * 0.6, cx, b - hh);
        cairo_close_path(cr);
        Colour(cr, c);
        cairo_fill(cr);
    }
}

void Candle(cairo_t* cr, double cx, double base, double width, double size, Rgb wax, bool glow) {
    const double top = base - size;
    // The flag governs this wide halo only; Flame adds its own smaller glow either way.
    if (glow) Glow(cr, cx, top - width * 1.2, width * 5, Pal::Gold, 0.28);
    RoundedRect(cr, cx - width / 2, top, width, size, width * 0.2);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - width / 2, 0, cx + width / 2, 0);
    const Rgb lo = Darken(wax, 0.25), hi = Lighten(wax, 0.4);
    cairo_pattern_add_color_stop_rgb(p, 0, lo.R, lo.G, lo.B);
    cairo_pattern_add_color_stop_rgb(p, 0.35, hi.R, hi.G, hi.B);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.R, lo.G, lo.B);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A drip of wax and the warm top lit by the flame.
    Ellipse(cr, cx, top + width * 0.08, width / 2, width * 0.16);
    Colour(cr, Lighten(wax, 0.5));
    cairo_fill(cr);
    Ellipse(cr, cx + width * 0.22, top + width * 0.45, width * 0.12, width * 0.35);
    Colour(cr, Lighten(wax, 0.3));
    cairo_fill(cr);
    Colour(cr, Pal::Ink);
    cairo_set_line_width(cr, std::max(0.6, width * 0.08));
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx, top - width * 0.25);
    cairo_stroke(cr);
    // The flame starts 0.12 width above the wax and hides the upper part of the wick. Its tip is
    // 1.52 widths above the wax, so a candle of width 20 and size 60 is about 90 tall.
    Flame(cr, cx, top - width * 0.12, width * 0.7, width * 1.4);
}

void SugarSkull(cairo_t* cr, double cx, double cy, double s, Rgb bone, Rgb ring) {
    cairo_new_path(cr);
    // s scales the drawing and is not its exact height: for s 100 the outline reaches about 40
    // above cy, 42 below it and 42 to each side.
    cairo_move_to(cr, cx - s * 0.42, cy - s * 0.02);
    cairo_curve_to(cr, cx - s * 0.46, cy - s * 0.52, cx + s * 0.46, cy - s * 0.52, cx + s * 0.42, cy - s * 0.02);
    cairo_curve_to(cr, cx + s * 0.4, cy + s * 0.18, cx + s * 0.26, cy + s * 0.22, cx + s * 0.22, cy + s * 0.42);
    cairo_line_to(cr, cx - s * 0.22, cy + s * 0.42);
    cairo_curve_to(cr, cx - s * 0.26, cy + s * 0.22, cx - s * 0.4, cy + s * 0.18, cx - s * 0.42, cy - s * 0.02);
    cairo_close_path(cr);
    VGradient(cr, cy - s * 0.5, cy + s * 0.45, Lighten(bone, 0.3), Darken(bone, 0.12));
    cairo_fill_preserve(cr);
    Colour(cr, Darken(bone, 0.5));
    cairo_set_line_width(cr, std::max(0.6, s * 0.025));
    cairo_stroke(cr);
    // cairo_arc adds a line from the current point if there is one. The stroke above and the fills
    // here clear the path, so every circle starts fresh.
    for (double dx : {-0.18, 0.18}) {
        cairo_arc(cr, cx + dx * s, cy, s * 0.14, 0, Tau);
        Colour(cr, ring);
        cairo_fill(cr);
        cairo_arc(cr, cx + dx * s, cy, s * 0.09, 0, Tau);
        Colour(cr, Pal::Ink);
        cairo_fill(cr);
    }
    HeartPath(cr, cx, cy + s * 0.15, s * 0.1);
    cairo_save(cr);
    cairo_translate(cr, cx, cy + s * 0.15);
    cairo_scale(cr, 1, -1);
    cairo_translate(cr, -cx, -(cy + s * 0.15));
    cairo_restore(cr);
    Colour(cr, Pal::Ink);
    cairo_fill(cr);
    Colour(cr, Pal::Ink);
    cairo_set_line_width(cr, std::max(0.6, s * 0.02));
    cairo_move_to(cr, cx - s * 0.16, cy + s * 0.3);
    cairo_line_to(cr, cx + s * 0.16, cy + s * 0.3);
    // Five teeth marks, 0.06 s apart, join the mouth line in one path so that a single stroke
    // draws them all.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, cx + i * s * 0.06, cy + s * 0.26);
        cairo_line_to(cr, cx + i * s * 0.06, cy + s * 0.34);
    }
    cairo_stroke(cr);
    Daisy(cr, cx, cy - s * 0.26, s * 0.09, 6, ring, Pal::Gold);
}

}  // namespace lh::art
