// Night scenes of the festive cemetery: the ten round backgrounds and the wide story map.
#include "lib/atlas.h"
#include "lib/motifs.h"
#include "lib/names.h"

#include <cmath>

namespace lh::art {

namespace {
constexpr double Tau = 6.283185307179586;

struct Scene {
    Rgb SkyTop, SkyMid, SkyLow, Hill;
    double MoonX, MoonY, MoonR;  // fractions of the width / height; radius in pixels
    bool Crescent, Church, Lanterns, Papel, Path, Candles;
    int Graves;
    std::uint64_t Seed;
};

Scene SceneOf(int index) {
    // Each round has its own palette and set pieces.
    static const Scene scenes[] = {
        {Hex(0x0b0830), Hex(0x2b1d63), Hex(0x6a3a8c), Hex(0x1a1238), 0.78, 0.2, 70, false, true, true, false, true, true, 7, 1},
        {Hex(0x06162e), Hex(0x14406a), Hex(0x2a8a9a), Hex(0x0a2030), 0.2, 0.18, 56, true, false, true, true, false, true, 9, 2},
        {Hex(0x1a0626), Hex(0x5a1848), Hex(0xd0603a), Hex(0x2a0a24), 0.5, 0.3, 110, false, true, false, true, true, true, 6, 3},
        {Hex(0x050a1e), Hex(0x1a2a5a), Hex(0x4a5aa0), Hex(0x0c1230), 0.65, 0.16, 48, true, true, true, false, false, true, 10, 4},
        {Hex(0x12061e), Hex(0x3a1450), Hex(0xb03a6a), Hex(0x1e0a2a), 0.3, 0.22, 80, false, false, true, true, true, false, 8, 5},
        {Hex(0x04101a), Hex(0x0f3a40), Hex(0x3aa08a), Hex(0x062020), 0.82, 0.25, 64, true, true, false, false, true, true, 7, 6},
        {Hex(0x100822), Hex(0x33205a), Hex(0xe08a3a), Hex(0x1c1030), 0.15, 0.28, 96, false, true, true, true, false, true, 6, 7},
        {Hex(0x070618), Hex(0x221a50), Hex(0x5a3a9a), Hex(0x100c28), 0.55, 0.14, 52, true, false, true, false, true, true, 11, 8},
        {Hex(0x1c0410), Hex(0x5a0f2a), Hex(0xff8a3a), Hex(0x2a0612), 0.7, 0.32, 120, false, true, false, true, true, true, 8, 9},
        {Hex(0x020514), Hex(0x0c1c48), Hex(0x2a6ad0), Hex(0x060a20), 0.4, 0.18, 66, false, true, true, true, true, true, 9, 10},
    };
    return scenes[(index - 1) % 10];
}

double HillY(double x, double w, double base, double amp, std::uint64_t seed) {
    Rng r(seed);
    double y = base;
    for (int k = 1; k <= 4; ++k) {
        const double f = r.Uniform(0.6, 1.4) * k * (w / 1920.0 > 1.5 ? 2 : 1);
        y += std::sin(x / w * Tau * f + r.Uniform(0, Tau)) * amp / k;
    }
    return y;
}

void Hills(cairo_t* cr, double w, double h, double base, double amp, std::uint64_t seed, Rgb top, Rgb bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= 96; ++i) {
        const double x = w * i / 96.0;
        cairo_line_to(cr, x, HillY(x, w, base, amp, seed));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    VGradient(cr, base - amp, h, top, bottom);
    cairo_fill(cr);
}

void Moon(cairo_t* cr, double x, double y, double r, bool crescent) {
    Glow(cr, x, y, r * 4.5, Hex(0xfff2c8), crescent ? 0.22 : 0.35);
    cairo_push_group(cr);
    cairo_arc(cr, x, y, r, 0, Tau);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.99, 0.92);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.86, 0.66);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Rng rng(static_cast<std::uint64_t>(r * 7));
    for (int i = 0; i < 6; ++i) {
        const double a = rng.Uniform(0, Tau), d = rng.Uniform(0, r * 0.7);
        cairo_arc(cr, x + std::cos(a) * d, y + std::sin(a) * d, r * rng.Uniform(0.06, 0.16), 0, Tau);
        Colour(cr, Hex(0xd8c49a), 0.45);
        cairo_fill(cr);
    }
    if (crescent) {
        // Cut the lit disc away so the sky shows through.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_arc(cr, x + r * 0.45, y - r * 0.15, r * 0.92, 0, Tau);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void Church(cairo_t* cr, double x, double ground, double s, Rgb c) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x - 110 * s, ground - 120 * s, 220 * s, 120 * s);
    cairo_move_to(cr, x - 124 * s, ground - 118 * s);
    cairo_line_to(cr, x, ground - 190 * s);
    cairo_line_to(cr, x + 124 * s, ground - 118 * s);
    cairo_close_path(cr);
    cairo_rectangle(cr, x + 60 * s, ground - 250 * s, 60 * s, 250 * s);
    cairo_move_to(cr, x + 54 * s, ground - 248 * s);
    cairo_line_to(cr, x + 90 * s, ground - 320 * s);
    cairo_line_to(cr, x + 126 * s, ground - 248 * s);
    cairo_close_path(cr);
    cairo_rectangle(cr, x + 87 * s, ground - 360 * s, 6 * s, 44 * s);
    cairo_rectangle(cr, x + 76 * s, ground - 348 * s, 28 * s, 6 * s);
    Colour(cr, c);
    cairo_fill(cr);
    // Warm windows.
    for (int i = 0; i < 3; ++i) {
        const double wx = x - 80 * s + i * 50 * s, wy = ground - 90 * s;
        Glow(cr, wx + 8 * s, wy + 16 * s, 40 * s, Pal::Gold, 0.35);
        RoundedRect(cr, wx, wy, 16 * s, 34 * s, 8 * s);
        Colour(cr, Hex(0xffc85a));
        cairo_fill(cr);
    }
    cairo_arc(cr, x + 90 * s, ground - 200 * s, 14 * s, 0, Tau);
    Colour(cr, Hex(0xffd27a));
    cairo_fill(cr);
    cairo_arc(cr, x, ground - 150 * s, 16 * s, 0, Tau);
    Colour(cr, Pal::Rose, 0.9);
    cairo_fill(cr);
}

void Tree(cairo_t* cr, double x, double ground, double s, Rgb c, Rng& rng) {
    // A bare, twisting tree.
    std::function<void(double, double, double, double, int)> branch = [&](double bx, double by, double a, double len,
                                                                           int depth) {
        const double ex = bx + std::cos(a) * len, ey = by + std::sin(a) * len;
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx + std::cos(a + 0.3) * len * 0.4, by + std::sin(a + 0.3) * len * 0.4,
                       ex - std::cos(a - 0.3) * len * 0.3, ey - std::sin(a - 0.3) * len * 0.3, ex, ey);
        Colour(cr, c);
        cairo_set_line_width(cr, std::max(1.5, depth * 3.2 * s));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        if (depth <= 1) return;
        branch(ex, ey, a - rng.Uniform(0.3, 0.7), len * rng.Uniform(0.6, 0.8), depth - 1);
        branch(ex, ey, a + rng.Uniform(0.3, 0.7), len * rng.Uniform(0.6, 0.8), depth - 1);
    };
    branch(x, ground, -Tau / 4 + rng.Uniform(-0.1, 0.1), 110 * s, 5);
}

