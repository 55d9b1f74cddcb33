/*
 * Supplies colour arithmetic, path builders, ready-painted flowers and a seeded number generator
 * on top of cairo. RoundedRect, Ellipse, StarPath, HeartPath and TextPath only append to the
 * current path, so the caller sets a source and then fills or strokes. Glow, Shadow and the
 * flowers paint at once and leave the path empty. Shadow takes its shape as a callback because it
 * has to trace it twice, on two different contexts.
 */
#include "lib/paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lh::art {

namespace {
constexpr double Tau = 6.283185307179586;

// Three box passes approximate a gaussian; alpha-only data keeps it cheap.
void BoxBlurA8(unsigned char* data, int w, int h, int stride, int radius) {
    // Without this check a zero radius would still run three passes that change nothing. Both w
    // and h must be at least 1, since the clamps below need a last valid index.
    if (radius < 1) return;
    // Results go to a scratch line first, because the sliding window still has to subtract
    // original pixels that lie behind the current one.
    std::vector<unsigned char> line(static_cast<size_t>(std::max(w, h)));
    const int span = radius * 2 + 1;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            unsigned char* row = data + y * stride;
            int sum = 0;
            // Pixels beyond either end repeat the edge pixel, so the window always holds span
            // samples and the divisor stays constant.
            for (int i = -radius; i <= radius; ++i) sum += row[std::clamp(i, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                // With radius 1 the row 0, 0, 255, 255 becomes 0, 85, 170, 255. Division rounds
                // down, and fully covered areas keep 255.
                line[x] = static_cast<unsigned char>(sum / span);
                // Sliding adds the pixel entering on the right and drops the one leaving on the
                // left, so the cost per pixel does not grow with the radius.
                sum += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
            }
            std::copy(line.begin(), line.begin() + w, row);
        }
        // The columns are averaged over the rows just blurred; the two one-dimensional steps
        // together equal a square box blur, apart from rounding.
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += data[std::clamp(i, 0, h - 1) * stride + x];
            for (int y = 0; y < h; ++y) {
                line[y] = static_cast<unsigned char>(sum / span);
                sum += data[std::min(y + radius + 1, h - 1) * stride + x] - data[std::max(y - radius, 0) * stride + x];
            }
            for (int y = 0; y < h; ++y) data[y * stride + x] = line[y];
        }
    }
}
}  // namespace

