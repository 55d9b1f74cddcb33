// Sections: fonts and folders | font cache | emoji images | layout | compositing | entry points
#include "engine/gfx/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/mapped_file.h"

namespace lh {

// Surfaces are allocated by SDL and must go back through SDL_FreeSurface, which accepts null.
void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

namespace {

// ---- fonts and folders ----

enum FaceId {
    // The order carries meaning: within a family, adding 1 means bold and adding 2 means oblique.
    // FaceFor and Init compute with these offsets, and FaceFiles must list its names in the same
    // order.
    SansRegular, SansBold, SansOblique, SansBoldOblique,
    MonoRegular, MonoBold, MonoOblique, MonoBoldOblique,
    EmojiFace, FaceCount
};

constexpr const char* FaceFiles[FaceCount] = {
    "DejaVuSans.ttf",     "DejaVuSans-Bold.ttf",     "DejaVuSans-Oblique.ttf",     "DejaVuSans-BoldOblique.ttf",
    "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf",
    "NotoColorEmoji.ttf",
};

// The colour emoji font has one bitmap size; any size asks for the same strike.
constexpr int EmojiOpenSize = 109;

// Where Debian and most desktops keep fonts, most specific first.
std::vector<std::string> StandardFontFolders() {
    // The order here is the search order of FindFontFile, which puts the folders given to
    // AddFontFolder before these.
    std::vector<std::string> folders = {
        "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto", "/usr/share/fonts/truetype",
        "/usr/share/fonts", "/usr/local/share/fonts",
    };
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        folders.push_back(std::string(dataHome) + "/fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.push_back(std::string(home) + "/.local/share/fonts");
        folders.push_back(std::string(home) + "/.fonts");
    }
    if (const char* dirs = std::getenv("XDG_DATA_DIRS"); dirs && *dirs) {
        std::string_view rest(dirs);
        // Splits at colons and skips empty parts: "/a::/b" adds "/a/fonts" and "/b/fonts".
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            std::string_view one = rest.substr(0, colon);
            if (!one.empty()) folders.push_back(std::string(one) + "/fonts");
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return folders;
}

// Several faces can share one file: a missing bold points Bytes at its regular face and asks for
// the bold through Style.
struct FaceSource {
    int Bytes = -1;  // which file's bytes; -1 when the face is missing
    int Style = TTF_STYLE_NORMAL;  // synthesized bold or italic when the file is missing
};

struct FontKey {
    int Face;
    int Px;
    auto operator<=>(const FontKey&) const = default;
};

// LastUse holds the State clock at the last request; the lowest value is the first to be closed.
struct FontEntry {
    TTF_Font* Font = nullptr;
    uint64_t LastUse = 0;
};

struct EmojiImage {
    int W = 0, H = 0;
    std::vector<float> Premul;  // RGBA, premultiplied, row-major
};

// One instance serves the whole text system, and no lock guards it. Open fonts read straight from
// the mapped files, so a mapping must outlive each font opened on it.
struct State {
    bool Ready = false;
    bool TtfStarted = false;
    bool LoggedNotReady = false;
    std::vector<std::string> ExtraFolders;
    // Found at Init, mapped when a face is first asked for: most runs never touch the emoji font
    // or the monospace faces, and a mapping keeps only the pages FreeType reads.
    std::array<std::string, FaceCount> Paths;
    std::array<MappedFile, FaceCount> Bytes;
    std::array<FaceSource, FaceCount> Sources;
    std::map<FontKey, FontEntry> Fonts;
    uint64_t Clock = 0;
    // A nullopt entry is an answer too: it stops the same unsupported cluster from being tried
    // again for each label.
    std::map<std::string, std::optional<EmojiImage>, std::less<>> EmojiNative;  // nullopt: the font lacks it
    std::map<std::pair<std::string, int>, EmojiImage> EmojiScaled;
};

State& S() {
    static State state;
    return state;
}

// Takes the index of a file, which for a borrowed face differs from the face itself. The file is
// mapped on first use; when that fails the path is cleared, so later calls return null quietly.
const MappedFile* FaceBytes(int file) {
    State& s = S();
    MappedFile& bytes = s.Bytes[file];
    if (!bytes.IsOpen() && !s.Paths[file].empty()) {
        bytes = MappedFile(s.Paths[file]);
        if (!bytes.IsOpen()) {
            Debug::LogError("Could not read font " + s.Paths[file] + ": " + bytes.Error());
            s.Paths[file].clear();  // one error, then the face is missing
        }
    }
    return bytes.IsOpen() ? &bytes : nullptr;
}

// ---- font cache ----

constexpr size_t MaxOpenFonts = 48;

// Returns an open font for a face and pixel size, or null when the face has no file or cannot be
// opened. Don't hold the pointer across a request for another face or size, as that call may close
// it to make room.
TTF_Font* GetFont(int face, int px) {
    State& s = S();
    const FaceSource& src = s.Sources[face];
    if (src.Bytes < 0) return nullptr;
    // Done before the key is built, so all emoji requests share one cache entry.
    if (face == EmojiFace) px = EmojiOpenSize;
    FontKey key{face, px};
    ++s.Clock;
    if (auto it = s.Fonts.find(key); it != s.Fonts.end()) {
        it->second.LastUse = s.Clock;
        return it->second.Font;
    }
    // At the limit the font unused for longest is closed first. The scan is linear, but covers at
    // most 48 entries and runs only on a miss.
    if (s.Fonts.size() >= MaxOpenFonts) {
        auto oldest = s.Fonts.begin();
        for (auto it = s.Fonts.begin(); it != s.Fonts.end(); ++it)
            if (it->second.LastUse < oldest->second.LastUse) oldest = it;
        TTF_CloseFont(oldest->second.Font);
        s.Fonts.erase(oldest);
    }
    const MappedFile* bytes = FaceBytes(src.Bytes);
    if (!bytes) return nullptr;
    // SDL_RWFromConstMem does not copy, so the font keeps reading the mapping. The 1 passed when
    // opening hands the stream to SDL_ttf, which closes it with the font.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->Data(), static_cast<int>(bytes->Size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!font) {
        Debug::LogError(std::string("Could not open font ") + FaceFiles[face] + ": " + TTF_GetError());
        return nullptr;
    }
    if (src.Style != TTF_STYLE_NORMAL) TTF_SetFontStyle(font, src.Style);
    s.Fonts[key] = FontEntry{font, s.Clock};
    return font;
}

// Mono with bold and italic is 4 + 1 + 2 = 7, MonoBoldOblique.
int FaceFor(TextFace face, bool bold, bool italic) {
    int base = face == TextFace::Mono ? MonoRegular : SansRegular;
    return base + (bold ? 1 : 0) + (italic ? 2 : 0);
}

// A missing font or a failed measurement counts as no width, so layout goes on without the text.
float TextWidth(TTF_Font* font, const std::string& text) {
    if (!font || text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// ---- emoji images ----

// Straight-alpha ARGB8888 (what SDL_ttf hands back) into premultiplied floats.
EmojiImage ToPremul(SDL_Surface* surface) {
    EmojiImage img;
    img.W = surface->w;
    img.H = surface->h;
    img.Premul.resize(static_cast<size_t>(img.W) * img.H * 4);
    for (int y = 0; y < img.H; ++y) {
        // Rows are stepped by pitch and not by width, since SDL may pad them.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < img.W; ++x) {
            uint32_t p = row[x];
            float a = ((p >> 24) & 255) / 255.0f;
            float* d = &img.Premul[(static_cast<size_t>(y) * img.W + x) * 4];
            // Colour is multiplied by alpha so that Resize can average pixels without clear ones
            // bleeding their colour in. 0x80FF0000 becomes about (0.5, 0, 0, 0.5).
            d[0] = ((p >> 16) & 255) / 255.0f * a;
            d[1] = ((p >> 8) & 255) / 255.0f * a;
            d[2] = (p & 255) / 255.0f * a;
            d[3] = a;
        }
    }
    return img;
}

// Rendered once per cluster at the font's only size.
const EmojiImage* NativeEmoji(const std::string& cluster) {
    State& s = S();
    // A cluster found unsupported earlier has an empty entry and answers null here.
    if (auto it = s.EmojiNative.find(cluster); it != s.EmojiNative.end()) return it->second ? &*it->second : nullptr;
    std::optional<EmojiImage> img;
    TTF_Font* font = GetFont(EmojiFace, 0);
    size_t pos = 0;
    char32_t first = Utf8::Next(cluster, pos);
    // Only the first code point is checked; the joiners and selectors after it are left to the
    // rendering of the whole cluster.
    if (font && TTF_GlyphIsProvided32(font, first)) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, cluster.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface) {
            // ToPremul reads pixels as packed ARGB8888, so a surface in another format is treated
            // as no image.
            if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) img = ToPremul(surface);
            SDL_FreeSurface(surface);
        }
    }
    // Map nodes do not move when others are added, so the returned pointer stays good until
    // Shutdown clears the map.
    auto& slot = s.EmojiNative[cluster];
    slot = std::move(img);
    return slot ? &*slot : nullptr;
}

