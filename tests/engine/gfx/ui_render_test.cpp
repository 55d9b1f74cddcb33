/*
 * Renders UI scenes into memory and reads pixels back to check what appeared. The fixture puts a
 * software renderer on a small surface, loads a throwaway sprite page and makes one canvas whose
 * units equal pixels; a test then adds images or labels, calls Draw and samples the surface
 * through At or LitPixels. The text tests share a text system started once for their suite, and
 * also read rendering counts and what a text observer was told. The atlas, the camera, the text
 * measurer and the observer are global, so they are reset after use.
 */
#include "engine/gfx/ui_render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <vector>
#include <string>

#include "engine/scene/camera.h"
#include "engine/base/log.h"
#include "engine/gfx/render.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/text.h"
#include "engine/ui/ui_build.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int R, G, B;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.R << "," << c.G << "," << c.B << ")"; }

constexpr Rgb Black{0, 0, 0};

// A software renderer drawing into a plain surface, with one canvas unit per pixel: a canvas
// point (x, y) is the pixel (x, H - y).
class UiRenderTest : public ::testing::Test {
protected:
    // These are also the camera's screen size and the canvas's reference resolution. One canvas
    // unit is one pixel only while the three agree, and the coordinates in the tests rely on that.
    static constexpr int W = 160, H = 90;

    void SetUp() override {
        Debug::SetEchoToStderr(false);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        _dir = fs::temp_directory_path() / ("lh_ui_render_test_" + std::to_string(::getpid()));
        fs::create_directories(_dir);
        // A white 8x8 square; a 12x12 frame picture, white, with 4-pixel slice borders.
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 24, 12, 32, SDL_PIXELFORMAT_RGBA32);
        // The whole page is opaque white, so a drawn pixel shows exactly the tint, whichever
        // sprite or slice it came from.
        SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 255, 255, 255, 255));
        ASSERT_EQ(IMG_SavePNG(page, (_dir / "page0.png").c_str()), 0);
        SDL_FreeSurface(page);
        // The frame starts right after the white square and takes x 8..20 of the 24-pixel page.
        ASSERT_TRUE(Atlas::Main().Parse("white 0 0 0 8 8 0.5 0.5 0.08\n"
                                        "frame 0 8 0 12 12 0.5 0.5 1 4 4 4 4\n",
                                        _dir.string()));
        // At unpacks this 32-bit ARGB format, so a change here needs the same change there. The
        // SDL renderer draws into this surface, which therefore has to outlive it.
        _surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        _sdl = SDL_CreateSoftwareRenderer(_surface);
        ASSERT_NE(_sdl, nullptr);
        // The camera is global: starting from a default one drops whatever was set before, and
        // only then does the screen size go in.
        Camera::Main() = Camera{};
        Camera::Main().ScreenWidth = W;
        Camera::Main().ScreenHeight = H;
        _renderer = std::make_unique<Renderer>(_sdl);
        _renderer->ClearColor = {0, 0, 0, 1};
        _renderer->Attach(_world);
        _ui = UiRenderer::Install(*_renderer);
        GameObject* c = Ui::CreateCanvas(_world, "Canvas");
        c->GetComponent<Canvas>()->ReferenceResolution = {float(W), float(H)};
        _canvas = c;
    }

    // Goes in reverse order of creation: _renderer was built on _sdl, and _sdl draws into
    // _surface, so freeing the surface sooner would leave a live renderer pointing at freed
    // pixels. The error_code form of remove_all keeps a failed removal from throwing.
    void TearDown() override {
        _renderer.reset();
        SDL_DestroyRenderer(_sdl);
        SDL_FreeSurface(_surface);
        Atlas::Main().Clear();
        Camera::Main() = Camera{};
        Ui::SetTextMeasurer(nullptr);
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // Anchored at the canvas's lower left: position is the rectangle's lower-left corner.
    Image* Img(GameObject* parent, const std::string& sprite, Rect r, Color color) {
        Image* img = Ui::CreateImage(parent, "img", {r.x, r.y}, {r.w, r.h}, sprite, color);
        // With both anchors and the pivot at (0, 0), an image nested in another one is placed from
        // its parent's lower-left corner in the same way.
        img->Transform()->SetAnchors({0, 0}, {0, 0});
        img->Transform()->Pivot = {0, 0};
        return img;
    }

    void Draw() { _renderer->DrawFrame(_world); }

    // The pixel at a canvas point.
    Rgb At(float x, float y) const {
        // Canvas y grows upwards and surface rows grow downwards, hence the flip: point (41, 40)
        // reads column 41, row 90 - 1 - 40 = 49. The clamp makes a point off the surface read the
        // nearest edge pixel instead of memory outside it.
        int px = std::clamp(int(x), 0, W - 1), py = std::clamp(H - 1 - int(y), 0, H - 1);
        // The pitch is in bytes and may include padding, so a row is pitch / 4 four-byte pixels
        // long, not necessarily W.
        uint32_t p = static_cast<uint32_t*>(_surface->pixels)[py * (_surface->pitch / 4) + px];
        return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
    }
    // Counts the pixels that are not pure black, upper bounds excluded, sampling each at its
    // centre. The clear colour is black too, so anything drawn in black does not count; the caret
    // test makes use of this.
    int LitPixels(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!(At(float(x) + 0.5f, float(y) + 0.5f) == Black)) ++n;
        return n;
    }

    World _world;
    fs::path _dir;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<Renderer> _renderer;
    // Handed back by Install and not deleted here; the tests use it to read TextVersion.
    UiRenderer* _ui = nullptr;
    GameObject* _canvas = nullptr;
};