// Reads 0xRRGGBB and ignores higher bits: 0xff9a1f gives 1.0, 154/255 and 31/255.
Rgb Hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range overshoot. Darken(c, 0.25)
// therefore multiplies each channel by 0.75, and Lighten(c, 0.5) moves it halfway to 1.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}
Rgb Lighten(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darken(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }

Rgb Hsv(double h, double s, double v) {
    // Only the fractional turn counts, so 1.25 and 0.25 are the same hue and -0.25 becomes 0.75.
    h = h - std::floor(h);
    const double f = h * 6.0;
    // The remainder catches a hue that rounds up to exactly one turn, where f is 6 and must fall
    // back to sector 0. For hue 0.25 with full saturation and value, f is 1.5, the sector is 1 and
    // the result is {0.5, 1, 0}.
    const int i = static_cast<int>(f) % 6;
    const double p = v * (1 - s), q = v * (1 - s * (f - std::floor(f))), t = v * (1 - s * (1 - (f - std::floor(f))));
    switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

void Colour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.R, c.G, c.B, alpha); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side, or the corner arcs would overlap. A 100 by 44
    // box asked for radius 32 gets 22 and becomes a pill.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // The arcs run clockwise from the top right corner, and cairo joins each to the next with a
    // line, which forms the straight sides.
    cairo_arc(cr, x + w - r, y + r, r, -Tau / 4, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, Tau / 4);
    cairo_arc(cr, x + r, y + h - r, r, Tau / 4, Tau / 2);
    cairo_arc(cr, x + r, y + r, r, Tau / 2, Tau * 0.75);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would make the matrix singular and put the whole context into an error state,
    // so a flat ellipse adds nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, Tau);
    cairo_close_path(cr);
    // Undoing the scale here keeps the path but lets a later stroke have an even line width.
    cairo_restore(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn subtracted makes the first outer point face up. turn counts whole
        // turns, not radians; with five points, neighbouring vertices are 36 degrees apart and
        // alternate between outer and inner.
        const double a = turn * Tau - Tau / 4 + i * Tau / (points * 2);
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
}

void HeartPath(cairo_t* cr, double cx, double cy, double s) {
    // Size s is the full height; the point sits at the bottom.
    cairo_new_sub_path(cr);
    // The left half is drawn upwards and the right half back down with mirrored offsets, so a
    // change to one side needs the same change on the other.
    cairo_move_to(cr, cx, cy + 0.5 * s);
    cairo_curve_to(cr, cx - 0.12 * s, cy + 0.32 * s, cx - 0.56 * s, cy + 0.08 * s, cx - 0.54 * s, cy - 0.2 * s);
    cairo_curve_to(cr, cx - 0.52 * s, cy - 0.48 * s, cx - 0.12 * s, cy - 0.56 * s, cx, cy - 0.3 * s);
    cairo_curve_to(cr, cx + 0.12 * s, cy - 0.56 * s, cx + 0.52 * s, cy - 0.48 * s, cx + 0.54 * s, cy - 0.2 * s);
    cairo_curve_to(cr, cx + 0.56 * s, cy + 0.08 * s, cx + 0.12 * s, cy + 0.32 * s, cx, cy + 0.5 * s);
    cairo_close_path(cr);
}

// Only sets the source; the caller still has to fill. Above y0 and below y1 the end colours simply
// continue. Destroying the pattern drops this function's reference while the context keeps its
// own.
void VGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.R, top.G, top.B, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.R, bottom.G, bottom.B, alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.R, c.G, c.B, alpha);
    // The early stop makes the light drop quickly and then trail off: at alpha 0.4 it is already
    // down to 0.18 at 35 percent of the radius.
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.R, c.G, c.B, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.R, c.G, c.B, 0);
    cairo_set_source(cr, p);
    // Discards any path the caller was still building, so a glow has to be painted before the
    // shape's path is started.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, Tau);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Traces the shape once for its bounds and again into an alpha mask at device resolution, blurs
// that mask and paints the colour through it. The callback must build its path on the context it
// is given and must leave it unpainted. The caller's transform and source come back at the end,
// but its current path is lost.
void Shadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double dx, double dy, double blur,
            double alpha, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_new_path(cr);
    path(cr);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_new_path(cr);
    // An empty path, or one without width or height, casts no shadow; the save above still has to
    // be undone.
    if (x2 <= x1 || y2 <= y1) {
        cairo_restore(cr);
        return;
    }
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    // All four corners are transformed because under a rotation any of them can become the
    // outermost one on the device.
    for (double px : {x1, x2})
        for (double py : {y1, y2}) {
            double ux = px, uy = py;
            cairo_user_to_device(cr, &ux, &uy);
            minX = std::min(minX, ux);
            maxX = std::max(maxX, ux);
            minY = std::min(minY, uy);
            maxY = std::max(maxY, uy);
        }
    // The square root of the determinant is the average scale of the transform, so the blur grows
    // with the picture. A blur of 6 gives radius 3 at scale 1 and radius 6 at scale 2.
    const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    const int radius = std::max(1, static_cast<int>(std::lround(blur * scale / 2.0)));
    // Each of the three blur passes spreads coverage by radius pixels, so a smaller margin would
    // cut the soft edge off.
    const int pad = radius * 3 + 2;
    const int ox = static_cast<int>(std::floor(minX)) - pad, oy = static_cast<int>(std::floor(minY)) - pad;
    const int w = static_cast<int>(std::ceil(maxX)) + pad - ox, h = static_cast<int>(std::ceil(maxY)) + pad - oy;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* mc = cairo_create(mask);
    cairo_matrix_t shift, full;
    cairo_matrix_init_translate(&shift, -ox, -oy);
    // The caller's transform is applied first and the shift second, which puts device pixel (ox,
    // oy) at the mask's origin.
    cairo_matrix_multiply(&full, &m, &shift);
    cairo_set_matrix(mc, &full);
    path(mc);
    cairo_set_source_rgba(mc, 0, 0, 0, 1);
    cairo_fill(mc);
    cairo_destroy(mc);
    // Cairo requires a flush before its pixels are touched directly and a dirty mark afterwards.
    cairo_surface_flush(mask);
    BoxBlurA8(cairo_image_surface_get_data(mask), w, h, cairo_image_surface_get_stride(mask), radius);
    cairo_surface_mark_dirty(mask);
    // The mask is already in device pixels; with the caller's transform still active it would be
    // scaled and moved a second time.
    cairo_identity_matrix(cr);
    Colour(cr, c, alpha);
    cairo_mask_surface(cr, mask, ox, oy);
    cairo_surface_destroy(mask);
    cairo_restore(cr);
}

