// The cast: skull-masked festival faces char_01..char_100, each varied by a seed from its number.
#include "lib/atlas.h"
#include "lib/motifs.h"
#include "lib/names.h"

#include <cmath>

namespace lh::art {

namespace {
// One full turn in radians. Cairo's y axis points down here, so angles grow clockwise on screen
// and Tau * 0.75 points straight up, which is why the arcs over the head are centred on it.
constexpr double Tau = 6.283185307179586;

// Count must stay last: MakeLook uses it as the modulus for the hat, so adding a kind deals new
// hats to existing numbers. Bowler has no case of its own in DrawHat and is drawn by the default
// branch.
enum class Hat { Sombrero, TopHat, FlowerCrown, Veil, Catrina, Bowler, Count };
enum class Bloom { Marigold, Rose, Daisy, Dahlia, Count };

// Every choice that makes one character, filled once by MakeLook and then passed around as const.
// The drawing functions read shared fields such as Main and Accent from it, so hat, cloth, eyes
// and prop agree in colour.
struct Look {
    Hat HatKind;
    Bloom Flower;
    Rgb Main, Accent, EyeRing, Cloth, Hair, Halo, FlowerColour;
    int Forehead, Cheeks, Mouth, ClothPattern;
    bool Mustache, LongHair;
    double Tilt;
    // Told apart at card size: the skull's tint, what the character holds, what it wears on the face.
    Rgb Bone;
    // Values of the two unnamed enums below, kept as plain ints because MakeLook computes them
    // with a modulus.
    int Prop, Accessory;
};

// The None entries are 0 and count as choices, so PropCount is 7 and WearCount is 6, and some
// characters hold or wear nothing.
enum { PropNone, PropLantern, PropCandle, PropGuitar, PropBouquet, PropMaracas, PropTrumpet, PropCount };
enum { WearNone, WearGlasses, WearMonocle, WearBowTie, WearBeads, WearEarrings, WearCount };

// The same number gives the same look, because both random streams are seeded from it. The draws
// come from one stream in sequence, so adding, removing or moving a call to rng changes what the
// later fields receive, and with them existing faces. New traits belong on the extra stream, after
// its present draws.
Look MakeLook(int number) {
    Rng rng(static_cast<std::uint64_t>(number) * 7919u);
    Look l{};
    // Steps of the golden ratio spread neighbouring numbers around the colour wheel: 1 gives
    // 0.618, 2 gives 0.236 and 3 gives 0.854. The other hues are offsets from this one and may
    // leave the range 0 to 1, as 0.854 + 0.38 = 1.234 does; they go to Hsv unreduced.
    const double hue = std::fmod(number * 0.6180339887, 1.0);
    // Spread hats so neighbours in the collection differ.
    l.HatKind = static_cast<Hat>((number * 5 + rng.Range(0, 2)) % static_cast<int>(Hat::Count));
    l.Flower = static_cast<Bloom>(rng.Range(0, static_cast<int>(Bloom::Count)));
    l.Main = Hsv(hue, 0.78, 0.95);
    l.Accent = Hsv(hue + 0.38 + rng.Uniform(-0.05, 0.05), 0.7, 0.95);
    l.EyeRing = Hsv(hue + 0.55 + rng.Uniform(-0.08, 0.08), 0.75, 1.0);
    l.Cloth = Hsv(hue + rng.Uniform(-0.1, 0.1), 0.7, rng.Uniform(0.35, 0.6));
    static const Rgb hairs[] = {Hex(0x1b1224), Hex(0x3b2314), Hex(0x5e1f1a), Hex(0x2d1a48), Hex(0x0f1d2e)};
    // The bound equals the array length, here and for blooms below, so a change to either list has
    // to change its bound too.
    l.Hair = hairs[rng.Range(0, 5)];
    l.Halo = Hsv(hue + 0.5, 0.45, 1.0);
    static const Rgb blooms[] = {Pal::Marigold, Pal::Rose, Hex(0xe8304a), Pal::Gold, Hex(0xb05cff), Pal::White,
                                 Hex(0xff7a3d)};
    l.FlowerColour = blooms[rng.Range(0, 7)];
    // The random draw happens only for marigolds, because && stops early. Most of them get their
    // natural colour back; the rest keep the one picked above.
    if (l.Flower == Bloom::Marigold && rng.Uniform() < 0.7) l.FlowerColour = Pal::Marigold;
    l.Forehead = rng.Range(0, 6);
    l.Cheeks = rng.Range(0, 3);
    l.Mouth = rng.Range(0, 2);
    l.ClothPattern = rng.Range(0, 4);
    // These three hats decide both moustache and hair. The other hats give no moustache and always
    // long hair, and use no random draws on the next two lines, while these use two.
    const bool gentleman = l.HatKind == Hat::Sombrero || l.HatKind == Hat::TopHat || l.HatKind == Hat::Bowler;
    l.Mustache = gentleman && rng.Uniform() < 0.55;
    l.LongHair = !gentleman || rng.Uniform() < 0.15;
    // In radians, so about 4.6 degrees either way. The head turns by half of it, and the top hat
    // and Catrina hat add a turn of their own on top.
    l.Tilt = rng.Uniform(-0.08, 0.08);
    // A stream of its own, so the looks above stay as they were.
    Rng extra(static_cast<std::uint64_t>(number) * 104729u + 17u);
    static const Rgb bones[] = {Hex(0xfffcf4), Hex(0xffe3ea), Hex(0xe2fff4), Hex(0xece4ff), Hex(0xfff1c4),
                                Hex(0xe0f0ff)};
    // The number moves the tint along by one place per character, since 7 % 6 is 1, and the random
    // part adds a little jitter. The 6 must match the length of bones.
    l.Bone = bones[(number * 7 + extra.Range(0, 2)) % 6];
    // Multiplying by 3 walks through all seven props before repeating. Number 1 with a draw of 0
    // gives 3, the guitar; number 2 gives 6, the trumpet.
    l.Prop = (number * 3 + extra.Range(0, 2)) % PropCount;
    // Doubling modulo 6 lands only on even values, so the random part is what makes glasses, bow
    // tie and earrings reachable. Number 1 with a draw of 1 gives 3, the bow tie.
    l.Accessory = (number * 2 + extra.Range(0, 3)) % WearCount;
    return l;
}

// Common entry for the four kinds, so callers need not know their differing arguments. Only the
// dahlia uses turn, and the rose is drawn at 0.85 of the radius asked for.
void DrawFlower(cairo_t* cr, Bloom kind, double x, double y, double r, Rgb c, double turn) {
    switch (kind) {
    case Bloom::Marigold: Marigold(cr, x, y, r, c); break;
    case Bloom::Rose: Rose(cr, x, y, r * 0.85, c); break;
    case Bloom::Daisy: Daisy(cr, x, y, r, 8, c, Pal::Gold); break;
    default: Dahlia(cr, x, y, r, c, turn); break;
    }
}

// Only lays down the outline, from cy - 74 to cy + 76, and paints nothing. Face uses it for the
// shadow, the fill and the final stroke, which therefore match exactly. Any path already in
// progress is dropped.
void SkullPath(cairo_t* cr, double cx, double cy) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 56, cy + 14);
    cairo_curve_to(cr, cx - 66, cy - 40, cx - 44, cy - 74, cx, cy - 74);
    cairo_curve_to(cr, cx + 44, cy - 74, cx + 66, cy - 40, cx + 56, cy + 14);
    cairo_curve_to(cr, cx + 52, cy + 34, cx + 42, cy + 42, cx + 36, cy + 56);
    cairo_curve_to(cr, cx + 30, cy + 70, cx + 16, cy + 76, cx, cy + 76);
    cairo_curve_to(cr, cx - 16, cy + 76, cx - 30, cy + 70, cx - 36, cy + 56);
    cairo_curve_to(cr, cx - 42, cy + 42, cx - 52, cy + 34, cx - 56, cy + 14);
    cairo_close_path(cr);
}

