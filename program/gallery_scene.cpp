/*
 * Builds a browsable contact sheet of the main atlas with a few live effects beside it. The scene
 * argument "page" carries the state between pages: Build reads it, lays out that slice of the
 * frames and hands the page number to a controller on the root object. On a key press the
 * controller writes the new number back to the argument and swaps to the same scene, which is then
 * built anew. Both sides take the number of pages from one function, so they agree on the range.
 */
#include "program/gallery_scene.h"

#include <algorithm>
#include <string>

#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "engine/driver/driver.h"
#include "engine/scene/input.h"
#include "engine/gfx/particles.h"
#include "engine/scene/scene_args.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/gfx/world_text.h"

namespace lh {
namespace {

constexpr int Columns = 8;
constexpr int Rows = 6;
constexpr int PerPage = Columns * Rows;
constexpr float CellW = 190, CellH = 160;
// The grid is 8 * 190 = 1520 wide and 6 * 160 = 960 high, so it covers x from -960 to 560 and y
// from 460 down to -500. The strip right of 560 is left for the demonstrations; wider cells or
// more columns would run into it.
constexpr float GridLeft = -960, GridTop = 460;
constexpr Vec2 PictureBox{150, 108};

// Keeps a label on one line and lets its size go down to 60 percent of the one asked for: 19 may
// shrink to 11.4. Long picture names depend on this to stay within their cell.
TextStyle LabelStyle(const std::string& text, float size, Color tint, float boxWidth) {
    TextStyle s;
    s.Text = text;
    s.Markup = Markup::Plain;
    s.FontSize = size;
    s.Tint = tint;
    s.Horizontal = HAlign::Center;
    s.Vertical = VAlign::Middle;
    s.BoxWidth = boxWidth;
    s.Wrap = TextWrap::NoWrap;
    s.Fit = TextFit::AutoSize;
    s.MinFontSize = size * 0.6f;
    s.MaxFontSize = size;
    return s;
}

// Rounds up: 48 pictures give 1 page and 100 give (100 + 47) / 48 = 3. An empty atlas still counts
// as one page, which keeps the modulo in Update and the clamp in Build valid.
int PageCount() { return std::max(1, (static_cast<int>(Atlas::Main().Frames().size()) + PerPage - 1) / PerPage); }

// Turns about y for ever and shows the back when the turn passes 90 degrees.
class FlipDemo : public Behaviour {
public:
    void Start() override {
        Tween::LocalRotate(Object(), {0, 360, 0}, 3.0f, RotateMode::FastBeyond360)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1);
    }
    // Picks the picture afresh from the renderer's facing on each call, so no separate half-turn
    // state can fall out of step with the tween.
    void LateUpdate() override {
        if (auto* sr = Object()->GetComponent<SpriteRenderer>()) sr->Sprite = sr->FacingBack() ? "backcard01" : "plaincard";
    }
};

// Bursts of sparks every second, and page turning by the arrow keys.
class GalleryController : public Behaviour {
public:
    int Page = 0;
    // Filled in by Build once the particle system exists; until then Get() gives nothing and no
    // burst is played.
    Handle<ParticleSystem> Sparks;
    float Clock = 0;
    void Update() override {
        Clock += Time::DeltaTime();
        // A burst comes after 1.2 seconds of game time. The clock restarts from zero, so a long
        // frame gives one burst and not several.
        if (Clock >= 1.2f) {
            Clock = 0;
            if (auto* s = Sparks.Get()) s->Play();
        }
        int pages = PageCount();
        int next = Page;
        // Both directions wrap round. With 3 pages, forward from page 2 gives 3 % 3 = 0, and back
        // from page 0 gives (0 + 3 - 1) % 3 = 2; adding pages keeps the left side from going
        // negative.
        if (Input::GetKeyDown(Key::RightArrow) || Input::GetKeyDown(Key::PageDown)) next = (Page + 1) % pages;
        if (Input::GetKeyDown(Key::LeftArrow) || Input::GetKeyDown(Key::PageUp)) next = (Page + pages - 1) % pages;
        // With a single page next equals Page, so the keys do not reload the scene.
        if (next != Page) {
            // Set before the swap, because the new scene's Build reads it to choose its pictures.
            // Page is left as it is here; the next controller receives its own.
            SceneArgs::Set("page", std::to_string(next));
            SceneFlow::Swap(SceneNames::Gallery);
        }
    }
};

void AddLabel(World& w, GameObject* parent, const std::string& name, Vec3 at, TextStyle style) {
    GameObject* o = w.CreateObject(name, parent);
    o->SetLocalPosition(at);
    o->AddComponent<TextRenderer>(std::move(style));
}

void Build(World& w) {
    const auto& frames = Atlas::Main().Frames();
    int pages = PageCount();
    // The argument may lie past the last page, since the driver accepts up to 999. With 3 pages,
    // 999 becomes page 2.
    int page = std::clamp(SceneArgs::GetInt("page", 0), 0, pages - 1);

    GameObject* root = w.CreateObject("Gallery");
    auto* controller = root->AddComponent<GalleryController>();
    controller->Page = page;

    GameObject* backdrop = w.CreateObject("Backdrop", root);
    // Depth separates the layers: backdrop at 10, tiles at 5, pictures and names at 0.
    backdrop->SetLocalPosition({0, 0, 10});
    auto* back = backdrop->AddComponent<SpriteRenderer>("");
    back->Size = {1920, 1080};
    back->Tint = Color::Hex(0x1F2433FF);

    std::string title = "\xF0\x9F\x8F\xAE Gallery: " + std::to_string(frames.size()) + " pictures, page " + std::to_string(page + 1) +
                        " of " + std::to_string(pages) + "  (Left / Right to turn) \xF0\x9F\x92\x80\xF0\x9F\x95\xAF\xEF\xB8\x8F";
    if (frames.empty()) title = "Gallery: the atlas is missing (pictures are placeholders)";
    AddLabel(w, root, "Title", {-200, 505, 0}, LabelStyle(title, 34, Color::Hex(0xF3E9D2FF), 1500));

    GameObject* grid = w.CreateObject("Grid", root);
    int first = page * PerPage;
    // The second test ends a last page that is not full: of 100 pictures, page 2 starts at 96 and
    // shows 4.
    for (int i = 0; i < PerPage && first + i < static_cast<int>(frames.size()); ++i) {
        const SpriteFrame& f = frames[static_cast<size_t>(first + i)];
        // Fills row by row from the top left. For i = 10, col is 2 and row is 1, so the centre is
        // x = -960 + 190 * 2.5 = -485 and y = 460 - 160 * 1.5 = 220.
        int col = i % Columns, row = i / Columns;
        Vec3 centre{GridLeft + CellW * (col + 0.5f), GridTop - CellH * (row + 0.5f), 0};
        GameObject* cell = w.CreateObject(f.Name, grid);
        cell->SetLocalPosition(centre);

        GameObject* tile = w.CreateObject("Tile", cell);
        tile->SetLocalPosition({0, 0, 5});
        auto* t = tile->AddComponent<SpriteRenderer>("");
        t->Size = {CellW - 8, CellH - 8};
        t->Tint = Color::Hex(0x2B3246FF);

        GameObject* pic = w.CreateObject("Picture", cell);
        Vec2 size = f.WorldSize();
        // The tightest side decides, and the 1 stops small pictures from being enlarged. A 300 by
        // 108 picture gives min(1, 0.5, 1) = 0.5.
        float fit = std::min({1.0f, PictureBox.x / size.x, PictureBox.y / size.y});
        // Centre the picture's box whatever its pivot.
        pic->SetLocalPosition({(f.PivotX - 0.5f) * size.x * fit, 14 + (f.PivotY - 0.5f) * size.y * fit, 0});
        // The offset above already includes fit: a 200 wide picture with PivotX 0 and fit 0.75
        // moves by -75, half its drawn width of 150.
        pic->SetLocalScale({fit, fit, 1});
        auto* sr = pic->AddComponent<SpriteRenderer>(f.Name);
        if (f.IsSliced()) {
            sr->DrawMode = SpriteDrawMode::Sliced;
            sr->Size = {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
        }
        AddLabel(w, cell, "Name", {0, -CellH / 2 + 20, 0}, LabelStyle(f.Name, 19, Color::Hex(0xC9D1E4FF), CellW - 12));
    }

    // The demonstrations, down the right-hand side.
    GameObject* demos = w.CreateObject("Demos", root);
    demos->SetLocalPosition({760, 0, 0});
    AddLabel(w, demos, "FlipLabel", {0, 470, 0}, LabelStyle("turn as a squash", 20, Color::Hex(0xF7B267FF), 360));
    GameObject* card = w.CreateObject("FlipCard", demos);
    card->SetLocalPosition({0, 350, 0});
    card->AddComponent<SpriteRenderer>("plaincard");
    card->AddComponent<FlipDemo>();

    AddLabel(w, demos, "MaskLabel", {0, 225, 0}, LabelStyle("masked portrait", 20, Color::Hex(0xF7B267FF), 360));
    GameObject* frame = w.CreateObject("MaskFrame", demos);
    frame->SetLocalPosition({0, 130, 1});
    auto* ring = frame->AddComponent<SpriteRenderer>("button_round");
    ring->Size = {150, 150};
    GameObject* maskObj = w.CreateObject("Mask", demos);
    maskObj->SetLocalPosition({0, 130, 0});
    auto* mask = maskObj->AddComponent<SpriteMask>("button_round");
    // 18 less than the ring, which leaves a rim 9 wide showing around the portrait.
    mask->Size = {132, 132};
    GameObject* portrait = w.CreateObject("Portrait", maskObj);
    portrait->SetLocalPosition({0, -30, 0});
    auto* face = portrait->AddComponent<SpriteRenderer>("char_07");
    face->VisibleInsideMask = true;
    // Slides between -30 and 10 under the mask, so the clipping edge can be seen at work.
    Tween::LocalMoveY(portrait, 10, 1.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

    AddLabel(w, demos, "FxLabel", {0, 20, 0}, LabelStyle("flame and sparks", 20, Color::Hex(0xF7B267FF), 360));
    GameObject* fire = w.CreateObject("Fire", demos);
    fire->SetLocalPosition({0, -100, 0});
    auto* flame = fire->AddComponent<ParticleSystem>(ParticlePreset::Flame);
    flame->Play();
    GameObject* sparkObj = w.CreateObject("Sparks", demos);
    sparkObj->SetLocalPosition({0, -80, -1});
    auto* sparks = sparkObj->AddComponent<ParticleSystem>(ParticlePreset::Sparks);
    sparks->Play();
    controller->Sparks = sparks;

    AddLabel(w, demos, "TweenLabel", {0, -230, 0}, LabelStyle("colour and scale tweens", 20, Color::Hex(0xF7B267FF), 360));
    GameObject* coin = w.CreateObject("Coin", demos);
    coin->SetLocalPosition({0, -360, 0});
    auto* coinSprite = coin->AddComponent<SpriteRenderer>("coin");
    coinSprite->Size = {150, 150};
    // The two tweens change different properties and last 0.8 and 1.3 seconds, so their phases
    // keep shifting against each other.
    Tween::Scale(coin, 1.2f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    Tween::Color(coin, Color::Hex(0x7FD8FFFF), 1.3f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}
}  // namespace

void RegisterGalleryScene() {
    SceneRegistry::Register(SceneNames::Gallery, Build);
    Driver::DeclareSceneArgument(SceneNames::Gallery, "page", 0, 999);  // the scene keeps it to its pages
}

}  // namespace lh
