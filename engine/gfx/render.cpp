#include "engine/gfx/render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <set>
#include <thread>

#include "engine/scene/camera.h"
#include "engine/base/log.h"
#include "engine/gfx/picture_file.h"
#include "engine/ui/ui.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

namespace lh {

struct Renderer::PageSource {
    std::string File;
    RawPicture Raw;
    SDL_Surface* Decoded = nullptr;
    // The cached twin of a decoded page is written beside the frames (a page is tens of
    // megabytes to flush); the page switches to it once it is there.
    std::thread Writer;
    std::atomic<bool> Written{false};
    bool WriteOk = false;
    std::string WriteError;

    void WriteTwin() {
        std::string target;
        if (!PictureFile::PrepareCachedRaw(File, target, WriteError)) {
            Debug::Log("Renderer: no cached twin of " + File + " (" + WriteError + "); the decoded picture is kept");
            return;
        }
        Writer = std::thread([this, target] {
            WriteOk = PictureFile::WriteCachedRawTo(target, File, Decoded, WriteError);
            Written = true;
        });
    }
    // After a frame: the decoded pixels give way to the mapped twin once it is written; true when
    // they did.
    bool TakeTwin() {
        if (!Writer.joinable() || !Written) return false;
        Writer.join();
        std::string why;
        if (WriteOk && Raw.Open(File, why)) {
            SDL_FreeSurface(Decoded);
            Decoded = nullptr;
            Debug::Log("Renderer: " + File + " is mapped from its cached twin from now on");
            return true;
        }
        Debug::Log("Renderer: no cached twin of " + File + " (" + (WriteOk ? why : WriteError) +
                   "); the decoded picture is kept");
        return false;
    }
    ~PageSource() {
        if (Writer.joinable()) Writer.join();
        if (Decoded) SDL_FreeSurface(Decoded);
    }
};

namespace {
// The renderer built last. The destructor clears it only when it still points to itself, so
// destroying an older one leaves a newer one in place.
Renderer* g_current = nullptr;

// Clamped before rounding, as a value above 1 would wrap in a byte; 0.5 gives 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

// Depth first, parent before children, in child order. An inactive object ends the walk for its
// whole subtree.
void Collect(GameObject* obj, std::vector<Drawable*>& out) {
    if (!obj->ActiveInHierarchy()) return;
    for (auto& c : obj->Components())
        if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->IsActiveAndEnabled()) out.push_back(d);
    for (GameObject* child : obj->Children()) Collect(child, out);
}

// Looks from the object upwards, so the nearest enabled mask wins. Null means the item is drawn
// unmasked.
const SpriteMask* MaskOf(const Drawable* d) {
    if (!d->VisibleInsideMask) return nullptr;
    for (const GameObject* o = d->Object(); o; o = o->Parent())
        if (auto* m = o->GetComponent<SpriteMask>(); m && m->IsActiveAndEnabled()) return m;
    return nullptr;
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : _sdl(sdl) {
    g_current = this;
    SDL_RendererInfo info;
    if (_sdl && SDL_GetRendererInfo(_sdl, &info) == 0) _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() {
    // _world is compared, not followed, because that world may be gone already; Detach must remove
    // the drawer, which holds this.
    if (_world && World::CurrentOrNull() == _world) Detach(*_world);
    // SDL_DestroyRenderer frees its textures too, so this destructor has to run before it.
    ClearTextures();
    for (SDL_Texture* t : {_softDot, _white, _maskTarget, _maskOut})
        if (t) SDL_DestroyTexture(t);
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::Current() { return g_current; }

void Renderer::Attach(World& world) {
    _world = &world;
    Ui::Install(world);  // the UI's hit test and centres, for any world that is drawn
    // Holds this and the world by reference, so neither may go away while the drawer is set.
    world.SetDrawer([this, &world] {
        if (!SkipWorldDraw) DrawFrame(world);
    });
    // The keys go in swapped: true means b is drawn before a, so a lies on top.
    world.SetDrawOrder([](const GameObject* a, const GameObject* b) { return DrawsBefore(PickKey(b), PickKey(a)); });
}

void Renderer::Detach(World& world) {
    if (World::CurrentOrNull() == &world) {
        world.SetDrawer(nullptr);
        world.SetDrawOrder(nullptr);
    }
    _world = nullptr;
}

void Renderer::ClearTextures() {
    for (auto& [key, entry] : _blitCache)
        if (entry.Texture) SDL_DestroyTexture(entry.Texture);
    _blitCache.clear();
    _blitSeen.clear();
    _blitCacheBytes = 0;
    _atlasTextures.clear();
    for (auto& [handle, picture] : _pictures)
        if (picture.Pixels) SDL_DestroyTexture(picture.Pixels);
    _pictures.clear();
    for (auto& [name, tex] : _textures) SDL_DestroyTexture(tex);
    _textures.clear();
    _pages.clear();
    _readThisFrame.clear();
    _failedFiles.clear();
}

void Renderer::AddOverlay(std::function<void(Renderer&)> overlay) { _overlays.push_back(std::move(overlay)); }

int Renderer::OutputWidth() const {
    int w = Camera::Main().ScreenWidth, h = 0;
    if (_sdl) SDL_GetRendererOutputSize(_sdl, &w, &h);
    return w;
}

int Renderer::OutputHeight() const {
    int w = 0, h = Camera::Main().ScreenHeight;
    if (_sdl) SDL_GetRendererOutputSize(_sdl, &w, &h);
    return h;
}

void Renderer::CollectSorted(World& world, std::vector<Drawable*>& out) {
    out.clear();
    for (GameObject* root : world.Roots()) Collect(root, out);
    // Hierarchy order breaks ties, so equal keys keep a stable, predictable order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Drawable* a, const Drawable* b) { return DrawsBefore(a->Key(), b->Key()); });
}

// The object's own drawable decides, then the first one found below it; with neither, the key is
// zeros and the object's z.
DrawKey Renderer::PickKey(const GameObject* obj) {
    if (auto* d = obj->GetComponent<Drawable>()) return d->Key();
    if (auto* d = obj->GetComponentInChildren<Drawable>()) return d->Key();
    return {0, 0, obj->Position().z};
}

void Renderer::DrawFrame(World& world) {
    _drawCalls = 0;
    CollectSorted(world, _sorted);
    if (!_sdl) return;
    if (_atlasVersion != Atlas::Main().Version()) {
        ClearTextures();
        _atlasVersion = Atlas::Main().Version();
    }
    // Only what the looping objects covered before and cover now is drawn again, when the rest
    // of the last picture is still on screen.
    SDL_Rect loop{};
    bool known = _software && LoopingBounds(loop);
    int ow = OutputWidth(), oh = OutputHeight();
    bool partial = PartialRedraw && known && _lastLoopKnown && _loopTargets == _lastLoopTargets &&
                   ow == _lastOutputW && oh == _lastOutputH;
    SDL_Rect area{0, 0, ow, oh};
    if (partial) {
        SDL_Rect last{_lastLoopX, _lastLoopY, _lastLoopW, _lastLoopH}, both;
        SDL_UnionRect(&loop, &last, &both);
        // A pixel more on each side for the rounding of edges drawn at fractional places.
        both = {both.x - 2, both.y - 2, both.w + 4, both.h + 4};
        SDL_Rect screen{0, 0, ow, oh};
        if (!SDL_IntersectRect(&both, &screen, &area)) area = {0, 0, 0, 0};
    }
    _lastLoopKnown = known;
    _lastLoopX = loop.x, _lastLoopY = loop.y, _lastLoopW = loop.w, _lastLoopH = loop.h;
    _lastLoopTargets.swap(_loopTargets);
    _lastOutputW = ow, _lastOutputH = oh;
    _lastDrawnArea = partial ? long(area.w) * area.h : 0;
    if (partial) ++_partialFrames;
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_sdl, ToByte(ClearColor.r), ToByte(ClearColor.g), ToByte(ClearColor.b),
                           ToByte(ClearColor.a));
    if (partial) {
        if (area.w <= 0 || area.h <= 0) return;
        SDL_RenderSetClipRect(_sdl, &area);
        SDL_RenderFillRect(_sdl, &area);
        _partialX = area.x, _partialY = area.y, _partialW = area.w, _partialH = area.h;
        _drawingPartial = true;
    } else {
        SDL_RenderClear(_sdl);
    }
    // Camera letterbox bands stay the clear colour; the world is not clipped to the design area
    // so that wide windows show more of the backgrounds.
    for (size_t i = 0; i < _sorted.size();) {
        const SpriteMask* mask = MaskOf(_sorted[i]);
        if (!mask) {
            _sorted[i]->Draw(*this);
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < _sorted.size() && MaskOf(_sorted[j]) == mask) ++j;
        DrawMaskedRun(*mask, _sorted, i, j);
        i = j;
    }
    for (auto& overlay : _overlays) overlay(*this);
    if (partial) SDL_RenderSetClipRect(_sdl, nullptr);
    _drawingPartial = false;
    // Pictures are cut once; the page's pixels need not stay resident for the next cut.
    for (PageSource* page : _readThisFrame) page->Raw.DropResident();
    _readThisFrame.clear();
    bool freed = false;
    for (auto& [file, page] : _pages) freed = page->TakeTwin() || freed;
    // A decoded page is a block of tens of megabytes that malloc keeps for itself once freed:
    // give its pages back, or the mapped twin would only add to them.
    if (freed) ::malloc_trim(0);
    TrimTransformCache();
    ReleaseIdlePictures();
    ++_frameNumber;
}

Vec2 Renderer::ToScreen(Vec2 world) const { return Camera::Main().WorldToScreen(Vec3(world)); }

SDL_Texture* Renderer::LoadFile(const std::string& file) {
    if (auto it = _textures.find(file); it != _textures.end()) return it->second;
    if (_pages.count(file)) return reinterpret_cast<SDL_Texture*>(this);
    if (_failedFiles.count(file)) return nullptr;
    auto page = std::make_unique<PageSource>();
    std::string why, error;
    page->File = file;
    if (!page->Raw.Open(file, why)) {
        Debug::Log("Renderer: " + file + ": " + why + "; decoding the picture");
        page->Decoded = PictureFile::LoadConverted(file, error);
        // Its twin in the cache serves the next start, and this one too: a mapped page costs
        // only the rows still being read, a decoded one all of them. A page the software
        // renderer keeps is written beside the frames; a whole-page upload goes at once.
        if (page->Decoded && _software) {
            page->WriteTwin();
        } else if (page->Decoded) {
            std::string cacheError;
            if (!PictureFile::WriteCachedRaw(file, page->Decoded, cacheError))
                Debug::Log("Renderer: no cached twin of " + file + " (" + cacheError + ")");
        }
    }
    SDL_Texture* tex = nullptr;
    if (_software && (page->Raw.IsOpen() || page->Decoded)) {
        _pages[file] = std::move(page);  // frames are cut from it on demand
        tex = reinterpret_cast<SDL_Texture*>(this);  // marker: the page is known, not a texture
    } else if (page->Raw.IsOpen()) {
        SpriteFrame whole;
        whole.W = page->Raw.Width(), whole.H = page->Raw.Height();
        tex = CutPicture(*page, whole);
        page->Raw.DropResident();
    } else if (page->Decoded) {
        tex = SDL_CreateTextureFromSurface(_sdl, page->Decoded);
    }
    if (!tex) {
        Debug::LogError("Renderer: cannot load picture file " + file + ": " + (error.empty() ? SDL_GetError() : error));
        _failedFiles[file] = true;
        return nullptr;
    }
    if (!_software) {
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        _textures[file] = tex;
        _atlasTextures.insert(tex);
    }
    return tex;
}

SDL_Texture* Renderer::CutPicture(PageSource& page, const SpriteFrame& frame) {
    if (!page.Raw.IsOpen()) {
        SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, frame.W, frame.H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Texture* tex = nullptr;
        if (cut && page.Decoded) {
            SDL_Rect src{frame.X, frame.Y, frame.W, frame.H};
            SDL_SetSurfaceBlendMode(page.Decoded, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(page.Decoded, &src, cut, nullptr);
            tex = SDL_CreateTextureFromSurface(_sdl, cut);
        }
        if (cut) SDL_FreeSurface(cut);
        return tex;
    }
    SDL_Texture* tex = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, frame.W, frame.H);
    if (!tex) return nullptr;
    const RawPicture& raw = page.Raw;
    if (frame.X >= 0 && frame.Y >= 0 && frame.X + frame.W <= raw.Width() && frame.Y + frame.H <= raw.Height()) {
        SDL_UpdateTexture(tex, nullptr, raw.Row(frame.Y) + frame.X, raw.Width() * 4);
    } else {
        // A rectangle reaching past the page keeps only the part on it, as a blit would.
        std::vector<uint32_t> px(static_cast<size_t>(frame.W) * static_cast<size_t>(frame.H), 0);
        for (int y = std::max(0, frame.Y); y < std::min(raw.Height(), frame.Y + frame.H); ++y)
            for (int x = std::max(0, frame.X); x < std::min(raw.Width(), frame.X + frame.W); ++x)
                px[static_cast<size_t>((y - frame.Y) * frame.W + (x - frame.X))] = raw.Row(y)[x];
        SDL_UpdateTexture(tex, nullptr, px.data(), frame.W * 4);
    }
    if (_software && std::find(_readThisFrame.begin(), _readThisFrame.end(), &page) == _readThisFrame.end())
        _readThisFrame.push_back(&page);
    return tex;
}

SDL_Texture* Renderer::TextureOf(const SpriteFrame& frame, int* texW, int* texH, int* originX, int* originY) {
    if (!_sdl) return nullptr;
    SDL_Texture* tex = nullptr;
    int ox = 0, oy = 0;
    if (!_software) {
        tex = LoadFile(frame.File);
    } else {
        // The software renderer copies or converts whole textures on rotated and triangle
        // draws, so each picture gets a texture of its own, cut from its page.
        std::string key = frame.File + "#" + frame.Name;
        if (auto it = _textures.find(key); it != _textures.end()) {
            tex = it->second;
        } else if (SDL_Texture* pixels = CutPixels(frame)) {
            tex = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
            if (!tex) {
                SDL_DestroyTexture(pixels);
                return nullptr;
            }
            Picture& p = _pictures[tex];
            p.Pixels = pixels;
            SDL_QueryTexture(pixels, nullptr, nullptr, &p.W, &p.H);
            p.Frame = frame;
            p.LastRead = _frameNumber;
            _textures[key] = tex;
            _atlasTextures.insert(tex);
        }
        ox = frame.X, oy = frame.Y;
    }
    if (tex && (texW || texH)) {
        int w = 0, h = 0;
        SizeOf(tex, w, h);
        if (texW) *texW = w;
        if (texH) *texH = h;
    }
    if (originX) *originX = ox;
    if (originY) *originY = oy;
    return tex;
}

SDL_Texture* Renderer::CutPixels(const SpriteFrame& frame) {
    if (!LoadFile(frame.File)) return nullptr;
    SDL_Texture* tex = CutPicture(*_pages[frame.File], frame);
    if (!tex) return nullptr;
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

SDL_Texture* Renderer::PixelsOf(SDL_Texture* texture) {
    auto it = _pictures.find(texture);
    if (it == _pictures.end()) return texture;
    Picture& p = it->second;
    if (!p.Pixels && !(p.Pixels = CutPixels(p.Frame))) return nullptr;
    p.LastRead = _frameNumber;
    return p.Pixels;
}

bool Renderer::SizeOf(SDL_Texture* texture, int& w, int& h) const {
    if (auto it = _pictures.find(texture); it != _pictures.end()) {
        w = it->second.W, h = it->second.H;
        return true;
    }
    return SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0;
}

void Renderer::ReleaseIdlePictures() {
    if (!CacheTransforms) return;
    size_t freed = 0;
    for (auto& [handle, p] : _pictures)
        if (p.Pixels && p.LastRead + PictureIdleFrames < _frameNumber) {
            SDL_DestroyTexture(p.Pixels);
            p.Pixels = nullptr;
            freed += size_t(p.W) * size_t(p.H) * 4;
        }
    // A background is megabytes malloc would otherwise keep for itself.
    if (freed >= (1u << 20)) ::malloc_trim(0);
}

size_t Renderer::ResidentPictureBytes() const {
    size_t bytes = 0;
    for (const auto& [handle, p] : _pictures)
        if (p.Pixels) bytes += size_t(p.W) * size_t(p.H) * 4;
    return bytes;
}

void Renderer::DrawMesh(SDL_Texture* texture, const Vec2* screen, const Vec2* uv, const Color* colors,
                        int vertexCount, const int* indices, int indexCount, BlendMode blend) {
    if (!_sdl || vertexCount <= 0) return;
    if (texture && !(texture = PixelsOf(texture))) return;
    SDL_Vertex buf[64];
    std::vector<SDL_Vertex> big;
    SDL_Vertex* v = buf;
    if (vertexCount > 64) {
        big.resize(static_cast<size_t>(vertexCount));
        v = big.data();
    }
    for (int i = 0; i < vertexCount; ++i) {
        v[i].position = {screen[i].x, screen[i].y};
        v[i].color = {ToByte(colors[i].r), ToByte(colors[i].g), ToByte(colors[i].b), ToByte(colors[i].a)};
        v[i].tex_coord = uv ? SDL_FPoint{uv[i].x, uv[i].y} : SDL_FPoint{0, 0};
    }
    SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (texture) SDL_SetTextureBlendMode(texture, mode);
    else SDL_SetRenderDrawBlendMode(_sdl, mode);
    SDL_RenderGeometry(_sdl, texture, v, vertexCount, indices, indexCount);
    if (texture && blend != BlendMode::Normal) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++_drawCalls;
}

void Renderer::DrawQuad(SDL_Texture* texture, const Vec2 screen[4], const Vec2 uv[4], Color tint) {
    // Rectangles (any rotation) go through the blitter: the software renderer's triangle path
    // is many times slower. Skewed quads and untextured ones fall back to geometry.
    Vec2 right = screen[1] - screen[0], down = screen[0] - screen[3];
    float w = right.Length(), h = down.Length();
    int tw = 0, th = 0;
    if (_sdl && texture && w > 0 && h > 0 && (std::fabs(right.y) < 1e-3f * w) && std::fabs(Vec2::Dot(right, down)) < 1e-3f * w * h &&
        uv[0].y == uv[1].y && uv[0].x == uv[3].x && uv[1].x == uv[2].x && uv[2].y == uv[3].y &&
        SizeOf(texture, tw, th)) {
        int flip = SDL_FLIP_NONE;
        if (uv[0].x > uv[1].x) flip |= SDL_FLIP_HORIZONTAL;
        if (uv[3].y > uv[0].y) flip |= SDL_FLIP_VERTICAL;
        // A mirrored quad (negative scale on one axis) is a flip of the other orientation.
        if (right.x * down.y - right.y * down.x < 0) flip ^= SDL_FLIP_VERTICAL;
        float u0 = std::min(uv[0].x, uv[1].x) * float(tw), u1 = std::max(uv[0].x, uv[1].x) * float(tw);
        float v0 = std::min(uv[0].y, uv[3].y) * float(th), v1 = std::max(uv[0].y, uv[3].y) * float(th);
        SDL_Rect src{int(std::lround(u0)), int(std::lround(v0)), int(std::lround(u1 - u0)), int(std::lround(v1 - v0))};
        Vec2 centre = (screen[0] + screen[2]) * 0.5f;
        SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        double angle = std::atan2(right.y, right.x) * Rad2Deg;
        if (texture == _white && std::fabs(angle) < 0.01) {
            // A flat rectangle (veils, backdrops): filling is many times cheaper than stretching
            // the tiny white texture over it, and gives the same colour.
            SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_sdl, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a));
            SDL_RenderFillRectF(_sdl, &dst);
            ++_drawCalls;
            return;
        }
        bool plain = std::fabs(angle) < 0.01 && flip == SDL_FLIP_NONE;
        if (plain) angle = 0;
        bool stretched = src.w != int(dst.w) || src.h != int(dst.h);
        if (_software && CacheTransforms && (stretched || !plain) && _atlasTextures.count(texture) && dst.w >= 1 && dst.h >= 1 &&
            dst.w < 8192 && dst.h < 8192) {
            BlitKey key;
            key.Texture = texture;
            key.Kind = Transform::Stretch;
            float v[] = {float(src.x), float(src.y), float(src.w), float(src.h), dst.w, dst.h, float(angle), float(flip)};
            std::copy(std::begin(v), std::end(v), key.V);
            // SDL truncates the destination rectangle; the cached picture sits at the same corner.
            if (DrawFromCache(key, int(dst.x), int(dst.y), int(dst.w), int(dst.h), 0, tint)) {
                ++_drawCalls;
                return;
            }
        }
        if (!(texture = PixelsOf(texture))) return;
        SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
        SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
        if (plain) SDL_RenderCopyF(_sdl, texture, &src, &dst);
        else SDL_RenderCopyExF(_sdl, texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        ++_drawCalls;
        return;
    }
    if (_software && CacheTransforms && texture && DrawTurnedFromCache(texture, screen, uv, tint)) {
        ++_drawCalls;
        return;
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    Color c[4] = {tint, tint, tint, tint};
    DrawMesh(texture, screen, uv, c, 4, idx, 6);
}

bool Renderer::LoopingBounds(SDL_Rect& out) {
    Tween::LoopingTargets(_loopTargets);
    std::sort(_loopTargets.begin(), _loopTargets.end());
    _loopTargets.erase(std::unique(_loopTargets.begin(), _loopTargets.end()), _loopTargets.end());
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    std::vector<Drawable*> drawables;
    for (GameObject* target : _loopTargets) {
        // Objects of the user interface move what no sprite stands for.
        if (!target || target->GetComponentInChildren<RectTransform>()) return false;
        drawables.clear();
        Collect(target, drawables);
        for (Drawable* d : drawables) {
            auto* sprite = dynamic_cast<SpriteRenderer*>(d);
            if (!sprite || MaskOf(d)) return false;
            Vec2 corners[4];
            sprite->WorldCorners(corners);
            for (const Vec2& c : corners) {
                Vec2 p = ToScreen(c);
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        }
        if (drawables.empty()) return false;
    }
    if (minX > maxX) {
        out = {0, 0, 0, 0};
        return true;
    }
    out.x = int(std::floor(minX)), out.y = int(std::floor(minY));
    out.w = int(std::ceil(maxX)) - out.x, out.h = int(std::ceil(maxY)) - out.y;
    return true;
}

// ---- transformed pictures ----
//
// The software renderer stretches and turns a picture on every draw: a card at rest costs a
// scaled copy, a tilted one a scaled copy, a rotation and its allocations, frame after frame.
// A picture asked for with the same stretch and turn in two frames in a row (or twice in one) is
// transformed once more into a texture of its own, exactly as SDL would for the screen (the
// picture's blending off, onto a clear target: the same pixels SDL blends), and from then on
// only blended, one to one. Moving without turning keeps the entry, so flying cards use it too.
// Only the renderer's own picture textures are cached (their contents never change), entries
// unused for a second go, and the bytes held stay under TransformCacheBudget. A stretch that
// crosses the output's edge or a clip rectangle shows the on-screen part of its whole cached
// picture; a turn that crosses it is drawn directly. A picture's own pixels are let go once only
// its cached transforms have been drawn for PictureIdleFrames, and cut again when needed.

bool Renderer::BlitKey::operator==(const BlitKey& o) const {
    return Texture == o.Texture && Kind == o.Kind && std::memcmp(V, o.V, sizeof V) == 0;
}

size_t Renderer::BlitKeyHash::operator()(const BlitKey& k) const {
    uint64_t h = 1469598103934665603ull ^ reinterpret_cast<uintptr_t>(k.Texture) ^ uint64_t(k.Kind);
    const auto* bytes = reinterpret_cast<const unsigned char*>(k.V);
    for (size_t i = 0; i < sizeof k.V; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return size_t(h);
}

bool Renderer::DrawFromCache(const BlitKey& key, int originX, int originY, int width, int height, int margin,
                             Color tint) {
    auto it = _blitCache.find(key);
    if (it == _blitCache.end()) {
        auto [seen, fresh] = _blitSeen.try_emplace(key, _frameNumber);
        bool again = !fresh && seen->second >= _frameNumber - 1;
        seen->second = _frameNumber;
        if (!again || _blitCacheBytes >= TransformCacheBudget) return false;
        CachedBlit made;
        if (!MakeTransformed(key, width, height, made)) return false;
        _blitSeen.erase(seen);
        it = _blitCache.emplace(key, made).first;
        _blitCacheBytes += size_t(made.W) * size_t(made.H) * 4;
    }
    CachedBlit& e = it->second;
    e.LastUsed = _frameNumber;
    SDL_Rect out{originX + e.DX, originY + e.DY, e.W, e.H};
    SDL_Rect area{0, 0, OutputWidth(), OutputHeight()};
    if (SDL_RenderIsClipEnabled(_sdl)) {
        // The clip of a partial redraw only hides pixels a whole frame would draw the same way.
        SDL_Rect clip;
        SDL_RenderGetClipRect(_sdl, &clip);
        SDL_Rect partial{_partialX, _partialY, _partialW, _partialH};
        if (!_drawingPartial || !SDL_RectEquals(&clip, &partial)) area = clip;
    }
    // SDL clips a stretch by moving its source rectangle, which samples it a little differently.
    // A stretch crossing the edge shows the part of its whole picture on screen instead, so a
    // picture sliding off keeps its pixels (and a background wider than the window is cached);
    // a turn crossing it stays direct.
    bool inside = originX >= area.x + margin && originY >= area.y + margin && originX + width <= area.x + area.w &&
                  originY + height <= area.y + area.h;
    if (!inside && key.Kind != Transform::Stretch) return false;
    if (!e.Texture) return true;
    SDL_Rect src{0, 0, e.W, e.H};
    if (!inside) {
        SDL_Rect shown;
        if (!SDL_IntersectRect(&out, &area, &shown)) return true;
        src = {shown.x - out.x, shown.y - out.y, shown.w, shown.h};
        out = shown;
    }
    SDL_SetTextureColorMod(e.Texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(e.Texture, ToByte(tint.a));
    // Blending an opaque pixel gives the pixel itself: a plain copy is the same, many times cheaper.
    SDL_SetTextureBlendMode(e.Texture, e.Opaque && ToByte(tint.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(_sdl, e.Texture, &src, &out);
    return true;
}

void Renderer::DrawTransform(const BlitKey& key, SDL_Texture* pixels, int pad) {
    if (key.Kind == Transform::Stretch) {
        SDL_Rect src{int(key.V[0]), int(key.V[1]), int(key.V[2]), int(key.V[3])};
        SDL_FRect dst{float(pad), float(pad), key.V[4], key.V[5]};
        auto flip = static_cast<SDL_RendererFlip>(int(key.V[7]));
        if (key.V[6] != 0 || flip != SDL_FLIP_NONE)
            SDL_RenderCopyExF(_sdl, pixels, &src, &dst, double(key.V[6]), nullptr, flip);
        else
            SDL_RenderCopyF(_sdl, pixels, &src, &dst);
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {key.V[2 * i] + float(pad), key.V[2 * i + 1] + float(pad)};
        v[i].tex_coord = {key.V[8 + 2 * i], key.V[9 + 2 * i]};
        v[i].color = {255, 255, 255, 255};
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_sdl, pixels, v, 4, idx, 6);
}

bool Renderer::MakeTransformed(const BlitKey& key, int width, int height, CachedBlit& out) {
    // Drawn with the picture's blending off onto a clear target, SDL leaves exactly the pixels it
    // would blend onto the screen; the pad keeps every turned corner inside.
    constexpr int Pad = 2;
    SDL_Texture* pixels = PixelsOf(key.Texture);
    if (!pixels) return false;
    int tw = width + 2 * Pad, th = height + 2 * Pad;
    SDL_Texture* target = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (!target) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(_sdl);
    SDL_SetRenderTarget(_sdl, target);
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 0);
    SDL_RenderClear(_sdl);
    SDL_SetTextureBlendMode(pixels, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(pixels, 255, 255, 255);
    SDL_SetTextureAlphaMod(pixels, 255);
    DrawTransform(key, pixels, Pad);
    std::vector<uint32_t> px(size_t(tw) * size_t(th));
    bool ok = SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), tw * 4) == 0;
    SDL_SetRenderTarget(_sdl, previous);
    SDL_SetTextureBlendMode(pixels, SDL_BLENDMODE_BLEND);
    SDL_DestroyTexture(target);
    if (!ok) return false;
    // Only the covered part is kept: blending the transparent rest would cost as much.
    int x0 = tw, y0 = th, x1 = -1, y1 = -1;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            if (px[size_t(y) * size_t(tw) + size_t(x)] >> 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    out = {};
    if (x1 < 0) return true;
    out.W = x1 - x0 + 1, out.H = y1 - y0 + 1;
    out.DX = x0 - Pad, out.DY = y0 - Pad;
    out.Opaque = true;
    for (int y = y0; y <= y1 && out.Opaque; ++y)
        for (int x = x0; x <= x1; ++x)
            if ((px[size_t(y) * size_t(tw) + size_t(x)] >> 24) != 255) {
                out.Opaque = false;
                break;
            }
    out.Texture = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, out.W, out.H);
    if (!out.Texture) return false;
    SDL_UpdateTexture(out.Texture, nullptr, px.data() + size_t(y0) * size_t(tw) + size_t(x0), tw * 4);
    SDL_SetTextureBlendMode(out.Texture, SDL_BLENDMODE_BLEND);
    return true;
}

bool Renderer::DrawTurnedFromCache(SDL_Texture* texture, const Vec2 screen[4], const Vec2 uv[4], Color tint) {
    if (!_atlasTextures.count(texture)) return false;
    float minX = screen[0].x, minY = screen[0].y, maxX = minX, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, screen[i].x), maxX = std::max(maxX, screen[i].x);
        minY = std::min(minY, screen[i].y), maxY = std::max(maxY, screen[i].y);
    }
    if (!(minX >= 0 && minY >= 0 && maxX - minX < 8192 && maxY - minY < 8192)) return false;
    // Whole pixels shift the triangles' rasterisation exactly; the rest is part of the key.
    int ox = int(minX), oy = int(minY);
    BlitKey key;
    key.Texture = texture;
    key.Kind = Transform::Turn;
    for (int i = 0; i < 4; ++i) {
        key.V[2 * i] = screen[i].x - float(ox);
        key.V[2 * i + 1] = screen[i].y - float(oy);
        key.V[8 + 2 * i] = uv[i].x;
        key.V[9 + 2 * i] = uv[i].y;
    }
    return DrawFromCache(key, ox, oy, int(std::ceil(maxX)) - ox + 1, int(std::ceil(maxY)) - oy + 1, 0, tint);
}

void Renderer::TrimTransformCache() {
    constexpr long Unused = 60;  // frames; a second at full rate
    for (auto it = _blitCache.begin(); it != _blitCache.end();) {
        if (it->second.LastUsed + Unused < _frameNumber) {
            if (it->second.Texture) SDL_DestroyTexture(it->second.Texture);
            _blitCacheBytes -= size_t(it->second.W) * size_t(it->second.H) * 4;
            it = _blitCache.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(_blitSeen, [this](const auto& kv) { return kv.second + 1 < _frameNumber; });
}

void Renderer::DrawSprite(std::string_view name, const Vec2 corners[4], Color tint, bool flipX, bool flipY) {
    if (!_sdl) return;
    if (name.empty()) {
        Vec2 s[4];
        for (int i = 0; i < 4; ++i) s[i] = ToScreen(corners[i]);
        Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        DrawQuad(WhiteTexture(), s, uv, tint);
        return;
    }
    const SpriteFrame* f = Atlas::Main().Find(name);
    if (!f) {
        static std::set<std::string, std::less<>> logged;
        // Each missing name is logged once per process, though its placeholder is drawn every
        // time.
        if (logged.insert(std::string(name)).second)
            Debug::LogError("Renderer: no picture named '" + std::string(name) + "'; drawing a placeholder");
        DrawPlaceholder(corners, tint);
        return;
    }
    int tw = 0, th = 0, ox = 0, oy = 0;
    SDL_Texture* tex = TextureOf(*f, &tw, &th, &ox, &oy);
    if (!tex || tw <= 0 || th <= 0) {
        DrawPlaceholder(corners, tint);
        return;
    }
    // Place of the frame inside its texture. On a 256 wide page a frame at X 128, W 64 gives u 0.5
    // to 0.75; cut out, it gives 0 to 1.
    float x = float(f->X - ox), y = float(f->Y - oy);
    float u0 = x / float(tw), u1 = (x + float(f->W)) / float(tw);
    float v0 = (y + float(f->H)) / float(th), v1 = y / float(th);  // bottom, top
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Vec2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = ToScreen(corners[i]);
    DrawQuad(tex, s, uv, tint);
}

void Renderer::DrawPlaceholder(const Vec2 worldCorners[4], Color tint) {
    // A soft warm grey, so a missing picture reads as "something belongs here" without shouting.
    Color c{0.78f * tint.r, 0.74f * tint.g, 0.68f * tint.b, 0.55f * tint.a};
    Vec2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = ToScreen(worldCorners[i]);
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    DrawQuad(WhiteTexture(), s, uv, c);
}

SDL_Texture* Renderer::WhiteTexture() {
    if (!_sdl) return nullptr;
    if (!_white) {
        _white = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
        if (!_white) return nullptr;
        uint32_t px[16];
        std::fill(std::begin(px), std::end(px), 0xFFFFFFFFu);
        SDL_UpdateTexture(_white, nullptr, px, 16);
        SDL_SetTextureBlendMode(_white, SDL_BLENDMODE_BLEND);
    }
    return _white;
}

SDL_Texture* Renderer::SoftDotTexture() {
    if (!_sdl) return nullptr;
    if (!_softDot) {
        constexpr int N = 64;
        _softDot = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, N, N);
        if (!_softDot) return nullptr;
        std::vector<uint32_t> px(N * N);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Pixel centres mapped to -1..1: column 0 gives -0.984, column 63 gives 0.984.
                float dx = (x + 0.5f) / N * 2 - 1, dy = (y + 0.5f) / N * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = Clamp01(1 - d);
                a = a * a * (3 - 2 * a);  // smooth falloff, no hard rim
                // White even where alpha is 0, so linear filtering does not darken the rim.
                px[static_cast<size_t>(y * N + x)] = (uint32_t(std::lround(a * 255)) << 24) | 0xFFFFFFu;
            }
        SDL_UpdateTexture(_softDot, nullptr, px.data(), N * 4);
        SDL_SetTextureBlendMode(_softDot, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(_softDot, SDL_ScaleModeLinear);
    }
    return _softDot;
}

// Rebuilt only when the output size changes. Either texture can come out null, which DrawMaskedRun
// tests.
void Renderer::EnsureMaskTargets(int w, int h) {
    if (_maskTarget && _maskW == w && _maskH == h) return;
    if (_maskTarget) SDL_DestroyTexture(_maskTarget);
    if (_maskOut) SDL_DestroyTexture(_maskOut);
    _maskTarget = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    _maskOut = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (_maskOut) SDL_SetTextureBlendMode(_maskOut, SDL_BLENDMODE_BLEND);
    _maskW = w;
    _maskH = h;
}

// Draws the mask and then the items into the same target, reads both back, multiplies the alphas
// on the CPU and blends the result onto the previous target. Only the mask's bounding box is read
// and combined.
void Renderer::DrawMaskedRun(const SpriteMask& mask, const std::vector<Drawable*>& items, size_t first,
                             size_t last) {
    int ow = OutputWidth(), oh = OutputHeight();
    Vec2 corners[4], s[4];
    mask.WorldCorners(corners);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int i = 0; i < 4; ++i) {
        s[i] = ToScreen(corners[i]);
        minX = std::min(minX, s[i].x), maxX = std::max(maxX, s[i].x);
        minY = std::min(minY, s[i].y), maxY = std::max(maxY, s[i].y);
    }
    SDL_Rect box;
    // Rounded outwards and clipped to the output: on a wide enough screen, x from -10.5 to 200.2
    // gives x 0 and width 201.
    box.x = std::max(0, int(std::floor(minX)));
    box.y = std::max(0, int(std::floor(minY)));
    box.w = std::min(ow, int(std::ceil(maxX))) - box.x;
    box.h = std::min(oh, int(std::ceil(maxY))) - box.y;
    if (box.w <= 0 || box.h <= 0) return;
    EnsureMaskTargets(ow, oh);
    if (!_maskTarget || !_maskOut) return;

    SDL_Texture* previous = SDL_GetRenderTarget(_sdl);
    size_t n = static_cast<size_t>(box.w) * static_cast<size_t>(box.h);
    _maskPixels.resize(n);
    _contentPixels.resize(n);
    SDL_SetRenderTarget(_sdl, _maskTarget);
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 0);
    SDL_RenderClear(_sdl);
    DrawSprite(mask.Sprite, corners, Color::White());
    SDL_RenderReadPixels(_sdl, &box, SDL_PIXELFORMAT_ARGB8888, _maskPixels.data(), box.w * 4);
    // Still clears to transparent: DrawSprite changes the draw blend mode at most, not the draw
    // colour.
    SDL_RenderClear(_sdl);
    for (size_t i = first; i < last; ++i) items[i]->Draw(*this);
    SDL_RenderReadPixels(_sdl, &box, SDL_PIXELFORMAT_ARGB8888, _contentPixels.data(), box.w * 4);
    SDL_SetRenderTarget(_sdl, previous);

    // The target holds colour premultiplied by coverage; scale it by the mask and un-premultiply.
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = _contentPixels[i];
        uint32_t ca = c >> 24;
        uint32_t ma = _maskPixels[i] >> 24;
        uint32_t a = ca * ma / 255;
        if (a == 0 || ca == 0) {
            _contentPixels[i] = 0;
            continue;
        }
        // Undoes the premultiply: 64 at alpha 128 becomes 127. The cap is needed because additive
        // draws raise colour without raising alpha.
        uint32_t r = std::min(255u, ((c >> 16) & 255) * 255 / ca);
        uint32_t g = std::min(255u, ((c >> 8) & 255) * 255 / ca);
        uint32_t b = std::min(255u, (c & 255) * 255 / ca);
        _contentPixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    // _maskOut has the full output size, but only this corner is fresh; the rest may hold older
    // pixels.
    SDL_Rect src{0, 0, box.w, box.h};
    SDL_UpdateTexture(_maskOut, &src, _contentPixels.data(), box.w * 4);
    // _maskOut uses SDL_BLENDMODE_BLEND, which multiplies by alpha itself; this is why the colour
    // was un-premultiplied.
    SDL_RenderCopy(_sdl, _maskOut, &src, &box);
    ++_drawCalls;
}

}  // namespace lh
