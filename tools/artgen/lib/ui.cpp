// Interface pictures: glossy buttons, sliced panels and ribbons, stars, icons and language flags.
#include "lib/atlas.h"
#include "lib/motifs.h"
#include "lib/names.h"

#include <cmath>

namespace lh::art {

namespace {
constexpr double Tau = 6.283185307179586;

// A glossy pill: soft drop shadow, darker lip, body gradient and a top highlight.
void GlossyBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c) {
    // The shadow goes down first and everything else covers it. Shadow traces the box on its own
    // contexts, so the lambda must use s and not cr.
    Shadow(cr, [&](cairo_t* s) { RoundedRect(s, x, y, w, h, r); }, 0, 4, 6, 0.45);
    // The dark lip ends at y + h but the body painted over it ends 6 earlier, which leaves a 6
    // unit edge showing at the bottom and makes the box look raised.
    RoundedRect(cr, x, y + 4, w, h - 4, r);
    Colour(cr, Darken(c, 0.45));
    cairo_fill(cr);
    RoundedRect(cr, x, y, w, h - 6, r);
    VGradient(cr, y, y + h - 6, Lighten(c, 0.28), Darken(c, 0.08));
    cairo_fill(cr);
    // The highlight covers the top 45 percent of the body and is drawn in from the sides by 0.35
    // r. For a 76 high button with r 32 it is 31.5 high, so RoundedRect cuts its radius from 22.4
    // to 15.75.
    RoundedRect(cr, x + r * 0.35, y + 3, w - r * 0.7, (h - 6) * 0.45, r * 0.7);
    VGradient(cr, y + 3, y + 3 + (h - 6) * 0.45, Pal::White, Pal::White, 1.0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y + 3, 0, y + 3 + (h - 6) * 0.45);
    // The white fades from 0.55 to 0.05 down the highlight, so its lower edge hardly shows against
    // the body.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.05);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A stroke lies half on each side of its path; the inset of 1 brings the outer edge of this 2
    // wide border flush with the box.
    RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, r);
    Colour(cr, Darken(c, 0.6), 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void Panel(cairo_t* cr, int w, int h, bool night) {
    // The margin m keeps the frame off the picture's edge and gives the shadow room to fade.
    const double m = 10, r = 36;
    Shadow(cr, [&](cairo_t* s) { RoundedRect(s, m, m, w - 2 * m, h - 2 * m, r); }, 0, 4, 8, 0.5);
    RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    if (night)
        VGradient(cr, m, h - m, Hex(0x3a2780), Hex(0x1a1040));
    else
        VGradient(cr, m, h - m, Hex(0xfff8e6), Hex(0xf2dfb8));
    cairo_fill(cr);
    // The radius shrinks by the same amount as the inset, here 2 and below 12, so the corners stay
    // concentric and the gap between the frame lines is even all round.
    RoundedRect(cr, m + 2, m + 2, w - 2 * m - 4, h - 2 * m - 4, r - 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.9, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.8, 0.55, 0.12);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.85, 0.4);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    RoundedRect(cr, m + 12, m + 12, w - 2 * m - 24, h - 2 * m - 24, r - 12);
    // The same gradient serves both frame lines, so this function's reference is released only
    // after the second stroke.
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    // The stars sit 24 from the picture's edges. A corner arc has its centre at 46 and radius 36,
    // so a star's centre is about 31 from it and lies inside the rounded corner.
    for (double x : {m + 14.0, w - m - 14.0})
        for (double y : {m + 14.0, h - m - 14.0}) {
            StarPath(cr, x, y, 9, 3.5, 4);
            Colour(cr, Pal::Gold);
            cairo_fill(cr);
        }
}

void Ribbon(cairo_t* cr, int w, int h, Rgb c) {
    // tail is the width of each folded end. The band starts 14 before the tail ends, so at w 320
    // the tails cover 0 to 44 and 276 to 320 while the band covers 30 to 290 and hides their inner
    // edges.
    const double tail = 44, top = 14, bottom = h - 14;
    // Folded tails behind the band.
    for (double s : {-1.0, 1.0}) {
        const double edge = s < 0 ? 0 : w;
        const double inner = s < 0 ? tail : w - tail;
        cairo_new_path(cr);
        cairo_move_to(cr, edge, top + 12);
        // The tails sit 12 lower than the band at the top and 8 lower at the bottom, so they look
        // as if they hang behind it.
        cairo_line_to(cr, inner, top + 12);
        cairo_line_to(cr, inner, bottom + 8);
        cairo_line_to(cr, edge, bottom + 8);
        cairo_line_to(cr, edge - s * -16, (top + bottom) / 2 + 10);
        cairo_close_path(cr);
        Colour(cr, Darken(c, 0.3));
        cairo_fill(cr);
    }
    // Painted after the tails and before the band, so the shadow falls on the tails and gives the
    // fold its depth.
    Shadow(cr, [&](cairo_t* s) { RoundedRect(s, tail - 14, top, w - 2 * tail + 28, bottom - top, 8); }, 0, 4, 6, 0.4);
    RoundedRect(cr, tail - 14, top, w - 2 * tail + 28, bottom - top, 8);
    VGradient(cr, top, bottom, Lighten(c, 0.3), Darken(c, 0.15));
    cairo_fill(cr);
    // Both gold lines are collected in one path and stroked together below, 7 inside the band's
    // edges.
    for (double y : {top + 7.0, bottom - 7.0}) {
        cairo_move_to(cr, tail - 8, y);
        cairo_line_to(cr, w - tail + 8, y);
    }
    Colour(cr, Pal::Gold, 0.9);
    cairo_set_line_width(cr, 2.5);
    // Clears any dash pattern on the context so that the lines come out solid.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
    RoundedRect(cr, tail - 14, top, w - 2 * tail + 28, (bottom - top) * 0.4, 8);
    Colour(cr, Pal::White, 0.18);
    cairo_fill(cr);
}

void SkullStar(cairo_t* cr, int w, int h, bool earned) {
    // A five-pointed star reaches further up than down, and the shift of 3 evens this out a
    // little. At 128 by 128 the star's tip is about 8 from the top and its lower points about 13
    // from the bottom.
    const double cx = w / 2.0, cy = h / 2.0 + 3, ro = w * 0.46, ri = w * 0.24;
    // Takes the context as a parameter because Shadow calls it on a mask as well as on the
    // picture. It does not clear the path itself; in the earned branch Shadow leaves the path
    // empty before the star is traced again.
    auto star = [&](cairo_t* c) { StarPath(c, cx, cy, ro, ri, 5); };
    if (earned) {
        Glow(cr, cx, cy, w * 0.5, Pal::Gold, 0.5);
        Shadow(cr, star, 0, 3, 5, 0.45);
        star(cr);
        VGradient(cr, cy - ro, cy + ro, Hex(0xfff1a0), Hex(0xf08c0c));
        cairo_fill_preserve(cr);
        Colour(cr, Hex(0x9a5206));
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        SugarSkull(cr, cx, cy + 3, w * 0.36, Pal::Bone, Pal::Rose);
        // The small glint comes last so that it lies on top of both star and skull.
        StarPath(cr, cx - ro * 0.25, cy - ro * 0.45, ro * 0.18, ro * 0.05, 4);
        Colour(cr, Pal::White, 0.9);
        cairo_fill(cr);
    } else {
        // The star not yet earned gets no glow or shadow, and its fill is slightly see-through so
        // the background dims it further.
        star(cr);
        VGradient(cr, cy - ro, cy + ro, Hex(0x3a2f6a), Hex(0x1a1238), 0.85);
        cairo_fill_preserve(cr);
        Colour(cr, Hex(0x8a7ac0), 0.8);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        SugarSkull(cr, cx, cy + 3, w * 0.36, Hex(0x5a4c8a), Hex(0x3a2f6a));
    }
}

void Diamond(cairo_t* cr, int w, int h) {
    // At 96 by 96 the flat top lies at about 17, the widest line at 36 and the point at 84, with
    // the sides 40 from the centre.
    const double cx = w / 2.0, top = h * 0.18, girdle = h * 0.38, bottom = h * 0.88, hw = w * 0.42;
    Glow(cr, cx, h * 0.5, w * 0.5, Hex(0x7ff0ff), 0.35);
    // Starts with a fresh path, so it can be used for the shadow and again for the border whatever
    // was drawn in between.
    auto outline = [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, cx - hw * 0.55, top);
        cairo_line_to(c, cx + hw * 0.55, top);
        cairo_line_to(c, cx + hw, girdle);
        cairo_line_to(c, cx, bottom);
        cairo_line_to(c, cx - hw, girdle);
        cairo_close_path(c);
    };
    Shadow(cr, outline, 0, 3, 4, 0.4);
    // Facets, light to dark, give the cut.
    const Rgb facet[] = {Hex(0xd8fbff), Hex(0x7fe6f4), Hex(0x2bb5d6), Hex(0x1a86b8), Hex(0x4fd0e8)};
    auto tri = [&](double x0, double y0, double x1, double y1, double x2, double y2, Rgb c) {
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_close_path(cr);
        Colour(cr, c);
        cairo_fill(cr);
    };
    // Three triangles fill the part above the widest line and two the part below. Their shared
    // corners match the outline exactly, so a changed corner has to be changed in both places. The
    // colours are picked by index, not in drawing order.
    tri(cx - hw * 0.55, top, cx + hw * 0.55, top, cx, girdle, facet[0]);
    tri(cx - hw * 0.55, top, cx - hw, girdle, cx, girdle, facet[1]);
    tri(cx + hw * 0.55, top, cx + hw, girdle, cx, girdle, facet[4]);
    tri(cx - hw, girdle, cx, girdle, cx, bottom, facet[2]);
    tri(cx + hw, girdle, cx, girdle, cx, bottom, facet[3]);
    outline(cr);
    Colour(cr, Hex(0x0f5a80));
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    StarPath(cr, cx - hw * 0.3, top + 6, 7, 1.6, 4);
    Colour(cr, Pal::White);
    cairo_fill(cr);
}

