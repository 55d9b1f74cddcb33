#pragma once
// Drawing helpers the item pictures share with the effects.
#include "lib/atlas.h"
#include "lib/paint.h"

namespace lh::art {

// Strokes the current path in a darker shade of c.
void Outline(cairo_t* cr, Rgb c, double width = 3);
void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb a, Rgb b, bool preserve = true);
// Metal across a shape: dark, bright band, dark.
void FillMetal(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb base);
// A four-point twinkle with a glow.
void Sparkle(cairo_t* cr, double x, double y, double r, Rgb c = Pal::White);

// A standing fire in the style of the burning-card frames, its base on the bottom edge.
void Bonfire(cairo_t* cr, double w, double h);
// A soft cloud of overlapping round blobs inside radius r (smoke, dust).
void Puff(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha, std::uint64_t seed, int blobs);

}  // namespace lh::art
