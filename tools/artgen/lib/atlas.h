#pragma once
// Picture recipes and the atlas writer: renders every recipe, packs the small ones onto pages and
// writes page PNGs, own-file PNGs for the big ones, and atlas.txt.
#include <cairo.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace lh::art {

// Draws into a fresh transparent surface of the recipe's pixel size.
using DrawFn = std::function<void(cairo_t* cr, int w, int h)>;

struct Recipe {
    std::string Name;
    int W = 0, H = 0;
    double Ppu = 1.0;  // pixels per world unit
    double PivotX = 0.5, PivotY = 0.5;
    std::array<int, 4> Slices{};  // left right top bottom; all zero when not a sliced frame
    bool OwnFile = false;         // big pictures get their own PNG
    DrawFn Draw;
    bool Opaque = false;  // drawn without alpha (backgrounds): smaller, faster PNGs
};

// Recipe families, one source each.
void AddCardRecipes(std::vector<Recipe>& out);
void AddCharacterRecipes(std::vector<Recipe>& out);
void AddItemRecipes(std::vector<Recipe>& out);
void AddBackgroundRecipes(std::vector<Recipe>& out);
void AddUiRecipes(std::vector<Recipe>& out);
void AddServicesRecipes(std::vector<Recipe>& out);
void AddEffectRecipes(std::vector<Recipe>& out);
void AddEditorRecipes(std::vector<Recipe>& out);
void AddMapRecipes(std::vector<Recipe>& out);
void AddMenuRecipes(std::vector<Recipe>& out);
std::vector<Recipe> AllRecipes();

inline constexpr int PageSize = 4096;
// Pages are kept half height so several can be compressed at once.
inline constexpr int PageHeightLimit = 2048;
inline constexpr int PagePadding = 2;

struct Placement {
    int Page = -1;  // -1: own file
    int X = 0, Y = 0;
};

// Shelf packing by height; deterministic for a given recipe list.
std::vector<Placement> Pack(const std::vector<Recipe>& recipes, int& pageCount);

// Pictures are written as lossless WebP: the same pixels as a PNG in about 70 % of its bytes, and
// SDL_image reads them (through libwebp, which it links already).
inline constexpr const char* PictureExtension = ".webp";
// libwebp's lossless effort, 0 to 9: 6 is within 3 % of the smallest files at half the time of 9.
inline constexpr int LosslessEffort = 6;
// Writes a cairo image surface (premultiplied ARGB32, or RGB24) as a lossless WebP of straight RGBA.
bool WriteLossless(cairo_surface_t* surface, const std::string& file);

struct GenerateOptions {
    std::string OutDir;
    std::string ContactSheet;  // empty: none
    std::vector<std::string> SheetOnly;  // name prefixes the sheet keeps; empty: every picture
    int Threads = 2;
};

// Returns false and fills error on failure.
bool Generate(const GenerateOptions& options, std::string& error);

}  // namespace lh::art
