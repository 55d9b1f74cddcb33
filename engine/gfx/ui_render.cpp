/*
 * Turns the interface into textured quads and SDL clip rectangles. DrawAll seeds the clip stack
 * and hands this object to Ui::Draw, whose image, text and clip calls all work against that stack
 * and end in DrawPart. Text builds a style from the label, takes the rendering from that label's
 * cache entry and uploads it when the version has changed, while Prune drops entries that went
 * undrawn. The style built by StyleOf also serves the text measurer and TextFits, so layout and
 * drawing agree. The inline sprite table and the text observer are process-wide and shared by
 * every UiRenderer.
 */
#include "engine/gfx/ui_render.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "engine/base/log.h"
#include "engine/gfx/render.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/ui.h"

namespace lh {

namespace {

// A function-local static is built on first use, so names can be registered before anything has
// been drawn.
std::map<int, std::string>& InlineSprites() {
    static std::map<int, std::string> names;  // the game sets them
    return names;
}

// Screen pixels per canvas unit of the object's own space, before its scales (a scale tween
// stretches the label's texture instead of re-rendering it every frame).
float CanvasPixelsPerUnit(const GameObject* obj) {
    Canvas* c = Ui::CanvasOf(obj);
    if (!c) return 1;
    if (c->RenderMode == CanvasRenderMode::ScreenSpaceOverlay) return c->ScaleFactor();
    // Other canvases are measured by projecting a one-unit square. Rounding to twentieths keeps a
    // slowly changing projection from altering the text style every frame: 1.337 pixels becomes
    // 27/20 = 1.35. The floor of 0.05 keeps later divisions away from zero.
    Rect one = c->CanvasToScreenRect({0, 0, 1, 1});
    return std::max(0.05f, std::round(one.h * 20) / 20);
}

// Object scales in steps of an eighth, so a hover grow or press squash reuses the rendering.
float QuantisedScale(float s) { return std::max(0.125f, std::round(std::fabs(s) * 8) / 8); }

// The corner order must stay matched with the uv order in DrawPart, or pictures come out flipped
// or rotated.
void Corners(Rect r, Vec2 out[4]) {
    // Counter-clockwise from the lower left, as Renderer::DrawQuad takes them (y down on screen).
    out[0] = {r.x, r.y + r.h};
    out[1] = {r.x + r.w, r.y + r.h};
    out[2] = {r.x + r.w, r.y};
    out[3] = {r.x, r.y};
}

// uv rectangle: u0..u1 left to right, v0..v1 top to bottom.
void DrawPart(Renderer& r, SDL_Texture* tex, Rect dst, float u0, float v0, float u1, float v1, Color tint) {
    // Empty pieces are normal here, such as the middle of a sliced picture squeezed down to its
    // borders.
    if (dst.w <= 0 || dst.h <= 0) return;
    Vec2 s[4];
    Corners(dst, s);
    Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    r.DrawQuad(tex, s, uv, tint);
}

Rect Snap(Rect r) {
    float x0 = std::round(r.x), y0 = std::round(r.y), x1 = std::round(r.x + r.w), y1 = std::round(r.y + r.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ToAlign(TextAlign a, HAlign& h, VAlign& v) {
    // Relies on TextAlign being numbered row by row, three to a row from the top left: 5 gives 5 %
    // 3 = 2, right, and 5 / 3 = 1, middle. Reordering that enum breaks this.
    int i = static_cast<int>(a);
    h = i % 3 == 0 ? HAlign::Left : i % 3 == 1 ? HAlign::Center : HAlign::Right;
    v = i / 3 == 0 ? VAlign::Top : i / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
}

}  // namespace

namespace Ui {

// Setting an index again replaces its name. An empty name behaves like an unset index, since Text
// skips both.
void SetInlineSprite(int index, std::string spriteName) { InlineSprites()[index] = std::move(spriteName); }

const std::string& InlineSprite(int index) {
    // A static empty string gives the returned reference something lasting to point at when the
    // index is unset.
    static const std::string none;
    auto it = InlineSprites().find(index);
    return it == InlineSprites().end() ? none : it->second;
}

// Leaves PixelsPerUnit for the caller to choose: Text sets the screen scale, TextFits sets 1.
TextStyle StyleOf(const TextLabel& label, float boxWidth, float boxHeight) {
    TextStyle s;
    s.Text = label.Text;
    s.Markup = label.RichText ? Markup::Rich : Markup::Plain;
    // Face and weight are read from substrings of the font name, and the match on "Bold" is
    // case-sensitive.
    s.Face = label.Font.find("Mono") != std::string::npos || label.Font.find("mono") != std::string::npos
                 ? TextFace::Mono
                 : TextFace::Sans;
    s.Bold = label.Font.find("Bold") != std::string::npos;
    s.FontSize = std::max(1.0f, label.FontSize);
    Color c = label.Color;
    // Alpha stays 1 so that a fade does not change the style; Text applies the real alpha when it
    // draws the texture.
    s.Tint = {c.r, c.g, c.b, 1};
    ToAlign(label.Alignment, s.Horizontal, s.Vertical);
    s.BoxWidth = std::max(0.0f, boxWidth);
    s.BoxHeight = std::max(0.0f, boxHeight);
    s.Wrap = label.Wrap ? TextWrap::Wrap : TextWrap::NoWrap;
    if (label.AutoSize) {
        s.Fit = TextFit::AutoSize;
        s.MinFontSize = label.AutoSizeMin;
        s.MaxFontSize = label.AutoSizeMax;
    }
    // The label's spacing is a percentage added to the normal line: 20 gives 1.2. The floor stops
    // strongly negative values from collapsing or reversing the lines.
    s.LineSpacing = std::max(0.1f, 1 + label.LineSpacing / 100);
    // A width of 0.2 at size 30 gives 0.2 * 30 * 0.4 = 2.4 units. This uses the label's set size,
    // even when auto-size later picks another.
    if (label.Outline) {
        // The label's width is a share of the size, as designers think of an outline.
        s.OutlineWidth = label.OutlineWidth * s.FontSize * 0.4f;
        s.OutlineColor = label.OutlineColor;
    }
    if (label.Shadow) {
        s.ShadowOffset = {label.ShadowOffset.x, -label.ShadowOffset.y};  // the label's y is up
        s.ShadowColor = label.ShadowColor;
    }
    s.MaxVisibleCharacters = label.MaxVisibleCharacters;
    return s;
}

bool TextFits(const TextLabel& label, const std::string& text) {
    const RectTransform* rect = label.Object()->GetComponent<RectTransform>();
    // With no box or no text module there is nothing to measure against, so the answer is yes.
    if (!rect || !TextSystem::IsReady()) return true;
    Vec2 size = rect->Size();
    TextStyle s = StyleOf(label, size.x, size.y);
    s.Text = text;
    // Measures the whole text, even while the label is revealing only its first characters.
    s.MaxVisibleCharacters = -1;
    s.PixelsPerUnit = 1;
    return TextSystem::Measure(s).Fits;
}

void InstallTextMeasurer() {
    SetTextMeasurer([](const TextLabel& label, const std::string& text, float maxWidth) -> Vec2 {
        // Until the text module is ready, a rough guess stands: half an em per byte and 1.2 em
        // high, so 5 bytes at size 20 give 50 by 24.
        if (!TextSystem::IsReady()) {
            float em = label.FontSize;
            return {0.5f * em * static_cast<float>(text.size()), 1.2f * em};
        }
        TextStyle s = StyleOf(label, maxWidth > 0 ? maxWidth : 0, 0);
        // Layout wants the text's natural size, so fitting, alignment, decoration and partial
        // reveal are all neutralised.
        s.Fit = TextFit::Overflow;
        if (maxWidth <= 0) s.Wrap = TextWrap::NoWrap;
        s.Horizontal = HAlign::Left;
        s.Vertical = VAlign::Top;
        s.OutlineWidth = 0;
        s.ShadowOffset = {0, 0};
        s.MaxVisibleCharacters = -1;
        // Layout leaves trailing spaces out of a line's width; a caret after a space needs them.
        size_t trailing = text.size() - std::min(text.size(), text.find_last_not_of(' ') + 1);
        s.Text = text;
        // The bar makes the spaces count and its own width is taken off below. For "ab" plus two
        // spaces, trailing is 4 - 2 = 2; for spaces alone, npos + 1 wraps to 0 and the whole text
        // counts as trailing.
        if (trailing > 0 && maxWidth <= 0) s.Text += "|";
        TextMetrics m = TextSystem::Measure(s);
        float width = m.Width;
        if (trailing > 0 && maxWidth <= 0) {
            TextStyle bar = s;
            bar.Text.assign(1, '|');
            width -= TextSystem::Measure(bar).Width;
        }
        return {width, m.Height};
    });
}

}  // namespace Ui

namespace {
UiRenderer::TextObserver& TextObserverSlot() {
    static UiRenderer::TextObserver observer;
    return observer;
}
}  // namespace

void UiRenderer::SetTextObserver(TextObserver observer) { TextObserverSlot() = std::move(observer); }

UiRenderer::UiRenderer(Renderer& renderer) : _r(renderer) {}

// The textures belong to the SDL renderer, so this must run before SDL_DestroyRenderer; Window's
// destructor resets its Renderer first for that reason.
UiRenderer::~UiRenderer() {
    for (auto& [serial, e] : _labels)
        if (e.Texture) SDL_DestroyTexture(e.Texture);
}

UiRenderer* UiRenderer::Install(Renderer& renderer) {
    auto ui = std::make_shared<UiRenderer>(renderer);
    UiRenderer* raw = ui.get();
    // The overlay's captured shared_ptr is the owner. The raw pointer returned is valid only while
    // the renderer keeps that overlay.
    renderer.AddOverlay([ui](Renderer&) { ui->DrawAll(); });
    Ui::InstallTextMeasurer();
    return raw;
}

void UiRenderer::DrawAll() {
    if (_r.IsNull()) return;
    // This count is the clock for label ages: Text stamps it into LastDraw and Prune compares
    // against it.
    ++_drawCount;
    _clips.clear();
    // A clip already set (a frame redrawn in part) bounds every clip of the interface too.
    SDL_Rect outer;
    bool clipped = SDL_RenderIsClipEnabled(_r.Sdl());
    if (clipped) {
        SDL_RenderGetClipRect(_r.Sdl(), &outer);
        // As the bottom of the stack, the outer clip is intersected into each PushClip and is what
        // the last matching PopClip returns to.
        _clips.push_back({outer.x, outer.y, outer.w, outer.h});
    }
    Ui::Draw(*this);
    if (clipped)
        SDL_RenderSetClipRect(_r.Sdl(), &outer);
    else if (!_clips.empty())
        SDL_RenderSetClipRect(_r.Sdl(), nullptr);
    _clips.clear();
    if (_drawCount % 300 == 0) Prune();
}

void UiRenderer::Prune() {
    // Labels not drawn for a while are gone or hidden; a hidden one renders again when shown.
    for (auto it = _labels.begin(); it != _labels.end();) {
        // Prune runs every 300 draws, so an entry goes 301 to 600 draws after its last use. One
        // last drawn at 299 goes at 600, while one drawn at 301 survives until 900.
        if (_drawCount - it->second.LastDraw > 300) {
            if (it->second.Texture) SDL_DestroyTexture(it->second.Texture);
            it = _labels.erase(it);
        } else {
            ++it;
        }
    }
}

// A pruned label reports -1 again, just like one never drawn.
int UiRenderer::TextVersion(const TextLabel& label) const {
    auto it = _labels.find(label.Serial());
    return it == _labels.end() ? -1 : it->second.Cache.Version();
}

// ---- clips ----

void UiRenderer::PushClip(Rect r) {
    if (_r.IsNull()) return;
    // Uses the same rounding as the images, so a clip edge and a picture edge at the same place
    // land on the same pixel.
    Rect s = Snap(r);
    Clip c{int(s.x), int(s.y), std::max(0, int(s.w)), std::max(0, int(s.h))};
    if (!_clips.empty()) {
        const Clip& p = _clips.back();
        // Nested clips can only shrink: a parent spanning 0 to 100 and a child spanning 80 to 150
        // leave 80 to 100. Disjoint clips get size 0 rather than a negative one.
        int x0 = std::max(c.X, p.X), y0 = std::max(c.Y, p.Y);
        int x1 = std::min(c.X + c.W, p.X + p.W), y1 = std::min(c.Y + c.H, p.Y + p.H);
        c = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    // Pushed even when empty, so that every PopClip has its partner; Image and Text draw nothing
    // while the top clip is empty.
    _clips.push_back(c);
    SDL_Rect rect{c.X, c.Y, c.W, c.H};
    SDL_RenderSetClipRect(_r.Sdl(), &rect);
}

void UiRenderer::PopClip() {
    if (_r.IsNull() || _clips.empty()) return;
    _clips.pop_back();
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_r.Sdl(), nullptr);
        return;
    }
    // The entry below already holds its intersection with its own parents, so it can be set as it
    // is.
    const Clip& c = _clips.back();
    SDL_Rect rect{c.X, c.Y, c.W, c.H};
    SDL_RenderSetClipRect(_r.Sdl(), &rect);
}

// ---- images ----

void UiRenderer::Image(const lh::Image& image, Rect rect, Color tint) {
    if (_r.IsNull() || rect.w <= 0 || rect.h <= 0) return;
    if (!_clips.empty() && (_clips.back().W <= 0 || _clips.back().H <= 0)) return;
    if (image.Sprite.empty()) {
        DrawPart(_r, _r.WhiteTexture(), Snap(rect), 0, 0, 1, 1, tint);
        return;
    }
    const SpriteFrame* f = Atlas::Main().Find(image.Sprite);
    int tw = 0, th = 0, ox = 0, oy = 0;
    SDL_Texture* tex = f ? _r.TextureOf(*f, &tw, &th, &ox, &oy) : nullptr;
    if (!tex || tw <= 0 || th <= 0) {
        // The placeholder also covers a known frame whose texture is unavailable, but only an
        // unknown name is logged, once per name for the whole run.
        if (!f) {
            static std::set<std::string, std::less<>> logged;
            if (logged.insert(image.Sprite).second)
                Debug::LogError("UI: no picture named '" + image.Sprite + "'; drawing a placeholder");
        }
        Color c{0.78f * tint.r, 0.74f * tint.g, 0.68f * tint.b, 0.55f * tint.a};
        DrawPart(_r, _r.WhiteTexture(), Snap(rect), 0, 0, 1, 1, c);
        return;
    }
    // The frame in texture pixels.
    float fx = float(f->X - ox), fy = float(f->Y - oy), fw = float(f->W), fh = float(f->H);
    // px counts from the frame's left edge. With fx 20 and a texture 200 wide, u(20) is 40 / 200 =
    // 0.2.
    auto u = [&](float px) { return (fx + px) / float(tw); };
    auto v = [&](float px) { return (fy + px) / float(th); };

    // Filling wins over slicing: a picture with both set is drawn by the plain path below.
    if (image.Sliced && f->IsSliced() && !image.Filled) {
        // Borders keep their size in canvas units (atlas pixels over the picture's density),
        // shrunk together when the rectangle is smaller than the two borders.
        float unit = CanvasPixelsPerUnit(image.Object()) * std::fabs(Ui::CanvasScaleOf(image.Object()).y) / f->PixelsPerUnit;
        float l = f->Slices[0] * unit, rr = f->Slices[1] * unit, t = f->Slices[2] * unit, b = f->Slices[3] * unit;
        // Borders of 20 and 20 in a rectangle 30 wide get kx = 0.75, so each becomes 15 and the
        // middle column vanishes.
        float kx = (l + rr) > rect.w ? rect.w / (l + rr) : 1, ky = (t + b) > rect.h ? rect.h / (t + b) : 1;
        l *= kx, rr *= kx, t *= ky, b *= ky;
        float xs[4] = {rect.x, rect.x + l, rect.x + rect.w - rr, rect.x + rect.w};
        float ys[4] = {rect.y, rect.y + t, rect.y + rect.h - b, rect.y + rect.h};
        // The shared grid lines are rounded once, so neighbouring cells meet without gaps or
        // overlaps.
        for (float& x : xs) x = std::round(x);
        for (float& y : ys) y = std::round(y);
        float us[4] = {u(0), u(float(f->Slices[0])), u(fw - float(f->Slices[1])), u(fw)};
        float vs[4] = {v(0), v(float(f->Slices[2])), v(fh - float(f->Slices[3])), v(fh)};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                Rect d{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
                // A border of 0 leaves an empty source strip, which has nothing to show.
                if (us[col + 1] <= us[col] || vs[row + 1] <= vs[row]) continue;
                DrawPart(_r, tex, d, us[col], vs[row], us[col + 1], vs[row + 1], tint);
            }
        return;
    }

    Rect dst = rect;
    if (image.PreserveAspect && fw > 0 && fh > 0) {
        // The smaller ratio fits the whole picture in, then it is centred: 100 by 50 in 200 by 200
        // gives k = 2, a size of 200 by 100 and 50 free pixels above and below.
        float k = std::min(rect.w / fw, rect.h / fh);
        float w = fw * k, h = fh * k;
        dst = {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
    }
    float u0 = u(0), u1 = u(fw);
    if (image.Filled) {
        float amount = Clamp01(image.FillAmount);
        if (amount <= 0) return;
        // Source and destination are cut by the same share, so the picture is revealed rather than
        // squeezed. At 0.25 with 200 pixels, a left origin shows the first 50 and the other origin
        // the last 50.
        float w = dst.w * amount;
        if (image.Origin == FillOrigin::Left) {
            u1 = u(fw * amount);
            dst.w = w;
        } else {
            u0 = u(fw * (1 - amount));
            dst.x += dst.w - w;
            dst.w = w;
        }
    }
    DrawPart(_r, tex, Snap(dst), u0, v(0), u1, v(fh), tint);
}

// ---- text ----

float UiRenderer::CaretOffset(LabelEntry& e, const TextStyle& style, const std::string& text, int index) {
    // The index counts bytes of the text, and the clamp keeps substr in range if the text has
    // become shorter than the caret position.
    index = std::clamp(index, 0, static_cast<int>(text.size()));
    // There is one remembered result per label, so asking for another index overwrites it. A
    // visible selection therefore measures its two ends anew on each draw.
    if (e.CaretIndex == index && e.CaretText == text && e.CaretPpu == style.PixelsPerUnit &&
        e.CaretSize == style.FontSize)
        return e.CaretX;
    TextStyle s = style;
    s.Text = text.substr(0, static_cast<size_t>(index));
    s.Fit = TextFit::Overflow;
    s.Wrap = TextWrap::NoWrap;
    s.BoxWidth = s.BoxHeight = 0;
    s.OutlineWidth = 0;
    s.ShadowOffset = {0, 0};
    s.MaxVisibleCharacters = -1;
    float x = 0;
    if (!s.Text.empty()) {
        // The same bar trick as in the text measurer: a caret after a space must move past it.
        bool trailing = s.Text.back() == ' ';
        if (trailing) s.Text += "|";
        x = TextSystem::Measure(s).Width;
        if (trailing) {
            s.Text.assign(1, '|');
            x -= TextSystem::Measure(s).Width;
        }
    }
    e.CaretText = text;
    e.CaretIndex = index;
    e.CaretX = x;
    e.CaretPpu = style.PixelsPerUnit;
    e.CaretSize = style.FontSize;
    return x;
}

void UiRenderer::Text(const TextLabel& label, Rect rect, Color tint) {
    if (_r.IsNull() || rect.w <= 0 || rect.h <= 0) return;
    if (!_clips.empty() && (_clips.back().W <= 0 || _clips.back().H <= 0)) return;
    const bool editing = label.Edit.CaretIndex >= 0 || label.Edit.SelectionEnd > label.Edit.SelectionStart;
    // An empty field being edited goes on, because its caret still has to be drawn.
    if (label.Text.empty() && !editing) return;

    const GameObject* obj = label.Object();
    Vec2 scale = Ui::CanvasScaleOf(obj);
    // A scale of 0 is replaced by 1, as the box size is found by dividing by it.
    float sx = std::fabs(scale.x) > 0 ? std::fabs(scale.x) : 1, sy = std::fabs(scale.y) > 0 ? std::fabs(scale.y) : 1;
    float base = CanvasPixelsPerUnit(obj);
    // The box in the label's own units; the rendering is at the quantised scale and stretched
    // the rest of the way.
    float unitX = base * sx, unitY = base * sy;
    float boxW = rect.w / unitX, boxH = rect.h / unitY;
    TextStyle style = Ui::StyleOf(label, boxW, boxH);
    style.Tint = {tint.r, tint.g, tint.b, 1};
    // With base 2 and sy 1.1 the scale rounds to 9/8, so text is rendered at 2.25 pixels per unit
    // and ky = 2.2 / 2.25 shrinks it slightly to fit.
    style.PixelsPerUnit = base * QuantisedScale(sy);
    float kx = unitX / style.PixelsPerUnit, ky = unitY / style.PixelsPerUnit;
    // A stretch under half a percent is dropped, which lets the texture be drawn pixel for pixel
    // below.
    if (std::fabs(kx - 1) < 0.005f) kx = 1;
    if (std::fabs(ky - 1) < 0.005f) ky = 1;

    LabelEntry& e = _labels[label.Serial()];
    e.LastDraw = _drawCount;
    const RenderedText& out = e.Cache.Get(style);
    if (TextObserverSlot()) TextObserverSlot()(label, out.Metrics, tint.a);

    // The selection goes under the text, the caret over it.
    float lineTop = 0, lineHeight = style.FontSize * style.PixelsPerUnit * 1.2f, lineX = 0;
    // Caret and selection use the first line's geometry, in rendering pixels; kx and ky turn these
    // into screen pixels.
    if (!out.Metrics.Lines.empty()) {
        lineTop = out.Metrics.Lines[0].Top;
        lineHeight = out.Metrics.Lines[0].Height;
        lineX = out.Metrics.Lines[0].X;
    } else if (style.Vertical != VAlign::Top) {
        // Without lines, the place is worked out from the alignment: a box of 60 pixels and a line
        // of 24 put the top at 18 for middle and 36 for bottom.
        float boxPx = boxH * style.PixelsPerUnit;
        lineTop = style.Vertical == VAlign::Middle ? (boxPx - lineHeight) / 2 : boxPx - lineHeight;
    }
    if (label.Text.empty() && style.Horizontal != HAlign::Left) {
        float boxPx = boxW * style.PixelsPerUnit;
        lineX = style.Horizontal == HAlign::Center ? boxPx / 2 : boxPx;
    }
    TextStyle caretStyle = style;
    if (out.Metrics.FontSize > 0) caretStyle.FontSize = out.Metrics.FontSize;  // auto-sized
    auto caretX = [&](int index) {
        return rect.x + (lineX + CaretOffset(e, caretStyle, label.Text, index)) * kx;
    };
    if (label.Edit.SelectionEnd > label.Edit.SelectionStart) {
        float x0 = caretX(label.Edit.SelectionStart), x1 = caretX(label.Edit.SelectionEnd);
        Color c = label.Edit.SelectionColor;
        c.a *= tint.a;
        DrawPart(_r, _r.WhiteTexture(), Snap({x0, rect.y + lineTop * ky, x1 - x0, lineHeight * ky}), 0, 0, 1, 1, c);
    }

    if (out.Surface) {
        // If the upload fails, Texture stays null and the next draw tries again.
        if (!e.Texture || e.TextureVersion != e.Cache.Version()) {
            if (e.Texture) SDL_DestroyTexture(e.Texture);
            e.Texture = SDL_CreateTextureFromSurface(_r.Sdl(), out.Surface.get());
            e.TextureVersion = e.Cache.Version();
            if (e.Texture) {
                SDL_SetTextureBlendMode(e.Texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.Texture, SDL_ScaleModeLinear);
            }
        }
        if (e.Texture) {
            Rect dst{rect.x + float(out.OffsetX) * kx, rect.y + float(out.OffsetY) * ky, float(out.Width) * kx,
                     float(out.Height) * ky};
            // At 1:1 a whole-pixel origin keeps the glyphs sharp under linear filtering. A
            // stretched label keeps its fractional position, so it can move smoothly.
            if (kx == 1 && ky == 1) dst = {std::round(dst.x), std::round(dst.y), dst.w, dst.h};
            // The colour is already in the rendering, so the tint is white and carries only the
            // alpha.
            DrawPart(_r, e.Texture, dst, 0, 0, 1, 1, {1, 1, 1, tint.a});
            for (const SpritePlacement& sp : out.Sprites) {
                const std::string& name = Ui::InlineSprite(sp.SpriteIndex);
                const SpriteFrame* f = name.empty() ? nullptr : Atlas::Main().Find(name);
                int tw = 0, th = 0, ox = 0, oy = 0;
                SDL_Texture* tex = f ? _r.TextureOf(*f, &tw, &th, &ox, &oy) : nullptr;
                // An icon that is unset or cannot be found leaves its gap in the text, without a
                // log entry or placeholder.
                if (!tex || tw <= 0 || th <= 0) continue;
                // Sprite positions are relative to the rendered texture, so they start from dst
                // and not from the label's box.
                Rect d{dst.x + float(sp.X) * kx, dst.y + float(sp.Y) * ky, float(sp.W) * kx, float(sp.H) * ky};
                float fx = float(f->X - ox), fy = float(f->Y - oy);
                DrawPart(_r, tex, Snap(d), fx / float(tw), fy / float(th), (fx + float(f->W)) / float(tw),
                         (fy + float(f->H)) / float(th), {1, 1, 1, tint.a});
            }
        }
    }

    if (label.Edit.CaretIndex >= 0 && label.Edit.CaretVisible) {
        float x = caretX(label.Edit.CaretIndex);
        // Two units wide but at least one pixel: unitX 1.4 gives round(2.8) = 3, and 0.2 gives 1.
        float w = std::max(1.0f, std::round(2 * unitX));
        Color c{tint.r, tint.g, tint.b, tint.a};
        DrawPart(_r, _r.WhiteTexture(), Snap({x - w / 2, rect.y + lineTop * ky, w, lineHeight * ky}), 0, 0, 1, 1, c);
    }
}

}  // namespace lh
