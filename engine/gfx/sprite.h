#pragma once
// Pictures and the components that draw them in the world.
//
// An atlas is a catalogue of named pictures (frames) on page images; it knows nothing of the
// screen, so it loads and answers headless. A Drawable is anything the renderer draws in a
// sorting layer: sprites, particle effects, world text. Drawing order: sorting layer (in the
// order of SortingLayers::Names), then sorting order, then world z (a smaller z is in front,
// so it is drawn later), then the order of the hierarchy.
//
// A turn about the vertical axis is drawn as a squash: the x extent is multiplied by
// |cos(world y angle)| and the y extent by |cos(world x angle)|; past 90 degrees the sprite
// shows its back (FacingBack), which the owner uses to swap faces.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

struct SpriteFrame {
    std::string Name;
    int Page = 0;          // page index, or -1 for a picture with its own file
    std::string File;      // the page's or the own file's path
    int X = 0, Y = 0, W = 0, H = 0;  // pixels within the file, y down
    float PivotX = 0.5f, PivotY = 0.5f;  // 0..1 from the left and from the bottom
    float PixelsPerUnit = 1;
    std::array<int, 4> Slices{};  // left right top bottom, pixels; all zero: not sliced
    bool IsSliced() const { return Slices[0] || Slices[1] || Slices[2] || Slices[3]; }
    // Size in world units at scale 1.
    Vec2 WorldSize() const { return {W / PixelsPerUnit, H / PixelsPerUnit}; }
};

class Atlas {
public:
    // Reads "<dir>/atlas.txt". A missing or broken file logs an error and keeps what was loaded.
    bool LoadFolder(const std::string& dir);
    // Parses atlas text; page and file names are resolved against dir.
    bool Parse(std::string_view text, const std::string& dir);
    const SpriteFrame* Find(std::string_view name) const;
    // Adds a picture at run time (a downloaded one), replacing one of the same name. It stays
    // through later loads of the catalogue.
    void Add(SpriteFrame frame);
    // A picture file of any size as one more whole picture (pivot at its centre, one pixel per
    // unit), replacing one of the same name; false, adding nothing, when it is not a readable image.
    bool AddFile(const std::string& name, const std::string& path);
    const std::vector<SpriteFrame>& Frames() const { return _frames; }
    void Clear();
    // No catalogue loaded (pictures added at run time do not count).
    bool Empty() const { return _frames.size() <= _added.size(); }
    // Bumped on every load, so the renderer drops textures of an older catalogue.
    int Version() const { return _version; }

    static Atlas& Main();

private:
    void Sort();
    std::vector<SpriteFrame> _frames;
    std::vector<size_t> _sorted;  // indices sorted by name
    std::vector<SpriteFrame> _added;
    int _version = 0;
};

// Where packaged resources live: Files::ResourceDir() (the rules are in engine/files.h).
std::string DefaultResourceDir();

namespace SortingLayers {
// Back to front.
const std::vector<std::string>& Names();
// The layer's place in the order; an unknown name answers 0 ("Default") and logs once.
int IdOf(std::string_view name);
// Appends a layer in front of the existing ones (no effect when it exists); returns its place.
int Add(const std::string& name);
}  // namespace SortingLayers

struct DrawKey {
    int Layer = 0;
    int Order = 0;
    float Z = 0;
};
// True when a is drawn before (behind) b.
bool DrawsBefore(const DrawKey& a, const DrawKey& b);

class Renderer;

class Drawable : public Behaviour {
public:
    int SortingOrder = 0;
    // Drawn only inside the shape of the nearest SpriteMask among this object and its ancestors.
    bool VisibleInsideMask = false;

    void SetSortingLayer(std::string_view name);
    const std::string& SortingLayerName() const;
    int SortingLayerId() const { return _layer; }
    DrawKey Key() const;

    // Draws itself with the renderer's primitives.
    virtual void Draw(Renderer& r) = 0;
    Looks Appearance(TweenProperty) const override { return Looks::Shown; }

private:
    int _layer = 0;
};

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Drawable {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite) : Sprite(std::move(sprite)) {}

    std::string Sprite;  // empty: a flat quad of the tint colour
    Color Tint = Color::White();  // its alpha is the sprite's alpha
    bool FlipX = false, FlipY = false;
    // World size at scale 1; zero uses the picture's own size. Sliced pictures keep their
    // borders at their own size and stretch the middle.
    Vec2 Size;
    SpriteDrawMode DrawMode = SpriteDrawMode::Simple;

    float Alpha() const { return Tint.a; }
    void SetAlpha(float a) { Tint.a = a; }
    // Past 90 degrees of turn about y (or x): the back faces the viewer.
    bool FacingBack() const;
    // The unsquashed size in local units (Size, else the picture's, else a placeholder size).
    Vec2 LocalSize() const;
    // The four corners in world space after the squash, counter-clockwise from the lower left.
    void WorldCorners(Vec2 out[4]) const;

    bool GetTweenValue(TweenProperty p, float* out4) const override;
    bool SetTweenValue(TweenProperty p, const float* in4) override;
    void Draw(Renderer& r) override;
    Looks Appearance(TweenProperty driven) const override;
};

// The shape of a picture that clips the "visible inside mask" drawables below it.
class SpriteMask : public Behaviour {
public:
    SpriteMask() = default;
    explicit SpriteMask(std::string sprite) : Sprite(std::move(sprite)) {}
    std::string Sprite;
    Vec2 Size;  // zero: the picture's own size
    void WorldCorners(Vec2 out[4]) const;
};

// The squash factors for world euler angles: x from the y angle, y from the x angle.
Vec2 TurnSquash(Vec3 worldEuler);
bool TurnShowsBack(Vec3 worldEuler);

}  // namespace lh