// Area-averaged resize: the bitmap is about 136 x 128 and lines are far smaller, and a box filter
// keeps the picture smooth where a nearest or bilinear pick would sparkle.
EmojiImage Resize(const EmojiImage& src, int w, int h) {
    EmojiImage out;
    out.W = w;
    out.H = h;
    out.Premul.assign(static_cast<size_t>(w) * h * 4, 0.0f);
    // Source pixels per output pixel. A 136x128 image reduced to 34x32 gives 4 and 4, so each
    // output pixel averages a 4x4 block.
    float sx = static_cast<float>(src.W) / w, sy = static_cast<float>(src.H) / h;
    for (int y = 0; y < h; ++y) {
        // The end is capped at the source height because the float product can land slightly past
        // it.
        float y0 = y * sy, y1 = std::min((y + 1) * sy, static_cast<float>(src.H));
        for (int x = 0; x < w; ++x) {
            float x0 = x * sx, x1 = std::min((x + 1) * sx, static_cast<float>(src.W));
            float acc[4] = {0, 0, 0, 0}, area = 0;
            for (int iy = static_cast<int>(y0); iy < src.H && iy < y1; ++iy) {
                // The share of this source row inside the box: for a box from 1.5 to 3, row 1
                // counts 0.5 and row 2 counts 1.
                float wy = std::min(y1, iy + 1.0f) - std::max(y0, static_cast<float>(iy));
                for (int ix = static_cast<int>(x0); ix < src.W && ix < x1; ++ix) {
                    float wx = std::min(x1, ix + 1.0f) - std::max(x0, static_cast<float>(ix));
                    float wgt = wx * wy;
                    const float* p = &src.Premul[(static_cast<size_t>(iy) * src.W + ix) * 4];
                    for (int c = 0; c < 4; ++c) acc[c] += p[c] * wgt;
                    area += wgt;
                }
            }
            float* d = &out.Premul[(static_cast<size_t>(y) * w + x) * 4];
            // Divides by the weight really gathered, so boxes cut off at the border are not
            // darkened.
            for (int c = 0; c < 4; ++c) d[c] = area > 0 ? acc[c] / area : 0;
        }
    }
    return out;
}

// Gives the cluster at a pixel height, or null when the font lacks it, so the caller can skip it.
const EmojiImage* ScaledEmoji(const std::string& cluster, int height) {
    const EmojiImage* native = NativeEmoji(cluster);
    if (!native || height <= 0) return nullptr;
    State& s = S();
    auto key = std::make_pair(cluster, height);
    if (auto it = s.EmojiScaled.find(key); it != s.EmojiScaled.end()) return &it->second;
    if (s.EmojiScaled.size() > 512) s.EmojiScaled.clear();
    // Keeps the proportions: 136x128 at height 32 is 34 wide. Very narrow results still get one
    // pixel.
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(native->W) * height / native->H)));
    return &s.EmojiScaled.emplace(key, Resize(*native, w, height)).first->second;
}

// ---- layout ----

