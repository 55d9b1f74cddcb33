// The story map's decorations: each in three variants (deco_<name>_1..3, 256 x 256, ppu 1), drawn
// standing on the ground line so they sit on the map's path.
#include "lib/atlas.h"
#include "lib/motifs.h"
#include "lib/names.h"

#include <cmath>

namespace lh::art {

namespace {
constexpr double Tau = 6.283185307179586;
constexpr int Side = 256;
// Leaves 20 units below the ground line, enough for the lower half of the shadow, which reaches 10
// below it.
constexpr double Ground = 236;  // where the decoration stands

// The three palettes a decoration comes in: its own colour, then two festival alternatives.
Rgb Tone(int variant, Rgb first, Rgb second, Rgb third) { return variant == 1 ? first : variant == 2 ? second : third; }

// Fills the current path and outlines it in a darker shade of the same colour. The first call
// preserves the path for the outline and the stroke then clears it, so a caller builds a new path
// before each Fill.
void Fill(cairo_t* cr, Rgb c, double alpha = 1) {
    Colour(cr, c, alpha);
    cairo_fill_preserve(cr);
    Colour(cr, Darken(c, 0.6), alpha);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Called before the decoration's solid parts, so they cover the shadow's middle and only the rest
// shows around the foot.
void GroundShadow(cairo_t* cr, double cx, double w) {
    Ellipse(cr, cx, Ground, w / 2, 10);
    Colour(cr, Hex(0x000000), 0.35);
    cairo_fill(cr);
}

void Candles(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 200);
    RoundedRect(cr, 34, Ground - 30, 188, 30, 6);
    Fill(cr, Hex(0x6f6a80));
    const Rgb wax = Tone(v, Pal::Cream, Hex(0xffb3c8), Hex(0x9ff0e4));
    // Variants 1 to 3 get 4, 5 and 6 candles. The count stays above 1, which the division by count
    // - 1 below depends on.
    const int count = 3 + v;
    for (int i = 0; i < count; ++i) {
        const double x = 52 + i * (152.0 / (count - 1));
        // Gives uneven heights without a random generator: the remainder runs 0, 2, 4, 1, 3, 0, so
        // the candles stand 50, 78, 106, 64, 92 and 50 high.
        const double h = 50 + ((i * 37) % 5) * 14;
        Candle(cr, x, Ground - 30, 20, h, wax);
    }
}

void Guitar(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 140);
    const Rgb wood = Tone(v, Hex(0xc8782e), Hex(0x8a3b2a), Hex(0x2f6f8f));
    // The guitar is drawn upright around its own origin and leaned as a whole by 0.35 radians,
    // about 20 degrees anticlockwise. The neck and head come first so that the body overlaps the
    // lower end of the neck; the shadow stays outside the rotation and lies flat.
    cairo_save(cr);
    cairo_translate(cr, 128, 150);
    cairo_rotate(cr, -0.35);
    RoundedRect(cr, -10, -140, 20, 110, 4);
    Fill(cr, Hex(0x3b2414));
    RoundedRect(cr, -16, -160, 32, 28, 6);
    Fill(cr, Hex(0x3b2414));
    Ellipse(cr, 0, 10, 44, 40);
    Fill(cr, wood);
    Ellipse(cr, 0, 62, 56, 48);
    Fill(cr, wood);
    Ellipse(cr, 0, 22, 14, 14);
    Colour(cr, Hex(0x1d1430));
    cairo_fill(cr);
    Colour(cr, Pal::Cream, 0.8);
    cairo_set_line_width(cr, 1.5);
    // Gathers five strings, 3 units apart from -6 to 6, into one path, so the single stroke below
    // draws them together.
    for (int s = -2; s <= 2; ++s) {
        cairo_move_to(cr, s * 3, -150);
        cairo_line_to(cr, s * 3, 80);
    }
    cairo_stroke(cr);
    Marigold(cr, 30, 78, 14, Pal::Marigold);
    cairo_restore(cr);
}

void Flowers(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 170);
    cairo_move_to(cr, 70, Ground - 70);
    cairo_line_to(cr, 186, Ground - 70);
    cairo_line_to(cr, 170, Ground);
    cairo_line_to(cr, 86, Ground);
    cairo_close_path(cr);
    Fill(cr, Tone(v, Hex(0xb5532c), Hex(0x2f6fb0), Hex(0x7a3f9a)));
    for (int i = 0; i < 9; ++i) {
        // Spreads nine stems over the upper half circle in steps of 20 degrees, from -170 to -10.
        // Angles are negative because y grows downwards: i = 4 gives -90, straight up, with the
        // flower at 128, 76.
        const double a = -Tau / 2 + (i + 0.5) * Tau / 18;
        const double x = 128 + std::cos(a) * 70, y = Ground - 90 + std::sin(a) * 70;
        // Set on each turn, since the flower drawn at the end of the previous one may have changed
        // the colour and line width.
        Colour(cr, Hex(0x2f7a3a));
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, 128, Ground - 70);
        cairo_line_to(cr, x, y);
        cairo_stroke(cr);
        if (v == 1) Marigold(cr, x, y, 26, Pal::Marigold);
        else if (v == 2) Rose(cr, x, y, 22, Pal::Rose);
        else Dahlia(cr, x, y, 26, Hex(0xb05cff), i * 0.3);
    }
}

