#pragma once
// Small drawing vocabulary shared by every recipe: colours, shapes, glows and a seeded random source.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace lh::art {

struct Rgb {
    double R = 0, G = 0, B = 0;
};

Rgb Hex(std::uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighten(Rgb c, double t);
Rgb Darken(Rgb c, double t);
// Hue in turns (0..1), saturation and value 0..1.
Rgb Hsv(double h, double s, double v);

// The game's palette.
namespace Pal {
inline const Rgb Night = Hex(0x1a1238);
inline const Rgb Indigo = Hex(0x2b1d63);
inline const Rgb Violet = Hex(0x5a2d8c);
inline const Rgb Marigold = Hex(0xff9a1f);
inline const Rgb Gold = Hex(0xffcf4a);
inline const Rgb DeepGold = Hex(0xc98a12);
inline const Rgb Rose = Hex(0xff4f8b);
inline const Rgb Turquoise = Hex(0x22c7b8);
inline const Rgb Cream = Hex(0xfff3da);
inline const Rgb Bone = Hex(0xf6ecd8);
inline const Rgb Ink = Hex(0x1d1430);
inline const Rgb Red = Hex(0xd3153f);
inline const Rgb White = Hex(0xffffff);
}  // namespace Pal

void Colour(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void HeartPath(cairo_t* cr, double cx, double cy, double size);

// Vertical gradient source from y0 (top colour) to y1.
void VGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
// Radial glow centred at (cx, cy): colour at the centre fading to transparent at r.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);

// Fills the path drawn by `path` as a blurred shadow (in the current user space).
void Shadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double dx, double dy, double blur,
            double alpha, Rgb c = Hex(0x000000));

// A marigold-like flower: layered ruffled petals around a darker heart.
void Marigold(cairo_t* cr, double cx, double cy, double r, Rgb petal);
// A round-petal daisy.
void Daisy(cairo_t* cr, double cx, double cy, double r, int petals, Rgb petal, Rgb heart);
// A spiral rose seen from above.
void Rose(cairo_t* cr, double cx, double cy, double r, Rgb petal);
// A pointed-petal star flower (dahlia).
void Dahlia(cairo_t* cr, double cx, double cy, double r, Rgb petal, double turn);
// A small leaf from (x, y) pointing at angle (radians).
void Leaf(cairo_t* cr, double x, double y, double len, double angle, Rgb c);

// Text centred on (cx, cy) in DejaVu Sans (bold when asked), filled with the current source.
void TextPath(cairo_t* cr, const std::string& text, double cx, double cy, double size, bool bold = true,
              double squeezeX = 1.0);

// Deterministic random numbers (splitmix64) so recipes vary by seed, never by run.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    std::uint64_t Next();
    double Uniform(double lo = 0.0, double hi = 1.0);
    int Range(int lo, int hiExclusive);

private:
    std::uint64_t _state;
};

}  // namespace lh::art
