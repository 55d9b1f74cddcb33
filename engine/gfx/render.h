#pragma once
// The drawing of one frame: every active Drawable of the world, sorted by layer, order and depth
// (see sprite.h), mapped through Camera::Main() and drawn with SDL_RenderGeometry, then the
// overlays (the user interface) above the world.
//
// A Renderer made without an SDL renderer is the null back end: it sorts and answers queries
// but draws nothing, which is what tests and the headless driver need.
//
// Masks: the drawables of one mask are drawn into an offscreen target, read back with the mask's
// own coverage and composited onto the frame; this works on the software renderer, which knows
// no custom blend modes. Cost: two read-backs of the mask's screen rectangle per mask per frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/math.h"
#include "engine/gfx/sprite.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_FRect;

namespace lh {

class World;

enum class BlendMode { Normal, Additive };

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Installs the drawer and the picking order on the world; Detach removes both.
    void Attach(World& world);
    void Detach(World& world);

    // Clears and draws the world and the overlays into the current target (no present).
    void DrawFrame(World& world);
    // The active drawables in drawing order, back to front.
    static void CollectSorted(World& world, std::vector<Drawable*>& out);
    // The key that picking uses for an object: its own drawable, else the first one below it,
    // else the default layer at its z.
    static DrawKey PickKey(const GameObject* obj);

    // Drawn after the world, in the order added (the user interface).
    void AddOverlay(std::function<void(Renderer&)> overlay);

    Color ClearColor{0.08f, 0.09f, 0.12f, 1};
    // The window's idle loop sets it for a frame that need not be drawn; the world's drawer then
    // does nothing (DrawFrame called directly still draws).
    bool SkipWorldDraw = false;
    bool IsNull() const { return _sdl == nullptr; }
    SDL_Renderer* Sdl() const { return _sdl; }
    int DrawCalls() const { return _drawCalls; }
    int OutputWidth() const;
    int OutputHeight() const;

    // ---- primitives for drawables (no-ops in the null back end) ----
    Vec2 ToScreen(Vec2 world) const;
    // A picture by name; a missing one is a soft placeholder, logged once per name. An empty
    // name is a flat quad of the tint colour (backdrops, tiles).
    // Corners are in world space, counter-clockwise from the lower left.
    void DrawSprite(std::string_view name, const Vec2 corners[4], Color tint, bool flipX = false,
                    bool flipY = false);
    // Triangles in screen pixels; uv in 0..1 of the texture; null texture draws flat colour.
    void DrawMesh(SDL_Texture* texture, const Vec2* screen, const Vec2* uv, const Color* colors, int vertexCount,
                  const int* indices, int indexCount, BlendMode blend = BlendMode::Normal);
    void DrawQuad(SDL_Texture* texture, const Vec2 screen[4], const Vec2 uv[4], Color tint);
    // Pictures stretched or turned the same way frame after frame: entries held, their bytes.
    size_t TransformCacheEntries() const { return _blitCache.size(); }
    size_t TransformCacheBytes() const { return _blitCacheBytes; }
    // Bytes of stretched or turned pictures the software renderer keeps at most.
    static constexpr size_t TransformCacheBudget = 24u << 20;
    // The software renderer lets go of a picture's own pixels when for this many frames only its
    // cached transforms were drawn, and cuts them from the page again when they are needed.
    static constexpr long PictureIdleFrames = 120;
    // Bytes of pictures' own pixels the software renderer holds now.
    size_t ResidentPictureBytes() const;
    // The software renderer keeps stretched and turned pictures (off: every draw transforms).
    bool CacheTransforms = true;
    // The window sets it for a frame whose previous picture is still on screen and in which only
    // endless loops can have changed anything: the frame then redraws only the area the looping
    // objects covered before and cover now (when every one of them is a sprite), else all of it.
    bool PartialRedraw = false;
    // Frames drawn so, and the area of the last one in pixels (0 for a whole frame).
    long PartialFrames() const { return _partialFrames; }
    long LastDrawnArea() const { return _lastDrawnArea; }
    void DrawPlaceholder(const Vec2 worldCorners[4], Color tint);
    // The texture holding a frame, its size, and where the texture's origin lies in the frame's
    // file (frame.X - originX is the frame's column in the texture); nullptr when the file
    // cannot be loaded. The software renderer gets one small texture per picture.
    SDL_Texture* TextureOf(const SpriteFrame& frame, int* texW = nullptr, int* texH = nullptr, int* originX = nullptr,
                           int* originY = nullptr);
    SDL_Texture* SoftDotTexture();
    SDL_Texture* WhiteTexture();

