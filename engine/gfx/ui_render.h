#pragma once
// The user interface drawn on the Renderer: pictures from the atlas (plain, sliced, filled,
// aspect-kept, or flat rectangles), text labels through the text module with their inline icons,
// the caret and selection of text fields, and clip rectangles for scroll viewports.
//
// UiRenderer::Install puts one on a renderer as an overlay, so the canvases are drawn after the
// world, above it; the Window does this for every real and offscreen window. Labels keep their
// rendering in a cache per label (by the label's serial) and upload a texture only when it
// changes; fading a label changes the texture's alpha, not the rendering.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/text.h"
#include "engine/ui/ui_draw.h"

struct SDL_Texture;

namespace lh {

class Renderer;

class UiRenderer : public UiDrawer {
public:
    explicit UiRenderer(Renderer& renderer);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Adds a UI drawer to the renderer's overlays (it lives as long as the renderer) and the
    // text measurer; returns the drawer.
    static UiRenderer* Install(Renderer& renderer);

    // Draws every canvas: Ui::Draw through this drawer. Does nothing on the null back end.
    void DrawAll();

    void Image(const lh::Image& image, Rect screenRect, Color tint) override;
    void Text(const TextLabel& label, Rect screenRect, Color tint) override;
    void PushClip(Rect screenRect) override;
    void PopClip() override;

    // The cache version of a label's rendering (it goes up on every re-render); -1 before its
    // first draw.
    int TextVersion(const TextLabel& label) const;

    // Told of every label drawn, with its layout in its box (Fits is false when the text spills
    // out of it or breaks a word) and the alpha it is drawn with: the text overflow check
    // listens. Null stops it.
    using TextObserver = std::function<void(const TextLabel& label, const TextMetrics& metrics, float alpha)>;
    static void SetTextObserver(TextObserver observer);
    size_t CachedLabels() const { return _labels.size(); }

private:
    struct LabelEntry {
        TextCache Cache;
        SDL_Texture* Texture = nullptr;
        int TextureVersion = -1;
        uint64_t LastDraw = 0;
        // The caret's measured x for a text and index, so a still caret is not measured again.
        std::string CaretText;
        int CaretIndex = -1;
        float CaretX = 0;
        float CaretPpu = 0;
        float CaretSize = 0;
    };
    float CaretOffset(LabelEntry& entry, const TextStyle& style, const std::string& text, int index);
    void Prune();

    Renderer& _r;
    std::unordered_map<uint64_t, LabelEntry> _labels;
    struct Clip {
        int X, Y, W, H;
    };
    std::vector<Clip> _clips;
    uint64_t _drawCount = 0;
};

namespace Ui {
// The atlas picture shown for <sprite=N> in labels, set by the game; an unset index shows nothing.
void SetInlineSprite(int index, std::string spriteName);
const std::string& InlineSprite(int index);
// The real text measurer (the text module) for layouts, content fitters and carets.
void InstallTextMeasurer();
// The text style a label is laid out with: sizes in canvas units of the label's own space.
TextStyle StyleOf(const TextLabel& label, float boxWidth, float boxHeight);
// Whether text would fit the label's box as the label lays it out (its wrapping, auto-size and
// font), measured at one pixel per canvas unit: the design resolution.
bool TextFits(const TextLabel& label, const std::string& text);
}  // namespace Ui

}  // namespace lh
