#pragma once
// Festival motifs reused across recipe families (cards, backgrounds, items, interface).
#include "lib/paint.h"

namespace lh::art {

enum class Suit { Club, Diamond, Heart, Spade };
// Suit symbol path fitting a box of `size` centred on (cx, cy).
void SuitPath(cairo_t* cr, Suit suit, double cx, double cy, double size);

// A glowing paper lantern hanging from its top at (cx, top); size is its body height.
void PaperLantern(cairo_t* cr, double cx, double top, double size, Rgb c, bool glow = true);
// A lit candle standing on (cx, base); size is its wax height.
void Candle(cairo_t* cr, double cx, double base, double width, double size, Rgb wax, bool glow = true);
// A flame of height h with its base at (cx, base).
void Flame(cairo_t* cr, double cx, double base, double w, double h);
// A small sugar skull with two round eyes, used as an ornament.
void SugarSkull(cairo_t* cr, double cx, double cy, double size, Rgb bone, Rgb ring);
// The card outline (rounded corners) used by every card-sized picture.
void CardOutline(cairo_t* cr, double w, double h);

}  // namespace lh::art