    static Renderer* Current();

private:
    void DrawMaskedRun(const SpriteMask& mask, const std::vector<Drawable*>& items, size_t first, size_t last);
    void EnsureMaskTargets(int w, int h);
    // A file's pixels for cutting pictures from: its mapped raw twin, else the decoded PNG.
    struct PageSource;
    SDL_Texture* LoadFile(const std::string& file);
    SDL_Texture* CutPicture(PageSource& page, const SpriteFrame& frame);
    void ClearTextures();
    // The software renderer's cache of transformed pictures (see render.cpp).
    enum class Transform { Stretch, Turn };
    struct BlitKey {
        SDL_Texture* Texture = nullptr;
        Transform Kind = Transform::Stretch;
        // Stretch: source rectangle, destination size, flip. Turn: the corners relative to the
        // truncated corner of their bounds, then the texture coordinates.
        float V[16] = {};
        bool operator==(const BlitKey& o) const;
    };
    struct BlitKeyHash {
        size_t operator()(const BlitKey& k) const;
    };
    struct CachedBlit {
        SDL_Texture* Texture = nullptr;  // null: the picture turned out fully transparent
        int DX = 0, DY = 0, W = 0, H = 0;  // placement from the key's integer origin
        long LastUsed = 0;
        bool Opaque = false;  // every pixel kept is opaque: copied, not blended, when untinted in alpha
    };
    // Draws a cached transform at an integer origin; false when the caller must draw directly.
    bool DrawFromCache(const BlitKey& key, int originX, int originY, int width, int height, int margin, Color tint);
    bool MakeTransformed(const BlitKey& key, int width, int height, CachedBlit& out);
    void DrawTransform(const BlitKey& key, SDL_Texture* pixels, int pad);
    // The software renderer hands out a stand-in for each picture (a texture of one pixel, the
    // picture's lasting identity in the transform cache); these give what SDL must draw from.
    struct Picture {
        SDL_Texture* Pixels = nullptr;  // null while let go
        int W = 0, H = 0;
        SpriteFrame Frame;
        long LastRead = 0;
    };
    SDL_Texture* PixelsOf(SDL_Texture* texture);
    bool SizeOf(SDL_Texture* texture, int& w, int& h) const;
    SDL_Texture* CutPixels(const SpriteFrame& frame);
    void ReleaseIdlePictures();
    bool DrawTurnedFromCache(SDL_Texture* texture, const Vec2 screen[4], const Vec2 uv[4], Color tint);
    void TrimTransformCache();
    // The screen area the looping objects' sprites cover; false when one of them is not a sprite.
    bool LoopingBounds(SDL_Rect& out);

    SDL_Renderer* _sdl;
    World* _world = nullptr;
    std::vector<std::function<void(Renderer&)>> _overlays;
    std::map<std::string, SDL_Texture*, std::less<>> _textures;
    std::map<std::string, bool, std::less<>> _failedFiles;
    std::map<std::string, std::unique_ptr<PageSource>, std::less<>> _pages;  // software renderer only
    std::vector<PageSource*> _readThisFrame;  // raw pages whose read pages go back after the frame
    bool _software = false;
    int _atlasVersion = -1;
    SDL_Texture* _softDot = nullptr;
    SDL_Texture* _white = nullptr;
    SDL_Texture* _maskTarget = nullptr;
    SDL_Texture* _maskOut = nullptr;
    int _maskW = 0, _maskH = 0;
    std::vector<uint32_t> _maskPixels, _contentPixels;
    std::vector<Drawable*> _sorted;
    int _drawCalls = 0;
    std::unordered_set<SDL_Texture*> _atlasTextures;  // the renderer's own picture textures
    std::unordered_map<SDL_Texture*, Picture> _pictures;  // software renderer: by stand-in
    std::unordered_map<BlitKey, CachedBlit, BlitKeyHash> _blitCache;
    std::unordered_map<BlitKey, long, BlitKeyHash> _blitSeen;  // not cached yet: the frame last asked
    size_t _blitCacheBytes = 0;
    long _frameNumber = 0;
    std::vector<GameObject*> _loopTargets, _lastLoopTargets;
    bool _lastLoopKnown = false;
    int _lastLoopX = 0, _lastLoopY = 0, _lastLoopW = 0, _lastLoopH = 0;
    int _lastOutputW = 0, _lastOutputH = 0;
    long _partialFrames = 0, _lastDrawnArea = 0;
    bool _drawingPartial = false;
    int _partialX = 0, _partialY = 0, _partialW = 0, _partialH = 0;  // the clip of that redraw
};

}  // namespace lh
