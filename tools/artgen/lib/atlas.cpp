/*
 * Turns the list of picture recipes into page images, separate images for the big pictures, and
 * atlas.txt, which says where each one lies. Generate clears old output, checks the recipes, has
 * Pack assign places, renders on several threads, then copies the small pictures onto pages and
 * encodes those. Recipes, placements and rendered surfaces are parallel vectors sharing one index,
 * so none of them may be reordered; sorting is done on separate index lists. Pack and the workers
 * rely on the checks having passed.
 */
#include "lib/atlas.h"

#include "lib/paint.h"

#include <webp/encode.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <set>
#include <sstream>
#include <thread>

namespace lh::art {

// The order here sets the recipe index, and with it the line order in atlas.txt. It does not move
// pictures on the pages, because Pack sorts them itself.
std::vector<Recipe> AllRecipes() {
    std::vector<Recipe> out;
    AddCardRecipes(out);
    AddCharacterRecipes(out);
    AddItemRecipes(out);
    AddEffectRecipes(out);
    AddUiRecipes(out);
    AddEditorRecipes(out);
    AddMapRecipes(out);
    AddServicesRecipes(out);
    AddBackgroundRecipes(out);
    AddMenuRecipes(out);
    return out;
}

std::vector<Placement> Pack(const std::vector<Recipe>& recipes, int& pageCount) {
    std::vector<Placement> out(recipes.size());
    std::vector<size_t> order;
    for (size_t i = 0; i < recipes.size(); ++i)
        if (!recipes[i].OwnFile) order.push_back(i);
    // Tallest first, so the first picture on a shelf sets its height and later ones waste little
    // room. Ties go by name, which Generate has checked to be unique, so the layout does not
    // depend on the recipe order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (recipes[a].H != recipes[b].H) return recipes[a].H > recipes[b].H;
        return recipes[a].Name < recipes[b].Name;
    });
    int page = 0, x = 0, y = 0, shelf = 0;
    pageCount = order.empty() ? 0 : 1;
    for (size_t i : order) {
        // Padding goes to the right and below. For 240 x 336 cards the step is 242 x 338, so 16
        // fit on a shelf (16 * 242 = 3872); the seventeenth would end at 4114, past 4096, and
        // starts a shelf 338 lower.
        const int w = recipes[i].W + PagePadding, h = recipes[i].H + PagePadding;
        if (x + w > PageSize) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y + h > PageHeightLimit) {
            ++page;
            x = y = shelf = 0;
            pageCount = page + 1;
        }
        out[i] = {page, x, y};
        x += w;
        shelf = std::max(shelf, h);
    }
    // Page -1 matches no real page number, so PageHeight and the copying loop in Generate pass
    // these over.
    for (size_t i = 0; i < recipes.size(); ++i)
        if (recipes[i].OwnFile) out[i] = {-1, 0, 0};
    return out;
}

namespace {

// The caller owns the returned surface and must destroy it. Destroying the context drops only its
// own reference, and the flush makes the drawing reach pixel memory before StraightRgba reads it
// directly.
cairo_surface_t* Render(const Recipe& r) {
    cairo_surface_t* s = cairo_image_surface_create(r.Opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, r.W, r.H);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    r.Draw(cr, r.W, r.H);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

// Straight RGBA from cairo's premultiplied pixels, rounded as cairo's own PNG writer rounds, so
// the game decodes the very pixels it did from PNGs.
std::vector<uint8_t> StraightRgba(cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const bool opaque = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24;
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by cairo's stride in bytes, which may be wider than the pixels. Reading
        // whole 32-bit words puts alpha in the top byte on either byte order.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        uint8_t* o = out.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x, o += 4) {
            const uint32_t p = row[x];
            // RGB24 leaves the top byte unused, so it must not be taken for alpha.
            const uint32_t a = opaque ? 255 : p >> 24;
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            const uint32_t c[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
            // Undoes the premultiplication; adding a / 2 rounds to nearest. With a = 128 and c =
            // 64 this gives (16320 + 64) / 128 = 128. Zero alpha has to be handled before this, or
            // it would divide by zero.
            for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(opaque ? c[k] : (c[k] * 255 + a / 2) / a);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

}  // namespace

bool WriteLossless(cairo_surface_t* s, const std::string& file) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<uint8_t> rgba = StraightRgba(s);
    WebPConfig config;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, LosslessEffort)) return false;
    config.exact = 1;  // keeps the colour under transparent pixels, which smooth scaling reads
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return false;
    // Makes the import keep ARGB samples; the default is YUV, which would lose colour before the
    // lossless coder saw it.
    picture.use_argb = 1;
    picture.width = w;
    picture.height = h;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    bool ok = WebPPictureImportRGBA(&picture, rgba.data(), w * 4) && WebPEncode(&config, &picture);
    WebPPictureFree(&picture);
    if (ok) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(writer.mem), static_cast<std::streamsize>(writer.size));
        ok = static_cast<bool>(out);
    }
    WebPMemoryWriterClear(&writer);
    return ok;
}

