/*
 * Draws a laid-out text block as one textured quad in the world. Draw fits the style to the
 * camera's density, asks the cache for a rendered surface and uploads it as a texture only when
 * the cache version or the renderer changed. The tween methods write straight into Style, so an
 * animated tint or character count takes effect at the next Draw through that same cache.
 */
#include "engine/gfx/world_text.h"

#include <SDL.h>

#include <cmath>

#include "engine/scene/camera.h"
#include "engine/gfx/render.h"
#include "engine/scene/tween.h"

namespace lh {

TextRenderer::~TextRenderer() {
    // SDL_DestroyRenderer frees its textures as well, so this destroys the texture only while the
    // renderer that made it is current.
    if (_texture && Renderer::Current() == _textureOwner) SDL_DestroyTexture(_texture);
}

bool TextRenderer::GetTweenValue(TweenProperty p, float* out) const {
    const Color& c = Style.Tint;
    if (p == TweenProperty::Color) {
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        return true;
    }
    if (p == TweenProperty::Alpha) {
        out[0] = c.a;
        return true;
    }
    if (p == TweenProperty::VisibleCharacters) {
        out[0] = float(Style.MaxVisibleCharacters);
        return true;
    }
    return false;
}

bool TextRenderer::SetTweenValue(TweenProperty p, const float* in) {
    if (p == TweenProperty::Color) {
        Style.Tint = {in[0], in[1], in[2], in[3]};
        return true;
    }
    if (p == TweenProperty::Alpha) {
        Style.Tint.a = in[0];
        return true;
    }
    if (p == TweenProperty::VisibleCharacters) {
        // Tweens run in floats: 4.6 shows 5 characters.
        Style.MaxVisibleCharacters = static_cast<int>(std::lround(in[0]));
        return true;
    }
    return false;
}

void TextRenderer::Draw(Renderer& r) {
    if (r.IsNull() || Style.Text.empty() || Style.Tint.a <= 0) return;
    // Quantised so a window resize by a pixel does not re-render every label.
    Style.PixelsPerUnit = std::max(0.05f, std::round(Camera::Main().PixelsPerUnit() * 20) / 20);
    const RenderedText& out = _cache.Get(Style);
    if (!out.Surface) return;
    if (_textureOwner != &r) {
        _texture = nullptr;  // a texture of another renderer died with it
        _textureOwner = &r;
    }
    if (!_texture || _textureVersion != _cache.Version()) {
        if (_texture) SDL_DestroyTexture(_texture);
        _texture = SDL_CreateTextureFromSurface(r.Sdl(), out.Surface.get());
        // The null texture makes the next Draw try the upload again.
        if (!_texture) return;
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(_texture, SDL_ScaleModeLinear);
        _textureVersion = _cache.Version();
    }
    float ppu = Style.PixelsPerUnit;
    // Box top-left in local units (y up), then the surface offset (pixels, y down).
    float left = -Pivot.x * Style.BoxWidth + out.OffsetX / ppu;
    // With a centred pivot, BoxHeight 1, OffsetY 5 and ppu 50, top is 0.5 - 0.1 = 0.4.
    float top = (1 - Pivot.y) * Style.BoxHeight - out.OffsetY / ppu;
    float w = out.Width / ppu, h = out.Height / ppu;
    Vec2 squash = TurnSquash(Object()->EulerAngles());
    Vec2 local[4] = {{left, top - h}, {left + w, top - h}, {left + w, top}, {left, top}};
    Vec2 s[4];
    for (int i = 0; i < 4; ++i)
        s[i] = r.ToScreen(Object()->TransformPoint(Vec3{local[i].x * squash.x, local[i].y * squash.y, 0}).xy());
    // Corners run from bottom left to top left; v is 1 at the bottom because surface rows count
    // downwards.
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // The surface already carries the tint; the vertex colour stays white.
    r.DrawQuad(_texture, s, uv, Color::White());
}

}  // namespace lh