void Clothing(cairo_t* cr, const Look& l, double w, double h) {
    const double cx = w / 2;
    // Rebuilt for the fill, the clip and the outline, because cairo_fill and cairo_clip both
    // consume the current path.
    auto body = [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, cx - 92, h);
        cairo_curve_to(c, cx - 90, h - 40, cx - 60, h - 58, cx - 24, h - 62);
        cairo_line_to(c, cx + 24, h - 62);
        cairo_curve_to(c, cx + 60, h - 58, cx + 90, h - 40, cx + 92, h);
        cairo_close_path(c);
    };
    body(cr);
    VGradient(cr, h - 62, h, Lighten(l.Cloth, 0.15), Darken(l.Cloth, 0.3));
    cairo_fill(cr);
    // The clip keeps the pattern inside the shoulders, as its lines and dots run past them on
    // purpose. The matching restore must come before the outline, or the outer half of that stroke
    // would be cut off.
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    Colour(cr, l.Accent, 0.55);
    cairo_set_line_width(cr, 3);
    // Patterns 0 to 2 are stripes, dots and zigzags. Pattern 3 has no branch: the cloth stays
    // plain and gets the lace ruff below.
    if (l.ClothPattern == 0) {
        for (int i = -6; i <= 6; ++i) {
            cairo_move_to(cr, cx + i * 16, h - 70);
            cairo_line_to(cr, cx + i * 16 + 20, h);
        }
        cairo_stroke(cr);
    } else if (l.ClothPattern == 1) {
        for (int row = 0; row < 4; ++row)
            for (int i = -6; i <= 6; ++i) {
                // Odd rows shift by 7, half the spacing of 14, so the dots are staggered. Filling
                // inside the loop empties the path, which stops cairo_arc from joining one dot to
                // the next with a line.
                cairo_arc(cr, cx + i * 14 + (row % 2) * 7, h - 52 + row * 14, 2.6, 0, Tau);
                cairo_fill(cr);
            }
    } else if (l.ClothPattern == 2) {
        for (int row = 0; row < 3; ++row) {
            cairo_move_to(cr, cx - 100, h - 44 + row * 16);
            // Points 8 apart run from cx - 100 to cx + 100, with each odd one raised by 6 to form
            // the teeth of the zigzag.
            for (int i = 0; i < 26; ++i) cairo_line_to(cr, cx - 100 + i * 8, h - 44 + row * 16 + (i % 2 ? -6 : 0));
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    Colour(cr, Darken(l.Cloth, 0.6));
    cairo_set_line_width(cr, 3);
    body(cr);
    cairo_stroke(cr);
    // Collar: a lace ruff, a bow or a string of flowers.
    if (l.ClothPattern == 3 || l.LongHair) {
        // The nine discs gather in one path and are filled once. Filled one by one, the
        // translucent white would show denser patches wherever they overlap. Outer discs sit
        // lower, by 6 at the ends, so the ruff droops towards the shoulders.
        for (int i = -4; i <= 4; ++i) {
            cairo_arc(cr, cx + i * 11, h - 60 + std::abs(i) * 1.5, 8, 0, Tau);
        }
        Colour(cr, Pal::White, 0.92);
        cairo_fill(cr);
        for (int i = -3; i <= 3; i += 2) DrawFlower(cr, Bloom::Rose, cx + i * 12, h - 56, 6, l.FlowerColour, 0);
    } else {
        // Two triangles meet at the point (cx, h - 54). The fill preserves the path so the same
        // shape can be stroked, and the round knot comes last to cover the meeting point.
        cairo_new_path(cr);
        cairo_move_to(cr, cx, h - 54);
        cairo_line_to(cr, cx - 20, h - 64);
        cairo_line_to(cr, cx - 20, h - 42);
        cairo_close_path(cr);
        cairo_move_to(cr, cx, h - 54);
        cairo_line_to(cr, cx + 20, h - 64);
        cairo_line_to(cr, cx + 20, h - 42);
        cairo_close_path(cr);
        Colour(cr, l.Main);
        cairo_fill_preserve(cr);
        Colour(cr, Darken(l.Main, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, cx, h - 54, 5, 0, Tau);
        Colour(cr, Darken(l.Main, 0.2));
        cairo_fill(cr);
    }
}

// Despite its name, number is a rotation in radians that turns the whole wreath of petals. Light
// and dark petals alternate all the way round because there is an even count of them.
void EyeRing(cairo_t* cr, const Look& l, double x, double y, double number) {
    const int petals = 10;
    for (int i = 0; i < petals; ++i) {
        const double a = i * Tau / petals + number;
        // The transform applies only while the ellipse is being built. Cairo keeps the finished
        // path when the state is restored, so the fill and stroke below still paint the turned
        // petal.
        cairo_save(cr);
        cairo_translate(cr, x + std::cos(a) * 19, y + std::sin(a) * 17);
        cairo_rotate(cr, a);
        Ellipse(cr, 0, 0, 7, 4.2);
        cairo_restore(cr);
        Colour(cr, i % 2 ? l.EyeRing : Lighten(l.EyeRing, 0.35));
        cairo_fill_preserve(cr);
        Colour(cr, Darken(l.EyeRing, 0.5), 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // The socket is painted over the petals to hide their inner ends: at the sides a petal reaches
    // from 12 to 26 off the centre, and the socket covers the first 15.
    Ellipse(cr, x, y, 15, 14);
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 2, x, y, 15);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.25, 0.12, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.02, 0.08);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to a source pattern, so ours has to be released here, or
    // one pattern would leak for each eye.
    cairo_pattern_destroy(p);
    // A bright iris and a catch-light keep the face alive at card size.
    cairo_arc(cr, x, y + 1, 6, 0, Tau);
    Colour(cr, l.Main);
    cairo_fill(cr);
    cairo_arc(cr, x - 3, y - 3, 2.8, 0, Tau);
    Colour(cr, Pal::White);
    cairo_fill(cr);
}

// Draws one of six motifs centred on x, y, with value 5 falling to the default branch. The row of
// dots is added to every one of them.
void ForeheadMotif(cairo_t* cr, const Look& l, double x, double y) {
    switch (l.Forehead) {
    case 0: Marigold(cr, x, y, 12, l.FlowerColour); break;
    case 1:
        HeartPath(cr, x, y, 22);
        Colour(cr, l.Main);
        cairo_fill_preserve(cr);
        Colour(cr, Darken(l.Main, 0.5));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    case 2:
        RoundedRect(cr, x - 3.5, y - 12, 7, 24, 2);
        RoundedRect(cr, x - 10, y - 6, 20, 7, 2);
        Colour(cr, l.Accent);
        cairo_fill(cr);
        break;
    case 3:
        StarPath(cr, x, y, 13, 5.5, 5);
        Colour(cr, Pal::Gold);
        cairo_fill_preserve(cr);
        Colour(cr, Pal::DeepGold);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    case 4:
        Daisy(cr, x, y, 12, 7, l.Accent, Pal::Gold);
        break;
    default:
        for (int i = 0; i < 3; ++i) {
            cairo_new_path(cr);
            // From 0.55 to 0.95 of a turn passes through the top, so this is an arch. The three
            // radii are 6, 12 and 18, nested like a rainbow above the dot drawn afterwards.
            cairo_arc(cr, x, y + 8, 6 + i * 6, Tau * 0.55, Tau * 0.95);
            Colour(cr, i == 1 ? l.Accent : l.Main);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        cairo_arc(cr, x, y + 6, 3.5, 0, Tau);
        Colour(cr, l.EyeRing);
        cairo_fill(cr);
    }
    // Arc of dots above the brows.
    for (int i = -3; i <= 3; ++i) {
        // The dots lie on a circle of radius 30 around y + 26, so a middle one would land at y -
        // 4, on top of the motif.
        if (i == 0) continue;
        const double a = Tau * 0.75 + i * 0.2;
        cairo_arc(cr, x + std::cos(a) * 30, y + 26 + std::sin(a) * 30, 2.4, 0, Tau);
        Colour(cr, l.Accent);
        cairo_fill(cr);
    }
}

// Paints the skull first and its features over it, so order matters throughout. It changes the
// line cap and other settings without restoring them and relies on the save and restore around its
// call in DrawCharacter.
void Face(cairo_t* cr, const Look& l, double cx, double cy, int number) {
    auto skull = [&](cairo_t* c) { SkullPath(c, cx, cy); };
    Shadow(cr, skull, 0, 4, 8, 0.45);
    skull(cr);
    // The inner circle sits up and to the left, so the light seems to come from there. The outer
    // radius of 90 is larger than the skull, whose edge therefore stops short of the darkest stop.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 18, cy - 30, 10, cx, cy, 90);
    const Rgb hi = l.Bone, mid = Darken(Mix(l.Bone, Hex(0xf2e8d4), 0.5), 0.03), lo = Darken(Mix(l.Bone, Hex(0xccb89e), 0.6), 0.05);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.R, hi.G, hi.B);
    cairo_pattern_add_color_stop_rgb(p, 0.7, mid.R, mid.G, mid.B);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.R, lo.G, lo.B);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Cheek shading gives the skull its bone shape.
    for (double s : {-1.0, 1.0}) {
        Ellipse(cr, cx + s * 40, cy + 34, 14, 20);
        Colour(cr, Hex(0xb69c86), 0.28);
        cairo_fill(cr);
    }
    // Both wreaths turn with the character's number. The right one is 0.3 further on, close to
    // half the petal spacing of 0.63, so the eyes aren't exact copies.
    EyeRing(cr, l, cx - 25, cy + 4, number * 0.3);
    EyeRing(cr, l, cx + 25, cy + 4, number * 0.3 + 0.3);
    // Nose: an upside-down heart.
    cairo_save(cr);
    // The heart is built at the origin after moving there, so the negative scale flips it about
    // its own position. Flipping without the move would throw it across the picture.
    cairo_translate(cr, cx, cy + 29);
    cairo_scale(cr, 1, -1);
    HeartPath(cr, 0, 0, 14);
    cairo_restore(cr);
    Colour(cr, Pal::Ink);
    cairo_fill(cr);
    // Cheeks.
    for (double s : {-1.0, 1.0}) {
        const double x = cx + s * 42, y = cy + 32;
        if (l.Cheeks == 0) {
            cairo_new_path(cr);
            // A spiral of 31 points: 30 steps of 0.42 make 12.6 radians, two full turns, while the
            // radius grows from 1 to 10. The sign s makes the two cheeks wind in opposite
            // directions.
            for (int i = 0; i <= 30; ++i) {
                const double a = i * 0.42 * s;
                const double r = 1 + i * 0.3;
                cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
            }
            Colour(cr, l.Accent);
            cairo_set_line_width(cr, 2.6);
            cairo_stroke(cr);
        } else if (l.Cheeks == 1) {
            for (int i = 0; i < 5; ++i) {
                const double a = i * Tau / 5;
                cairo_arc(cr, x + std::cos(a) * 6, y + std::sin(a) * 6, 2.8, 0, Tau);
            }
            Colour(cr, l.Main);
            cairo_fill(cr);
            cairo_arc(cr, x, y, 2.5, 0, Tau);
            Colour(cr, Pal::Gold);
            cairo_fill(cr);
        } else {
            HeartPath(cr, x, y, 12);
            Colour(cr, l.EyeRing);
            cairo_fill(cr);
        }
    }
    // Stitched smile or a row of teeth.
    const double my = cy + 50;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 30, my - 4);
    cairo_curve_to(cr, cx - 14, my + 8, cx + 14, my + 8, cx + 30, my - 4);
    Colour(cr, Pal::Ink);
    cairo_set_line_width(cr, 3);
    // Round caps soften the smile and stay in force for the stitches, and for later strokes on the
    // head until DrawCharacter restores the state.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int i = -4; i <= 4; ++i) {
        // t runs from 0.1 to 0.9, which keeps the marks off the corners of the mouth. The height
        // follows a flatter arc than the smile: in the middle a mark is centred at my + 1.94 and
        // the smile dips to my + 5, so even the shorter marks, reaching 5 each way, still cross
        // it.
        const double t = (i + 5) / 10.0;
        const double x = cx - 30 + 60 * t;
        const double y = my - 4 + 12 * t * (1 - t) * 3 * 0.66;
        cairo_move_to(cr, x, y - (l.Mouth ? 7 : 5));
        cairo_line_to(cr, x, y + (l.Mouth ? 7 : 5));
    }
    cairo_set_line_width(cr, l.Mouth ? 2.2 : 2.6);
    cairo_stroke(cr);
    if (l.Mustache) {
        cairo_new_path(cr);
        // Both halves go into one path, mirrored by s. Each starts with its own move_to, and the
        // fill closes the small gap between my - 6 and my - 10 at the centre.
        for (double s : {-1.0, 1.0}) {
            cairo_move_to(cr, cx, my - 10);
            cairo_curve_to(cr, cx + s * 14, my - 18, cx + s * 30, my - 12, cx + s * 38, my - 20);
            cairo_curve_to(cr, cx + s * 34, my - 4, cx + s * 14, my - 4, cx, my - 6);
        }
        Colour(cr, l.Hair);
        cairo_fill(cr);
    }
    // Chin dots.
    for (int i = -1; i <= 1; ++i) {
        cairo_arc(cr, cx + i * 8, cy + 66 - std::abs(i) * 2, 2.2, 0, Tau);
        Colour(cr, l.Main);
        cairo_fill(cr);
    }
    // The outline goes on last, so it stays crisp over any shading or cheek mark that touches the
    // edge.
    skull(cr);
    Colour(cr, Hex(0x3a2a24));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Must be drawn before the clothing and face, which cover its middle and its straight lower edge.