enum class PieceKind { Text, Space, Emoji, Sprite };

// The smallest unit the layout places: a word or part of one, a stretch of spaces, an emoji or an
// icon. Sizes are in pixels, and X counts from the line's left edge before alignment.
struct Piece {
    PieceKind Kind = PieceKind::Text;
    // Points into the RichText the layout was made from, which must therefore outlive the layout;
    // Compose reads the style through it.
    const RichRun* Run = nullptr;
    std::string Text;
    int Face = SansRegular;
    int Px = 1;
    float Mono = 0;  // fixed advance per character in pixels; 0 is the font's own
    int FirstChar = 0, CharCount = 0;
    float X = 0, Width = 0;
    float Ascent = 0, Descent = 0, Skip = 0;  // descent positive, below the baseline
};

struct LaidLine {
    std::vector<Piece> Pieces;
    // Where the last piece that isn't a space ends. Alignment and overflow use this, so trailing
    // spaces don't shift a centred line.
    float InkWidth = 0;
    TextLine Info;
};

struct Layout {
    std::vector<LaidLine> Lines;
    float Width = 0, Height = 0;
    float FontSize = 0;
    // False when a word had to be split, a line is wider than the box or the lines are too tall
    // for it. LayoutFitted searches by this flag.
    bool Fits = true;
    int CharCount = 0;
    float BoxW = 0, BoxH = 0;  // pixels
};

// A zero or negative scale is read as 1, because LayoutFitted divides by the result.
float Ppu(const TextStyle& style) { return style.PixelsPerUnit > 0 ? style.PixelsPerUnit : 1.0f; }

void SetFontMetrics(Piece& p) {
    TTF_Font* font = GetFont(p.Face, p.Px);
    if (font) {
        p.Ascent = static_cast<float>(TTF_FontAscent(font));
        // SDL_ttf reports the descent as a negative number; the sign is turned so that ascent plus
        // descent is the full height.
        p.Descent = static_cast<float>(-TTF_FontDescent(font));
        p.Skip = static_cast<float>(TTF_FontLineSkip(font));
    } else {
        // Without a font the line still needs a height: 20 pixels split into 16 above the baseline
        // and 4 below.
        p.Ascent = p.Px * 0.8f;
        p.Descent = p.Px * 0.2f;
        p.Skip = static_cast<float>(p.Px);
    }
}

// Needs the ascent and descent in place first, as an emoji is scaled to their sum: a 136x128 image
// in a height of 32 is 34 wide. Sprites are skipped because MakePieces sets their width.
void MeasurePiece(Piece& p) {
    if (p.Kind == PieceKind::Sprite) return;
    if (p.Kind == PieceKind::Emoji) {
        const EmojiImage* img = NativeEmoji(p.Text);
        float h = p.Ascent + p.Descent;
        p.Width = img ? std::round(img->W * h / img->H) : 0;
        return;
    }
    p.Width = p.Mono > 0 ? p.Mono * p.CharCount : TextWidth(GetFont(p.Face, p.Px), p.Text);
}

// The first `chars` characters of a text piece and the rest, each measured.
std::pair<Piece, Piece> SplitPiece(const Piece& p, int chars) {
    // PrefixBytes keeps marks with the character they follow, so the cut does not part an accent
    // from its letter. "hello" cut at 2 gives "he" and "llo", whose FirstChar moves on by 2.
    size_t cut = Utf8::PrefixBytes(p.Text, chars);
    Piece head = p, tail = p;
    head.Text = p.Text.substr(0, cut);
    tail.Text = p.Text.substr(cut);
    head.CharCount = chars;
    tail.FirstChar = p.FirstChar + chars;
    tail.CharCount = p.CharCount - chars;
    MeasurePiece(head);
    MeasurePiece(tail);
    return {head, tail};
}

// Runs to pieces: words and spaces of text runs, emoji, sprites; line breaks as empty optionals.
std::vector<std::optional<Piece>> MakePieces(const TextStyle& style, const RichText& rich, float fontSize) {
    std::vector<std::optional<Piece>> pieces;
    float ppu = Ppu(style);
    // Sizes written in tags shrink along with the label. With a declared size of 40 tried at 20
    // the ratio is 0.5, so <size=20> comes out as 10.
    float ratio = style.FontSize > 0 ? fontSize / style.FontSize : 1.0f;
    float declared = style.FontSize > 0 ? style.FontSize : fontSize;
    for (const RichRun& run : rich.Runs) {
        if (run.Kind == RunKind::LineBreak) {
            pieces.emplace_back(std::nullopt);
            continue;
        }
        Piece base;
        base.Run = &run;
        float units = std::max(0.0f, run.Style.ResolveSize(declared)) * ratio;
        // Kept between 1 and 1000 so that no tag can ask the font library for a zero or enormous
        // size.
        base.Px = std::clamp(static_cast<int>(std::lround(units * ppu)), 1, 1000);
        base.Face = FaceFor(style.Face, style.Bold || run.Style.Bold, style.Italic || run.Style.Italic);
        // Em spacing follows the run's pixel size. Plain spacing is scaled as the text is: 10
        // units at ratio 0.5 and 2 pixels per unit are 10 pixels.
        if (run.Style.Mspace > 0)
            base.Mono = run.Style.MspaceEm ? run.Style.Mspace * base.Px : run.Style.Mspace * ratio * ppu;
        SetFontMetrics(base);
        if (run.Kind == RunKind::Sprite) {
            Piece p = base;
            p.Kind = PieceKind::Sprite;
            p.FirstChar = run.FirstChar;
            p.CharCount = 1;
            // The icon is a square of Px with a little air at the sides. The 0.88 above and 0.12
            // below the baseline make room for the whole square, and Compose places it with the
            // same 0.88.
            p.Width = std::round(p.Px * 1.05f);
            p.Ascent = std::max(p.Ascent, p.Px * 0.88f);
            p.Descent = std::max(p.Descent, p.Px * 0.12f);
            pieces.emplace_back(p);
            continue;
        }
        if (run.Kind == RunKind::Emoji) {
            Piece p = base;
            p.Kind = NativeEmoji(run.Text) ? PieceKind::Emoji : PieceKind::Text;  // no colour glyph: the face's own
            p.Text = run.Text;
            p.FirstChar = run.FirstChar;
            p.CharCount = 1;
            MeasurePiece(p);
            pieces.emplace_back(p);
            continue;
        }
        // Text: words and runs of spaces, in order.
        std::string_view text = run.Text;
        // Only the plain space separates words; a tab stays inside its word. "a  b" yields "a",
        // two spaces as one piece, and "b".
        size_t pos = 0;
        int charIndex = run.FirstChar;
        while (pos < text.size()) {
            bool space = text[pos] == ' ';
            size_t end = pos;
            while (end < text.size() && (text[end] == ' ') == space) ++end;
            Piece p = base;
            p.Kind = space ? PieceKind::Space : PieceKind::Text;
            p.Text = std::string(text.substr(pos, end - pos));
            p.FirstChar = charIndex;
            // Each space is one byte and one character. Words need the real count, since a letter
            // may take several bytes and combining marks count as none.
            p.CharCount = space ? static_cast<int>(end - pos) : CountVisibleCharacters(p.Text, Markup::Plain);
            charIndex += p.CharCount;
            MeasurePiece(p);
            pieces.emplace_back(std::move(p));
            pos = end;
        }
    }
    return pieces;
}

