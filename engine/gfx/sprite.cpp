/*
 * Holds the catalogue of named pictures, the sorting layers and the code that turns a picture, its
 * pivot and its object's turn into world corners or a nine-patch mesh. Parsed lines become frames,
 * and a separate index sorted by name lets Find use a binary search, so whatever changes the
 * frames must rebuild that index before the next lookup. Sprites and masks keep only a picture's
 * name and look it up again at each use. Geometry goes from a local box around the pivot, through
 * the squash of the turn, to the object's transform and then the renderer.
 */
#include "engine/gfx/sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/gfx/render.h"
#include "engine/scene/tween.h"

namespace lh {

// ---- atlas ----

namespace {
// An absolute name ignores dir, and one slash is put between the parts only when dir lacks it:
// "art" and "art/" both give "art/atlas.txt".
std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (!name.empty() && name[0] == '/') return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}
}  // namespace

namespace {
// Replaces the first frame of the same name where it stands, so indices of other frames stay
// valid; only a new name makes the list grow.
void Upsert(std::vector<SpriteFrame>& frames, const SpriteFrame& frame) {
    for (SpriteFrame& f : frames)
        if (f.Name == frame.Name) {
            f = frame;
            return;
        }
    frames.push_back(frame);
}
}  // namespace

bool Atlas::LoadFolder(const std::string& dir) {
    std::ifstream in(JoinPath(dir, "atlas.txt"), std::ios::binary);
    if (!in) {
        Debug::LogError("Atlas: cannot read " + JoinPath(dir, "atlas.txt") + "; pictures are drawn as placeholders");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), dir);
}

namespace {
// "pageN.webp" as the art tool writes it, else "pageN.png"; looked up once per page.
const std::string& PageFile(const std::string& dir, int page, std::map<int, std::string>& known) {
    // try_emplace reports a new key only the first time a page is met, so the disk is asked once
    // per page and later lines reuse the stored path.
    auto [at, added] = known.try_emplace(page);
    if (added) {
        const std::string stem = JoinPath(dir, "page" + std::to_string(page));
        struct stat st{};
        at->second = stem + (::stat((stem + ".webp").c_str(), &st) == 0 ? ".webp" : ".png");
    }
    return at->second;
}
}  // namespace

// A line reads: name, page number or "file" with a path, x, y, w, h, pivot x, pivot y, pixels per
// unit, then optionally four slices. "coin 2 10 20 64 32 0.5 0.5 100" is a 64x32 picture on page
// 2, 0.64 by 0.32 world units. Frames gather in a local list, so a bad line leaves the loaded
// catalogue untouched.
bool Atlas::Parse(std::string_view text, const std::string& dir) {
    std::vector<SpriteFrame> frames;
    std::map<int, std::string> pageFiles;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // A '#' starts a comment anywhere in the line, so names and paths cannot contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        SpriteFrame f;
        std::string page;
        if (!(ls >> f.Name)) continue;  // blank
        bool ok = static_cast<bool>(ls >> page);
        if (ok && page == "file") {
            std::string file;
            ok = static_cast<bool>(ls >> file);
            f.Page = -1;
            f.File = JoinPath(dir, file);
        } else if (ok) {
            char* end = nullptr;
            long p = std::strtol(page.c_str(), &end, 10);
            // The number must use up the whole word: "2x" stops strtol at the x and makes the line
            // malformed.
            ok = end && *end == 0 && p >= 0;
            f.Page = static_cast<int>(p);
            f.File = PageFile(dir, f.Page, pageFiles);
        }
        ok = ok && static_cast<bool>(ls >> f.X >> f.Y >> f.W >> f.H >> f.PivotX >> f.PivotY >> f.PixelsPerUnit);
        // WorldSize divides by PixelsPerUnit, so zero must be refused here.
        ok = ok && f.W > 0 && f.H > 0 && f.PixelsPerUnit > 0;
        if (ok) {
            int s[4];
            // Slices are all or none: once a first number is read the other three are required.
            // Negative borders become 0.
            if (ls >> s[0]) {
                ok = static_cast<bool>(ls >> s[1] >> s[2] >> s[3]);
                for (int i = 0; i < 4 && ok; ++i) f.Slices[static_cast<size_t>(i)] = std::max(0, s[i]);
            }
        }
        if (!ok) {
            Debug::LogError("Atlas: line " + std::to_string(lineNo) + " is malformed: '" + line + "'");
            return false;
        }
        frames.push_back(std::move(f));
    }
    // Pictures added at run time are laid over the new catalogue, so they win over a line of the
    // same name.
    for (const SpriteFrame& f : _added) Upsert(frames, f);
    _frames = std::move(frames);
    Sort();
    return true;
}