void Liqueur(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 160);
    const Rgb glass = Tone(v, Hex(0x7a2f1a), Hex(0x2f7a4a), Hex(0x4a2f7a));
    // The outline runs clockwise and mirrors around x = 128: neck at 108 and 148, body at 76 and
    // 180. An edit to one side needs its counterpart on the other.
    cairo_move_to(cr, 108, 40);
    cairo_line_to(cr, 128 + 20, 40);
    cairo_line_to(cr, 148, 90);
    cairo_curve_to(cr, 180, 100, 180, 120, 180, 140);
    cairo_line_to(cr, 180, Ground);
    cairo_line_to(cr, 76, Ground);
    cairo_line_to(cr, 76, 140);
    cairo_curve_to(cr, 76, 120, 76, 100, 108, 90);
    cairo_close_path(cr);
    Fill(cr, glass, 0.95);
    RoundedRect(cr, 86, 150, 84, 54, 6);
    Fill(cr, Pal::Cream);
    SugarSkull(cr, 128, 177, 34, Pal::Bone, Tone(v, Pal::Rose, Pal::Turquoise, Pal::Gold));
    RoundedRect(cr, 110, 24, 36, 20, 4);
    Fill(cr, Pal::DeepGold);
    // Two small tapered glasses, each 88 from the centre line, in a lighter and more transparent
    // tint of the bottle's colour.
    for (double x : {40.0, 216.0}) {
        cairo_move_to(cr, x - 14, Ground - 40);
        cairo_line_to(cr, x + 14, Ground - 40);
        cairo_line_to(cr, x + 8, Ground);
        cairo_line_to(cr, x - 8, Ground);
        cairo_close_path(cr);
        Fill(cr, Lighten(glass, 0.3), 0.8);
    }
}

void Offering(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 230);
    Ellipse(cr, 128, Ground - 14, 112, 22);
    Fill(cr, Tone(v, Hex(0xd9a441), Hex(0xc94a6a), Hex(0x3aa39a)));
    const Rgb fruits[] = {Hex(0xff6a1a), Hex(0xd3153f), Hex(0xffcf4a), Hex(0x7ac943)};
    // Neighbours are 27 apart but 36 wide, so they overlap, and every second one sits 14 higher.
    // Adding v shifts the colour cycle: the first fruit takes entry 1 in variant 1 and entry 3 in
    // variant 3.
    for (int i = 0; i < 6; ++i) {
        Ellipse(cr, 60 + i * 27, Ground - 40 - (i % 2) * 14, 18, 18);
        Fill(cr, fruits[(i + v) % 4]);
    }
    Ellipse(cr, 128, Ground - 80, 40, 26);
    Fill(cr, Hex(0xe0a45a));
    Candle(cr, 40, Ground - 20, 16, 50, Pal::Cream);
    Candle(cr, 216, Ground - 20, 16, 60, Pal::Cream);
}

