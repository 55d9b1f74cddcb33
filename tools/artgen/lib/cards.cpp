// Card fronts, card backs, rank letters, suit symbols and the special-card faces.
#include "lib/atlas.h"
#include "lib/motifs.h"
#include "lib/names.h"

#include <cctype>
#include <cmath>

namespace lh::art {

namespace {
constexpr double Tau = 6.283185307179586;
constexpr int CardW = 240, CardH = 336;

// Paints in layers from the back: base gradient, vignette, rules, diamonds. cairo_fill and
// cairo_stroke use up the current path, so the outline is built again for the second pass.
void CreamFace(cairo_t* cr, double w, double h) {
    CardOutline(cr, w, h);
    VGradient(cr, 0, h, Hex(0xfffbf1), Hex(0xf3e2c0));
    cairo_fill(cr);
    // Warm vignette keeps the centre bright for the character.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, h * 0.2, w / 2, h / 2, h * 0.62);
    // Clear inside 0.2 h, then rising to 22 percent brown at 0.62 h. On a 240 x 336 card that is
    // 208 pixels, just past the corner's distance of about 206, so the tint is still growing at
    // the edge.
    cairo_pattern_add_color_stop_rgba(v, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.78, 0.55, 0.25, 0.22);
    CardOutline(cr, w, h);
    cairo_set_source(cr, v);
    cairo_fill(cr);
    cairo_pattern_destroy(v);
    // Thin inner rule and a crisp edge.
    RoundedRect(cr, 9, 9, w - 18, h - 18, 12);
    Colour(cr, Hex(0xc99a4e), 0.75);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A 3-pixel stroke centred 1.5 pixels in covers exactly the outer three pixels, so none of it
    // falls off the surface.
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 17);
    Colour(cr, Hex(0x9c6f35));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Tiny corner diamonds at the bottom corners (the top-left holds the rank).
    for (double x : {22.0, w - 22.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, h - 30);
        cairo_line_to(cr, x + 6, h - 22);
        cairo_line_to(cr, x, h - 14);
        cairo_line_to(cr, x - 6, h - 22);
        cairo_close_path(cr);
        Colour(cr, Hex(0xd9a54a), 0.7);
        cairo_fill(cr);
    }
}

void GoldFrame(cairo_t* cr, double w, double h) {
    RoundedRect(cr, 8, 8, w - 16, h - 16, 12);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.9, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.85, 0.6, 0.15);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.85, 0.4);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    RoundedRect(cr, 15, 15, w - 30, h - 30, 8);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    for (double x : {15.0, w - 15.0})
        for (double y : {15.0, h - 15.0}) {
            StarPath(cr, x, y, 7, 3, 4);
            Colour(cr, Pal::Gold);
            cairo_fill(cr);
        }
}

// The shadow goes first so the disc covers its middle. The preserving fill keeps the circle for
// the gold rim, which reaches r + 2; the beads at r + 7 with radius 2.2 start at r + 4.8, leaving
// a narrow ring between. In all, the solid parts take r + 9.2 from the centre.
void Medallion(cairo_t* cr, double cx, double cy, double r, Rgb inner) {
    Shadow(cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, r, 0, Tau); }, 0, 3, 8, 0.5);
    cairo_arc(cr, cx, cy, r, 0, Tau);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy - r * 0.3, r * 0.1, cx, cy, r);
    const Rgb hi = Lighten(inner, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.R, hi.G, hi.B);
    cairo_pattern_add_color_stop_rgb(p, 1, inner.R, inner.G, inner.B);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Colour(cr, Pal::Gold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 24; ++i) {
        const double a = i * Tau / 24;
        cairo_arc(cr, cx + std::cos(a) * (r + 7), cy + std::sin(a) * (r + 7), 2.2, 0, Tau);
        Colour(cr, Pal::Gold, 0.9);
        cairo_fill(cr);
    }
}

