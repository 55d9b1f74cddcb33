#pragma once
// Text layout and rendering on SDL_ttf: a label's description in, an RGBA surface out. The
// drawing module uploads the surface to a texture and draws the inline icons where the result
// says; nothing here needs a window or a renderer.
//
// Units: everything in a TextStyle is in the label's units; PixelsPerUnit turns them into
// surface pixels (a world-space label renders at its on-screen size and stays crisp).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/gfx/richtext.h"

struct SDL_Surface;

namespace lh {

enum class TextFace { Sans, Mono };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class TextWrap { Wrap, NoWrap };
enum class TextFit { Overflow, AutoSize };  // AutoSize shrinks between MinFontSize and MaxFontSize

struct TextStyle {
    std::string Text;
    lh::Markup Markup = lh::Markup::Rich;
    TextFace Face = TextFace::Sans;
    bool Bold = false;
    bool Italic = false;
    float FontSize = 36;
    Color Tint = Color::White();  // runs without a colour tag; its alpha applies to every run
    // A vertical colour gradient multiplied over each line (top to bottom); off when both are white.
    Color GradientTop = Color::White();
    Color GradientBottom = Color::White();
    HAlign Horizontal = HAlign::Left;
    VAlign Vertical = VAlign::Top;
    // The box the text is laid out in. A width of 0 means no wrapping width: the box is then a
    // point and the alignment says which side of the point the text sits on. Same for height.
    float BoxWidth = 0;
    float BoxHeight = 0;
    TextWrap Wrap = TextWrap::Wrap;
    TextFit Fit = TextFit::Overflow;
    float MinFontSize = 10;
    float MaxFontSize = 72;
    float LineSpacing = 1;  // multiplies the face's natural line height
    float OutlineWidth = 0;
    Color OutlineColor = Color::Black();
    Vec2 ShadowOffset{0, 0};  // +x right, +y down; no shadow when zero
    Color ShadowColor{0, 0, 0, 0.5f};
    int MaxVisibleCharacters = -1;  // -1 shows all; the layout stays as if all were shown
    float PixelsPerUnit = 1;

    bool operator==(const TextStyle&) const = default;
};

struct TextLine {
    float Top = 0;       // pixels from the box's top edge
    float Baseline = 0;  // pixels from the box's top edge
    float Height = 0;    // line advance in pixels
    float X = 0;         // left edge of the line's ink run, pixels from the box's left edge
    float Width = 0;     // pixels, trailing spaces left out
    int FirstChar = 0;
    int CharCount = 0;
};

struct TextMetrics {
    float Width = 0;     // pixels of the widest line
    float Height = 0;    // pixels of all lines
    float FontSize = 0;  // the size used, in label units (differs from FontSize when auto-sized)
    bool Fits = true;    // inside the box without breaking a word
    int CharCount = 0;   // visible characters of the whole text
    std::vector<TextLine> Lines;
};

struct SpritePlacement {
    int SpriteIndex = 0;
    int CharIndex = 0;
    int X = 0, Y = 0, W = 0, H = 0;  // within the surface, pixels
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RenderedText {
    SurfacePtr Surface;  // RGBA32, straight alpha; null for text with nothing to draw
    int Width = 0, Height = 0;
    // Where the surface's top-left lies relative to the box's top-left, in pixels: place the
    // surface at box + offset. Negative when the outline, the shadow or overflowing text spill.
    int OffsetX = 0, OffsetY = 0;
    TextMetrics Metrics;  // line positions are relative to the box, like the offset
    std::vector<SpritePlacement> Sprites;
};

namespace TextSystem {
// Starts SDL_ttf and finds the fonts. Text rendered before (or after a failed start) is empty,
// with an error logged once.
bool Init();
void Shutdown();
bool IsReady();
// Folders searched before the system font folders (the packaged resources, for example).
void AddFontFolder(std::string folder);
// The full path of a font file found by name in the font folders; empty when none has it.
std::string FindFontFile(std::string_view fileName);

TextMetrics Measure(const TextStyle& style);
RenderedText Render(const TextStyle& style);
}  // namespace TextSystem

// A label's cached rendering: re-rendered only when the description changes.
class TextCache {
public:
    const RenderedText& Get(const TextStyle& style);
    // Forgets the result, so the next Get renders (fonts changed, system restarted).
    void Invalidate() { _valid = false; }
    // Bumped on every re-render: the drawing module re-uploads its texture when it moves.
    int Version() const { return _version; }

private:
    TextStyle _style;
    RenderedText _result;
    bool _valid = false;
    int _version = 0;
};

}  // namespace lh