void Cat(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 150);
    const Rgb fur = Tone(v, Hex(0x1b1224), Hex(0x7d7a8a), Hex(0xd98a3a));
    // The tail is an open curve, so it is stroked 14 wide in the fur colour instead of going
    // through Fill, and has no dark outline. It comes before the body, which then covers part of
    // its root.
    Colour(cr, fur);
    cairo_set_line_width(cr, 14);
    cairo_move_to(cr, 170, Ground - 10);
    cairo_curve_to(cr, 230, Ground - 20, 220, 120, 200, 100);
    cairo_stroke(cr);
    Ellipse(cr, 128, Ground - 60, 56, 64);
    Fill(cr, fur);
    Ellipse(cr, 128, 96, 46, 40);
    Fill(cr, fur);
    // s mirrors each ear and eye around x = 128. The pupil follows the eye because it is painted
    // on top of it.
    for (int s : {-1, 1}) {
        cairo_move_to(cr, 128 + s * 40, 80);
        cairo_line_to(cr, 128 + s * 36, 40);
        cairo_line_to(cr, 128 + s * 12, 62);
        cairo_close_path(cr);
        Fill(cr, fur);
        Ellipse(cr, 128 + s * 18, 94, 10, 12);
        Colour(cr, Tone(v, Pal::Gold, Pal::Turquoise, Hex(0x7ac943)));
        cairo_fill(cr);
        Ellipse(cr, 128 + s * 18, 94, 3, 10);
        Colour(cr, Hex(0x000000));
        cairo_fill(cr);
    }
    Marigold(cr, 100, 70, 12, Pal::Marigold);
}

void Cake(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 210);
    const Rgb icing = Tone(v, Hex(0xff8fb3), Hex(0x9ff0e4), Hex(0xfff3da));
    const Rgb sponge = Tone(v, Hex(0xf6d6a8), Hex(0x8a4a2a), Hex(0xffcf4a));
    RoundedRect(cr, 28, Ground - 70, 200, 70, 10);
    Fill(cr, sponge);
    RoundedRect(cr, 58, Ground - 130, 140, 62, 10);
    Fill(cr, sponge);
    // One loop ices both tiers, telling them apart by height: the lower edge at 166 lies below 136
    // and gets width 200, the upper one at 106 gets 140.
    for (double y : {Ground - 70.0, Ground - 130.0}) {
        const double w = y > Ground - 100 ? 200 : 140;
        const double x0 = 128 - w / 2;
        cairo_move_to(cr, x0, y);
        // Eleven points make the dripping edge, hanging 6 and 18 below the tier's top by turns. On
        // the lower tier they are 20 apart.
        for (int i = 0; i <= 10; ++i) cairo_line_to(cr, x0 + i * w / 10, y + (i % 2 ? 18 : 6));
        cairo_line_to(cr, x0 + w, y);
        cairo_close_path(cr);
        Colour(cr, icing);
        cairo_fill(cr);
    }
    SugarSkull(cr, 128, Ground - 36, 40, Pal::Bone, Pal::Rose);
    Candle(cr, 128, Ground - 130, 14, 46, Pal::Cream);
}

void Portrait(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 170);
    const Rgb frame = Tone(v, Pal::DeepGold, Hex(0x8a3b2a), Hex(0x22c7b8));
    RoundedRect(cr, 48, 20, 160, 200, 10);
    Fill(cr, frame);
    RoundedRect(cr, 66, 38, 124, 164, 6);
    Fill(cr, Tone(v, Hex(0x2b1d63), Hex(0x1d3a2b), Hex(0x5a2d8c)));
    SugarSkull(cr, 128, 110, 70, Pal::Bone, Tone(v, Pal::Rose, Pal::Gold, Pal::Turquoise));
    // The two legs run from the ground to the frame's bottom edge at y = 220. The second move
    // starts a separate line in the same path, so one stroke draws both.
    cairo_move_to(cr, 90, Ground);
    cairo_line_to(cr, 110, 220);
    cairo_move_to(cr, 166, Ground);
    cairo_line_to(cr, 146, 220);
    Colour(cr, Hex(0x3b2414));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    Marigold(cr, 60, 30, 18, Pal::Marigold);
    Marigold(cr, 196, 30, 18, Pal::Marigold);
}