void Marigold(cairo_t* cr, double cx, double cy, double r, Rgb petal) {
    const int rings = 3;
    for (int k = 0; k < rings; ++k) {
        // The rings have radii r, 0.72 r and 0.44 r with 11, 9 and 7 petals. The petals reach 1.04
        // times the ring radius, so a flower of r 50 is really about 52.
        const double rr = r * (1.0 - k * 0.28);
        const int n = 11 - k * 2;
        const Rgb c = k == 0 ? Darken(petal, 0.12) : (k == 1 ? petal : Lighten(petal, 0.25));
        cairo_new_path(cr);
        for (int i = 0; i < n; ++i) {
            const double a = (i + 0.5 * k) * Tau / n;
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + std::cos(a) * rr * 0.68, cy + std::sin(a) * rr * 0.68, rr * 0.36, 0, Tau);
        }
        cairo_arc(cr, cx, cy, rr * 0.7, 0, Tau);
        Colour(cr, c);
        cairo_fill_preserve(cr);
        Colour(cr, Darken(petal, 0.45), 0.5);
        cairo_set_line_width(cr, std::max(0.6, r * 0.04));
        cairo_stroke(cr);
    }
    Colour(cr, Darken(petal, 0.5));
    cairo_arc(cr, cx, cy, r * 0.16, 0, Tau);
    cairo_fill(cr);
}

// Expects no pending path, as it would be filled along with the first petal. Petals are painted
// one by one, so each overlaps the one before; they run from 0.1 r to r, and the heart hides their
// inner ends.
void Daisy(cairo_t* cr, double cx, double cy, double r, int petals, Rgb petal, Rgb heart) {
    for (int i = 0; i < petals; ++i) {
        const double a = i * Tau / petals;
        cairo_save(cr);
        cairo_translate(cr, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55);
        cairo_rotate(cr, a);
        Ellipse(cr, 0, 0, r * 0.45, r * 0.2);
        cairo_restore(cr);
        Colour(cr, petal);
        cairo_fill_preserve(cr);
        Colour(cr, Darken(petal, 0.35), 0.6);
        cairo_set_line_width(cr, std::max(0.5, r * 0.04));
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, r * 0.28, 0, Tau);
    Colour(cr, heart);
    cairo_fill_preserve(cr);
    Colour(cr, Darken(heart, 0.4));
    cairo_set_line_width(cr, std::max(0.5, r * 0.05));
    cairo_stroke(cr);
}