// The sort is stable, so among frames of one name the earliest in the list comes first, which is
// the one Find returns and Upsert replaces.
void Atlas::Sort() {
    _sorted.resize(_frames.size());
    for (size_t i = 0; i < _sorted.size(); ++i) _sorted[i] = i;
    std::stable_sort(_sorted.begin(), _sorted.end(),
                     [&](size_t a, size_t b) { return _frames[a].Name < _frames[b].Name; });
    ++_version;
}

// Loads the image only to learn its size and frees it at once. The frame is not entered in _added,
// so the next successful Parse drops it.
bool Atlas::AddFile(const std::string& name, const std::string& path) {
    SDL_Surface* image = IMG_Load(path.c_str());
    if (!image) return false;
    SpriteFrame f;
    f.Name = name;
    f.Page = -1;
    f.File = path;
    f.W = image->w;
    f.H = image->h;
    SDL_FreeSurface(image);
    std::erase_if(_frames, [&](const SpriteFrame& old) { return old.Name == name; });
    _frames.push_back(std::move(f));
    Sort();
    return true;
}

// lower_bound gives the first name not less than the wanted one, which may be a different name,
// hence the equality check. The pointer goes into _frames and holds only until the catalogue next
// changes.
const SpriteFrame* Atlas::Find(std::string_view name) const {
    auto it = std::lower_bound(_sorted.begin(), _sorted.end(), name,
                               [&](size_t i, std::string_view n) { return _frames[i].Name < n; });
    if (it == _sorted.end() || _frames[*it].Name != name) return nullptr;
    return &_frames[*it];
}

// Written to both lists: _frames makes it findable now, _added carries it through later calls of
// Parse. The index is rebuilt without raising _version.
void Atlas::Add(SpriteFrame frame) {
    Upsert(_added, frame);
    Upsert(_frames, frame);
    _sorted.resize(_frames.size());
    for (size_t i = 0; i < _sorted.size(); ++i) _sorted[i] = i;
    std::stable_sort(_sorted.begin(), _sorted.end(),
                     [&](size_t a, size_t b) { return _frames[a].Name < _frames[b].Name; });
}

void Atlas::Clear() {
    _frames.clear();
    _added.clear();
    _sorted.clear();
    ++_version;
}

Atlas& Atlas::Main() {
    static Atlas atlas;
    return atlas;
}

std::string DefaultResourceDir() { return Files::ResourceDir(); }

// ---- sorting layers ----

namespace {
// A layer's id is its index here. Layers are only appended, so ids already handed out keep their
// meaning.
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Default"};  // the game adds its own in front
    return names;
}
}  // namespace

namespace SortingLayers {
const std::vector<std::string>& Names() { return LayerNames(); }

int IdOf(std::string_view name) {
    auto& names = LayerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    // Remembers names already reported, so a drawable that asks again and again does not flood the
    // log.
    static std::set<std::string, std::less<>> logged;
    if (logged.insert(std::string(name)).second)
        Debug::LogError("Sorting layer '" + std::string(name) + "' is unknown; drawing in Default");
    return 0;
}

int Add(const std::string& name) {
    auto& names = LayerNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
}
}  // namespace SortingLayers

// Equal keys give false both ways, so only a stable sort keeps such drawables in the order they
// arrived.
bool DrawsBefore(const DrawKey& a, const DrawKey& b) {
    if (a.Layer != b.Layer) return a.Layer < b.Layer;
    if (a.Order != b.Order) return a.Order < b.Order;
    return a.Z > b.Z;
}