void Tick(cairo_t* cr, int w, int h) {
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.16, h * 0.52);
    cairo_line_to(cr, w * 0.4, h * 0.76);
    cairo_line_to(cr, w * 0.86, h * 0.22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Colour(cr, Hex(0x0e4a20));
    cairo_set_line_width(cr, w * 0.22);
    // Keeping the path lets the same line be stroked again with a narrower pen. At w 80 the widths
    // are 17.6 and 10.4, which leaves a dark rim of 3.6 on each side.
    cairo_stroke_preserve(cr);
    VGradient(cr, 0, h, Hex(0x9cff6a), Hex(0x1fa83a));
    cairo_set_line_width(cr, w * 0.13);
    cairo_stroke(cr);
}

void Arrow(cairo_t* cr, int w, int h) {
    // Points down: used to show the player where to press.
    auto path = [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, w * 0.32, 6);
        cairo_line_to(c, w * 0.68, 6);
        cairo_line_to(c, w * 0.68, h * 0.5);
        cairo_line_to(c, w * 0.94, h * 0.5);
        // The tip stops 8 short of the bottom, because the shadow lies 4 lower and needs some room
        // to fade.
        cairo_line_to(c, w * 0.5, h - 8);
        cairo_line_to(c, w * 0.06, h * 0.5);
        cairo_line_to(c, w * 0.32, h * 0.5);
        cairo_close_path(c);
    };
    Shadow(cr, path, 0, 4, 5, 0.45);
    // Traced again because Shadow uses up its own copies and returns with an empty path.
    path(cr);
    VGradient(cr, 0, h, Hex(0xffe27a), Pal::Marigold);
    cairo_fill_preserve(cr);
    Colour(cr, Hex(0x9a4a06));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Flags: drawn flat, then given rounded corners, a border and a soft sheen.