void PapelFlag(cairo_t* cr, double x, double y, double w, double h, Rgb c, int cut) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_line_to(cr, x + w, y + h * 0.8);
    // Four teeth from right to left, each a quarter of the width, with valleys at 0.8 h and tips
    // at h. For w = 42 a tooth is 10.5 wide; the fourth ends at x, and closing the path draws the
    // left side.
    for (int i = 0; i < 4; ++i) {
        const double x0 = x + w - i * w / 4;
        cairo_line_to(cr, x0 - w / 8, y + h);
        cairo_line_to(cr, x0 - w / 4, y + h * 0.8);
    }
    cairo_close_path(cr);
    // Cut-outs punched with the even-odd rule.
    const double cx = x + w / 2, cy = y + h * 0.45;
    // The remainder picks the centre hole: 0 heart, 1 star, 2 circle, 3 heart again. DrawBack
    // passes i + row, so neighbours along a string get different ones.
    if (cut % 3 == 0) {
        HeartPath(cr, cx, cy, h * 0.35);
    } else if (cut % 3 == 1) {
        StarPath(cr, cx, cy, h * 0.22, h * 0.09, 5);
    } else {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, h * 0.15, 0, Tau);
    }
    for (double dx : {-w * 0.33, w * 0.33}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + dx, cy - h * 0.15, h * 0.05, 0, Tau);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + dx, cy + h * 0.2, h * 0.05, 0, Tau);
    }
    // Under even-odd a point inside both the flag and one hole counts twice and is left empty.
    // Holes must not overlap, or the shared part would be filled again. The rule stays set in the
    // context, hence the reset to cairo's default afterwards.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Colour(cr, c, 0.95);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// style indexes both colour tables directly, so it must be 0 to 3, which is what AddCardRecipes