TEST_F(UiRenderTest, ImageFillsItsRectangleWithItsTintAndNothingElse) {
    // InsideX and OutsideX lie on either side of the edge under test. Half a fill from the left
    // covers x 40..70, so 45 is tinted and 75 is not; a quarter from the right covers x 85..100,
    // so 95 is tinted and 80 is not.
    struct Case {
        const char* Name;
        std::string Sprite;
        bool Sliced = false;
        bool Filled = false;
        float Fill = 1;
        FillOrigin Origin = FillOrigin::Left;
        float InsideX, OutsideX;  // canvas x of a pixel that must be tinted, and one that must not
    };
    // The rectangle is x 40..100, y 20..60.
    const Case cases[] = {
        {"flat", "", false, false, 1, FillOrigin::Left, 41, 101},
        {"picture", "white", false, false, 1, FillOrigin::Left, 99, 38},
        {"sliced", "frame", true, false, 1, FillOrigin::Left, 41, 101},
        {"filled from the left", "white", false, true, 0.5f, FillOrigin::Left, 45, 75},
        {"filled from the right", "white", false, true, 0.25f, FillOrigin::Right, 95, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Image* img = Img(_canvas, c.Sprite, {40, 20, 60, 40}, {1, 0, 0, 1});
        img->Sliced = c.Sliced;
        img->Filled = c.Filled;
        img->FillAmount = c.Fill;
        img->Origin = c.Origin;
        Draw();
        EXPECT_EQ(At(c.InsideX, 40), (Rgb{255, 0, 0}));
        // At truncates, so 20.5, 19.5 and 60.5 read the rows 20, 19 and 60: the lowest row inside,
        // the one beneath it, and the first one above the top.
        EXPECT_EQ(At(c.InsideX, 20.5f), (Rgb{255, 0, 0})) << "bottom edge row";
        EXPECT_EQ(At(c.OutsideX, 40), Black);
        EXPECT_EQ(At(c.InsideX, 60.5f), Black) << "above the top";
        EXPECT_EQ(At(c.InsideX, 19.5f), Black) << "below the bottom";
        // Removed at once, so that this image cannot show up in the next case's frame.
        _world.DestroyImmediate(img->Object());
    }
}

// White at alpha 0.5 over black gives about 128. The group on the same object halves the alpha
// again to 0.25, which gives about 64. The margin of 2 leaves room for rounding in the blend.
TEST_F(UiRenderTest, TintAlphaBlendsAndFadingGroupsMultiply) {
    Image* img = Img(_canvas, "", {10, 10, 40, 40}, {1, 1, 1, 0.5f});
    Draw();
    Rgb half = At(30, 30);
    EXPECT_NEAR(half.R, 128, 2);
    auto* group = img->Object()->AddComponent<CanvasGroup>();
    group->Alpha = 0.5f;
    Draw();
    EXPECT_NEAR(At(30, 30).R, 64, 2);
}

// The masks share x 50..80 and y 10..80, and the red child may show only there. The probe at (100,
// 40) would turn red if the inner mask replaced the outer one instead of being cut by it; (60, 85)
// lies just above both.
TEST_F(UiRenderTest, ClipsKeepPixelsOutsideUnchangedAndNestedClipsIntersect) {
    // Outer mask x 20..80, inner mask x 50..120; the child covers everything.
    Image* outer = Img(_canvas, "", {20, 10, 60, 70}, {0, 0, 1, 1});
    outer->Object()->AddComponent<RectMask>();
    Image* inner = Img(outer->Object(), "", {30, 0, 70, 70}, {0, 1, 0, 1});
    // Counted from the outer picture's corner: 20 + 30 puts the inner mask's left edge at x 50.
    inner->Transform()->SetAnchoredPosition({30, 0});
    inner->Object()->AddComponent<RectMask>();
    Image* child = Img(inner->Object(), "", {-100, -100, 400, 400}, {1, 0, 0, 1});
    (void)child;
    Draw();
    EXPECT_EQ(At(30, 40), (Rgb{0, 0, 255})) << "inside the outer mask only: the outer picture";
    EXPECT_EQ(At(60, 40), (Rgb{255, 0, 0})) << "inside both masks";
    EXPECT_EQ(At(100, 40), Black) << "inside the inner mask but outside the outer";
    EXPECT_EQ(At(10, 40), Black);
    EXPECT_EQ(At(60, 85), Black);
    // A sibling after the masks is not clipped.
    Img(_canvas, "", {140, 5, 10, 10}, {1, 1, 0, 1});
    Draw();
    EXPECT_EQ(At(145, 10), (Rgb{255, 255, 0}));
}

// The first draw has to prove that the green sprite really covers the centre; otherwise the red
// pixel afterwards would say nothing about which of the two is on top.
TEST_F(UiRenderTest, UiIsDrawnAboveWorldSprites) {
    // A world sprite 100 units wide at the centre of the design area: the middle of the screen.
    GameObject* o = _world.CreateObject("card");
    // The 100 units come from the 8-pixel picture divided by the 0.08 in its atlas entry.
    o->AddComponent<SpriteRenderer>("white")->Tint = {0, 1, 0, 1};
    Draw();
    ASSERT_EQ(At(W / 2.0f, H / 2.0f), (Rgb{0, 255, 0}));
    Img(_canvas, "", {W / 2.0f - 10, H / 2.0f - 10, 20, 20}, {1, 0, 0, 1});
    Draw();
    EXPECT_EQ(At(W / 2.0f, H / 2.0f), (Rgb{255, 0, 0}));
}

// The text system starts before the suite's first test and stops after its last, while the
// inherited SetUp and TearDown still run around each test.
class UiTextRenderTest : public UiRenderTest {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TextSystem::Init()); }
    static void TearDownTestSuite() { TextSystem::Shutdown(); }
};