void Grave(cairo_t* cr, double x, double ground, double s, int kind, Rgb stone, Rng& rng) {
    cairo_new_path(cr);
    if (kind == 0) {
        cairo_move_to(cr, x - 40 * s, ground);
        cairo_line_to(cr, x - 40 * s, ground - 80 * s);
        cairo_arc(cr, x, ground - 80 * s, 40 * s, Tau / 2, Tau);
        cairo_line_to(cr, x + 40 * s, ground);
        cairo_close_path(cr);
    } else if (kind == 1) {
        cairo_rectangle(cr, x - 9 * s, ground - 130 * s, 18 * s, 130 * s);
        cairo_rectangle(cr, x - 38 * s, ground - 104 * s, 76 * s, 18 * s);
    } else {
        cairo_move_to(cr, x - 34 * s, ground);
        cairo_line_to(cr, x - 30 * s, ground - 70 * s);
        cairo_line_to(cr, x, ground - 96 * s);
        cairo_line_to(cr, x + 30 * s, ground - 70 * s);
        cairo_line_to(cr, x + 34 * s, ground);
        cairo_close_path(cr);
    }
    VGradient(cr, ground - 130 * s, ground, Lighten(stone, 0.2), Darken(stone, 0.3));
    cairo_fill_preserve(cr);
    Colour(cr, Pal::Gold, 0.25);
    cairo_set_line_width(cr, 2.5 * s);
    cairo_stroke(cr);
    if (kind != 1) SugarSkull(cr, x, ground - 64 * s, 34 * s, Lighten(stone, 0.5), Pal::Rose);
    // Marigolds and a candle at its foot.
    for (int i = -2; i <= 2; ++i)
        Marigold(cr, x + i * 16 * s + rng.Uniform(-3, 3), ground - rng.Uniform(0, 8) * s, 10 * s,
                 i % 2 ? Pal::Marigold : Pal::Gold);
    Candle(cr, x + 48 * s, ground + 4 * s, 10 * s, 26 * s, Pal::Cream);
}