// passes. A new design needs an entry in each table, a branch below and a longer loop there.
void DrawBack(cairo_t* cr, int w, int h, int style) {
    static const Rgb top[] = {Hex(0x2a1d6e), Hex(0x5a1848), Hex(0x10505e), Hex(0x6a1228)};
    static const Rgb bottom[] = {Hex(0x0f0a2e), Hex(0x22061e), Hex(0x062028), Hex(0x25040c)};
    CardOutline(cr, w, h);
    VGradient(cr, 0, h, top[style], bottom[style]);
    cairo_fill(cr);
    cairo_save(cr);
    CardOutline(cr, w, h);
    cairo_clip(cr);
    // A fixed seed per style gives the same picture on each run. Only the candle design draws
    // numbers from it.
    Rng rng(1000 + style);
    // A faint diamond lattice under every design.
    Colour(cr, Pal::Gold, 0.10);
    cairo_set_line_width(cr, 1.2);
    for (int i = -20; i < 20; ++i) {
        cairo_move_to(cr, i * 24, 0);
        cairo_line_to(cr, i * 24 + h, h);
        cairo_move_to(cr, i * 24, 0);
        cairo_line_to(cr, i * 24 - h, h);
    }
    // One stroke for the whole lattice: where lines cross, the 10 percent gold is laid down once,
    // while separate strokes would show brighter dots.
    cairo_stroke(cr);
    const double cx = w / 2.0, cy = h / 2.0;
    if (style == 0) {
        const Rgb colours[] = {Pal::Rose, Pal::Marigold, Pal::Turquoise, Pal::Gold};
        for (int row = 0; row < 3; ++row) {
            const double y0 = 40 + row * 110;
            cairo_new_path(cr);
            cairo_move_to(cr, 0, y0);
            cairo_curve_to(cr, w * 0.3, y0 + 26, w * 0.7, y0 + 26, w, y0);
            Colour(cr, Pal::Gold, 0.6);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            for (int i = 0; i < 5; ++i) {
                const double t = (i + 0.5) / 5;
                const double x = t * w;
                // The string's Bezier curve sags by 26 * 3t(1 - t), which is 19.5 at the middle.
                // The factor 1.33 puts the lantern's y a little lower, about 25.9 there.
                const double y = y0 + 26 * 3 * t * (1 - t) * 1.33;
                PaperLantern(cr, x, y, 26, colours[(i + row) % 4]);
            }
        }
        Medallion(cr, cx, cy, 46, Hex(0x1c1250));
        PaperLantern(cr, cx, cy - 34, 52, Pal::Marigold);
    } else if (style == 1) {
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 6; ++col) {
                const double x = col * 48 + (row % 2) * 24, y = 20 + row * 44;
                Marigold(cr, x, y, 13, row % 3 == 0 ? Pal::Gold : Pal::Marigold);
                Leaf(cr, x + 10, y + 8, 12, 0.6, Hex(0x3f7d3a));
            }
        Medallion(cr, cx, cy, 50, Hex(0x3a0c30));
        Marigold(cr, cx, cy, 38, Pal::Marigold);
    } else if (style == 2) {
        const Rgb colours[] = {Pal::Rose, Pal::Marigold, Pal::Turquoise, Hex(0x9b5de5), Pal::Gold};
        for (int row = 0; row < 4; ++row) {
            const double y0 = 24 + row * 84;
            Colour(cr, Pal::Cream, 0.7);
            cairo_set_line_width(cr, 1.5);
            cairo_move_to(cr, 0, y0);
            cairo_line_to(cr, w, y0);
            cairo_stroke(cr);
            // Five 42-wide flags at a step of 47 run from x = 4 to 234 on a 240-wide card.
            // Shifting the colour by two per row keeps equal colours from lining up in columns.
            for (int i = 0; i < 5; ++i) PapelFlag(cr, 4 + i * 47, y0, 42, 52, colours[(i + row * 2) % 5], i + row);
        }
        Medallion(cr, cx, cy, 48, Hex(0x0a3340));
        SugarSkull(cr, cx, cy + 2, 64, Pal::Bone, Pal::Rose);
    } else {
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 5; ++col) {
                const double x = 24 + col * 48 + (row % 2) * 12, base = 78 + row * 82;
                Candle(cr, x, base, 12, 26 + rng.Uniform(0, 14), Pal::Cream);
            }
        Medallion(cr, cx, cy, 48, Hex(0x3a0814));
        Candle(cr, cx - 20, cy + 30, 14, 36, Pal::Cream);
        Candle(cr, cx + 20, cy + 30, 14, 30, Pal::Cream);
        Candle(cr, cx, cy + 34, 18, 52, Hex(0xfff0c8));
    }
    // The clip must go before the edge is stroked: it follows the same outline, so just the inner
    // half of the stroke would show.
    cairo_restore(cr);
    GoldFrame(cr, w, h);
    CardOutline(cr, w, h);
    Colour(cr, Hex(0x0a0618), 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The inks of rank letters and suits: red and black, and the four-colour deck's green clubs and
// blue diamonds, dark enough to read on the cream face and far apart in hue.
struct Ink {
    Rgb Top, Bottom;
};
const Ink RedInk{Hex(0xf0345c), Hex(0xa80c2e)};
const Ink BlackInk{Hex(0x3a2d58), Hex(0x0c0818)};
const Ink GreenInk{Hex(0x2fae4e), Hex(0x0b5a22)};
const Ink BlueInk{Hex(0x3a7ef0), Hex(0x0c3290)};

void DrawLetter(cairo_t* cr, int w, int h, const std::string& letter, const Ink& ink) {
    const Rgb top = ink.Top;
    const Rgb bottom = ink.Bottom;
    // Narrows strings of several characters to 0.62 so that they fit the same picture; d, h and o
    // get 0.9 and the rest keep their full width. The test is on lower-case letters, so it has to
    // use letter, not the upper-case glyph.
    const double squeeze = letter.size() > 1 ? 0.62 : (letter == "d" || letter == "h" || letter == "o" ? 0.9 : 1.0);
    std::string glyph = letter;
    for (char& c : glyph) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const double size = h * 0.98;
    Shadow(cr, [&](cairo_t* c) { TextPath(c, glyph, w / 2.0, h / 2.0, size, true, squeeze); }, 0, 2, 4, 0.35);
    // Three passes over one path. The fill hides the inner half of the 7-pixel cream stroke,
    // leaving a 3.5-pixel rim that sets the letter off from the card; the thin dark line then
    // sharpens the edge.
    TextPath(cr, glyph, w / 2.0, h / 2.0, size, true, squeeze);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Colour(cr, Pal::Cream);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    VGradient(cr, 0, h, top, bottom);
    cairo_fill_preserve(cr);
    Colour(cr, Darken(bottom, 0.5), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void DrawSuit(cairo_t* cr, int w, int h, Suit suit, const Ink& ink) {
    const double size = w * 0.84;
    Shadow(cr, [&](cairo_t* c) { SuitPath(c, suit, w / 2.0, h / 2.0, size); }, 0, 2, 4, 0.35);
    SuitPath(cr, suit, w / 2.0, h / 2.0, size);
    Colour(cr, Pal::Cream);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    VGradient(cr, 0, h, Lighten(ink.Top, 0.1), ink.Bottom);
    cairo_fill(cr);
    // Gloss on the upper left.
    cairo_save(cr);
    // The fill used up the path, so it is built again as the clip that holds the gloss ellipse
    // inside the symbol.
    SuitPath(cr, suit, w / 2.0, h / 2.0, size);
    cairo_clip(cr);
    Ellipse(cr, w * 0.36, h * 0.3, w * 0.2, h * 0.12);
    Colour(cr, Pal::White, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
}

struct FaceStyle {
    Rgb Light, Deep;
};

// Names are matched whole, except that anything starting with rocket joins the first group. An
// unlisted kind gets the turquoise pair at the end, so a new one works without a change here.
FaceStyle StyleOf(const std::string& kind) {
    if (kind == "dynamite" || kind.rfind("rocket", 0) == 0 || kind == "tesla" || kind == "cannon")
        return {Hex(0xffd7a0), Hex(0xe0541c)};
    if (kind == "joker" || kind == "color_switch") return {Hex(0xffd0e2), Hex(0xd42a6e)};
    if (kind == "key" || kind == "hammer" || kind == "coin") return {Hex(0xfff0b0), Hex(0xd39a12)};
    if (kind == "character_card" || kind == "magic_wand" || kind == "crystal_ball") return {Hex(0xe6d2ff), Hex(0x6a35b8)};
    return {Hex(0xc8fff6), Hex(0x14988c)};
}

// Paints only the backdrop; kind is used for nothing but its colours, so kinds in the same StyleOf
// group get identical pictures.
void DrawSpecialFace(cairo_t* cr, int w, int h, const std::string& kind) {
    const FaceStyle s = StyleOf(kind);
    CardOutline(cr, w, h);
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, h * 0.45, 10, w / 2.0, h * 0.45, h * 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0, s.Light.R, s.Light.G, s.Light.B);
    cairo_pattern_add_color_stop_rgb(p, 1, s.Deep.R, s.Deep.G, s.Deep.B);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    CardOutline(cr, w, h);
    cairo_clip(cr);
    // Sunburst behind the item.
    cairo_new_path(cr);
    for (int i = 0; i < 16; ++i) {
        // Sixteen wedges, each 1/32 of a turn or 11.25 degrees, with gaps as wide between. Their
        // length h is more than the distance to the farthest corner, about 220 on a 240 x 336
        // card, and the clip trims them.
        const double a0 = i * Tau / 16, a1 = a0 + Tau / 32;
        cairo_move_to(cr, w / 2.0, h * 0.45);
        cairo_line_to(cr, w / 2.0 + std::cos(a0) * h, h * 0.45 + std::sin(a0) * h);
        cairo_line_to(cr, w / 2.0 + std::cos(a1) * h, h * 0.45 + std::sin(a1) * h);
        cairo_close_path(cr);
    }
    Colour(cr, Pal::White, 0.16);
    cairo_fill(cr);
    Glow(cr, w / 2.0, h * 0.45, w * 0.55, Pal::White, 0.5);
    // Scalloped lace along the bottom.
    for (int i = 0; i < 9; ++i) {
        // Nine circles at a step of 26.5 have centres from 14 to 226, even margins on a 240-wide
        // card; another width needs another step. The lines cairo adds between the arcs run along
        // h - 20 and enclose no area.
        cairo_arc(cr, 14 + i * 26.5, h - 20, 12, 0, Tau);
    }
    Colour(cr, Pal::White, 0.25);
    cairo_fill(cr);
    cairo_restore(cr);
    GoldFrame(cr, w, h);
    CardOutline(cr, w, h);
    Colour(cr, Darken(s.Deep, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

}  // namespace

// Only builds the path. Using one shape to fill, clip and stroke keeps the face, its contents and
// its edge in step.
void CardOutline(cairo_t* cr, double w, double h) { RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 18); }

// Adds an outline placed around cx, cy and scaled by s to the current path, and leaves painting to
// the caller, which is why DrawSuit can use it for shadow, stroke, fill and clip alike.
void SuitPath(cairo_t* cr, Suit suit, double cx, double cy, double s) {
    switch (suit) {
    case Suit::Heart: HeartPath(cr, cx, cy + s * 0.04, s * 0.98); break;
    case Suit::Diamond:
        cairo_new_sub_path(cr);
        // Four mirrored curves, clockwise from the top point. Their control points lie inside the
        // straight edges, so the sides curve in; the shape is 0.8 s wide and s high.
        cairo_move_to(cr, cx, cy - s * 0.5);
        cairo_curve_to(cr, cx + s * 0.12, cy - s * 0.28, cx + s * 0.26, cy - s * 0.12, cx + s * 0.4, cy);
        cairo_curve_to(cr, cx + s * 0.26, cy + s * 0.12, cx + s * 0.12, cy + s * 0.28, cx, cy + s * 0.5);
        cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.28, cx - s * 0.26, cy + s * 0.12, cx - s * 0.4, cy);
        cairo_curve_to(cr, cx - s * 0.26, cy - s * 0.12, cx - s * 0.12, cy - s * 0.28, cx, cy - s * 0.5);
        cairo_close_path(cr);
        break;
    case Suit::Spade:
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy - s * 0.5);
        // Right lobe, notch beside the stem, right foot, then the same in mirror image back to the
        // tip. Change both halves together.
        cairo_curve_to(cr, cx + s * 0.12, cy - s * 0.3, cx + s * 0.56, cy - s * 0.08, cx + s * 0.5, cy + s * 0.16);
        cairo_curve_to(cr, cx + s * 0.44, cy + s * 0.38, cx + s * 0.16, cy + s * 0.38, cx + s * 0.05, cy + s * 0.22);
        cairo_curve_to(cr, cx + s * 0.08, cy + s * 0.36, cx + s * 0.14, cy + s * 0.44, cx + s * 0.22, cy + s * 0.5);
        cairo_line_to(cr, cx - s * 0.22, cy + s * 0.5);
        cairo_curve_to(cr, cx - s * 0.14, cy + s * 0.44, cx - s * 0.08, cy + s * 0.36, cx - s * 0.05, cy + s * 0.22);
        cairo_curve_to(cr, cx - s * 0.16, cy + s * 0.38, cx - s * 0.44, cy + s * 0.38, cx - s * 0.5, cy + s * 0.16);
        cairo_curve_to(cr, cx - s * 0.56, cy - s * 0.08, cx - s * 0.12, cy - s * 0.3, cx, cy - s * 0.5);
        cairo_close_path(cr);
        break;
    case Suit::Club: {
        const double r = s * 0.215;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy - s * 0.25, r, 0, Tau);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx - s * 0.25, cy + s * 0.08, r, 0, Tau);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + s * 0.25, cy + s * 0.08, r, 0, Tau);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r * 0.6, 0, Tau);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - s * 0.05, cy + s * 0.05);
        cairo_curve_to(cr, cx - s * 0.05, cy + s * 0.3, cx - s * 0.12, cy + s * 0.44, cx - s * 0.22, cy + s * 0.5);
        cairo_line_to(cr, cx + s * 0.22, cy + s * 0.5);
        cairo_curve_to(cr, cx + s * 0.12, cy + s * 0.44, cx + s * 0.05, cy + s * 0.3, cx + s * 0.05, cy + s * 0.05);
        cairo_close_path(cr);
        break;
    }
    }
}

