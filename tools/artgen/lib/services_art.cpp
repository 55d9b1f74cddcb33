// Pictures of the online screens: the diamond shop's tiles and packs, the rate prompt's stars,
// the cross-promotion tiles and backdrop, the log viewer's sheet, and the icons and banners of
// the maker's games that the packaged cross-promotion list shows.
#include <cmath>

#include "lib/atlas.h"
#include "lib/motifs.h"
#include "lib/names.h"

namespace lh::art {

namespace {
// A full turn in radians. Since y grows downward in cairo, an angle of -Tau / 4 points straight
// up.
constexpr double Tau = 6.283185307179586;

// Draws a cut gem whose measures scale with r, so one shape serves different sizes. The widest
// line lies at cy - 0.25r, the flat top at cy - 0.7r and the tip at cy + r, so the gem hangs lower
// than its centre: with r = 40 and cy = 100 it spans 72 to 140, outline aside. The glow comes
// first so that the body covers its middle.
void Gem(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    Glow(cr, cx, cy, r * 1.5, Lighten(c, 0.4), 0.35);
    cairo_move_to(cr, cx - r, cy - r * 0.25);
    cairo_line_to(cr, cx - r * 0.55, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.55, cy - r * 0.7);
    cairo_line_to(cr, cx + r, cy - r * 0.25);
    cairo_line_to(cr, cx, cy + r);
    cairo_close_path(cr);
    VGradient(cr, cy - r, cy + r, Lighten(c, 0.45), Darken(c, 0.25));
    cairo_fill_preserve(cr);
    Colour(cr, Darken(c, 0.55));
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - r, cy - r * 0.25);
    cairo_line_to(cr, cx + r, cy - r * 0.25);
    cairo_move_to(cr, cx - r * 0.3, cy - r * 0.7);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx + r * 0.3, cy - r * 0.7);
    Colour(cr, Pal::White, 0.45);
    cairo_set_line_width(cr, r * 0.04);
    cairo_stroke(cr);
}

// One, three or six gems piled on a velvet cushion.
void Pack(cairo_t* cr, int w, int h, int gems) {
    Ellipse(cr, w / 2.0, h * 0.8, w * 0.42, h * 0.12);
    Colour(cr, Pal::Violet);
    cairo_fill(cr);
    // Fewer gems are drawn larger: at h = 180 the radius is 54 for one, 39.6 for three and 32.4
    // for six.
    const double r = gems == 1 ? h * 0.3 : gems == 3 ? h * 0.22 : h * 0.18;
    const double spots[6][2] = {{0.5, 0.5}, {0.3, 0.62}, {0.7, 0.62}, {0.4, 0.36}, {0.6, 0.36}, {0.5, 0.7}};
    // Indices into spots, one row per pack size, in drawing order. Each row's own entries end with
    // spot 0, the middle one, so that gem lies over its neighbours. Short rows are filled up with
    // zeros, which the loop does not reach as it stops at gems.
    static const int order[3][6] = {{0}, {1, 2, 0}, {1, 2, 5, 3, 4, 0}};
    // A count other than 1 or 3 takes the six-gem row, so gems must not exceed 6.
    const int* pick = order[gems == 1 ? 0 : gems == 3 ? 1 : 2];
    const Rgb tints[] = {Pal::Turquoise, Hex(0x2f8ae0), Pal::Rose};
    for (int i = 0; i < gems; ++i) Gem(cr, w * spots[pick[i]][0], h * spots[pick[i]][1], r, tints[i % 3]);
}

