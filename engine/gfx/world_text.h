#pragma once
// Text drawn in the world like a sprite (labels on the table, floating score texts), sorted with
// the other drawables. The text is laid out in world units and rendered at the camera's pixel
// density, so it stays crisp in any window; the texture is rebuilt only when the text, its
// style or the density changes. Scaling the object (a punch) stretches the texture.
#include <memory>

#include "engine/gfx/sprite.h"
#include "engine/gfx/text.h"

struct SDL_Texture;

namespace lh {

class TextRenderer : public Drawable {
public:
    TextRenderer() = default;
    explicit TextRenderer(TextStyle style) : Style(std::move(style)) {}
    ~TextRenderer() override;

    TextStyle Style;  // sizes in world units; PixelsPerUnit is set when drawing
    // Which point of the box sits at the object's position: 0..1 from the left and the bottom.
    Vec2 Pivot{0.5f, 0.5f};

    void SetText(std::string text) { Style.Text = std::move(text); }
    const std::string& Text() const { return Style.Text; }

    bool GetTweenValue(TweenProperty p, float* out4) const override;
    bool SetTweenValue(TweenProperty p, const float* in4) override;
    void Draw(Renderer& r) override;

private:
    TextCache _cache;
    SDL_Texture* _texture = nullptr;
    int _textureVersion = -1;
    const Renderer* _textureOwner = nullptr;
};

}  // namespace lh