void Coffin(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 220);
    const Rgb paint = Tone(v, Hex(0x5a2d8c), Hex(0xd3153f), Hex(0x22c7b8));
    // A six-sided outline, widest at y = 80 where it spans 56 to 200, narrowing to 80 and 176 at
    // the ground.
    cairo_move_to(cr, 88, 20);
    cairo_line_to(cr, 168, 20);
    cairo_line_to(cr, 200, 80);
    cairo_line_to(cr, 176, Ground);
    cairo_line_to(cr, 80, Ground);
    cairo_line_to(cr, 56, 80);
    cairo_close_path(cr);
    Fill(cr, paint);
    Colour(cr, Pal::Gold);
    cairo_set_line_width(cr, 10);
    cairo_move_to(cr, 128, 50);
    cairo_line_to(cr, 128, 170);
    cairo_move_to(cr, 96, 90);
    cairo_line_to(cr, 160, 90);
    cairo_stroke(cr);
    Marigold(cr, 128, 196, 22, Pal::Marigold);
    Rose(cr, 96, 206, 14, Pal::Rose);
    Rose(cr, 160, 206, 14, Pal::Rose);
}

void Chair(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 170);
    const Rgb wood = Tone(v, Hex(0x9a5a2a), Hex(0x2f6fb0), Hex(0xd3153f));
    // Posts start at y = 30, so a height of Ground - 30 brings them exactly to the ground line.
    // The shorter legs below use the same sum with 140.
    for (double x : {64.0, 180.0}) {
        RoundedRect(cr, x - 8, 30, 16, Ground - 30, 4);
        Fill(cr, wood);
    }
    for (double x : {80.0, 196.0}) {
        RoundedRect(cr, x - 8, 140, 14, Ground - 140, 4);
        Fill(cr, Darken(wood, 0.2));
    }
    for (double y : {40.0, 70.0, 100.0}) {
        RoundedRect(cr, 60, y, 126, 14, 4);
        Fill(cr, wood);
    }
    // The seat is painted after posts and legs and hides the tops of the short legs, which begin
    // at its back edge, y = 140.
    cairo_move_to(cr, 50, 140);
    cairo_line_to(cr, 196, 140);
    cairo_line_to(cr, 214, 160);
    cairo_line_to(cr, 64, 160);
    cairo_close_path(cr);
    Fill(cr, Lighten(wood, 0.2));
    Daisy(cr, 122, 56, 14, 8, Pal::White, Pal::Gold);
}

void Lamp(cairo_t* cr, int v) {
    const Rgb light = Tone(v, Pal::Gold, Pal::Rose, Pal::Turquoise);
    // The glow goes down first so that the light lies behind the post and shade.
    Glow(cr, 128, 60, 110, light, 0.45);
    GroundShadow(cr, 128, 110);
    // The post ends at y = 226 and the foot starts at 218, so the 8 shared units leave no gap
    // between them.
    RoundedRect(cr, 120, 90, 16, Ground - 100, 4);
    Fill(cr, Hex(0x2a2233));
    RoundedRect(cr, 96, Ground - 18, 64, 18, 4);
    Fill(cr, Hex(0x2a2233));
    cairo_move_to(cr, 100, 30);
    cairo_line_to(cr, 156, 30);
    cairo_line_to(cr, 148, 92);
    cairo_line_to(cr, 108, 92);
    cairo_close_path(cr);
    Fill(cr, Lighten(light, 0.4), 0.9);
    // Painted after the translucent shade, so the flame is not tinted by it.
    Flame(cr, 128, 80, 16, 32);
    cairo_move_to(cr, 92, 30);
    cairo_line_to(cr, 128, 8);
    cairo_line_to(cr, 164, 30);
    cairo_close_path(cr);
    Fill(cr, Hex(0x2a2233));
}

void Skull(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 200);
    SugarSkull(cr, 128, 140, 170, Pal::Bone, Tone(v, Pal::Rose, Pal::Turquoise, Pal::Marigold));
    for (int i = 0; i < 5; ++i) {
        const double x = 64 + i * 32;
        // Subtracting a negative adds 6 for each step from the middle: the flowers sit at y = 70,
        // 64, 58, 64 and 70, a crown that is highest in the centre. Variants 1 and 3 share the
        // marigold shape and differ in colour.
        if (v == 2) Rose(cr, x, 58 - std::abs(i - 2) * -6, 16, Pal::Rose);
        else Marigold(cr, x, 58 - std::abs(i - 2) * -6, 18, v == 1 ? Pal::Marigold : Hex(0xb05cff));
    }
}