// At the recipe height of 256 that edge is at 240, below the shoulder line. Short-haired
// characters draw nothing here.
void HairBack(cairo_t* cr, const Look& l, double cx, double cy) {
    if (!l.LongHair) return;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 60, cy - 30);
    cairo_curve_to(cr, cx - 80, cy + 20, cx - 84, cy + 80, cx - 70, cy + 118);
    cairo_line_to(cr, cx + 70, cy + 118);
    cairo_curve_to(cr, cx + 84, cy + 80, cx + 80, cy + 20, cx + 60, cy - 30);
    cairo_curve_to(cr, cx + 40, cy - 84, cx - 40, cy - 84, cx - 60, cy - 30);
    cairo_close_path(cr);
    VGradient(cr, cy - 80, cy + 118, Lighten(l.Hair, 0.15), l.Hair);
    cairo_fill(cr);
}

// Fans count flowers over the top of a circle, 0.33 radians apart and centred on straight up. With
// 7 they spread from -0.99 to +0.99 radians. Leaves get a pass of their own first, so that none
// covers a neighbouring flower.
void FlowerRow(cairo_t* cr, const Look& l, double cx, double cy, double radius, int count, double size) {
    for (int i = 0; i < count; ++i) {
        const double a = Tau * 0.75 + (i - (count - 1) / 2.0) * 0.33;
        const double x = cx + std::cos(a) * radius, y = cy + std::sin(a) * radius;
        Leaf(cr, x, y, size * 1.3, a + 1.9, Hex(0x3d8a3a));
        Leaf(cr, x, y, size * 1.3, a - 1.9 + Tau / 2, Hex(0x2f7430));
    }
    for (int i = 0; i < count; ++i) {
        const double a = Tau * 0.75 + (i - (count - 1) / 2.0) * 0.33;
        // Integer division picks the true middle only for an odd count, which both callers pass.
        const double big = (i == count / 2) ? 1.35 : 1.0;
        // Odd places take the flower colour; even ones take Main when divisible by 3 and Accent
        // otherwise. Seven flowers run Main, flower, Accent, flower, Accent, flower, Main, the
        // same from both ends.
        const Rgb c = i % 2 ? l.FlowerColour : (i % 3 ? l.Accent : l.Main);
        DrawFlower(cr, l.Flower, cx + std::cos(a) * radius, cy + std::sin(a) * radius, size * big, c, i * 0.4);
    }
}