// The lambdas run later, on Generate's worker threads, so they take loop values by copy; a
// reference would point at something already gone.
void AddCardRecipes(std::vector<Recipe>& out) {
    out.push_back({"plaincard", CardW, CardH, 2, 0.5, 0.5, {}, false,
                   [](cairo_t* cr, int w, int h) { CreamFace(cr, w, h); }});
    for (int i = 0; i < 4; ++i)
        out.push_back({"backcard0" + std::to_string(i + 1), CardW, CardH, 2, 0.5, 0.5, {}, false,
                       [i](cairo_t* cr, int w, int h) { DrawBack(cr, w, h, i); }});
    // The picture is 20 pixels larger than the card on each side, room for the blur. The rectangle
    // is exactly card size, so with centred pivots the two line up.
    out.push_back({"card_shadow", CardW + 40, CardH + 40, 2, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) {
                       Shadow(cr, [&](cairo_t* c) { RoundedRect(c, 20, 20, w - 40, h - 40, 18); }, 0, 0, 14, 0.55);
                   }});
    out.push_back({"card_select", CardW + 24, CardH + 24, 2, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) {
                       // The picture leaves 12 pixels around the card and the ring runs 6 in, so
                       // its 10-pixel glow covers 1 to 11 along the sides and stays off the card.
                       RoundedRect(cr, 6, 6, w - 12, h - 12, 22);
                       Colour(cr, Pal::Gold, 0.35);
                       cairo_set_line_width(cr, 10);
                       cairo_stroke_preserve(cr);
                       Colour(cr, Pal::Gold);
                       cairo_set_line_width(cr, 4);
                       cairo_stroke(cr);
                   }});
    // The keyboard's focus: a bright ring with a soft glow, easy to find on cream faces and dark backs.
    out.push_back({"focus_ring_card", CardW + 56, CardH + 56, 2, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) {
                       // Two see-through strokes on one line stack into a glow: 0.3 at the rim and
                       // 1 - 0.7 * 0.4 = 0.72 where they overlap. The wider spans 3 to 29 from the
                       // picture's edge, and the card begins at 28.
                       for (auto [width, alpha] : {std::pair{26.0, 0.3}, std::pair{16.0, 0.6}}) {
                           RoundedRect(cr, 16, 16, w - 32, h - 32, 26);
                           Colour(cr, Pal::Turquoise, alpha);
                           cairo_set_line_width(cr, width);
                           cairo_stroke(cr);
                       }
                       RoundedRect(cr, 16, 16, w - 32, h - 32, 26);
                       Colour(cr, Pal::White);
                       cairo_set_line_width(cr, 8);
                       cairo_stroke(cr);
                   }});
    const std::pair<const char*, const Ink*> inks[] = {
        {"_black_small", &BlackInk}, {"_red_small", &RedInk}, {"_green_small", &GreenInk}, {"_blue_small", &BlueInk}};
    // One picture per letter and ink; a letter d in black is named d_black_small. ink = ink copies
    // the pointer, because before C++20 a structured binding cannot be captured directly. The inks
    // are namespace constants, so the pointer is still good when the picture is drawn.
    for (const std::string& letter : RankLetters())
        for (const auto& [part, ink] : inks)
            out.push_back({letter + part, 80, 96, 2, 0.5, 0.5, {}, false,
                           [letter, ink = ink](cairo_t* cr, int w, int h) { DrawLetter(cr, w, h, letter, *ink); }});
    struct SuitPicture {
        const char* Name;
        Suit Kind;
        const Ink* Colour;
    };
    const SuitPicture suits[] = {{"clubs_small", Suit::Club, &BlackInk},
                                 {"diamonds_small", Suit::Diamond, &RedInk},
                                 {"heart_small", Suit::Heart, &RedInk},
                                 {"spades_small", Suit::Spade, &BlackInk},
                                 {"clubs_small_green", Suit::Club, &GreenInk},
                                 {"diamonds_small_blue", Suit::Diamond, &BlueInk}};
    for (const SuitPicture& p : suits)
        out.push_back({p.Name, 64, 64, 2, 0.5, 0.5, {}, false,
                       [p](cairo_t* cr, int w, int h) { DrawSuit(cr, w, h, p.Kind, *p.Colour); }});
    // A kind called shadow or select would clash with card_shadow or card_select above, and
    // Generate refuses duplicate names.
    for (const std::string& kind : SpecialKinds())
        out.push_back({"card_" + kind, CardW, CardH, 2, 0.5, 0.5, {}, false,
                       [kind](cairo_t* cr, int w, int h) { DrawSpecialFace(cr, w, h, kind); }});
}

}  // namespace lh::art