namespace {

std::string FormatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Used height of a page, rounded to a multiple of 4, so partly filled pages stay small.
int PageHeight(const std::vector<Recipe>& recipes, const std::vector<Placement>& places, int page) {
    int h = 4;
    for (size_t i = 0; i < recipes.size(); ++i)
        if (places[i].Page == page) h = std::max(h, places[i].Y + recipes[i].H + PagePadding);
    // Rounds up, so 338 becomes 340. The limit is itself a multiple of 4, so capping keeps the
    // result one.
    return std::min(PageHeightLimit, (h + 3) / 4 * 4);
}

void ContactSheet(const std::vector<Recipe>& allRecipes, const std::vector<cairo_surface_t*>& allPictures,
                  const std::string& file, const std::vector<std::string>& only) {
    std::vector<Recipe> recipes;
    std::vector<cairo_surface_t*> pictures;
    for (size_t i = 0; i < allRecipes.size(); ++i) {
        const std::string& n = allRecipes[i].Name;
        const auto starts = [&](const std::string& prefix) { return n.rfind(prefix, 0) == 0; };
        if (only.empty() || std::any_of(only.begin(), only.end(), starts)) {
            recipes.push_back(allRecipes[i]);
            pictures.push_back(allPictures[i]);
        }
    }
    const int cellW = 260, cellH = 300, cols = 12;
    const int rows = static_cast<int>((recipes.size() + cols - 1) / cols);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cellW, rows * cellH);
    cairo_t* cr = cairo_create(sheet);
    Colour(cr, Hex(0x3a3550));
    cairo_paint(cr);
    for (size_t i = 0; i < recipes.size(); ++i) {
        const int cx = static_cast<int>(i % cols) * cellW, cy = static_cast<int>(i / cols) * cellH;
        // A card-coloured cell for half the cells shows both dark and light contrast.
        Colour(cr, (i / cols + i) % 2 ? Hex(0x4a4468) : Hex(0x2e2944));
        cairo_rectangle(cr, cx + 2, cy + 2, cellW - 4, cellH - 4);
        cairo_fill(cr);
        const Recipe& r = recipes[i];
        // Shrinks to fit but never enlarges, keeping 40 pixels of height free for the margin and
        // the name. A 240 x 336 card gets min(1, 248 / 240, 260 / 336), about 0.77.
        const double scale = std::min({1.0, (cellW - 12.0) / r.W, (cellH - 40.0) / r.H});
        cairo_save(cr);
        cairo_translate(cr, cx + (cellW - r.W * scale) / 2, cy + 6 + (cellH - 40 - r.H * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, pictures[i], 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        Colour(cr, Pal::White);
        TextPath(cr, r.Name, cx + cellW / 2.0, cy + cellH - 18, 15, false);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
}

}  // namespace

bool Generate(const GenerateOptions& options, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(options.OutDir, ec);
    if (ec) {
        error = "cannot create " + options.OutDir + ": " + ec.message();
        return false;
    }
    const std::vector<Recipe> recipes = AllRecipes();
    // Pages left from a bigger earlier atlas would confuse the loader, and pictures of an earlier
    // format would be installed beside the new ones.
    std::set<std::string> ownFiles;
    for (const Recipe& r : recipes)
        if (r.OwnFile) ownFiles.insert(r.Name);
    for (const fs::directory_entry& e : fs::directory_iterator(options.OutDir, ec)) {
        const std::string ext = e.path().extension().string(), stem = e.path().stem().string();
        if (ext != ".png" && ext != ".webp" && ext != ".px") continue;
        // Matches by the start of the stem, so page7.webp from a longer run goes, as does an
        // own-file picture left as .png. Files with other extensions, such as atlas.txt, stay.
        if (stem.rfind("page", 0) == 0 || ownFiles.count(stem)) fs::remove(e.path(), ec);
    }
    for (size_t i = 0; i < recipes.size(); ++i) {
        const Recipe& r = recipes[i];
        // Guards what later steps take for granted: surfaces need a positive size, a shelf cannot
        // hold a picture wider than the page, and calling an empty Draw would throw inside a
        // worker thread and end the program.
        if (r.W <= 0 || r.H <= 0 || r.W > PageSize || r.H > PageSize || (!r.OwnFile && r.H > PageHeightLimit) || !r.Draw) {
            error = "bad recipe " + r.Name;
            return false;
        }
        for (size_t j = 0; j < i; ++j)
            if (recipes[j].Name == r.Name) {
                error = "duplicate picture name " + r.Name;
                return false;
            }
    }
    int pageCount = 0;
    const std::vector<Placement> places = Pack(recipes, pageCount);

    // Draw in parallel; biggest first so the workers finish together.
    std::vector<cairo_surface_t*> pictures(recipes.size(), nullptr);
    std::vector<size_t> order(recipes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return static_cast<long>(recipes[a].W) * recipes[a].H > static_cast<long>(recipes[b].W) * recipes[b].H;
    });
    std::atomic<size_t> next{0};
    // Only ever set to true; a failed write does not stop the others and is reported at the end.
    std::atomic<bool> writeFailed{false};
    const auto worker = [&] {
        // The atomic counter hands each index to exactly one worker, so the pre-sized pictures
        // vector needs no lock: each slot has one writer. Draw functions run at the same time and
        // must not change shared state.
        for (size_t k = next++; k < order.size(); k = next++) {
            const size_t i = order[k];
            pictures[i] = Render(recipes[i]);
            if (recipes[i].OwnFile) {
                const std::string file = (fs::path(options.OutDir) / (recipes[i].Name + PictureExtension)).string();
                if (!WriteLossless(pictures[i], file)) writeFailed = true;
            }
        }
    };
    // The calling thread works too, so 2 starts one extra thread, and 0 or a negative value starts
    // none.
    const int threads = std::max(1, options.Threads);
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    std::vector<cairo_surface_t*> pages;
    for (int p = 0; p < pageCount; ++p) {
        cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, PageSize, PageHeight(recipes, places, p));
        cairo_t* cr = cairo_create(page);
        // SOURCE copies pixels with their alpha instead of blending. The rectangle limits the copy
        // to the picture, so the padding stays transparent.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        for (size_t i = 0; i < recipes.size(); ++i) {
            if (places[i].Page != p) continue;
            cairo_set_source_surface(cr, pictures[i], places[i].X, places[i].Y);
            cairo_rectangle(cr, places[i].X, places[i].Y, recipes[i].W, recipes[i].H);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        pages.push_back(page);
    }
    std::atomic<int> nextPage{0};
    const auto pageWorker = [&] {
        for (int p = nextPage++; p < pageCount; p = nextPage++) {
            const std::string file = (fs::path(options.OutDir) / ("page" + std::to_string(p) + PictureExtension)).string();
            if (!WriteLossless(pages[p], file)) writeFailed = true;
        }
    };
    // The old threads have been joined, as they must be before their objects are destroyed. The
    // next loop starts no more threads than there are pages; with no pages, pageWorker returns at
    // once.
    pool.clear();
    for (int t = 1; t < std::min(threads, pageCount); ++t) pool.emplace_back(pageWorker);
    pageWorker();
    for (std::thread& t : pool) t.join();