void Flag(cairo_t* cr, int w, int h, const std::string& name) {
    // The clip set below can only be lifted by the matching restore. Until then everything is cut
    // to the rounded shape, so the flag code can paint plain rectangles up to the edges.
    cairo_save(cr);
    RoundedRect(cr, 2, 2, w - 4, h - 4, 8);
    cairo_clip(cr);
    // Band heights are shares of the total weight: 1, 2, 1 on a height of 64 gives 16, 32 and 16.
    // There must be at least one weight for each band, since both lists are stepped through
    // together.
    auto hbands = [&](std::initializer_list<Rgb> bands, std::initializer_list<double> weights) {
        double total = 0;
        for (double k : weights) total += k;
        double y = 0;
        auto wi = weights.begin();
        for (const Rgb& c : bands) {
            const double bh = h * *wi++ / total;
            // The extra 0.5 makes each band run under the next one, which hides the thin seam that
            // smoothing would leave between them.
            cairo_rectangle(cr, 0, y, w, bh + 0.5);
            Colour(cr, c);
            cairo_fill(cr);
            y += bh;
        }
    };
    auto vbands = [&](std::initializer_list<Rgb> bands) {
        double x = 0;
        for (const Rgb& c : bands) {
            // The width is fixed at a third of the flag, so this helper suits exactly three bands.
            cairo_rectangle(cr, x, 0, w / 3.0 + 0.5, h);
            Colour(cr, c);
            cairo_fill(cr);
            x += w / 3.0;
        }
    };
    const Rgb white = Hex(0xffffff), red = Hex(0xd52b1e), blue = Hex(0x0039a6);
    // The names must equal the entries of FlagNames. A name without a branch draws no design and
    // gets only the sheen and the border.
    if (name == "Usa") {
        for (int i = 0; i < 13; ++i) {
            cairo_rectangle(cr, 0, i * h / 13.0, w, h / 13.0 + 0.5);
            // Even stripes are red, so of the 13 the first and the last are both red.
            Colour(cr, i % 2 ? white : Hex(0xb22234));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, 0, w * 0.42, h * 7 / 13.0);
        Colour(cr, Hex(0x3c3b6e));
        cairo_fill(cr);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 6; ++c) {
                // Six stars across and five down suggest the full pattern. At a width of 96 the
                // last star of a shifted row is centred at about 37, inside the blue field that
                // ends at 40.
                StarPath(cr, 4 + c * w * 0.065 + (r % 2) * 2, 4 + r * h * 0.1, 2.2, 0.9, 5);
                Colour(cr, white);
                cairo_fill(cr);
            }
    } else if (name == "France") {
        vbands({Hex(0x0055a4), white, Hex(0xef4135)});
    } else if (name == "Italy") {
        vbands({Hex(0x009246), white, Hex(0xce2b37)});
    } else if (name == "Germany") {
        hbands({Hex(0x000000), Hex(0xdd0000), Hex(0xffce00)}, {1, 1, 1});
    } else if (name == "Netherlands") {
        hbands({Hex(0xae1c28), white, Hex(0x21468b)}, {1, 1, 1});
    } else if (name == "Russia") {
        hbands({white, blue, red}, {1, 1, 1});
    } else if (name == "Poland") {
        hbands({white, Hex(0xdc143c)}, {1, 1});
    } else if (name == "Spain") {
        hbands({Hex(0xaa151b), Hex(0xf1bf00), Hex(0xaa151b)}, {1, 2, 1});
    } else if (name == "Czech-Republic") {
        hbands({white, Hex(0xd7141a)}, {1, 1});
        // The wedge is laid over the two bands, with its point at the middle of the flag.
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w * 0.5, h * 0.5);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        Colour(cr, Hex(0x11457e));
        cairo_fill(cr);
    } else if (name == "Japan") {
        hbands({white}, {1});
        cairo_arc(cr, w / 2.0, h / 2.0, h * 0.3, 0, Tau);
        Colour(cr, Hex(0xbc002d));
        cairo_fill(cr);
    } else if (name == "China") {
        hbands({Hex(0xee1c25)}, {1});
        // All five stars go into one path and are filled together after the loop; StarPath opens a
        // new sub-path each time, so no lines join them.
        StarPath(cr, w * 0.17, h * 0.27, h * 0.16, h * 0.06, 5);
        for (int i = 0; i < 4; ++i) {
            // The angles run -0.9, -0.4, 0.1 and 0.6 radians, which places the small stars in an
            // arc to the right of the large one.
            const double a = -0.9 + i * 0.5;
            StarPath(cr, w * 0.17 + std::cos(a) * w * 0.2, h * 0.27 + std::sin(a) * h * 0.3, h * 0.055, h * 0.022, 5, 0.1);
        }
        Colour(cr, Hex(0xffff00));
        cairo_fill(cr);
    } else if (name == "Brazil") {
        hbands({Hex(0x009c3b)}, {1});
        cairo_move_to(cr, w * 0.5, h * 0.1);
        cairo_line_to(cr, w * 0.92, h * 0.5);
        cairo_line_to(cr, w * 0.5, h * 0.9);
        cairo_line_to(cr, w * 0.08, h * 0.5);
        cairo_close_path(cr);
        Colour(cr, Hex(0xffdf00));
        cairo_fill(cr);
        cairo_arc(cr, w * 0.5, h * 0.5, h * 0.24, 0, Tau);
        Colour(cr, Hex(0x002776));
        cairo_fill(cr);
        cairo_new_path(cr);
        // Angles grow clockwise here, so 0.7 to 0.86 of a turn is the upper part of the circle. At
        // 96 by 64 the arc runs from about (34, 30) to (59, 35) and stays inside the blue disc.
        cairo_arc(cr, w * 0.44, h * 0.85, h * 0.4, Tau * 0.7, Tau * 0.86);
        Colour(cr, white);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // Sheen.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.2);
    cairo_set_source(cr, g);
    // Paints the whole clipped area, so this has to happen before the restore or the sheen would
    // spill past the rounded corners.
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // The border is drawn after the clip is gone, as otherwise the outer half of its stroke would
    // be cut away.
    RoundedRect(cr, 2, 2, w - 4, h - 4, 8);
    Colour(cr, Hex(0x1a1238), 0.7);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

}  // namespace