void Cross(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 150);
    const Rgb stone = Tone(v, Hex(0xb9b3c9), Hex(0x8a5a3a), Hex(0xf6ecd8));
    // The upright stops at y = 226, inside the base that spans 212 to 236 and is painted over it.
    RoundedRect(cr, 112, 20, 32, Ground - 30, 4);
    Fill(cr, stone);
    RoundedRect(cr, 68, 64, 120, 30, 4);
    Fill(cr, stone);
    RoundedRect(cr, 84, Ground - 24, 88, 24, 4);
    Fill(cr, Darken(stone, 0.2));
    const Rgb ribbons[] = {Pal::Rose, Pal::Turquoise, Pal::Gold, Hex(0xb05cff)};
    for (int i = 0; i < 3; ++i) {
        // Three of the four colours are used, starting at entry v and wrapping: variant 1 takes
        // entries 1, 2 and 3, variant 3 takes 3, 0 and 1.
        Colour(cr, ribbons[(i + v) % 4]);
        cairo_set_line_width(cr, 6);
        cairo_move_to(cr, 128, 96);
        // All three ribbons leave the same point and fan out to end at x = 96, 126 and 156.
        cairo_curve_to(cr, 110 + i * 18, 130, 90 + i * 36, 150, 96 + i * 30, 180);
        cairo_stroke(cr);
    }
    Marigold(cr, 128, 80, 18, Pal::Marigold);
}

void Dog(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 170);
    const Rgb fur = Tone(v, Hex(0xc8782e), Hex(0x3b2a24), Hex(0xf0e2c8));
    // The parts are stacked from back to front: body, head, muzzle, nose, then ear and eye.
    // Changing the order would let the head cover the face.
    Ellipse(cr, 138, Ground - 50, 60, 52);
    Fill(cr, fur);
    Ellipse(cr, 98, 110, 44, 40);
    Fill(cr, fur);
    Ellipse(cr, 66, 122, 22, 16);
    Fill(cr, Lighten(fur, 0.2));
    Ellipse(cr, 50, 118, 8, 7);
    Colour(cr, Hex(0x1d1430));
    cairo_fill(cr);
    Ellipse(cr, 120, 80, 14, 30);
    Fill(cr, Darken(fur, 0.3));
    Ellipse(cr, 88, 100, 6, 7);
    Colour(cr, Hex(0x1d1430));
    cairo_fill(cr);
    // The tail starts inside the body and is painted after it in the same fur colour, so it hides
    // the body's outline where they join.
    Colour(cr, fur);
    cairo_set_line_width(cr, 12);
    cairo_move_to(cr, 194, Ground - 60);
    cairo_curve_to(cr, 220, Ground - 90, 226, 120, 214, 110);
    cairo_stroke(cr);
    // The collar comes after head and body to cover the place where they meet.
    RoundedRect(cr, 70, 140, 60, 12, 4);
    Fill(cr, Tone(v, Pal::Rose, Pal::Gold, Pal::Turquoise));
}

void StainedGlass(cairo_t* cr, int v) {
    Glow(cr, 128, 120, 140, Tone(v, Pal::Gold, Pal::Rose, Pal::Turquoise), 0.3);
    // The window's outline is needed twice, once for the stone frame and once, shrunk, for the
    // glass. The arc runs from half a turn to a full one, which with y pointing down passes over
    // the top.
    auto arch = [](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, 48, Ground);
        cairo_line_to(c, 48, 100);
        cairo_arc(c, 128, 100, 80, Tau / 2, Tau);
        cairo_line_to(c, 208, Ground);
        cairo_close_path(c);
    };
    arch(cr);
    Fill(cr, Hex(0x3b3448));
    cairo_save(cr);
    // Scales around the point 128, 140 instead of the picture's corner, so the smaller arch stays
    // inside the larger. Its left edge moves from 48 to about 62 and its bottom from 236 to about
    // 223, and the strip between them is the visible frame.
    cairo_translate(cr, 128, 140);
    cairo_scale(cr, 0.82, 0.86);
    cairo_translate(cr, -128, -140);
    arch(cr);
    // The wedges below have radius 200 and run far past the window; the clip cuts them to the
    // arch.
    cairo_clip(cr);
    const Rgb panes[3][4] = {{Pal::Rose, Pal::Gold, Pal::Turquoise, Pal::Violet},
                             {Hex(0xd3153f), Hex(0xff9a1f), Hex(0xffcf4a), Hex(0x7ac943)},
                             {Hex(0x22c7b8), Hex(0x2f6fb0), Hex(0xb05cff), Hex(0xfff3da)}};
    for (int i = 0; i < 12; ++i) {
        // Each wedge covers a twelfth of a turn, 30 degrees. Twelve is a multiple of the four
        // colours, so the last wedge and the first also differ.
        const double a0 = i * Tau / 12, a1 = (i + 1) * Tau / 12;
        cairo_move_to(cr, 128, 130);
        cairo_arc(cr, 128, 130, 200, a0, a1);
        cairo_close_path(cr);
        // Variants count from 1 and rows from 0, so v has to be 1, 2 or 3 here.
        Colour(cr, panes[v - 1][i % 4], 0.9);
        cairo_fill_preserve(cr);
        Colour(cr, Hex(0x1d1430));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // Drops the clip together with the scaling, so the skull is drawn at full size.
    cairo_restore(cr);
    SugarSkull(cr, 128, 130, 50, Pal::Bone, Pal::Rose);
}