// Strokes and consumes whatever path is current, so callers must fill with cairo_fill_preserve
// just before. A plain fill would leave nothing to outline.
void HatOutline(cairo_t* cr, Rgb c) {
    Colour(cr, Darken(c, 0.6));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// Runs inside the head's rotation, so hats move with the skull. Each case works back to front, and
// only the sombrero takes the bright main colour; the rest use a darkened cloth colour.
void DrawHat(cairo_t* cr, const Look& l, double cx, double cy) {
    const Rgb hatColour = l.HatKind == Hat::Sombrero ? Lighten(l.Main, 0.1) : Darken(l.Cloth, 0.35);
    switch (l.HatKind) {
    case Hat::Sombrero: {
        const double by = cy - 50;
        Shadow(cr, [&](cairo_t* c) { Ellipse(c, cx, by, 104, 24); }, 0, 6, 8, 0.4);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 44, by);
        cairo_curve_to(cr, cx - 40, by - 60, cx - 20, by - 76, cx, by - 76);
        cairo_curve_to(cr, cx + 20, by - 76, cx + 40, by - 60, cx + 44, by);
        cairo_close_path(cr);
        VGradient(cr, by - 76, by, Lighten(hatColour, 0.3), hatColour);
        cairo_fill_preserve(cr);
        HatOutline(cr, hatColour);
        // The brim is painted over the crown here, hiding the crown's lower edge and making it
        // appear to rise from behind the front of the brim.
        Ellipse(cr, cx, by, 104, 24);
        VGradient(cr, by - 24, by + 24, Lighten(hatColour, 0.25), Darken(hatColour, 0.2));
        cairo_fill_preserve(cr);
        HatOutline(cr, hatColour);
        // Brim trim and crown band.
        for (int i = 0; i < 24; ++i) {
            const double a = i * Tau / 24;
            cairo_arc(cr, cx + std::cos(a) * 94, by + std::sin(a) * 19, 3, 0, Tau);
        }
        Colour(cr, Pal::Gold);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 42, by - 14);
        for (int i = 0; i <= 12; ++i) cairo_line_to(cr, cx - 42 + i * 7, by - 14 - (i % 2 ? 9 : 0));
        Colour(cr, l.Accent);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        DrawFlower(cr, l.Flower, cx + 30, by - 12, 13, l.FlowerColour, 0.2);
        break;
    }
    case Hat::TopHat: {
        cairo_save(cr);
        cairo_translate(cr, cx, cy - 62);
        // This adds to the half tilt already applied to the head, so the hat leans by 2.5 times
        // Tilt, at most 0.2 radians. The origin is the brim's centre, about which everything in
        // this case turns.
        cairo_rotate(cr, l.Tilt * 2);
        Ellipse(cr, 0, 0, 64, 14);
        VGradient(cr, -14, 14, Lighten(hatColour, 0.2), Darken(hatColour, 0.3));
        cairo_fill_preserve(cr);
        HatOutline(cr, hatColour);
        cairo_new_path(cr);
        cairo_move_to(cr, -38, 0);
        cairo_line_to(cr, -42, -78);
        cairo_curve_to(cr, -20, -86, 20, -86, 42, -78);
        cairo_line_to(cr, 38, 0);
        cairo_curve_to(cr, 20, 8, -20, 8, -38, 0);
        cairo_close_path(cr);
        // A gradient across the hat, dark at both sides and brightest at 35 percent of the width,
        // makes the flat shape look like a cylinder lit from the left.
        cairo_pattern_t* g = cairo_pattern_create_linear(-42, 0, 42, 0);
        const Rgb hi = Lighten(hatColour, 0.3), lo = Darken(hatColour, 0.35);
        cairo_pattern_add_color_stop_rgb(g, 0, lo.R, lo.G, lo.B);
        cairo_pattern_add_color_stop_rgb(g, 0.35, hi.R, hi.G, hi.B);
        cairo_pattern_add_color_stop_rgb(g, 1, lo.R, lo.G, lo.B);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        HatOutline(cr, hatColour);
        RoundedRect(cr, -39, -22, 78, 14, 3);
        Colour(cr, l.Main);
        cairo_fill(cr);
        DrawFlower(cr, l.Flower, 24, -16, 14, l.FlowerColour, 0.3);
        Leaf(cr, 30, -20, 16, -0.6, Hex(0x3d8a3a));
        cairo_restore(cr);
        break;
    }
    case Hat::FlowerCrown:
        FlowerRow(cr, l, cx, cy + 8, 70, 7, 13);
        break;
    case Hat::Veil: {
        // The outline runs down the right side, back up an inner edge to (cx, cy - 60), and down
        // the left, leaving the face open. Its hems at cy + 134 come to 256, the recipe's full
        // height.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 66, cy - 40);
        cairo_curve_to(cr, cx - 40, cy - 96, cx + 40, cy - 96, cx + 66, cy - 40);
        cairo_curve_to(cr, cx + 96, cy + 20, cx + 96, cy + 90, cx + 100, cy + 134);
        cairo_line_to(cr, cx + 70, cy + 134);
        cairo_curve_to(cr, cx + 70, cy + 60, cx + 62, cy - 20, cx, cy - 60);
        cairo_curve_to(cr, cx - 62, cy - 20, cx - 70, cy + 60, cx - 70, cy + 134);
        cairo_line_to(cr, cx - 100, cy + 134);
        cairo_curve_to(cr, cx - 96, cy + 90, cx - 96, cy + 20, cx - 66, cy - 40);
        cairo_close_path(cr);
        // MakeLook gives every veil wearer long hair, so the parity of Forehead decides here: odd
        // values get white lace, even ones a dark shade of the cloth.
        const Rgb lace = l.LongHair && (l.Forehead % 2) ? Pal::White : Darken(l.Cloth, 0.5);
        Colour(cr, lace, 0.72);
        cairo_fill_preserve(cr);
        Colour(cr, Lighten(lace, 0.4), 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Lace holes.
        Rng holes(static_cast<std::uint64_t>(l.Forehead) + 77);
        // The holes are seeded from Forehead, so they repeat from run to run, and veils with the
        // same forehead value share one layout. The ranges keep them on the band over the top of
        // the head.
        for (int i = 0; i < 40; ++i) {
            const double a = holes.Uniform(Tau * 0.55, Tau * 0.95);
            const double r = holes.Uniform(64, 80);
            cairo_arc(cr, cx + std::cos(a) * r, cy + 8 + std::sin(a) * r, 2.2, 0, Tau);
            Colour(cr, Lighten(lace, 0.5), 0.6);
            cairo_fill(cr);
        }
        FlowerRow(cr, l, cx, cy + 4, 68, 3, 15);
        break;
    }
    case Hat::Catrina: {
        cairo_save(cr);
        cairo_translate(cr, cx, cy - 58);
        // The fixed lean outweighs the tilt: together with the head's half tilt the total stays
        // between -0.30 and -0.06 radians, so this hat always leans to the same side.
        cairo_rotate(cr, -0.18 + l.Tilt);
        // Plumes behind the brim.
        for (int i = 0; i < 3; ++i) {
            cairo_new_path(cr);
            const double x0 = -10 + i * 18;
            cairo_move_to(cr, x0, -20);
            cairo_curve_to(cr, x0 - 10, -70, x0 + 30, -96, x0 + 56, -90);
            cairo_curve_to(cr, x0 + 30, -70, x0 + 14, -50, x0 + 10, -18);
            cairo_close_path(cr);
            Colour(cr, i == 1 ? l.Accent : Lighten(l.Main, 0.3));
            cairo_fill_preserve(cr);
            HatOutline(cr, l.Main);
        }
        Ellipse(cr, 0, 0, 100, 22);
        VGradient(cr, -22, 22, Lighten(hatColour, 0.3), Darken(hatColour, 0.2));
        cairo_fill_preserve(cr);
        HatOutline(cr, hatColour);
        cairo_new_path(cr);
        cairo_move_to(cr, -48, -2);
        cairo_curve_to(cr, -46, -44, 46, -44, 48, -2);
        cairo_close_path(cr);
        VGradient(cr, -40, 0, Lighten(hatColour, 0.35), hatColour);
        cairo_fill_preserve(cr);
        HatOutline(cr, hatColour);
        // Seeded from the look so the flower sizes come out the same on each run. Only the size is
        // random, from 11 up to 15; colours and heights alternate by position.
        Rng r(static_cast<std::uint64_t>(l.Forehead) * 31 + 5);
        for (int i = 0; i < 5; ++i) {
            const double x = -40 + i * 20;
            DrawFlower(cr, l.Flower, x, -10 - (i % 2) * 8, 11 + r.Uniform(0, 4), i % 2 ? l.FlowerColour : l.Main, i);
        }
        cairo_restore(cr);
        break;
    }
    default: {
        const double by = cy - 58;
        Ellipse(cr, cx, by, 62, 13);
        VGradient(cr, by - 13, by + 13, Lighten(hatColour, 0.2), Darken(hatColour, 0.3));
        cairo_fill_preserve(cr);
        HatOutline(cr, hatColour);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 44, by);
        cairo_curve_to(cr, cx - 46, by - 62, cx + 46, by - 62, cx + 44, by);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(cx - 14, by - 36, 4, cx, by - 20, 56);
        const Rgb hi = Lighten(hatColour, 0.35), lo = Darken(hatColour, 0.25);
        cairo_pattern_add_color_stop_rgb(g, 0, hi.R, hi.G, hi.B);
        cairo_pattern_add_color_stop_rgb(g, 1, lo.R, lo.G, lo.B);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        HatOutline(cr, hatColour);
        RoundedRect(cr, cx - 44, by - 14, 88, 10, 3);
        Colour(cr, l.Accent);
        cairo_fill(cr);
        Leaf(cr, cx - 30, by - 10, 24, -2.3, l.Main);
        Leaf(cr, cx - 30, by - 10, 20, -2.0, Lighten(l.Main, 0.3));
        break;
    }
    }
}