    std::ostringstream txt;
    txt << "# Lantern Hollow art atlas, drawn by lh_artgen.\n"
        << "# name page x y w h pivotX pivotY ppu [sliceLeft sliceRight sliceTop sliceBottom]\n"
        << "# page is a number (atlas/pageN.webp) or 'file' followed by the picture's own file.\n";
    for (size_t i = 0; i < recipes.size(); ++i) {
        const Recipe& r = recipes[i];
        txt << r.Name << ' ';
        // An own-file line has one field more than a packed one: the word file, its file name and
        // two zeros in place of page, x and y.
        if (r.OwnFile)
            txt << "file " << r.Name << PictureExtension << " 0 0";
        else
            txt << places[i].Page << ' ' << places[i].X << ' ' << places[i].Y;
        txt << ' ' << r.W << ' ' << r.H << ' ' << FormatNumber(r.PivotX) << ' ' << FormatNumber(r.PivotY) << ' '
            << FormatNumber(r.Ppu);
        if (r.Slices != std::array<int, 4>{})
            txt << ' ' << r.Slices[0] << ' ' << r.Slices[1] << ' ' << r.Slices[2] << ' ' << r.Slices[3];
        txt << '\n';
    }
    {
        std::ofstream f(fs::path(options.OutDir) / "atlas.txt", std::ios::binary | std::ios::trunc);
        f << txt.str();
        if (!f) writeFailed = true;
    }
    // The sheet draws from the rendered surfaces, so it has to come before they are destroyed.
    if (!options.ContactSheet.empty()) ContactSheet(recipes, pictures, options.ContactSheet, options.SheetOnly);
    for (cairo_surface_t* s : pictures) cairo_surface_destroy(s);
    for (cairo_surface_t* s : pages) cairo_surface_destroy(s);
    if (writeFailed) {
        error = "could not write every file into " + options.OutDir;
        return false;
    }
    return true;
}

}  // namespace lh::art