void LanternString(cairo_t* cr, double x0, double x1, double y, double sag, double size, Rng& rng) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y);
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y + sag, x0 + (x1 - x0) * 0.7, y + sag, x1, y);
    Colour(cr, Hex(0x120a20));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const Rgb colours[] = {Pal::Rose, Pal::Marigold, Pal::Turquoise, Pal::Gold, Hex(0xb05cff)};
    const int n = static_cast<int>((x1 - x0) / (size * 2.6));
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double bx = (1 - t) * (1 - t) * (1 - t) * x0 + 3 * (1 - t) * (1 - t) * t * (x0 + (x1 - x0) * 0.3) +
                          3 * (1 - t) * t * t * (x0 + (x1 - x0) * 0.7) + t * t * t * x1;
        const double by = y + 3 * (1 - t) * t * sag;
        PaperLantern(cr, bx, by, size, colours[rng.Range(0, 5)]);
    }
}

void PapelRow(cairo_t* cr, double w, double y, double flagW, Rng& rng) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
    Colour(cr, Hex(0x120a20));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    const Rgb colours[] = {Pal::Rose, Pal::Marigold, Pal::Turquoise, Hex(0x9b5de5), Pal::Gold, Hex(0x5ad05a)};
    for (double x = 10; x < w; x += flagW * 1.12) {
        const double fh = flagW * 1.2, sway = rng.Uniform(-0.05, 0.05);
        cairo_save(cr);
        cairo_translate(cr, x + flagW / 2, y);
        cairo_rotate(cr, sway);
        cairo_new_path(cr);
        cairo_move_to(cr, -flagW / 2, 0);
        cairo_line_to(cr, flagW / 2, 0);
        cairo_line_to(cr, flagW / 2, fh * 0.85);
        for (int i = 0; i < 4; ++i) {
            const double x0 = flagW / 2 - i * flagW / 4;
            cairo_line_to(cr, x0 - flagW / 8, fh);
            cairo_line_to(cr, x0 - flagW / 4, fh * 0.85);
        }
        cairo_close_path(cr);
        HeartPath(cr, 0, fh * 0.42, fh * 0.3);
        for (double dx : {-flagW * 0.3, flagW * 0.3}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, dx, fh * 0.25, fh * 0.06, 0, Tau);
            cairo_new_sub_path(cr);
            cairo_arc(cr, dx, fh * 0.62, fh * 0.06, 0, Tau);
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        Colour(cr, colours[rng.Range(0, 6)], 0.9);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_restore(cr);
    }
}

void MarigoldPath(cairo_t* cr, double w, double h, double horizon, Rng& rng) {
    // A winding band of petals from the front edge to the horizon.
    const double x0 = w * rng.Uniform(0.4, 0.6);
    for (int i = 0; i < 420; ++i) {
        const double t = rng.Uniform(0, 1);
        const double y = horizon + (h - horizon) * t * t;
        const double centre = x0 + std::sin(t * Tau * 0.9 + rng.Uniform(0, 0.2)) * w * 0.18 * t;
        const double half = 30 + t * t * 240;
        const double x = centre + rng.Uniform(-half, half);
        const double r = 3 + t * t * 16;
        Marigold(cr, x, y, r, rng.Uniform() < 0.7 ? Pal::Marigold : Pal::Gold);
    }
}