// Breaks lines greedily from left to right, in pixels. Lines are stacked from 0 downwards first,
// and the box alignment is added at the end, when the total height is known.
Layout DoLayout(const TextStyle& style, const RichText& rich, float fontSize) {
    Layout out;
    float ppu = Ppu(style);
    out.FontSize = fontSize;
    out.CharCount = rich.CharCount;
    out.BoxW = std::max(0.0f, style.BoxWidth * ppu);
    out.BoxH = std::max(0.0f, style.BoxHeight * ppu);
    const bool wrapping = style.Wrap == TextWrap::Wrap && out.BoxW > 0;
    // The small allowance stops rounding in summed widths from wrapping a line that fits exactly.
    const float maxW = out.BoxW + 0.01f;

    auto pieces = MakePieces(style, rich, fontSize);
    // Stands in for the label's own font on lines that have no pieces, so an empty line still has
    // height.
    Piece basePiece;
    basePiece.Px = std::clamp(static_cast<int>(std::lround(fontSize * ppu)), 1, 1000);
    basePiece.Face = FaceFor(style.Face, style.Bold, style.Italic);
    SetFontMetrics(basePiece);

    LaidLine cur;
    float x = 0;
    // Carries the character index across line breaks, so an empty line also reports the right
    // FirstChar.
    int nextChar = 0;
    // Spaces alone don't count as content: wrapping after them would leave a blank line above the
    // word.
    auto hasInk = [&] {
        for (const Piece& p : cur.Pieces)
            if (p.Kind != PieceKind::Space) return true;
        return false;
    };
    auto place = [&](Piece p) {
        p.X = x;
        x += p.Width;
        // InkWidth jumps to the end of each visible piece, so spaces between words are included
        // and those after the last word are not.
        if (p.Kind != PieceKind::Space) cur.InkWidth = x;
        nextChar = p.FirstChar + p.CharCount;
        cur.Pieces.push_back(std::move(p));
    };
    auto finish = [&] {
        TextLine& info = cur.Info;
        float ascent = 0, descent = 0, skip = 0;
        if (cur.Pieces.empty()) {
            ascent = basePiece.Ascent;
            descent = basePiece.Descent;
            skip = basePiece.Skip;
        }
        for (const Piece& p : cur.Pieces) {
            ascent = std::max(ascent, p.Ascent);
            descent = std::max(descent, p.Descent);
            skip = std::max(skip, p.Skip);
        }
        // Keeps the spare height below from going negative when pieces with different ascents and
        // descents share the line.
        skip = std::max(skip, ascent + descent);
        info.Top = out.Height;
        info.Height = skip * std::max(0.0f, style.LineSpacing);
        // The spare height is split above and below the text: ascent 30, descent 10 and skip 50
        // put the baseline 35 below the top. LineSpacing changes the distance to the next line,
        // not this offset.
        info.Baseline = info.Top + ascent + (skip - ascent - descent) / 2;
        info.Width = cur.InkWidth;
        info.FirstChar = cur.Pieces.empty() ? nextChar : cur.Pieces.front().FirstChar;
        info.CharCount = nextChar - info.FirstChar;
        out.Height += info.Height;
        out.Width = std::max(out.Width, cur.InkWidth);
        out.Lines.push_back(std::move(cur));
        // A moved-from line has no dependable content, so a new one is started.
        cur = LaidLine();
        x = 0;
    };

    for (size_t i = 0; i < pieces.size();) {
        if (!pieces[i]) {
            finish();
            ++i;
            continue;
        }
        // Spaces are placed even past the box edge. They hang at the end of the old line, so the
        // wrapped word starts flush on the next one.
        if (pieces[i]->Kind == PieceKind::Space) {
            place(*pieces[i]);
            ++i;
            continue;
        }
        // A word is all the pieces up to the next space or break, whatever their style. Colouring
        // half a word or putting an emoji against it creates no place to wrap.
        size_t j = i;
        float wordWidth = 0;
        while (j < pieces.size() && pieces[j] && pieces[j]->Kind != PieceKind::Space) wordWidth += pieces[j++]->Width;
        if (wrapping && x + wordWidth > maxW && hasInk()) finish();
        for (; i < j; ++i) {
            Piece p = *pieces[i];
            // A word wider than the whole box breaks between characters.
            while (wrapping && x + p.Width > maxW) {
                // Counts how many leading characters still fit, leaving at least one for the tail.
                // Each try measures the whole prefix. Emoji and sprites cannot be split and stay
                // at 0.
                int fit = 0;
                if (p.Kind == PieceKind::Text)
                    while (fit + 1 < p.CharCount && x + SplitPiece(p, fit + 1).first.Width <= maxW) ++fit;
                // Nothing fits beside what is already there, so the same piece is tried again on a
                // fresh line.
                if (fit == 0 && hasInk()) {
                    finish();
                    continue;
                }
                if (fit == 0) break;  // one character wider than the box: it goes alone
                auto [head, tail] = SplitPiece(p, fit);
                place(std::move(head));
                finish();
                // A split word counts as not fitting, which makes auto-size prefer a smaller font
                // that keeps words whole.
                out.Fits = false;
                p = std::move(tail);
            }
            place(std::move(p));
        }
    }
    // Also closes the last line, so empty text still yields one line with a height.
    finish();

    // Alignment inside the box; a zero-size box is a point the text hangs from.
    float offsetY = style.Vertical == VAlign::Top ? 0 : style.Vertical == VAlign::Middle ? (out.BoxH - out.Height) / 2 : out.BoxH - out.Height;
    // Whole pixels keep all lines on the same grid. Text taller than the box gives a negative
    // offset: 60 in a box of 40, centred, starts at -10.
    offsetY = std::floor(offsetY);
    for (LaidLine& line : out.Lines) {
        float w = line.Info.Width;
        float lx = style.Horizontal == HAlign::Left ? 0 : style.Horizontal == HAlign::Center ? (out.BoxW - w) / 2 : out.BoxW - w;
        line.Info.X = std::floor(lx);
        line.Info.Top += offsetY;
        line.Info.Baseline = std::round(line.Info.Baseline + offsetY);
        // Catches lines that were not wrapped, or a single character wider than the box.
        if (out.BoxW > 0 && w > maxW) out.Fits = false;
    }
    if (out.BoxH > 0 && out.Height > out.BoxH + 0.01f) out.Fits = false;
    return out;
}