void Drawable::SetSortingLayer(std::string_view name) { _layer = SortingLayers::IdOf(name); }

const std::string& Drawable::SortingLayerName() const {
    // The index is in range because _layer starts at 0 and is set only from IdOf.
    return SortingLayers::Names()[static_cast<size_t>(_layer)];
}

DrawKey Drawable::Key() const { return {_layer, SortingOrder, Object()->Position().z}; }

// ---- the turn as a squash ----

Vec2 TurnSquash(Vec3 e) { return {std::fabs(std::cos(e.y * Deg2Rad)), std::fabs(std::cos(e.x * Deg2Rad))}; }

bool TurnShowsBack(Vec3 e) {
    // cos < 0 on one axis alone: the back faces the viewer; on both, the face is upside down.
    bool backY = std::cos(e.y * Deg2Rad) < -1e-6f;
    // The small tolerance keeps a turn of exactly 90 degrees, whose float cosine is a hair off
    // zero, from counting as the back.
    bool backX = std::cos(e.x * Deg2Rad) < -1e-6f;
    return backX != backY;
}

namespace {
// Local corners (counter-clockwise from the lower left) of a box with a pivot, squashed.
void LocalQuad(Vec2 size, Vec2 pivot, Vec2 squash, Vec2 out[4]) {
    // The pivot lands on the origin, so the squash shrinks the box towards it. Size 100x50 with
    // pivot (0.5, 0) and no squash spans x -50..50 and y 0..50.
    float x0 = -pivot.x * size.x * squash.x, x1 = (1 - pivot.x) * size.x * squash.x;
    float y0 = -pivot.y * size.y * squash.y, y1 = (1 - pivot.y) * size.y * squash.y;
    out[0] = {x0, y0};
    out[1] = {x1, y0};
    out[2] = {x1, y1};
    out[3] = {x0, y1};
}

constexpr Vec2 PlaceholderSize{100, 100};
}  // namespace

// ---- sprite renderer ----

bool SpriteRenderer::FacingBack() const { return TurnShowsBack(Object()->EulerAngles()); }

Vec2 SpriteRenderer::LocalSize() const {
    // Both extents must be positive to count; setting just one falls through to the picture's
    // size.
    if (Size.x > 0 && Size.y > 0) return Size;
    if (const SpriteFrame* f = Atlas::Main().Find(Sprite)) return f->WorldSize();
    return PlaceholderSize;
}

void SpriteRenderer::WorldCorners(Vec2 out[4]) const {
    const SpriteFrame* f = Atlas::Main().Find(Sprite);
    Vec2 pivot = f ? Vec2{f->PivotX, f->PivotY} : Vec2{0.5f, 0.5f};
    LocalQuad(LocalSize(), pivot, TurnSquash(Object()->EulerAngles()), out);
    for (int i = 0; i < 4; ++i) out[i] = Object()->TransformPoint(Vec3(out[i])).xy();
}

// A clear sprite is reported as shown while its alpha or colour is being driven, since that tween
// may be what brings it back.
Behaviour::Looks SpriteRenderer::Appearance(TweenProperty driven) const {
    bool alpha = driven == TweenProperty::Alpha || driven == TweenProperty::Color;
    return !alpha && Tint.a <= 0 ? Looks::Hidden : Looks::Shown;
}

// The caller's buffer needs four floats for Color and one for Alpha; for other properties it is
// left untouched.
bool SpriteRenderer::GetTweenValue(TweenProperty p, float* out) const {
    if (p == TweenProperty::Color) {
        out[0] = Tint.r, out[1] = Tint.g, out[2] = Tint.b, out[3] = Tint.a;
        return true;
    }
    if (p == TweenProperty::Alpha) {
        out[0] = Tint.a;
        return true;
    }
    return false;
}

bool SpriteRenderer::SetTweenValue(TweenProperty p, const float* in) {
    if (p == TweenProperty::Color) {
        Tint = {in[0], in[1], in[2], in[3]};
        return true;
    }
    if (p == TweenProperty::Alpha) {
        Tint.a = in[0];
        return true;
    }
    return false;
}