// The label covers x 30..130 and y 25..65. The black checks stay 5 units away from it, so a slight
// overhang above or below is tolerated; the sides are not checked.
TEST_F(UiTextRenderTest, LabelDrawsInsideItsRectangle) {
    TextLabel* t = Ui::CreateText(_canvas, "label", "Hello", {0, 0}, {100, 40}, 24);
    t->Transform()->SetAnchors({0, 0}, {0, 0});
    t->Transform()->Pivot = {0, 0};
    t->Transform()->SetAnchoredPosition({30, 25});
    Draw();
    EXPECT_GT(LitPixels(30, 25, 130, 65), 40);
    EXPECT_EQ(LitPixels(0, 0, W, 20), 0) << "below the label";
    EXPECT_EQ(LitPixels(0, 70, W, H), 0) << "above the label";
}

// TextVersion serves as a counter: -1 before a label is first drawn, then one higher for each new
// rendering. The checks compare with the value after the first draw, so they do not depend on
// where the count starts.
TEST_F(UiTextRenderTest, LabelRendersAgainOnlyWhenItChanges) {
    TextLabel* a = Ui::CreateText(_canvas, "a", "One", {0, 0}, {80, 30}, 20);
    TextLabel* b = Ui::CreateText(_canvas, "b", "Two", {0, 30}, {80, 30}, 20);
    EXPECT_EQ(_ui->TextVersion(*a), -1);
    Draw();
    int va = _ui->TextVersion(*a), vb = _ui->TextVersion(*b);
    ASSERT_GE(va, 1);
    a->Text = "Three";
    Draw();
    EXPECT_EQ(_ui->TextVersion(*a), va + 1);
    EXPECT_EQ(_ui->TextVersion(*b), vb) << "an unchanged label keeps its rendering";
    // Fading changes the texture's alpha, not the rendering.
    b->Color.a = 0.4f;
    Draw();
    EXPECT_EQ(_ui->TextVersion(*b), vb);
    // Alpha stays at 0.4, so the change of red, green and blue alone has to cause the new
    // rendering.
    b->Color = {1, 0, 0, 0.4f};
    Draw();
    EXPECT_EQ(_ui->TextVersion(*b), vb + 1) << "a new colour renders again";
}