Layout LayoutFitted(const TextStyle& style, const RichText& rich) {
    if (style.Fit != TextFit::AutoSize) return DoLayout(style, rich, style.FontSize);
    float ppu = Ppu(style);
    // Takes the smaller of the two limits, so a swapped minimum and maximum still work, and keeps
    // the size above zero.
    float lo = std::max(0.01f, std::min(style.MinFontSize, style.MaxFontSize));
    float hi = std::max(style.MinFontSize, style.MaxFontSize);
    // The largest size is tried first; text that fits there needs no search.
    Layout best = DoLayout(style, rich, hi);
    if (best.Fits) return best;
    // Largest whole pixel size that fits, never below the minimum.
    int loPx = static_cast<int>(std::ceil(lo * ppu - 1e-3f)), hiPx = static_cast<int>(std::floor(hi * ppu + 1e-3f));
    std::optional<Layout> found;
    // A binary search, which takes it that text fitting at one size also fits at smaller ones.
    // From 10 to 40 it tries 25 first, then 33 if that fits or 17 if not.
    while (loPx <= hiPx) {
        int mid = (loPx + hiPx) / 2;
        Layout l = DoLayout(style, rich, std::max(lo, mid / ppu));
        if (l.Fits) {
            found = std::move(l);
            loPx = mid + 1;
        } else {
            hiPx = mid - 1;
        }
    }
    // When no size fits, the minimum is used and the result may overflow, with Fits telling the
    // caller.
    return found ? std::move(*found) : DoLayout(style, rich, lo);
}

TextMetrics ToMetrics(const Layout& l) {
    TextMetrics m;
    m.Width = l.Width;
    m.Height = l.Height;
    m.FontSize = l.FontSize;
    m.Fits = l.Fits;
    m.CharCount = l.CharCount;
    // Lines are copied one for one and in order; Compose pairs them with the layout's lines by
    // index.
    for (const LaidLine& line : l.Lines) m.Lines.push_back(line.Info);
    return m;
}

// ---- compositing ----

struct Canvas {
    int W = 0, H = 0;
    std::vector<float> Px;  // premultiplied RGBA
    float* At(int x, int y) { return &Px[(static_cast<size_t>(y) * W + x) * 4]; }
    // Puts a premultiplied colour on top of the pixel: half-clear over half-clear gives alpha 0.5
    // + 0.5 * 0.5 = 0.75. Points outside the canvas are ignored, whereas At does no check.
    void Over(int x, int y, const float* c) {
        if (x < 0 || y < 0 || x >= W || y >= H || c[3] <= 0) return;
        float* d = At(x, y);
        float k = 1 - c[3];
        for (int i = 0; i < 4; ++i) d[i] = c[i] + d[i] * k;
    }
};

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The line's gradient at a pixel row.
Color GradientAt(const TextStyle& style, const TextLine& line, float y) {
    // The gradient restarts on each line, from 0 at its top to 1 at its bottom. A line of no
    // height takes the top colour.
    float t = line.Height > 0 ? Clamp01((y - line.Top) / line.Height) : 0;
    return Color::Lerp(style.GradientTop, style.GradientBottom, t);
}

struct GlyphOp {
    SurfacePtr Coverage;  // white glyphs from SDL_ttf; alpha is coverage
    int X = 0, Y = 0;
    Color Tint;
    // Points into the lines of the result's metrics, so that list must not grow or move while
    // operations are pending.
    const TextLine* Line = nullptr;
};
struct EmojiOp {
    const EmojiImage* Image = nullptr;
    int X = 0, Y = 0;
    // Emoji keep their own colours; only the opacity of the tint reaches them.
    float Alpha = 1;
};
struct BarOp {
    int X = 0, Y = 0, W = 0, H = 0;
    Color Tint;
    const TextLine* Line = nullptr;
};

