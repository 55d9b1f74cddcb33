/*
 * Draws one icon from shapes measured as fractions of its side and saves it as a PNG for each size
 * in the list. The writer makes the size's folder, paints a fresh surface through the drawing
 * routine and stops at the first failure, leaving the icons already written in place.
 */
#include "lib/icons.h"

#include <filesystem>

#include "lib/motifs.h"
#include "lib/names.h"

namespace lh::art {

void DrawAppIcon(cairo_t* cr, int size) {
    const double s = size;
    // A night tile with a card and a lantern: small sizes keep only the shapes that still read.
    const double pad = s * 0.04;
    RoundedRect(cr, pad, pad, s - 2 * pad, s - 2 * pad, s * 0.18);
    VGradient(cr, pad, s - pad, Pal::Violet, Pal::Night);
    cairo_fill(cr);
    Glow(cr, s * 0.5, s * 0.42, s * 0.5, Pal::Marigold, 0.35);

    // The tilt applies to the card and its heart only; without the matching restore the lantern
    // and skull would be turned and shifted too.
    cairo_save(cr);
    cairo_translate(cr, s * 0.40, s * 0.60);
    cairo_rotate(cr, -0.22);
    const double cw = s * 0.40, ch = s * 0.56;
    RoundedRect(cr, -cw / 2, -ch / 2, cw, ch, s * 0.05);
    Colour(cr, Pal::Cream);
    cairo_fill_preserve(cr);
    Colour(cr, Pal::Ink, 0.6);
    // Keeps the outline at least one pixel wide, which matters up to 66 pixels, where 1.5% of the
    // side is still below 1.
    cairo_set_line_width(cr, std::max(1.0, s * 0.015));
    cairo_stroke(cr);
    if (size >= 32) {
        Colour(cr, Pal::Red);
        SuitPath(cr, Suit::Heart, 0, s * 0.02, cw * 0.55);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    if (size >= 24) {
        PaperLantern(cr, s * 0.68, s * 0.08, s * 0.42, Pal::Marigold, size >= 48);
    } else {
        // Below 24 pixels a plain oval stands in for the lantern.
        Colour(cr, Pal::Marigold);
        Ellipse(cr, s * 0.68, s * 0.32, s * 0.17, s * 0.2);
        cairo_fill(cr);
    }
    if (size >= 64) SugarSkull(cr, s * 0.26, s * 0.22, s * 0.16, Pal::Bone, Pal::Rose);
}

bool WriteAppIcons(const std::string& dir, const std::string& name, std::string& error) {
    for (int size : IconSizes()) {
        const std::filesystem::path folder =
            std::filesystem::path(dir) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "cannot create " + folder.string() + ": " + ec.message();
            return false;
        }
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        DrawAppIcon(cr, size);
        cairo_destroy(cr);
        const std::string file = (folder / (name + ".png")).string();
        const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        // The surface is already released here, so the early return leaks nothing.
        if (!ok) {
            error = "cannot write " + file;
            return false;
        }
    }
    return true;
}

}  // namespace lh::art