TEST_F(UiTextRenderTest, CaretAndSelectionFollowTheEditState) {
    TextLabel* t = Ui::CreateText(_canvas, "field", "abc def", {0, 0}, {140, 40}, 24);
    t->Transform()->SetAnchors({0, 0}, {0, 0});
    t->Transform()->Pivot = {0, 0};
    t->Transform()->SetAnchoredPosition({10, 25});
    t->Alignment = TextAlign::Left;
    t->Color = {0, 0, 0, 1};  // black text on black: only the caret and selection show
    Draw();
    EXPECT_EQ(LitPixels(0, 0, W, H), 0);
    // "abc def" has seven characters, so index 7 puts the caret behind the last one.
    t->Edit.CaretIndex = 7;
    t->Edit.CaretVisible = true;
    t->Color = {1, 1, 1, 1};
    t->Text = "abc def";
    Draw();
    // This baseline already holds the white text and the caret, so the growth checked below has to
    // come from the selection, which runs from 4 to 7 and covers "def".
    int lit = LitPixels(0, 0, W, H);
    t->Edit.SelectionStart = 4;
    t->Edit.SelectionEnd = 7;
    Draw();
    EXPECT_GT(LitPixels(0, 0, W, H), lit) << "the selection adds a band";
    // The caret after a trailing space sits right of the text's ink.
    Vec2 noSpace = Ui::MeasureText(*t, "abc");
    Vec2 withSpace = Ui::MeasureText(*t, "abc ");
    EXPECT_GT(withSpace.x, noSpace.x + 2);
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

// The overflow check hears of every label drawn whose words do not fit its box, and TextFits
// says the same of a text before it is shown.
TEST_F(UiTextRenderTest, LabelsWhoseWordsDoNotFitTheirBoxAreReported) {
    struct Case {
        const char* name;
        const char* text;
        Vec2 size;
        bool wrap, shrink, fits;
    };
    // Rows are paired to isolate one cause: the second and fourth differ only in box height, the
    // last two only in whether the label may shrink.
    const Case cases[] = {
        {"short", "Play", {100, 30}, true, false, true},
        {"wraps into its height", "Play a card now please", {130, 60}, true, false, true},
        {"one word wider than the box", "Kartenrücken", {40, 30}, true, false, false},
        {"lines taller than the box", "Play a card now please", {130, 30}, true, false, false},
        {"one line too wide", "Play a card now", {60, 30}, false, false, false},
        {"shrinks until it fits", "Play a card now", {60, 30}, false, true, true},
    };
    std::map<std::string, bool> reported;
    // The observer captures a local map by reference, so it has to be taken off again before this
    // test returns. Results are stored by object name, which is why the case names must differ.
    // Labels drawn at alpha 0 are ignored.
    UiRenderer::SetTextObserver([&](const TextLabel& l, const TextMetrics& m, float alpha) {
        if (alpha > 0) reported[l.Object()->Name] = !m.Fits;
    });
    float y = 0;
    std::vector<TextLabel*> labels;
    for (const Case& c : cases) {
        TextLabel* t = Ui::CreateText(_canvas, c.name, c.text, {0, y}, c.size, 20);
        t->Transform()->SetAnchors({0, 0}, {0, 0});
        t->Transform()->Pivot = {0, 0};
        t->Wrap = c.wrap;
        t->AutoSize = c.shrink;
        // A shrinking label may go from size 20 down to 6 in search of a fit.
        t->AutoSizeMin = 6;
        t->AutoSizeMax = 20;
        labels.push_back(t);
    }
    Draw();
    UiRenderer::SetTextObserver(nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Checked first because operator[] adds a false entry for an unknown name, and for a label
        // that was never drawn that would read as "fits".
        ASSERT_TRUE(reported.count(c.name)) << c.name << " was drawn";
        EXPECT_EQ(reported[c.name], !c.fits) << c.name;
        EXPECT_EQ(Ui::TextFits(*labels[i], c.text), c.fits) << c.name;
    }
}

}  // namespace
}  // namespace lh