// What the character holds, in front of its chest at the lower right.
void DrawProp(cairo_t* cr, const Look& l, double w, double h) {
    // Placed from the picture's size, not the head's position, since this runs after the head's
    // rotation has been undone and props stay upright while the head tilts.
    const double x = w / 2 + 62, base = h - 6;
    switch (l.Prop) {
    case PropLantern:
        PaperLantern(cr, x, base - 92, 54, l.Accent);
        break;
    case PropCandle:
        Candle(cr, x, base, 18, 56, Pal::Cream);
        break;
    case PropGuitar: {
        cairo_save(cr);
        cairo_translate(cr, x - 6, base - 30);
        cairo_rotate(cr, 0.5);
        // The neck goes down first and ends at -20; the upper body reaches up to -30 and covers
        // the join.
        RoundedRect(cr, -5, -80, 10, 60, 3);
        Colour(cr, Hex(0x3b2414));
        cairo_fill(cr);
        Ellipse(cr, 0, -12, 20, 18);
        Ellipse(cr, 0, 12, 26, 22);
        Colour(cr, Hex(0xd08a3c));
        cairo_fill(cr);
        Ellipse(cr, 0, -4, 6, 6);
        Colour(cr, Pal::Ink);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    }
    case PropBouquet:
        for (int i = 0; i < 3; ++i) Marigold(cr, x - 16 + i * 16, base - 50 - (i % 2) * 14, 13, i == 1 ? l.FlowerColour : Pal::Marigold);
        break;
    case PropMaracas:
        for (int s2 : {-1, 1}) {
            Colour(cr, Hex(0x5a3a1a));
            cairo_set_line_width(cr, 5);
            cairo_move_to(cr, x + s2 * 12, base);
            cairo_line_to(cr, x + s2 * 18, base - 30);
            cairo_stroke(cr);
            Ellipse(cr, x + s2 * 20, base - 44, 14, 18);
            Colour(cr, s2 < 0 ? l.Accent : l.Main);
            cairo_fill(cr);
        }
        break;
    case PropTrumpet:
        // One closed outline: the mouthpiece end at the left is 8 high and the bell at the right
        // opens to 42.
        cairo_move_to(cr, x - 34, base - 40);
        cairo_line_to(cr, x + 10, base - 46);
        cairo_line_to(cr, x + 30, base - 64);
        cairo_line_to(cr, x + 32, base - 22);
        cairo_line_to(cr, x + 10, base - 36);
        cairo_line_to(cr, x - 34, base - 32);
        cairo_close_path(cr);
        Colour(cr, Pal::Gold);
        cairo_fill_preserve(cr);
        Colour(cr, Pal::DeepGold);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    default: break;
    }
}