// A mask grown by `radius` pixels with a soft rim, for outlines.
std::vector<float> Dilate(const Canvas& c, float radius) {
    std::vector<float> out(static_cast<size_t>(c.W) * c.H, 0.0f);
    int r = static_cast<int>(std::ceil(radius));
    struct Tap {
        int Dx, Dy;
        float W;
    };
    std::vector<Tap> taps;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // Full weight inside the radius, fading over about one pixel at the rim. With radius
            // 2, distance 1 weighs 1, distance 2 weighs 0.5 and 2.5 or more is dropped.
            float w = Clamp01(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)));
            if (w > 0) taps.push_back({dx, dy, w});
        }
    // Each covered pixel spreads its coverage over the taps (the same maximum as gathering at
    // every pixel, but most of a label's pixels are empty and cost nothing).
    for (int sy = 0; sy < c.H; ++sy)
        for (int sx = 0; sx < c.W; ++sx) {
            float a = c.Px[(static_cast<size_t>(sy) * c.W + sx) * 4 + 3];
            if (a <= 0) continue;
            for (const Tap& t : taps) {
                int x = sx - t.Dx, y = sy - t.Dy;
                if (x < 0 || y < 0 || x >= c.W || y >= c.H) continue;
                float& m = out[static_cast<size_t>(y) * c.W + x];
                // The maximum, not the sum, so neighbouring pixels don't pile up into a hard edge.
                m = std::max(m, a * t.W);
            }
        }
    return out;
}

// Puts `mask` in `color` beneath the canvas, shifted by (dx, dy).
void UnderlayMask(Canvas& c, const std::vector<float>& mask, Color color, int dx, int dy) {
    for (int y = 0; y < c.H; ++y)
        for (int x = 0; x < c.W; ++x) {
            int sx = x - dx, sy = y - dy;
            float m = (sx < 0 || sy < 0 || sx >= c.W || sy >= c.H) ? 0 : mask[static_cast<size_t>(sy) * c.W + sx];
            float a = m * color.a;
            if (a <= 0) continue;
            float* d = c.At(x, y);
            // Only the part the canvas leaves uncovered is filled, which puts the colour behind
            // what is drawn. Over a pixel of alpha 0.25, a full mask in an opaque colour adds
            // 0.75.
            float k = 1 - d[3];
            d[0] += color.r * a * k;
            d[1] += color.g * a * k;
            d[2] += color.b * a * k;
            d[3] += a * k;
        }
}