void Rose(cairo_t* cr, double cx, double cy, double r, Rgb petal) {
    cairo_arc(cr, cx, cy, r, 0, Tau);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    const Rgb hi = Lighten(petal, 0.3), lo = Darken(petal, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.R, hi.G, hi.B);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.R, lo.G, lo.B);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Colour(cr, Darken(petal, 0.5), 0.85);
    cairo_set_line_width(cr, std::max(0.7, r * 0.09));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        const double a = t * Tau * 2.3;
        // The spiral makes 2.3 turns while its radius grows from 0.12 r to 0.84 r, which keeps the
        // line inside the disc. The round cap set above stays on the context afterwards.
        const double rr = r * (0.12 + 0.72 * t);
        cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_stroke(cr);
}

void Dahlia(cairo_t* cr, double cx, double cy, double r, Rgb petal, double turn) {
    for (int layer = 0; layer < 2; ++layer) {
        const int n = layer == 0 ? 12 : 8;
        const double rr = r * (layer == 0 ? 1.0 : 0.62);
        const Rgb c = layer == 0 ? petal : Lighten(petal, 0.3);
        cairo_new_path(cr);
        for (int i = 0; i < n; ++i) {
            // turn is in radians here, unlike in StarPath. The inner layer is shifted by half of
            // its own petal step, 22.5 degrees.
            const double a = turn + (i + layer * 0.5) * Tau / n;
            const double w = Tau / n * 0.55;
            cairo_move_to(cr, cx, cy);
            cairo_curve_to(cr, cx + std::cos(a - w) * rr * 0.7, cy + std::sin(a - w) * rr * 0.7,
                           cx + std::cos(a - w * 0.3) * rr, cy + std::sin(a - w * 0.3) * rr, cx + std::cos(a) * rr,
                           cy + std::sin(a) * rr);
            cairo_curve_to(cr, cx + std::cos(a + w * 0.3) * rr, cy + std::sin(a + w * 0.3) * rr,
                           cx + std::cos(a + w) * rr * 0.7, cy + std::sin(a + w) * rr * 0.7, cx, cy);
            cairo_close_path(cr);
        }
        Colour(cr, c);
        cairo_fill_preserve(cr);
        Colour(cr, Darken(petal, 0.45), 0.7);
        cairo_set_line_width(cr, std::max(0.5, r * 0.035));
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, r * 0.18, 0, Tau);
    Colour(cr, Pal::Gold);
    cairo_fill(cr);
}

void Leaf(cairo_t* cr, double x, double y, double len, double angle, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    // The two curves mirror each other about the leaf's axis and give a half-width of about 0.24
    // len.
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    Colour(cr, c);
    cairo_fill_preserve(cr);
    Colour(cr, Darken(c, 0.4), 0.7);
    cairo_set_line_width(cr, std::max(0.5, len * 0.05));
    cairo_stroke(cr);
}

void TextPath(cairo_t* cr, const std::string& text, double cx, double cy, double size, bool bold, double squeezeX) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, squeezeX, 1.0);
    // Centres the visible ink, not the advance width: with a bearing of 2 and a width of 20 the
    // text starts at -12 and its ink covers -10 to 10. Because the squeeze is applied around that
    // centre, narrow text stays centred.
    cairo_move_to(cr, -(e.x_bearing + e.width / 2), -(e.y_bearing + e.height / 2));
    cairo_text_path(cr, text.c_str());
    cairo_restore(cr);
}

std::uint64_t Rng::Next() {
    // The state moves on by a fixed odd step and the lines below only scramble a copy of it.
    // Unsigned wrap-around is part of the scheme.
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits fill a double's precision exactly, so the factor lies in 0 up to but not
// including 1.
double Rng::Uniform(double lo, double hi) { return lo + (hi - lo) * ((Next() >> 11) * (1.0 / 9007199254740992.0)); }

int Rng::Range(int lo, int hiExclusive) {
    // An empty range returns lo without drawing a number, so the sequence does not advance.
    // Otherwise Range(3, 7) takes the remainder by 4 and yields 3 to 6. The difference of the
    // bounds must fit an int.
    if (hiExclusive <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hiExclusive - lo));
}

}  // namespace lh::art
