// The level editor's pictures: the preset thumbnails "01" to "21" (a small arrangement of card
// outlines each, seeded by its number), the rubber band, the warning mark of a badly placed card
// and the tool bars' backing.
#include <cmath>
#include <string>

#include "lib/atlas.h"
#include "lib/names.h"
#include "lib/paint.h"

namespace lh::art {

namespace {

// Seeding from the number alone gives a preset the same picture on each run. The number also picks
// the card count, 3 + number % 5 (3 to 7), and the layout, number % 3: number 7 gets 3 + 2 = 5
// cards in layout 1.
void Thumbnail(cairo_t* cr, int w, int h, int number) {
    RoundedRect(cr, 2, 2, w - 4, h - 4, 10);
    Colour(cr, Pal::Indigo, 0.92);
    cairo_fill(cr);
    Rng rng(static_cast<std::uint64_t>(number) * 7919u);
    int cards = 3 + number % 5;
    const double cw = w * 0.22, ch = h * 0.3;
    for (int i = 0; i < cards; ++i) {
        // t runs from 0 at the first card to 1 at the last; the 0.5 would centre a lone card and
        // avoids a division by zero.
        double t = cards > 1 ? static_cast<double>(i) / (cards - 1) : 0.5;
        // Rows, arcs and pyramids by turns, so neighbouring numbers look apart.
        double x = 0, y = 0;
        // x and y are fractions of the picture with y growing downwards. Case 0 arches up from 0.5
        // at the ends to 0.32 in the middle, case 1 dips the ends to 0.65 around a middle at 0.35,
        // and the default alternates between 0.3 and 0.7.
        switch (number % 3) {
            case 0: x = 0.15 + 0.7 * t; y = 0.5 + 0.18 * std::sin(t * 3.14159) * -1; break;
            case 1: x = 0.2 + 0.6 * t; y = 0.35 + 0.3 * std::fabs(t - 0.5) * 2; break;
            default: x = 0.2 + 0.6 * t; y = 0.3 + 0.4 * ((i % 2) ? 1 : 0); break;
        }
        x += rng.Uniform(-0.03, 0.03);
        // The fractions place the card's centre, while RoundedRect takes the top left corner,
        // hence the half card subtracted.
        double cx = x * w - cw / 2, cy = y * h - ch / 2;
        RoundedRect(cr, cx, cy, cw, ch, 4);
        Colour(cr, Pal::Cream);
        cairo_fill_preserve(cr);
        Colour(cr, Pal::Ink, 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    Colour(cr, Pal::Gold);
    TextPath(cr, std::to_string(number), w * 0.82, h * 0.82, h * 0.22);
    cairo_fill(cr);
}

}  // namespace

void AddEditorRecipes(std::vector<Recipe>& out) {
    for (int i = 1; i <= PresetThumbnailCount; ++i) {
        // Pads to two digits, so 7 becomes "07" and 12 stays "12".
        std::string name = (i <= 9 ? "0" : "") + std::to_string(i);
        // i is captured by value because the stored lambda outlives the loop variable.
        out.push_back({name, 96, 72, 1, 0.5, 0.5, {}, false, [i](cairo_t* cr, int w, int h) { Thumbnail(cr, w, h, i); }});
    }
    out.push_back({"editor_band", 64, 64, 1, 0.5, 0.5, {12, 12, 12, 12}, false, [](cairo_t* cr, int w, int h) {
                       cairo_rectangle(cr, 0, 0, w, h);
                       Colour(cr, Pal::Turquoise, 0.18);
                       cairo_fill(cr);
                       cairo_set_line_width(cr, 4);
                       double dash[] = {8, 6};
                       cairo_set_dash(cr, dash, 2, 0);
                       // A 4 wide stroke reaches 2 to each side of its path, so the inset of 2
                       // puts its outer edge exactly on the picture's edge.
                       cairo_rectangle(cr, 2, 2, w - 4, h - 4);
                       Colour(cr, Pal::Turquoise, 0.95);
                       cairo_stroke(cr);
                   }});
    out.push_back({"editor_warning", 64, 64, 1, 0.5, 0.5, {}, false, [](cairo_t* cr, int w, int h) {
                       // The margins leave room for the white outline: at the apex its mitred tip
                       // rises about 3.3 above the path, just within the 4 left there.
                       cairo_move_to(cr, w / 2.0, 4);
                       cairo_line_to(cr, w - 4, h - 6);
                       cairo_line_to(cr, 4, h - 6);
                       cairo_close_path(cr);
                       Colour(cr, Pal::Red);
                       cairo_fill_preserve(cr);
                       Colour(cr, Pal::White);
                       cairo_set_line_width(cr, 3);
                       cairo_stroke(cr);
                       Colour(cr, Pal::White);
                       TextPath(cr, "!", w / 2.0, h * 0.58, h * 0.5);
                       cairo_fill(cr);
                   }});
    out.push_back({"editor_bar", 128, 128, 1, 0.5, 0.5, {40, 40, 40, 40}, false, [](cairo_t* cr, int w, int h) {
                       // Inset 2 plus radius 28 ends the corner 30 in, within the border of 40, so
                       // the rounding stays clear of the middle part.
                       RoundedRect(cr, 2, 2, w - 4, h - 4, 28);
                       VGradient(cr, 0, h, Hex(0x2b1d63), Hex(0x1a1238), 0.94);
                       cairo_fill_preserve(cr);
                       Colour(cr, Pal::Gold, 0.7);
                       cairo_set_line_width(cr, 3);
                       cairo_stroke(cr);
                   }});
}

}  // namespace lh::art