// What the character wears on its face or at its neck.
void DrawAccessory(cairo_t* cr, const Look& l, double cx, double cy) {
    switch (l.Accessory) {
    case WearGlasses:
        Colour(cr, Pal::Ink);
        cairo_set_line_width(cr, 4);
        for (double s2 : {-1.0, 1.0}) {
            // Without a new sub-path, cairo_arc would draw a straight line from the first lens to
            // the second. One stroke then paints both lenses and the bridge.
            cairo_new_sub_path(cr);
            // The centres repeat the eye positions used in Face, here and for the monocle, so they
            // must change together. With radius 19 the inner rims are at 6 from the middle, where
            // the bridge starts and ends.
            cairo_arc(cr, cx + s2 * 25, cy + 4, 19, 0, Tau);
        }
        cairo_move_to(cr, cx - 6, cy + 2);
        cairo_line_to(cr, cx + 6, cy + 2);
        cairo_stroke(cr);
        break;
    case WearMonocle:
        Colour(cr, Pal::Gold);
        cairo_set_line_width(cr, 4);
        cairo_arc(cr, cx + 25, cy + 4, 20, 0, Tau);
        cairo_stroke(cr);
        // The cord starts about 19.7 from the eye's centre, right on the monocle's rim of radius
        // 20, and has its own stroke because it is thinner.
        cairo_move_to(cr, cx + 42, cy + 14);
        cairo_curve_to(cr, cx + 60, cy + 40, cx + 50, cy + 70, cx + 40, cy + 90);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    case WearBowTie:
        for (double s2 : {-1.0, 1.0}) {
            cairo_move_to(cr, cx, cy + 92);
            cairo_line_to(cr, cx + s2 * 30, cy + 78);
            cairo_line_to(cr, cx + s2 * 30, cy + 106);
            cairo_close_path(cr);
        }
        Colour(cr, l.Accent);
        cairo_fill(cr);
        Ellipse(cr, cx, cy + 92, 7, 7);
        Colour(cr, Darken(l.Accent, 0.4));
        cairo_fill(cr);
        break;
    case WearBeads:
        for (int i = 0; i < 11; ++i) {
            const double a = Tau * 0.12 + i * Tau * 0.026;
            Ellipse(cr, cx + std::cos(a + Tau / 8) * 46, cy + 66 + std::sin(a + Tau / 8) * 30, 5.5, 5.5);
            Colour(cr, i % 2 ? l.Main : l.EyeRing);
            cairo_fill(cr);
        }
        break;
    case WearEarrings:
        for (double s2 : {-1.0, 1.0}) {
            Colour(cr, Pal::Gold);
            cairo_set_line_width(cr, 3);
            cairo_arc(cr, cx + s2 * 58, cy + 30, 9, 0, Tau);
            // Stroked inside the loop so that the path is empty before the next ring; otherwise a
            // line would run across the face between the two.
            cairo_stroke(cr);
        }
        break;
    default: break;
    }
}