void Cushion(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 230);
    const Rgb base = Tone(v, Hex(0xd3153f), Hex(0x5a2d8c), Hex(0x22c7b8));
    const double xs[] = {72, 184, 128};
    const double ys[] = {Ground - 40, Ground - 40, Ground - 90};
    // The third cushion is the raised one and is drawn last: it spans y = 110 to 182, resting over
    // the tops of the other two, which start at 160. Its lighter colour separates it from them.
    for (int i = 0; i < 3; ++i) {
        RoundedRect(cr, xs[i] - 58, ys[i] - 36, 116, 72, 30);
        Fill(cr, i == 2 ? Lighten(base, 0.25) : base);
        for (int t = 0; t < 4; ++t) {
            // t % 2 picks left or right and t / 2 top or bottom, so t = 2 is the lower left
            // corner.
            Ellipse(cr, xs[i] - 58 + (t % 2) * 116, ys[i] - 36 + (t / 2) * 72, 7, 7);
            Colour(cr, Pal::Gold);
            cairo_fill(cr);
        }
        Daisy(cr, xs[i], ys[i], 14, 8, Pal::Cream, Pal::Gold);
    }
}

void Mariachi(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 140);
    const Rgb suit = Tone(v, Hex(0x1d1430), Hex(0x8a1a2a), Hex(0xf0e2c8));
    cairo_move_to(cr, 88, 120);
    cairo_line_to(cr, 168, 120);
    cairo_line_to(cr, 176, Ground);
    cairo_line_to(cr, 80, Ground);
    cairo_close_path(cr);
    Fill(cr, suit);
    Colour(cr, Pal::Gold);
    for (int i = 0; i < 5; ++i) {
        Ellipse(cr, 98, 140 + i * 18, 4, 4);
        cairo_fill(cr);
        Ellipse(cr, 158, 140 + i * 18, 4, 4);
        cairo_fill(cr);
    }
    // The head follows the suit, then the brim crosses the forehead and the hat's crown covers the
    // middle of the brim; each step relies on the one before it being painted already.
    SugarSkull(cr, 128, 90, 62, Pal::Bone, Pal::Rose);
    Ellipse(cr, 128, 56, 100, 16);
    Fill(cr, Tone(v, Pal::Gold, Pal::DeepGold, Pal::Rose));
    Ellipse(cr, 128, 42, 34, 26);
    Fill(cr, Tone(v, Pal::Gold, Pal::DeepGold, Pal::Rose));
    // The trumpet.
    cairo_move_to(cr, 140, 110);
    cairo_line_to(cr, 220, 98);
    cairo_line_to(cr, 240, 78);
    cairo_line_to(cr, 242, 132);
    cairo_line_to(cr, 220, 114);
    cairo_line_to(cr, 140, 120);
    cairo_close_path(cr);
    Fill(cr, Pal::Gold);
}