// Works in three steps: gather drawing operations and their bounds in layout coordinates, size a
// canvas from the bounds, then paint and convert it. The canvas can't be allocated earlier,
// because outline, shadow and hidden characters all change its extent.
RenderedText Compose(const TextStyle& style, const Layout& layout) {
    RenderedText out;
    out.Metrics = ToMetrics(layout);
    const int maxVisible = style.MaxVisibleCharacters < 0 ? std::numeric_limits<int>::max() : style.MaxVisibleCharacters;
    std::vector<GlyphOp> glyphs;
    std::vector<EmojiOp> emoji;
    std::vector<BarOp> bars;
    // Starts inside out, so the first grow sets all four edges; if nothing grows it, the check
    // after the loop sees an empty area.
    int minX = std::numeric_limits<int>::max(), minY = minX, maxX = std::numeric_limits<int>::min(), maxY = maxX;
    auto grow = [&](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0) return;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x + w);
        maxY = std::max(maxY, y + h);
    };

    for (size_t li = 0; li < layout.Lines.size(); ++li) {
        const LaidLine& line = layout.Lines[li];
        const TextLine& info = out.Metrics.Lines[li];
        // Trailing spaces are not drawn: a struck-through line stops at its last word.
        for (const Piece& p : line.Pieces) {
            // Pieces run in character order, so the rest of the line is hidden too.
            if (p.FirstChar >= maxVisible) break;
            if (p.Kind == PieceKind::Space && p.X >= line.InkWidth) break;
            int shown = std::min(p.CharCount, maxVisible - p.FirstChar);
            int px = static_cast<int>(info.X + p.X);
            int baseline = static_cast<int>(info.Baseline);
            const RichStyle& rs = p.Run->Style;
            // A colour tag replaces the label's colour, but its alpha is multiplied by the
            // label's, so fading the label fades tagged words as well.
            Color tint = rs.HasColor ? Color(rs.Tint.r, rs.Tint.g, rs.Tint.b, rs.Tint.a * style.Tint.a) : style.Tint;
            float shownWidth = p.Width;
            if (p.Kind == PieceKind::Sprite) {
                int side = p.Px;
                // Centres the square in its wider advance: 40 in 42 moves it 1 pixel right. The
                // position is in layout coordinates until the end of the function.
                SpritePlacement sp{p.Run->SpriteIndex, p.FirstChar, px + static_cast<int>((p.Width - side) / 2),
                                   baseline - static_cast<int>(std::lround(side * 0.88f)), side, side};
                grow(sp.X, sp.Y, sp.W, sp.H);
                out.Sprites.push_back(sp);
            } else if (p.Kind == PieceKind::Emoji) {
                int h = static_cast<int>(p.Ascent + p.Descent);
                if (const EmojiImage* img = ScaledEmoji(p.Text, h)) {
                    EmojiOp op{img, px, baseline - static_cast<int>(p.Ascent), tint.a};
                    grow(op.X, op.Y, img->W, img->H);
                    emoji.push_back(op);
                }
            } else if (p.Kind == PieceKind::Text) {
                TTF_Font* font = GetFont(p.Face, p.Px);
                if (!font) continue;
                // Only the shown part is drawn, at the place the full text was given, so words
                // don't jump to another line while characters appear.
                Piece part = shown < p.CharCount ? SplitPiece(p, shown).first : p;
                shownWidth = part.Width;
                // Monospace draws each character centred in its own cell.
                std::vector<std::pair<std::string, float>> cells;
                if (p.Mono > 0) {
                    for (int c = 0; c < shown; ++c) {
                        size_t a = Utf8::PrefixBytes(part.Text, c), b = Utf8::PrefixBytes(part.Text, c + 1);
                        std::string ch = part.Text.substr(a, b - a);
                        // A glyph 12 wide in a cell of 20 is moved 4 pixels right of the cell's
                        // start.
                        cells.emplace_back(ch, c * p.Mono + (p.Mono - TextWidth(font, ch)) / 2);
                    }
                } else {
                    cells.emplace_back(part.Text, 0.0f);
                }
                for (auto& [txt, cx] : cells) {
                    if (txt.empty()) continue;
                    // Rendered in white so that only its alpha matters; the colour and gradient
                    // come in when painting.
                    SDL_Surface* s = TTF_RenderUTF8_Blended(font, txt.c_str(), SDL_Color{255, 255, 255, 255});
                    if (!s) continue;
                    GlyphOp op{SurfacePtr(s), px + static_cast<int>(std::lround(cx)), baseline - TTF_FontAscent(font), tint, &info};
                    grow(op.X, op.Y, s->w, s->h);
                    glyphs.push_back(std::move(op));
                }
            } else {
                shownWidth = p.Mono > 0 ? p.Mono * shown : SplitPiece(p, shown).first.Width;
            }
            if (rs.Strike && p.Kind != PieceKind::Sprite) {
                // At 40 pixels the bar is 3 thick and starts 13 above the baseline.
                int thick = std::max(1, static_cast<int>(std::lround(p.Px * 0.07f)));
                BarOp bar{px, baseline - static_cast<int>(std::lround(p.Px * 0.3f)) - thick / 2,
                          static_cast<int>(std::ceil(shownWidth)), thick, tint, &info};
                if (p.Kind == PieceKind::Space && p.X + p.Width > line.InkWidth)
                    bar.W = static_cast<int>(std::ceil(line.InkWidth - p.X));  // spaces before a wrap
                grow(bar.X, bar.Y, bar.W, bar.H);
                bars.push_back(bar);
            }
        }
    }
    // With nothing to draw, the result has metrics but no surface.
    if (minX >= maxX || minY >= maxY) return out;

    float ppu = Ppu(style);
    float outline = std::max(0.0f, style.OutlineWidth * ppu);
    int shadowX = static_cast<int>(std::lround(style.ShadowOffset.x * ppu));
    int shadowY = static_cast<int>(std::lround(style.ShadowOffset.y * ppu));
    bool shadow = (shadowX != 0 || shadowY != 0) && style.ShadowColor.a > 0;
    // The extra pixel leaves room for the outline's soft rim.
    int pad = outline > 0 ? static_cast<int>(std::ceil(outline)) + 1 : 0;
    // The shadow widens the canvas only on the side it falls: an offset of 4 to the right adds 4
    // there and nothing on the left.
    int left = minX - pad - (shadow ? std::max(0, -shadowX) : 0);
    int top = minY - pad - (shadow ? std::max(0, -shadowY) : 0);
    int right = maxX + pad + (shadow ? std::max(0, shadowX) : 0);
    int bottom = maxY + pad + (shadow ? std::max(0, shadowY) : 0);

    Canvas canvas;
    canvas.W = right - left;
    canvas.H = bottom - top;
    // Multiplied in 64 bits, since the product could overflow an int. At four floats a pixel the
    // limit already means 1 GiB.
    if (static_cast<long long>(canvas.W) * canvas.H > 64LL * 1024 * 1024) {
        Debug::LogError("Text too large to render: " + std::to_string(canvas.W) + "x" + std::to_string(canvas.H));
        return out;
    }
    canvas.Px.assign(static_cast<size_t>(canvas.W) * canvas.H * 4, 0.0f);
    // White leaves a colour unchanged when multiplied, so two white ends let the per-row work be
    // skipped.
    const bool gradient = style.GradientTop != Color::White() || style.GradientBottom != Color::White();

    for (const GlyphOp& g : glyphs) {
        SDL_Surface* s = g.Coverage.get();
        for (int y = 0; y < s->h; ++y) {
            int cy = g.Y - top + y;
            // The gradient is asked for in layout coordinates, as the line's Top is; only the
            // target row is shifted by top.
            Color c = gradient ? Mul(g.Tint, GradientAt(style, *g.Line, static_cast<float>(g.Y + y))) : g.Tint;
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                float a = ((row[x] >> 24) & 255) / 255.0f * c.a;
                float px[4] = {c.r * a, c.g * a, c.b * a, a};
                canvas.Over(g.X - left + x, cy, px);
            }
        }
    }
    for (const BarOp& b : bars)
        for (int y = 0; y < b.H; ++y) {
            Color c = gradient ? Mul(b.Tint, GradientAt(style, *b.Line, static_cast<float>(b.Y + y))) : b.Tint;
            float px[4] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
            for (int x = 0; x < b.W; ++x) canvas.Over(b.X - left + x, b.Y - top + y, px);
        }
    for (const EmojiOp& e : emoji)
        for (int y = 0; y < e.Image->H; ++y)
            for (int x = 0; x < e.Image->W; ++x) {
                const float* src = &e.Image->Premul[(static_cast<size_t>(y) * e.Image->W + x) * 4];
                // The pixels are premultiplied, so fading scales all four channels.
                float px[4] = {src[0] * e.Alpha, src[1] * e.Alpha, src[2] * e.Alpha, src[3] * e.Alpha};
                canvas.Over(e.X - left + x, e.Y - top + y, px);
            }

    // The outline must come before the shadow: the shadow takes its shape from the canvas, outline
    // included, and then goes beneath both.
    if (outline > 0 && style.OutlineColor.a > 0) UnderlayMask(canvas, Dilate(canvas, outline), style.OutlineColor, 0, 0);
    if (shadow) {
        // A copy of the alpha is needed, because UnderlayMask changes the canvas while it reads
        // the shifted mask.
        std::vector<float> mask(static_cast<size_t>(canvas.W) * canvas.H);
        for (size_t i = 0; i < mask.size(); ++i) mask[i] = canvas.Px[i * 4 + 3];
        UnderlayMask(canvas, mask, style.ShadowColor, shadowX, shadowY);
    }

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, canvas.W, canvas.H, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Debug::LogError(std::string("Could not create a text surface: ") + SDL_GetError());
        return out;
    }
    for (int y = 0; y < canvas.H; ++y) {
        uint8_t* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < canvas.W; ++x) {
            const float* p = canvas.At(x, y);
            // The surface wants straight alpha, so colour is divided by alpha again: 0.25 at alpha
            // 0.5 becomes 0.5, stored as 128. Clear pixels are written as zero to avoid dividing
            // by it.
            float a = std::min(1.0f, p[3]);
            auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
            row[x * 4 + 0] = a > 0 ? to8(p[0] / a) : 0;
            row[x * 4 + 1] = a > 0 ? to8(p[1] / a) : 0;
            row[x * 4 + 2] = a > 0 ? to8(p[2] / a) : 0;
            row[x * 4 + 3] = to8(a);
        }
    }
    out.Surface.reset(surface);
    out.Width = canvas.W;
    out.Height = canvas.H;
    // Where the surface's corner lies relative to the text box; it can be negative when an outline
    // or overflowing text reaches beyond the box.
    out.OffsetX = left;
    out.OffsetY = top;
    // Icons move from layout coordinates to the surface's own, so they line up with its pixels.
    for (SpritePlacement& sp : out.Sprites) {
        sp.X -= left;
        sp.Y -= top;
    }
    return out;
}