// Paints back to front: glow, hair, clothing, neck, face, accessory, hat, prop. The fixed
// positions suit the 224 by 256 size in the recipe. The overall scale is left on the context when
// this returns.
void DrawCharacter(cairo_t* cr, int w, int h, int number) {
    const Look l = MakeLook(number);
    const double cx = w / 2.0, cy = 122;
    // Drawn a little small and anchored at the bottom so tall hats stay inside the picture.
    cairo_translate(cr, cx, h);
    // Scaling between the two moves keeps the bottom centre fixed. An upright top hat peaks near y
    // = -24, which becomes 256 - 280 * 0.86, about 15, and so fits.
    cairo_scale(cr, 0.86, 0.86);
    cairo_translate(cr, -cx, -h);
    Glow(cr, cx, cy, 118, l.Halo, 0.55);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Turns about the head's centre. The same transform is set up again for the face below and
    // both must match, or hair and skull would come apart; the clothing between them stays
    // upright.
    cairo_rotate(cr, l.Tilt * 0.5);
    cairo_translate(cr, -cx, -cy);
    HairBack(cr, l, cx, cy);
    cairo_restore(cr);
    Clothing(cr, l, w, h);
    // The neck lies over the collar and under the chin: it spans 182 to 212, and the skull drawn
    // next covers it down to about 198.
    RoundedRect(cr, cx - 16, cy + 60, 32, 30, 8);
    Colour(cr, Hex(0xcdbfa8));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, l.Tilt * 0.5);
    cairo_translate(cr, -cx, -cy);
    Face(cr, l, cx, cy, number);
    // The sombrero's brim spans cy - 74 to cy - 26 and would cover a motif centred at cy - 34.
    if (l.HatKind != Hat::Sombrero) ForeheadMotif(cr, l, cx, cy - 34);
    DrawAccessory(cr, l, cx, cy);
    DrawHat(cr, l, cx, cy);
    cairo_restore(cr);
    DrawProp(cr, l, w, h);
}

}  // namespace

void AddCharacterRecipes(std::vector<Recipe>& out) {
    // Numbers start at 1, and the same i picks both the name and the face, keeping them paired.
    // The lambda copies i, so each recipe still draws its own character after the loop has ended.
    for (int i = 1; i <= CharacterCount; ++i)
        out.push_back({CharacterName(i), 224, 256, 2, 0.5, 0.5, {}, false,
                       [i](cairo_t* cr, int w, int h) { DrawCharacter(cr, w, h, i); }});
}

}  // namespace lh::art