void SpriteRenderer::Draw(Renderer& r) {
    if (r.IsNull() || Tint.a <= 0) return;
    const SpriteFrame* f = Atlas::Main().Find(Sprite);
    Vec2 squash = TurnSquash(Object()->EulerAngles());
    if (squash.x < 1e-4f || squash.y < 1e-4f) return;  // edge-on
    // An unknown picture also takes this path, leaving the renderer to decide what to draw for the
    // name.
    if (!f || DrawMode == SpriteDrawMode::Simple || !f->IsSliced()) {
        Vec2 c[4];
        WorldCorners(c);
        r.DrawSprite(Sprite, c, Tint, FlipX, FlipY);
        return;
    }
    int tw = 0, th = 0, ox = 0, oy = 0;
    SDL_Texture* tex = r.TextureOf(*f, &tw, &th, &ox, &oy);
    if (!tex) {
        Vec2 c[4];
        WorldCorners(c);
        r.DrawPlaceholder(c, Tint);
        return;
    }
    // Nine patches: the borders keep the picture's own size (shrunk when the box is smaller).
    Vec2 size = LocalSize();
    float ppu = f->PixelsPerUnit;
    float l = f->Slices[0] / ppu, rr = f->Slices[1] / ppu, t = f->Slices[2] / ppu, b = f->Slices[3] / ppu;
    // Borders of 30 and 30 in a box 40 wide give 40/60, so each shrinks to 20 and the middle
    // column has no width.
    float fx = (l + rr > size.x && l + rr > 0) ? size.x / (l + rr) : 1;
    float fy = (t + b > size.y && t + b > 0) ? size.y / (t + b) : 1;
    float x0 = -f->PivotX * size.x, y0 = -f->PivotY * size.y;
    float xs[4] = {x0, x0 + l * fx, x0 + size.x - rr * fx, x0 + size.x};
    float ys[4] = {y0, y0 + b * fy, y0 + size.y - t * fy, y0 + size.y};
    // Frame coordinates count from the file's corner, so the texture's own offset is taken off
    // before dividing by its size.
    float fx0 = float(f->X - ox), fy0 = float(f->Y - oy);
    float us[4] = {fx0, fx0 + float(f->Slices[0]), fx0 + float(f->W - f->Slices[1]), fx0 + float(f->W)};
    // Runs from the picture's bottom edge to its top, because ys goes up while pixel rows go down.
    float vs[4] = {fy0 + float(f->H), fy0 + float(f->H - f->Slices[3]), fy0 + float(f->Slices[2]), fy0};
    Vec2 screen[16], uv[16];
    Color colors[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            int k = j * 4 + i;
            Vec3 local{xs[i] * squash.x, ys[j] * squash.y, 0};
            screen[k] = r.ToScreen(Object()->TransformPoint(local).xy());
            // A flip reverses only the texture coordinates; the corner positions keep their order.
            float u = us[FlipX ? 3 - i : i], v = vs[FlipY ? 3 - j : j];
            uv[k] = {u / float(tw), v / float(th)};
            colors[k] = Tint;
        }
    // Nine cells of two triangles, three indices each: 54.
    int idx[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            int a = j * 4 + i;
            // Vertices lie in rows of four, so a + 4 is the one above a. The first cell gives 0,
            // 1, 5 and 0, 5, 4.
            int q[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
            for (int v : q) idx[n++] = v;
        }
    r.DrawMesh(tex, screen, uv, colors, 16, idx, n);
}

// ---- mask ----

void SpriteMask::WorldCorners(Vec2 out[4]) const {
    const SpriteFrame* f = Atlas::Main().Find(Sprite);
    Vec2 size = (Size.x > 0 && Size.y > 0) ? Size : f ? f->WorldSize() : PlaceholderSize;
    Vec2 pivot = f ? Vec2{f->PivotX, f->PivotY} : Vec2{0.5f, 0.5f};
    LocalQuad(size, pivot, TurnSquash(Object()->EulerAngles()), out);
    for (int i = 0; i < 4; ++i) out[i] = Object()->TransformPoint(Vec3(out[i])).xy();
}

}  // namespace lh