void DrawScene(cairo_t* cr, int w, int h, const Scene& s) {
    Rng rng(s.Seed * 1000 + 17);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, s.SkyTop.R, s.SkyTop.G, s.SkyTop.B);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, s.SkyMid.R, s.SkyMid.G, s.SkyMid.B);
    cairo_pattern_add_color_stop_rgb(sky, 0.8, s.SkyLow.R, s.SkyLow.G, s.SkyLow.B);
    cairo_pattern_add_color_stop_rgb(sky, 1, s.SkyLow.R, s.SkyLow.G, s.SkyLow.B);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    for (int i = 0; i < w / 6; ++i) {
        const double x = rng.Uniform(0, w), y = rng.Uniform(0, h * 0.6), r = rng.Uniform(0.6, 2.2);
        cairo_arc(cr, x, y, r, 0, Tau);
        Colour(cr, Pal::White, rng.Uniform(0.3, 0.9) * (1 - y / h));
        cairo_fill(cr);
    }
    for (int i = 0; i < w / 160; ++i) {
        const double x = rng.Uniform(0, w), y = rng.Uniform(0, h * 0.45);
        Glow(cr, x, y, 12, Pal::White, 0.4);
        StarPath(cr, x, y, 7, 1.4, 4);
        Colour(cr, Pal::White, 0.9);
        cairo_fill(cr);
    }
    Moon(cr, s.MoonX * w, s.MoonY * h, s.MoonR, s.Crescent);
    const double horizon = h * 0.56;
    Hills(cr, w, h, horizon, 60, s.Seed * 3 + 1, Mix(s.SkyLow, s.Hill, 0.62), Mix(s.SkyMid, s.Hill, 0.7));
    if (s.Church) Church(cr, w * (s.MoonX > 0.5 ? 0.24 : 0.74), HillY(w * (s.MoonX > 0.5 ? 0.24 : 0.74), w, horizon, 60, s.Seed * 3 + 1) + 8,
                         0.9, Mix(s.SkyMid, s.Hill, 0.75));
    Hills(cr, w, h, horizon + 90, 50, s.Seed * 3 + 2, Mix(s.SkyMid, s.Hill, 0.7), s.Hill);
    for (int i = 0; i < 3; ++i) {
        const double x = rng.Uniform(0, w);
        Tree(cr, x, HillY(x, w, horizon + 90, 50, s.Seed * 3 + 2) + 10, rng.Uniform(0.7, 1.1), Darken(s.Hill, 0.3), rng);
    }
    // Mist between the hills.
    cairo_rectangle(cr, 0, horizon, w, 200);
    cairo_pattern_t* mist = cairo_pattern_create_linear(0, horizon, 0, horizon + 200);
    cairo_pattern_add_color_stop_rgba(mist, 0, s.SkyLow.R, s.SkyLow.G, s.SkyLow.B, 0);
    cairo_pattern_add_color_stop_rgba(mist, 0.5, s.SkyLow.R, s.SkyLow.G, s.SkyLow.B, 0.25);
    cairo_pattern_add_color_stop_rgba(mist, 1, s.SkyLow.R, s.SkyLow.G, s.SkyLow.B, 0);
    cairo_set_source(cr, mist);
    cairo_fill(cr);
    cairo_pattern_destroy(mist);
    const double ground = horizon + 210;
    Hills(cr, w, h, ground, 24, s.Seed * 3 + 3, Darken(s.Hill, 0.1), Darken(s.Hill, 0.55));
    if (s.Path) MarigoldPath(cr, w, h, ground + 10, rng);
    // Graves in two depths.
    for (int i = 0; i < s.Graves; ++i) {
        const double x = (i + rng.Uniform(0.2, 0.8)) * w / s.Graves;
        const double scale = rng.Uniform(0.6, 0.8);
        Grave(cr, x, HillY(x, w, ground, 24, s.Seed * 3 + 3) + 14, scale, rng.Range(0, 3),
              Mix(s.Hill, Hex(0x8a86a0), 0.45), rng);
    }
    for (int i = 0; i < s.Graves / 2; ++i) {
        const double x = (i + rng.Uniform(0.1, 0.9)) * w / (s.Graves / 2.0);
        if (s.Path && std::fabs(x - w / 2) < 260) continue;
        Grave(cr, x, h - rng.Uniform(30, 90), rng.Uniform(1.1, 1.4), rng.Range(0, 3), Mix(s.Hill, Hex(0x6a6680), 0.35), rng);
    }
    if (s.Candles)
        for (int i = 0; i < w / 140; ++i) {
            const double x = rng.Uniform(0, w);
            Candle(cr, x, h - rng.Uniform(6, 60), rng.Uniform(12, 20), rng.Uniform(30, 70), Pal::Cream);
        }
    if (s.Lanterns) {
        LanternString(cr, -20, w * 0.55, h * 0.06, h * 0.16, 34, rng);
        LanternString(cr, w * 0.45, w + 20, h * 0.03, h * 0.2, 38, rng);
    }
    if (s.Papel) PapelRow(cr, w, s.Lanterns ? h * 0.005 : h * 0.04, 70, rng);
    // Fireflies and a soft vignette.
    for (int i = 0; i < w / 60; ++i) {
        const double x = rng.Uniform(0, w), y = rng.Uniform(h * 0.4, h);
        Glow(cr, x, y, rng.Uniform(6, 14), Pal::Gold, 0.7);
    }
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.45, w / 2.0, h / 2.0, w * 0.62);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.03, 0.01, 0.08, 0.55);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

}  // namespace

void AddBackgroundRecipes(std::vector<Recipe>& out) {
    for (int i = 1; i <= BackgroundCount; ++i)
        out.push_back({"bk" + std::to_string(i), 1920, 1080, 1, 0.5, 0.5, {}, true,
                       [i](cairo_t* cr, int w, int h) { DrawScene(cr, w, h, SceneOf(i)); }, true});
    out.push_back({"storymap", 3840, 1080, 1, 0.5, 0.5, {}, true, [](cairo_t* cr, int w, int h) {
                       Scene s = SceneOf(1);
                       s.Graves = 16;
                       s.Seed = 77;
                       s.MoonX = 0.12;
                       DrawScene(cr, w, h, s);
                   },
                   true});
}

}  // namespace lh::art