void Altar(cairo_t* cr, int v) {
    GroundShadow(cr, 128, 240);
    const Rgb cloth = Tone(v, Hex(0xff4f8b), Hex(0xff9a1f), Hex(0x5a2d8c));
    // Each upper step reaches 2 units into the one below it, so no gap shows between them. The
    // widths shrink by 60: 232, 172, 112.
    RoundedRect(cr, 12, Ground - 60, 232, 60, 6);
    Fill(cr, Hex(0x8a5a3a));
    RoundedRect(cr, 42, Ground - 110, 172, 52, 6);
    Fill(cr, Hex(0x9a6a4a));
    RoundedRect(cr, 72, Ground - 156, 112, 48, 6);
    Fill(cr, Hex(0xaa7a5a));
    for (double y : {Ground - 60.0, Ground - 110.0, Ground - 156.0}) {
        // Recovers the step's width from its height, so these limits and the boxes above must be
        // changed together. For y = 126 the first test against 156 fails and the second against
        // 106 holds, giving 172.
        const double w = y > Ground - 80 ? 232 : (y > Ground - 130 ? 172 : 112);
        cairo_move_to(cr, 128 - w / 2, y);
        // Thirteen points form the cloth's zigzag hem, hanging 4 and 14 below the step's edge by
        // turns.
        for (int i = 0; i <= 12; ++i) cairo_line_to(cr, 128 - w / 2 + i * w / 12, y + (i % 2 ? 14 : 4));
        cairo_line_to(cr, 128 + w / 2, y);
        cairo_close_path(cr);
        Colour(cr, cloth);
        cairo_fill(cr);
    }
    SugarSkull(cr, 128, Ground - 186, 50, Pal::Bone, Pal::Turquoise);
    Candle(cr, 32, Ground - 60, 12, 40, Pal::Cream);
    Candle(cr, 224, Ground - 60, 12, 40, Pal::Cream);
    Candle(cr, 62, Ground - 110, 12, 34, Pal::Cream);
    Candle(cr, 194, Ground - 110, 12, 34, Pal::Cream);
    PaperLantern(cr, 40, 10, 40, Pal::Rose);
    PaperLantern(cr, 216, 10, 40, Pal::Turquoise);
    Marigold(cr, 100, Ground - 130, 14, Pal::Marigold);
    Marigold(cr, 156, Ground - 130, 14, Pal::Marigold);
}

using DecorationDraw = void (*)(cairo_t*, int);
// One row of the table: the middle part of the picture's name and the function that draws it for a
// given variant.
struct Decoration {
    const char* Name;
    DecorationDraw Draw;
};
// Both the list of names and the recipes are built from this table, so a new decoration needs one
// row here and a matching DecorationCount.
const Decoration kDecorations[] = {
    {"candles", Candles}, {"guitar", Guitar}, {"flowers", Flowers}, {"liqueur", Liqueur},
    {"offering", Offering}, {"cat", Cat}, {"cake", Cake}, {"portrait", Portrait},
    {"coffin", Coffin}, {"chair", Chair}, {"lamp", Lamp}, {"skull", Skull},
    {"cross", Cross}, {"dog", Dog}, {"stainedglass", StainedGlass}, {"cushion", Cushion},
    {"mariachi", Mariachi}, {"altar", Altar},
};
// Stops the build when a row is added or removed without updating the count.
static_assert(std::size(kDecorations) == DecorationCount);
}  // namespace

// Lists the names in table order, variants 1 to 3 of one decoration before the next, 18 x 3 = 54
// in all. The name is put together here and again in AddMapRecipes, so both must change alike.
std::vector<std::string> DecorationNames() {
    std::vector<std::string> out;
    for (const Decoration& d : kDecorations)
        for (int v = 1; v <= 3; ++v) out.push_back("deco_" + std::string(d.Name) + "_" + std::to_string(v));
    return out;
}

void AddMapRecipes(std::vector<Recipe>& out) {
    for (const Decoration& d : kDecorations)
        for (int v = 1; v <= 3; ++v) {
            DecorationDraw draw = d.Draw;
            // The size passed to the lambda is ignored because the drawings use fixed coordinates
            // on a 256 square; a different Side would crop or pad them, not scale them. draw and v
            // are copied, as the lambda outlives both loops.
            out.push_back({"deco_" + std::string(d.Name) + "_" + std::to_string(v), Side, Side, 1, 0.5, 0.5, {}, false,
                           [draw, v](cairo_t* cr, int, int) { draw(cr, v); }});
        }
}

}  // namespace lh::art