// Logs the first early call only; a successful Init clears the flag.
bool CheckReady() {
    State& s = S();
    if (s.Ready) return true;
    if (!s.LoggedNotReady) {
        Debug::LogError("Text drawn before the text system started; it stays empty");
        s.LoggedNotReady = true;
    }
    return false;
}

}  // namespace

// ---- entry points ----

bool TextSystem::Init() {
    State& s = S();
    if (s.Ready) return true;
    // Kept apart from Ready so that an Init that failed for lack of a font can be called again
    // without starting SDL_ttf twice.
    if (!s.TtfStarted) {
        if (TTF_Init() != 0) {
            Debug::LogError(std::string("Could not start SDL_ttf: ") + TTF_GetError());
            return false;
        }
        s.TtfStarted = true;
    }
    // Only paths are looked up here; FaceBytes maps a file when its face is first used.
    for (int f = 0; f < FaceCount; ++f) {
        s.Sources[f] = FaceSource{};
        s.Paths[f] = FindFontFile(FaceFiles[f]);
        if (!s.Paths[f].empty()) s.Sources[f].Bytes = f;
    }
    // The one face that must exist, as every other text face can fall back to it.
    if (s.Sources[SansRegular].Bytes < 0) {
        Debug::LogError("Font DejaVuSans.ttf not found in any font folder: text stays empty");
        return false;
    }
    if (s.Sources[EmojiFace].Bytes < 0) Debug::LogError("Font NotoColorEmoji.ttf not found: emoji use the text face");
    // A missing variant borrows its neighbour and lets FreeType synthesize the difference.
    for (int f = SansRegular; f <= MonoBoldOblique; ++f) {
        if (s.Sources[f].Bytes >= 0) continue;
        // Faces are visited in order, so a family's regular face is settled before its variants
        // borrow from it. A missing MonoBoldOblique has variant 3 and takes MonoRegular with both
        // bold and italic; if the mono file is missing too, the bytes come from SansRegular.
        int family = f >= MonoRegular ? MonoRegular : SansRegular;
        int variant = f - family;
        int borrow = s.Sources[family].Bytes >= 0 ? family : SansRegular;
        s.Sources[f] = FaceSource{s.Sources[borrow].Bytes,
                                  ((variant & 1) ? TTF_STYLE_BOLD : 0) | ((variant & 2) ? TTF_STYLE_ITALIC : 0)};
    }
    s.Ready = true;
    s.LoggedNotReady = false;
    return true;
}

// Fonts are closed before their mappings are released and before SDL_ttf quits, as they depend on
// both. Added font folders are kept for a later Init.
void TextSystem::Shutdown() {
    State& s = S();
    for (auto& [key, entry] : s.Fonts) TTF_CloseFont(entry.Font);
    s.Fonts.clear();
    s.EmojiNative.clear();
    s.EmojiScaled.clear();
    for (auto& bytes : s.Bytes) bytes = MappedFile();
    if (s.TtfStarted) TTF_Quit();
    s.TtfStarted = false;
    s.Ready = false;
}

bool TextSystem::IsReady() { return S().Ready; }

// Call it before Init to affect the faces, because Init does the searching and returns early once
// the system is ready.
void TextSystem::AddFontFolder(std::string folder) { S().ExtraFolders.push_back(std::move(folder)); }

// Looks directly in all folders first and only then walks their subfolders, so a plain hit in a
// late folder beats a nested one in an early folder. Returns an empty string when nothing is
// found.
std::string TextSystem::FindFontFile(std::string_view fileName) {
    namespace fs = std::filesystem;
    std::vector<std::string> folders = S().ExtraFolders;
    for (auto& f : StandardFontFolders()) folders.push_back(std::move(f));
    // The overloads taking an error code report a missing or unreadable folder here and don't
    // throw.
    std::error_code ec;
    for (const std::string& folder : folders) {
        fs::path direct = fs::path(folder) / fileName;
        if (fs::is_regular_file(direct, ec)) return direct.string();
    }
    // Some systems file fonts in deeper folders of their own.
    for (const std::string& folder : folders) {
        if (!fs::is_directory(folder, ec)) continue;
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path().string();
        }
        ec.clear();
    }
    return {};
}

// Uses the same parsing and fitting as Render, so both agree on sizes and line breaks.
// MaxVisibleCharacters plays no part: the measure is that of the full text.
TextMetrics TextSystem::Measure(const TextStyle& style) {
    if (!CheckReady()) return {};
    RichText rich = ParseRichText(style.Text, style.Markup);
    return ToMetrics(LayoutFitted(style, rich));
}

RenderedText TextSystem::Render(const TextStyle& style) {
    if (!CheckReady()) return {};
    // Has to stay alive until Compose returns, because the layout's pieces point at its runs.
    RichText rich = ParseRichText(style.Text, style.Markup);
    return Compose(style, LayoutFitted(style, rich));
}

// Renders again only when some part of the style differs from the last one. The reference is to
// the cache's own result, which the next different style overwrites; the version goes up each time
// that happens.
const RenderedText& TextCache::Get(const TextStyle& style) {
    if (!_valid || !(style == _style)) {
        _style = style;
        _result = TextSystem::Render(style);
        _valid = true;
        ++_version;
    }
    return _result;
}

}  // namespace lh