// The margin of 6 leaves room for the outer half of the 4-wide border and for some of the shadow.
// Corners end 6 + 24 = 30 units in, within the 40 and 36 that the two tile recipes list.
void Tile(cairo_t* cr, int w, int h, Rgb top, Rgb bottom) {
    const double m = 6, r = 24;
    Shadow(
        cr, [&](cairo_t* s) { RoundedRect(s, m, m, w - 2 * m, h - 2 * m, r); }, 0, 3, 5, 0.45);
    RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    VGradient(cr, m, h - m, top, bottom);
    cairo_fill_preserve(cr);
    Colour(cr, Pal::Gold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void Video(cairo_t* cr, int w, int h) {
    RoundedRect(cr, w * 0.12, h * 0.18, w * 0.76, h * 0.56, 18);
    Colour(cr, Pal::Ink);
    cairo_fill_preserve(cr);
    Colour(cr, Pal::Gold);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.43, h * 0.3);
    cairo_line_to(cr, w * 0.62, h * 0.46);
    cairo_line_to(cr, w * 0.43, h * 0.62);
    cairo_close_path(cr);
    Colour(cr, Pal::Cream);
    cairo_fill(cr);
    Gem(cr, w * 0.78, h * 0.76, h * 0.14, Pal::Turquoise);
}

void Stars(cairo_t* cr, int w, int h) {
    for (int i = 0; i < 5; ++i) {
        // Centres fall at 0.1, 0.3, 0.5, 0.7 and 0.9 of the width. The middle star sits higher and
        // is larger, with radius 54.6 against 44.2 at h = 130.
        double cx = w * (0.1 + 0.2 * i), cy = h * (i == 2 ? 0.45 : 0.55);
        double r = h * (i == 2 ? 0.42 : 0.34);
        Glow(cr, cx, cy, r * 1.3, Pal::Gold, 0.3);
        StarPath(cr, cx, cy, r, r * 0.45, 5, -Tau / 4);
        VGradient(cr, cy - r, cy + r, Lighten(Pal::Gold, 0.3), Pal::DeepGold);
        cairo_fill_preserve(cr);
        Colour(cr, Darken(Pal::DeepGold, 0.4));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

void Backdrop(cairo_t* cr, int w, int h) {
    VGradient(cr, 0, h, Pal::Indigo, Pal::Night);
    cairo_paint(cr);
    Rng rng(41);
    for (int i = 0; i < 90; ++i) {
        Ellipse(cr, rng.Uniform(0, w), rng.Uniform(0, h * 0.7), 1.5, 1.5);
        Colour(cr, Pal::Cream, rng.Uniform(0.3, 0.9));
        cairo_fill(cr);
    }
    // Lanterns come after the dots and cover them. Their tops step through 0.04, 0.07 and 0.10 of
    // the height, and the colours alternate, starting with rose.
    for (int i = 0; i < 7; ++i)
        PaperLantern(cr, w * (0.08 + 0.14 * i), h * (0.04 + 0.03 * (i % 3)), h * 0.09,
                     i % 2 ? Pal::Marigold : Pal::Rose);
}

void Sheet(cairo_t* cr, int w, int h) {
    RoundedRect(cr, 4, 4, w - 8, h - 8, 18);
    Colour(cr, Pal::Night, 0.92);
    cairo_fill_preserve(cr);
    Colour(cr, Pal::Gold, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The maker's other games, as the packaged list names them.
struct OtherGame {
    // Prefix of both picture names; ServicesArtNames and AddServicesRecipes append the same two
    // suffixes to it.
    const char* stem;
    Rgb sky, ground;
    int motif;  // 0 moth, 1 fern, 2 comet
};
const OtherGame Games[] = {{"xp_mothlight", Hex(0x27315e), Hex(0x5a2d8c), 0},
                           {"xp_fernmarket", Hex(0x1f5e4a), Hex(0x7a9a3a), 1},
                           {"xp_cometkeeper", Hex(0x14213d), Hex(0x2f8ae0), 2}};

// Draws the emblem around (cx, cy) at scale s. A number other than 0 and 1 ends in the comet
// branch.
void Motif(cairo_t* cr, int motif, double cx, double cy, double s) {
    if (motif == 0) {
        for (int side : {-1, 1}) {
            Ellipse(cr, cx + side * s * 0.45, cy - s * 0.1, s * 0.45, s * 0.55);
            Colour(cr, Pal::Cream, 0.9);
            cairo_fill(cr);
            Ellipse(cr, cx + side * s * 0.45, cy - s * 0.1, s * 0.15, s * 0.18);
            Colour(cr, Pal::Marigold);
            cairo_fill(cr);
        }
        Ellipse(cr, cx, cy, s * 0.12, s * 0.5);
        Colour(cr, Pal::Ink);
        cairo_fill(cr);
    } else if (motif == 1) {
        // Nine leaves fan out from one point below the centre. i = 4 points straight up, and the
        // outermost lean 4 * 0.22 = 0.88 radians, about 50 degrees, to either side, while the
        // colour moves from green towards gold.
        for (int i = 0; i < 9; ++i)
            Leaf(cr, cx, cy + s * 0.6, s * (0.5 + 0.06 * (i % 3)), -Tau / 4 + (i - 4) * 0.22,
                 Mix(Hex(0x3fbf4a), Pal::Gold, i / 9.0));
    } else {
        Glow(cr, cx, cy, s * 0.9, Pal::Turquoise, 0.4);
        StarPath(cr, cx, cy, s * 0.45, s * 0.2, 5, -Tau / 4);
        Colour(cr, Pal::Cream);
        cairo_fill(cr);
        // Three tail streaks step down to the left. The last ends 0.9s + 0.4s = 1.3s left of the
        // centre, which in Icon, with s = 0.32w, is 0.416w and so stays inside the half width.
        for (int i = 1; i <= 3; ++i) {
            cairo_move_to(cr, cx - s * 0.3 * i, cy + s * 0.18 * i);
            cairo_line_to(cr, cx - s * 0.3 * i - s * 0.4, cy + s * 0.18 * i + s * 0.22);
        }
        Colour(cr, Pal::Turquoise, 0.8);
        cairo_set_line_width(cr, s * 0.06);
        cairo_stroke(cr);
    }
}

void Icon(cairo_t* cr, int w, int h, const OtherGame& g) {
    RoundedRect(cr, 4, 4, w - 8, h - 8, w * 0.18);
    VGradient(cr, 0, h, g.sky, g.ground);
    cairo_fill(cr);
    Motif(cr, g.motif, w / 2.0, h * 0.48, w * 0.32);
}

void Banner(cairo_t* cr, int w, int h, const OtherGame& g) {
    VGradient(cr, 0, h, g.sky, g.ground);
    cairo_paint(cr);
    // The seed depends on the motif, so each game gets its own ridge line, the same on every run.
    Rng rng(7 + g.motif);
    // Ridges run from far to near: base heights 0.62, 0.72 and 0.82 of h, darkened by 0.2, 0.4 and
    // 0.6. The nearer ones are drawn later and cover the farther.
    for (int layer = 0; layer < 3; ++layer) {
        cairo_move_to(cr, 0, h);
        for (int x = 0; x <= w; x += 40) cairo_line_to(cr, x, h * (0.62 + 0.1 * layer) + rng.Uniform(-18, 18));
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        Colour(cr, Darken(g.ground, 0.2 + 0.2 * layer));
        cairo_fill(cr);
    }
    Motif(cr, g.motif, w * 0.5, h * 0.4, h * 0.3);
}
}  // namespace

// The nine fixed names repeat those of the recipes below and must change together with them. The
// games' pairs come from the same table on both sides, six names for three games, which makes 15.
std::vector<std::string> ServicesArtNames() {
    std::vector<std::string> out{"shop_tile",  "shop_pack_small", "shop_pack_medium", "shop_pack_large", "shop_video",
                                 "rate_stars", "cross_tile",      "cross_background", "logs_sheet"};
    for (const OtherGame& g : Games) {
        out.push_back(std::string(g.stem) + "_icon");
        out.push_back(std::string(g.stem) + "_banner");
    }
    return out;
}

void AddServicesRecipes(std::vector<Recipe>& out) {
    out.push_back({"shop_tile", 120, 160, 1, 0.5, 0.5, {40, 40, 40, 40}, false, [](cairo_t* cr, int w, int h) {
                       Tile(cr, w, h, Hex(0x7a45d0), Pal::Indigo);
                   }});
    const std::pair<const char*, int> packs[] = {
        {"shop_pack_small", 1}, {"shop_pack_medium", 3}, {"shop_pack_large", 6}};
    // The init-capture copies the count into the lambda, which may run after this loop has ended.
    // name points to a string literal and so outlives packs.
    for (const auto& [name, gems] : packs)
        out.push_back(
            {name, 220, 180, 1, 0.5, 0.5, {}, false, [n = gems](cairo_t* cr, int w, int h) { Pack(cr, w, h, n); }});
    out.push_back({"shop_video", 220, 180, 1, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) { Video(cr, w, h); }});
    out.push_back({"rate_stars", 420, 130, 1, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) { Stars(cr, w, h); }});
    out.push_back({"cross_tile", 120, 140, 1, 0.5, 0.5, {36, 36, 36, 36}, false, [](cairo_t* cr, int w, int h) {
                       Tile(cr, w, h, Pal::Cream, Pal::Bone);
                   }});
    out.push_back({"cross_background",
                   960,
                   540,
                   0.5,
                   0.5,
                   0.5,
                   {},
                   true,
                   [](cairo_t* cr, int w, int h) { Backdrop(cr, w, h); },
                   true});
    out.push_back({"logs_sheet", 96, 96, 1, 0.5, 0.5, {30, 30, 30, 30}, false, [](cairo_t* cr, int w, int h) {
                       Sheet(cr, w, h);
                   }});
    for (const OtherGame& g : Games) {
        out.push_back({std::string(g.stem) + "_icon", 140, 140, 1, 0, 0, {}, false, [g](cairo_t* cr, int w, int h) {
                           Icon(cr, w, h, g);
                       }});
        out.push_back({std::string(g.stem) + "_banner",
                       550,
                       220,
                       0.5,
                       0.5,
                       0.5,
                       {},
                       true,
                       [g](cairo_t* cr, int w, int h) { Banner(cr, w, h, g); },
                       true});
    }
}

}  // namespace lh::art