// Appends one recipe per interface picture to out and leaves existing entries alone. The drawing
// code is stored as a callback that receives the context and the size. The names have to agree
// with those in RequiredNames.
void AddUiRecipes(std::vector<Recipe>& out) {
    const std::pair<const char*, Rgb> buttons[] = {{"button_orange", Pal::Marigold},
                                                   {"button_turquoise", Pal::Turquoise},
                                                   {"button_rose", Pal::Rose},
                                                   {"button_violet", Hex(0x7a45d0)},
                                                   {"button_green", Hex(0x3fbf4a)}};
    // Each callback copies its colour, because the local table is gone once this function returns.
    for (const auto& [name, colour] : buttons)
        out.push_back({name, 200, 88, 1, 0.5, 0.5, {40, 40, 36, 40}, false, [c = colour](cairo_t* cr, int w, int h) {
                           GlossyBox(cr, 6, 4, w - 12, h - 12, 32, c);
                       }});
    // On a 112 wide picture the box is 100 by 100 with radius 50, which makes it a circle; the
    // body is 6 shorter, so its radius is capped at 47.
    out.push_back({"button_round", 112, 112, 1, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) {
                       GlossyBox(cr, 6, 4, w - 12, h - 12, (w - 12) / 2.0, Pal::Marigold);
                   }});
    out.push_back({"panel", 256, 256, 1, 0.5, 0.5, {72, 72, 72, 72}, false,
                   [](cairo_t* cr, int w, int h) { Panel(cr, w, h, false); }});
    out.push_back({"panel_night", 256, 256, 1, 0.5, 0.5, {72, 72, 72, 72}, false,
                   [](cairo_t* cr, int w, int h) { Panel(cr, w, h, true); }});
    // The title and both task ribbons share one drawing function and differ in colour and size
    // only.
    out.push_back({"panel_title", 320, 110, 1, 0.5, 0.5, {70, 70, 0, 0}, false,
                   [](cairo_t* cr, int w, int h) { Ribbon(cr, w, h, Hex(0x7a45d0)); }});
    out.push_back({"ribbon_task", 200, 103, 1, 0.5, 0.5, {64, 64, 0, 0}, false,
                   [](cairo_t* cr, int w, int h) { Ribbon(cr, w, h, Pal::Turquoise); }});
    out.push_back({"ribbon_task_failed", 200, 103, 1, 0.5, 0.5, {64, 64, 0, 0}, false,
                   [](cairo_t* cr, int w, int h) { Ribbon(cr, w, h, Hex(0x9a2a4a)); }});
    const std::pair<const char*, Rgb> bases[] = {
        {"base", Hex(0x8a86a0)}, {"base_blue", Hex(0x2f8ae0)}, {"base_yellow", Hex(0xffc21f)}};
    // The bases reuse the button drawing with a radius of 16, so they look like blocks and not
    // like pills.
    for (const auto& [name, colour] : bases)
        out.push_back({name, 96, 72, 1, 0.5, 0.5, {24, 24, 24, 28}, false, [c = colour](cairo_t* cr, int w, int h) {
                           GlossyBox(cr, 4, 3, w - 8, h - 8, 16, c);
                       }});
    out.push_back({"skull_star.enable", 128, 128, 1, 0.5, 0.5, {}, false,
                   [](cairo_t* cr, int w, int h) { SkullStar(cr, w, h, true); }});
    out.push_back({"skull_star.disable", 128, 128, 1, 0.5, 0.5, {}, false,
                   [](cairo_t* cr, int w, int h) { SkullStar(cr, w, h, false); }});
    out.push_back({"icon_diamond", 96, 96, 2, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) { Diamond(cr, w, h); }});
    out.push_back({"tick", 80, 80, 1, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) { Tick(cr, w, h); }});
    out.push_back({"arrow", 80, 100, 1, 0.5, 1.0, {}, false, [](cairo_t* cr, int w, int h) { Arrow(cr, w, h); }});
    // The name is captured by copy, since the list being looped over disappears after the loop
    // while the callback still needs the name to choose its design.
    for (const std::string& flag : FlagNames())
        out.push_back({flag, 96, 64, 1, 0.5, 0.5, {}, false, [flag](cairo_t* cr, int w, int h) { Flag(cr, w, h, flag); }});
}

}  // namespace lh::art
