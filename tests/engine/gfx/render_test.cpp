#include "engine/gfx/render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/camera.h"
#include "engine/base/log.h"
#include "engine/scene/physics.h"
#include "engine/gfx/picture_file.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int R, G, B;
};

// The tests' own layers in front of "Default", back to front.
void AddTestLayers() {
    // This runs for each test of the fixture, which works because adding a known layer again keeps
    // its place.
    SortingLayers::Add("Front");
    SortingLayers::Add("Top");
}

// A software renderer drawing into a plain surface: no window and no display.
class RenderTest : public ::testing::Test {
protected:
    static constexpr int W = 192, H = 108;  // a tenth of the design area

    void SetUp() override {
        Debug::SetEchoToStderr(false);
        AddTestLayers();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        _dir = fs::temp_directory_path() / ("lh_render_test_" + std::to_string(::getpid()));
        fs::create_directories(_dir);
        // page0: a white 8x8 square at (0,0); a left-half mask at (8,0), 8x8, the right half clear.
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
        // Clearing to transparent first matters for the mask: columns 12 to 15 are never painted
        // and so stay its clear half.
        SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 0, 0, 0, 0));
        SDL_Rect white{0, 0, 8, 8}, half{8, 0, 4, 8};
        SDL_FillRect(page, &white, SDL_MapRGBA(page->format, 255, 255, 255, 255));
        SDL_FillRect(page, &half, SDL_MapRGBA(page->format, 255, 255, 255, 255));
        // The atlas lines below give page number 0, which stands for the file page0.png in the
        // same folder.
        ASSERT_EQ(IMG_SavePNG(page, (_dir / "page0.png").c_str()), 0);
        SDL_FreeSurface(page);
        // At 0.08 pixels per unit an 8 px picture is 100 x 100 world units.
        ASSERT_TRUE(Atlas::Main().Parse("# test atlas\n"
                                        "white 0 0 0 8 8 0.5 0.5 0.08\n"
                                        "halfmask 0 8 0 8 8 0.5 0.5 0.08\n",
                                        _dir.string()));
        _surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        _sdl = SDL_CreateSoftwareRenderer(_surface);
        ASSERT_NE(_sdl, nullptr);
        _renderer = std::make_unique<Renderer>(_sdl);
        _renderer->ClearColor = {0, 0, 0, 1};
        _renderer->Attach(_world);
        // Starting from a default camera drops anything an earlier test set before the size is
        // given.
        Camera::Main() = Camera{};
        Camera::Main().ScreenWidth = W;
        Camera::Main().ScreenHeight = H;
    }

    void TearDown() override {
        // Taken down in the reverse order of creation: the Renderer uses the SDL renderer, and
        // that one draws into the surface, so each must go before what it depends on.
        _renderer.reset();
        SDL_DestroyRenderer(_sdl);
        SDL_FreeSurface(_surface);
        Atlas::Main().Clear();
        Camera::Main() = Camera{};
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    SpriteRenderer* Sprite(const std::string& name, Vec3 pos, Color tint, const std::string& picture = "white") {
        GameObject* o = _world.CreateObject(name);
        o->SetLocalPosition(pos);
        auto* sr = o->AddComponent<SpriteRenderer>(picture);
        sr->Tint = tint;
        return sr;
    }

    void Draw() { _renderer->DrawFrame(_world); }

    // Pixel at a world point.
    Rgb At(Vec2 world) {
        // World (0,0) is the middle of the surface, pixel (96,54), and one pixel covers 10 world
        // units, so a 100-unit sprite is 10 pixels wide. The clamp keeps a point on the far edge
        // readable: x = 960 maps to 192 and is read at 191.
        Vec2 s = Camera::Main().WorldToScreen(Vec3(world));
        int x = std::clamp(int(s.x), 0, W - 1), y = std::clamp(int(s.y), 0, H - 1);
        // The pitch is in bytes, so a quarter of it is the row length in 32-bit pixels. In
        // ARGB8888 red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
        uint32_t p = static_cast<uint32_t*>(_surface->pixels)[y * (_surface->pitch / 4) + x];
        return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
    }

    World _world;
    fs::path _dir;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<Renderer> _renderer;
};

TEST(DrawOrder, SortsByLayerThenOrderThenDepth) {
    struct Case {
        DrawKey A, B;
        bool ABeforeB;
    };
    const Case cases[] = {
        {{0, 5, -10}, {1, 0, 10}, true},   // the layer wins over order and depth
        {{2, 0, 0}, {1, 9, 0}, false},
        {{0, 0, -10}, {0, 1, 10}, true},   // then the order
        {{0, 0, 10}, {0, 0, -10}, true},   // then depth: the larger z is behind, drawn first
        {{0, 0, -1}, {0, 0, 1}, false},
        {{0, 0, 3}, {0, 0, 3}, false},     // equal keys: neither is before the other
    };
    for (const auto& c : cases) {
        // The last case matters for sorting: a comparison that called equal keys "before" each
        // other would not be a valid order for a sort.
        EXPECT_EQ(DrawsBefore(c.A, c.B), c.ABeforeB)
            << c.A.Layer << "/" << c.A.Order << "/" << c.A.Z << " vs " << c.B.Layer << "/" << c.B.Order << "/" << c.B.Z;
    }
}

TEST(SortingLayers, KnownNamesInOrderAndUnknownGoesToDefaultWithOneLine) {
    Debug::SetEchoToStderr(false);
    AddTestLayers();
    const int front = SortingLayers::IdOf("Front");
    EXPECT_EQ(SortingLayers::Add("Front"), front) << "adding again keeps the place";
    EXPECT_EQ(SortingLayers::Names()[static_cast<size_t>(front)], "Front");
    EXPECT_LT(SortingLayers::IdOf("Default"), SortingLayers::IdOf("Front"));
    EXPECT_LT(SortingLayers::IdOf("Front"), SortingLayers::IdOf("Top"));
    Debug::ClearCaptured();
    // The same unknown name is asked for twice on purpose: both calls give id 0, but only the
    // first may log an error.
    EXPECT_EQ(SortingLayers::IdOf("NoSuchLayer"), 0);
    EXPECT_EQ(SortingLayers::IdOf("NoSuchLayer"), 0);
    EXPECT_EQ(Debug::ErrorCount(), 1);
}

TEST_F(RenderTest, APageWithoutATwinIsDecodedOnceAndMappedFromTheCacheAfterwards) {
    struct Case {
        const char* Name;
        std::string CacheFolder;  // "" : none
        bool TwinWritten;
    };
    const Case cases[] = {
        {"a cache folder", (_dir / "cache/pictures").string(), true},
        {"a file in the cache's way", (_dir / "page0.png/pictures").string(), false},
        {"no cache", "", false},
    };
    for (const Case& c : cases) {
        PictureFile::SetCache(c.CacheFolder, "1.0");
        for (int start = 0; start < 2; ++start) {
            Debug::ClearCaptured();
            SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(_surface);
            {
                // A renderer of its own each time, as a new start of the game has.
                World world;
                Renderer r(sdl);
                r.ClearColor = {0, 0, 0, 1};
                r.Attach(world);
                world.CreateObject("w")->AddComponent<SpriteRenderer>("white");
                r.DrawFrame(world);
                EXPECT_EQ(At({0, 0}).R, 255) << c.Name << ", start " << start;
                EXPECT_EQ(At({-80, 0}).R, 0) << c.Name << ", start " << start;
                r.Detach(world);
            }
            SDL_DestroyRenderer(sdl);
            const bool decoded = Debug::HasLine("decoding the picture");
            EXPECT_EQ(decoded, start == 0 || !c.TwinWritten) << c.Name << ", start " << start;
        }
        std::error_code ec;
        EXPECT_EQ(fs::exists(_dir / "cache/pictures", ec) && !fs::is_empty(_dir / "cache/pictures", ec), c.TwinWritten)
            << c.Name;
        fs::remove_all(_dir / "cache", ec);
    }
    PictureFile::SetCache("", "");
}

TEST_F(RenderTest, CollectsInDrawingOrderAndSkipsInactive) {
    auto* back = Sprite("back", {0, 0, 5}, Color::White());
    auto* front = Sprite("front", {0, 0, -5}, Color::White());
    // The z of 50 would put this sprite behind the other two; it must come last only because its
    // layer is later.
    auto* ui = Sprite("ui", {0, 0, 50}, Color::White());
    ui->SetSortingLayer("Front");
    auto* hidden = Sprite("hidden", {0, 0, 0}, Color::White());
    hidden->Object()->SetActive(false);
    std::vector<Drawable*> sorted;
    Renderer::CollectSorted(_world, sorted);
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0], back);
    EXPECT_EQ(sorted[1], front);
    EXPECT_EQ(sorted[2], ui);
}

TEST_F(RenderTest, RedInFrontOfBlueByDepthLayerAndOrder) {
    // Both sprites are 100 units wide and centred on the same point, so the colour at (0,0) tells
    // which was drawn last.
    auto* red = Sprite("red", {0, 0, -1}, {1, 0, 0, 1});
    auto* blue = Sprite("blue", {0, 0, 1}, {0, 0, 1, 1});
    Draw();
    Rgb p = At({0, 0});
    EXPECT_GT(p.R, 200);
    EXPECT_LT(p.B, 50);

    // The layer beats depth.
    blue->SetSortingLayer("Top");
    Draw();
    EXPECT_GT(At({0, 0}).B, 200);

    // Within one layer, the order beats depth.
    red->SetSortingLayer("Top");
    red->SortingOrder = 1;
    // At z = 100 red lies far behind blue at z = 1, so only its order of 1 against 0 can bring it
    // to the front.
    red->Object()->SetLocalPosition({0, 0, 100});
    Draw();
    EXPECT_GT(At({0, 0}).R, 200);
}

TEST_F(RenderTest, WorldToScreenLetterboxAndPillarbox) {
    struct Case {
        int W, H;
        Rect Viewport;  // expected, in pixels
    };
    // The scale is the smaller of W/1920 and H/1080, and the rest is split evenly. For 1000 x 1000
    // it is 1000/1920, so the height is 1080 * 0.5208 = 562.5 and each band (1000 - 562.5) / 2 =
    // 218.75.
    const Case cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}},
        {1280, 720, {0, 0, 1280, 720}},
        {1000, 1000, {0, 218.75f, 1000, 562.5f}},    // letterbox: bands above and below
        {2560, 1080, {320, 0, 1920, 1080}},          // pillarbox: bands left and right
        {800, 1280, {0, 415, 800, 450}},
    };
    for (const auto& c : cases) {
        Camera cam;
        cam.ScreenWidth = c.W;
        cam.ScreenHeight = c.H;
        Rect v = cam.Viewport();
        EXPECT_NEAR(v.x, c.Viewport.x, 0.01f) << c.W << "x" << c.H;
        EXPECT_NEAR(v.y, c.Viewport.y, 0.01f) << c.W << "x" << c.H;
        EXPECT_NEAR(v.w, c.Viewport.w, 0.01f) << c.W << "x" << c.H;
        // The design corners land on the viewport corners, and back.
        Vec2 tl = cam.WorldToScreen({-960, 540, 0}), br = cam.WorldToScreen({960, -540, 0});
        // World y points up and screen y points down, so the design corner (-960, 540) lands on
        // the viewport's top left.
        EXPECT_NEAR(tl.x, v.x, 0.01f);
        EXPECT_NEAR(tl.y, v.y, 0.01f);
        EXPECT_NEAR(br.x, v.x + v.w, 0.01f);
        EXPECT_NEAR(br.y, v.y + v.h, 0.01f);
        Vec3 back = cam.ScreenToWorld(br);
        EXPECT_NEAR(back.x, 960, 0.01f);
        EXPECT_NEAR(back.y, -540, 0.01f);
    }
}

TEST_F(RenderTest, DesignAreaFillsTheViewportAndLeavesThePillarboxBands) {
    // A 2:1 target: the 16:9 design area is pillarboxed.
    SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(wide);
    {
        // The inner block ends this Renderer before the SDL renderer below it is destroyed.
        Renderer r(sdl);
        r.ClearColor = {0, 0, 0, 1};
        Camera::Main().ScreenWidth = 200;
        Camera::Main().ScreenHeight = 100;
        auto* full = Sprite("full", {0, 0, 0}, {0, 1, 0, 1}, "");
        full->Size = {1920, 1080};
        r.DrawFrame(_world);
        auto green = [&](int x, int y) {
            uint32_t p = static_cast<uint32_t*>(wide->pixels)[y * (wide->pitch / 4) + x];
            return int(p >> 8 & 255);
        };
        // The scale is 100/1080, so the design area is 177.8 pixels wide and each band (200 -
        // 177.8) / 2 = 11.1. Columns 2 and 197 lie in the bands, while 13 and 186 lie just inside
        // the green area.
        float band = (200 - 1920 * (100 / 1080.0f)) / 2;  // about 11 px each side
        EXPECT_EQ(green(2, 50), 0);
        EXPECT_EQ(green(197, 50), 0);
        EXPECT_GT(green(int(band) + 2, 50), 200);
        EXPECT_GT(green(200 - int(band) - 3, 50), 200);
        // Rows 1 and 98 are green as well: the area fills the full height, with no bands above or
        // below.
        EXPECT_GT(green(100, 1), 200);
        EXPECT_GT(green(100, 98), 200);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(wide);
}

TEST_F(RenderTest, MaskedSpriteDrawsOnlyInsideTheMask) {
    // The mask keeps the left half of its 100 x 100 box; the masked sprite is larger.
    GameObject* maskObj = _world.CreateObject("mask");
    maskObj->AddComponent<SpriteMask>("halfmask");
    // Made a child of the mask object, as the unflagged sprite below is too, so the flag is what
    // sets the two apart.
    GameObject* inside = _world.CreateObject("inside", maskObj);
    auto* red = inside->AddComponent<SpriteRenderer>("white");
    red->Tint = {1, 0, 0, 1};
    // The sprite reaches 150 units each way, so it covers the points (30,0), (-120,0) and (0,100)
    // sampled below. They stay black only because the mask cuts it.
    red->Size = {300, 300};
    red->VisibleInsideMask = true;
    // A sprite that is not flagged ignores the mask.
    auto* free = Sprite("free", {300, 0, 0}, {0, 0, 1, 1});
    free->Object()->SetParent(maskObj);
    Draw();
    // The mask box runs from -50 to 50 and its opaque half from -50 to 0, so x = -30 is well
    // within it.
    EXPECT_GT(At({-30, 0}).R, 200);   // inside the opaque half
    EXPECT_EQ(At({30, 0}).R, 0);      // the clear half: background unchanged
    EXPECT_EQ(At({-120, 0}).R, 0);    // outside the mask box
    EXPECT_EQ(At({0, 100}).R, 0);
    EXPECT_GT(At({300, 0}).B, 200);   // unflagged sprite drawn as usual
}

TEST_F(RenderTest, TurnIsAHorizontalSquashAndShowsTheBackPastNinety) {
    struct Case {
        Vec3 Euler;
        float Width, Height;
        bool Back;
    };
    // The width is 100 times the size of cos(y), and the height follows cos(x) likewise: 60 and
    // 120 degrees both give 50. The back shows when cos(x) * cos(y) is negative, so two half turns
    // cancel out, and at exactly 90 the width is 0 and the front still counts.
    const Case cases[] = {
        {{0, 0, 0}, 100, 100, false},
        {{0, 60, 0}, 50, 100, false},
        {{0, 90, 0}, 0, 100, false},
        {{0, 120, 0}, 50, 100, true},
        {{0, 180, 0}, 100, 100, true},
        {{0, 360, 0}, 100, 100, false},
        {{180, 0, 0}, 100, 100, true},   // the x turn squashes y likewise
        {{60, 0, 0}, 100, 50, false},
        {{180, 180, 0}, 100, 100, false},  // both: upside down, face up
    };
    auto* sr = Sprite("card", {0, 0, 0}, Color::White());
    for (const auto& c : cases) {
        sr->Object()->SetLocalEulerAngles(c.Euler);
        Vec2 q[4];
        sr->WorldCorners(q);
        // The width stays positive past ninety degrees: a turn to the back is reported by
        // FacingBack, not by swapped corners.
        EXPECT_NEAR(q[1].x - q[0].x, c.Width, 0.01f) << c.Euler.x << "," << c.Euler.y;
        EXPECT_NEAR(q[3].y - q[0].y, c.Height, 0.01f) << c.Euler.x << "," << c.Euler.y;
        EXPECT_EQ(sr->FacingBack(), c.Back) << c.Euler.x << "," << c.Euler.y;
    }
    // The squash follows the parent's turn, and the drawing agrees with the corners.
    GameObject* parent = _world.CreateObject("parent");
    parent->SetLocalEulerAngles({0, 60, 0});
    sr->Object()->SetLocalEulerAngles({});
    // Passing false leaves the child's own zero turn as it is, so it takes on the parent's 60
    // degrees. The sprite then spans -25 to 25: x = -20 is red, while x = -35, inside an unturned
    // sprite, is background.
    sr->Object()->SetParent(parent, false);
    sr->Tint = {1, 0, 0, 1};
    Draw();
    EXPECT_GT(At({-20, 0}).R, 200);
    EXPECT_EQ(At({-35, 0}).R, 0);
}

TEST_F(RenderTest, PointerPickingFollowsTheDrawingOrder) {
    auto make = [&](const std::string& name, Vec3 pos) {
        auto* sr = Sprite(name, pos, Color::White());
        // The collider matches the sprite's 100 x 100 box. Both objects lie under the same point,
        // so only the drawing order can decide between them.
        sr->Object()->AddComponent<BoxCollider2D>(Vec2{100, 100});
        return sr;
    };
    auto* a = make("a", {0, 0, 5});
    auto* b = make("b", {0, 0, -5});
    // PointerTarget takes a point in screen pixels, so the world centre is converted first.
    Vec2 centre = Camera::Main().WorldToScreen({0, 0, 0});
    _world.AdvanceFrames(1);
    EXPECT_EQ(_world.PointerTarget(centre), b->Object());  // smaller z in front
    a->SetSortingLayer("Front");
    EXPECT_EQ(_world.PointerTarget(centre), a->Object());  // a later layer in front
    b->SetSortingLayer("Front");
    b->SortingOrder = 2;
    EXPECT_EQ(_world.PointerTarget(centre), b->Object());  // then the order
}

TEST_F(RenderTest, ColorAndAlphaTween) {
    auto* sr = Sprite("s", {0, 0, 0}, Color::White());
    Tween::Color(sr->Object(), {0, 0.5f, 1, 1}, 1.0f);
    Tween::Fade(sr->Object(), 0.25f, 1.0f);
    _world.Advance(1.2f);
    // 1.2 seconds is past the end of both one-second tweens, so the final values are checked. The
    // colour's target has alpha 1, yet the fade's 0.25 must be what remains.
    EXPECT_NEAR(sr->Tint.r, 0, 1e-4f);
    EXPECT_NEAR(sr->Tint.g, 0.5f, 1e-4f);
    EXPECT_NEAR(sr->Alpha(), 0.25f, 1e-4f);
}

TEST_F(RenderTest, MissingPicturesAndAtlasDrawPlaceholdersWithoutCrashing) {
    Debug::ClearCaptured();
    Atlas::Main().Clear();
    // A missing folder is reported through the return value and an error line, not by an
    // exception.
    EXPECT_FALSE(Atlas::Main().LoadFolder((_dir / "no-such-folder").string()));
    EXPECT_TRUE(Debug::HasLine("atlas.txt", LogLevel::Error));
    Sprite("one", {-100, 0, 0}, Color::White(), "ghost");
    Sprite("two", {100, 0, 0}, Color::White(), "ghost");
    Draw();
    Draw();
    int lines = 0;
    for (const auto& l : Debug::Captured())
        if (l.text.find("'ghost'") != std::string::npos) ++lines;
    // Two sprites in two frames ask for the missing picture, but its name is logged once, so a
    // lasting gap does not fill the log frame after frame.
    EXPECT_EQ(lines, 1);
    // Soft and not magenta: something is drawn, green is not far below red and blue.
    Rgb p = At({-100, 0});
    EXPECT_GT(p.R, 60);
    // Pure magenta (255, 0, 255) would fail here, since 0 + 40 is less than 255.
    EXPECT_GE(p.G + 40, std::max(p.R, p.B));
}

TEST_F(RenderTest, BrokenAtlasTextKeepsThePreviousCatalogue) {
    Debug::ClearCaptured();
    EXPECT_FALSE(Atlas::Main().Parse("good 0 0 0 8 8 0.5 0.5 1\nbad 0 zero\n", _dir.string()));
    EXPECT_TRUE(Debug::HasLine("line 2", LogLevel::Error));
    EXPECT_NE(Atlas::Main().Find("white"), nullptr);
    EXPECT_EQ(Atlas::Main().Find("good"), nullptr);
    // A missing page file: a placeholder and one error, no crash.
    ASSERT_TRUE(Atlas::Main().Parse("lost 3 0 0 8 8 0.5 0.5 0.08 1 1 1 1\nown file big.png 0 0 8 8 0.5 0 1\n",
                                    _dir.string()));
    const SpriteFrame* own = Atlas::Main().Find("own");
    ASSERT_NE(own, nullptr);
    // An entry that names its own picture file has no page number, which shows as -1. The pivot's
    // y of 0 is a real value taken from the text, not a gap to be filled with a default.
    EXPECT_EQ(own->Page, -1);
    EXPECT_EQ(own->PivotY, 0);
    // The four extra numbers at the end of the "lost" line are what make the frame sliced.
    EXPECT_TRUE(Atlas::Main().Find("lost")->IsSliced());
    // Parse accepts page 3 although its file does not exist. By the time the frame is drawn, the
    // error naming page3.png must be in the log.
    Sprite("lost", {0, 0, 0}, Color::White(), "lost");
    Draw();
    EXPECT_TRUE(Debug::HasLine("page3.png", LogLevel::Error));
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

// Stretched, turned, mirrored and tinted pictures: drawn once directly, then from the
// transform cache, and after a move without a turn; each frame is compared with a direct drawing.
// Stretches match to the bit; turned pictures blend their translucent edges through SDL's blitter
// instead of its triangles, a rounding apart (2 of 255 at most), which no eye can see.
struct TransformCacheTest : RenderTest {
    void SetUp() override {
        RenderTest::SetUp();
        // A picture with detail and soft edges, so any resampling difference shows.
        SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 24, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 24; ++x) {
                uint32_t a = (x == 0 || y == 0 || x == 23 || y == 31) ? 90 : 255;
                static_cast<uint32_t*>(pic->pixels)[y * (pic->pitch / 4) + x] =
                    a << 24 | uint32_t(x * 10) << 16 | uint32_t(y * 8) << 8 | uint32_t((x * y * 37) & 255);
            }
        ASSERT_EQ(IMG_SavePNG(pic, (_dir / "detail.png").c_str()), 0);
        SDL_FreeSurface(pic);
        ASSERT_TRUE(Atlas::Main().Parse("detail file detail.png 0 0 24 32 0.5 0.5 0.08\n", _dir.string()));
    }
    std::vector<uint32_t> Pixels() {
        SDL_RenderFlush(_sdl);
        const auto* p = static_cast<const uint32_t*>(_surface->pixels);
        return std::vector<uint32_t>(p, p + size_t(_surface->pitch / 4) * size_t(H));
    }
    // What a renderer that has never seen the scene draws.
    std::vector<uint32_t> Direct() {
        Renderer fresh(_sdl);
        fresh.ClearColor = {0, 0, 0, 1};
        fresh.DrawFrame(_world);
        return Pixels();
    }
    static int MostDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int most = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                most = std::max(most, std::abs(int(a[i] >> shift & 255) - int(b[i] >> shift & 255)));
        return most;
    }
    uint32_t PixelAt(const std::vector<uint32_t>& px, int x, int y) const {
        return px[size_t(y) * size_t(_surface->pitch / 4) + size_t(x)];
    }
};

TEST_F(TransformCacheTest, TransformedPicturesFromTheCacheMatchTheDirectDrawing) {
    struct Case {
        const char* Name;
        Vec3 Pos, Euler;
        Vec2 Size;
        Color Tint;
        bool FlipX;
        int MostDifference;
    };
    const Case cases[] = {
        {"stretched", {-600, 200, 0}, {0, 0, 0}, {410, 530}, Color::White(), false, 0},
        {"stretched and tinted", {-200, 100, 0}, {0, 0, 0}, {350, 470}, {1, 0.6f, 0.4f, 0.8f}, false, 0},
        {"mirrored", {500, 150, 0}, {0, 0, 0}, {0, 0}, Color::White(), true, 0},
        {"squashed by a turn about y", {-400, -250, 0}, {0, 50, 0}, {0, 0}, {1, 1, 1, 0.5f}, false, 0},
        {"turned", {-250, 150, 0}, {0, 0, 17}, {0, 0}, Color::White(), false, 2},
        {"turned, stretched and tinted", {100, 120, 0}, {0, 0, -33}, {350, 470}, {1, 0.6f, 0.4f, 0.8f}, false, 2},
        {"turned past the edge", {930, -480, 0}, {0, 0, 25}, {0, 0}, Color::White(), false, 2},
    };
    auto pixels = [this] { return Pixels(); };
    auto direct = [this] { return Direct(); };
    auto mostDifference = MostDifference;
    for (const Case& c : cases) {
        SpriteRenderer* s = Sprite(c.Name, c.Pos, c.Tint, "detail");
        s->Object()->SetLocalEulerAngles(c.Euler);
        s->Size = c.Size;
        s->FlipX = c.FlipX;
        std::vector<uint32_t> expected = direct();
        for (int frame = 0; frame < 3; ++frame) {
            Draw();
            EXPECT_LE(mostDifference(pixels(), expected), c.MostDifference) << c.Name << ", frame " << frame;
        }
        s->Object()->SetLocalPosition(c.Pos + Vec3{-37, 21, 0});
        expected = direct();
        Draw();
        EXPECT_LE(mostDifference(pixels(), expected), c.MostDifference) << c.Name << ", moved";
        _world.DestroyImmediate(s->Object());
    }
    EXPECT_GE(_renderer->TransformCacheEntries(), 4u) << "the cache was used";
}

// A stretched picture sliding over the edge shows the same pixels it showed inside, moved.
TEST_F(TransformCacheTest, AStretchCrossingTheEdgeShowsItsOnScreenPart) {
    // Whole pixels wide and placed on a whole pixel: SDL's truncation of the corner moves it as
    // the picture moves.
    SpriteRenderer* s = Sprite("wide", {-700, 0, 0}, Color::White(), "detail");
    s->Size = {400, 530};
    for (int frame = 0; frame < 3; ++frame) Draw();
    const std::vector<uint32_t> inside = Pixels();
    // 10 world units are one pixel here: 30 pixels further left it crosses the left edge.
    const int shift = 30;
    s->Object()->SetLocalPosition({-700 - 10.0f * shift, 0, 0});
    for (int frame = 0; frame < 3; ++frame) Draw();
    const std::vector<uint32_t> crossing = Pixels();
    int compared = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x + shift < W; ++x) {
            uint32_t was = PixelAt(inside, x + shift, y);
            if ((was & 0xFFFFFF) == 0) continue;  // the clear colour around it
            ASSERT_EQ(PixelAt(crossing, x, y), was) << x << "," << y;
            ++compared;
        }
    EXPECT_GT(compared, 100) << "part of the picture stayed on screen";
    EXPECT_EQ(MostDifference(crossing, Direct()), 0) << "and it is still the picture SDL would draw";
}

// Pictures shown only through their cached transforms give their own pixels back, and get them
// again when a new transform needs them; what is drawn stays the same throughout.
TEST_F(TransformCacheTest, IdlePicturesLetGoOfTheirPixelsAndCutThemAgainWhenNeeded) {
    SpriteRenderer* s = Sprite("card", {-200, 100, 0}, Color::White(), "detail");
    s->Size = {350, 470};
    Draw();
    EXPECT_GT(_renderer->ResidentPictureBytes(), 0u);
    for (long frame = 0; frame <= Renderer::PictureIdleFrames + 2; ++frame) Draw();
    EXPECT_EQ(_renderer->ResidentPictureBytes(), 0u) << "only the cached stretch was drawn";
    EXPECT_EQ(MostDifference(Pixels(), Direct()), 0);

    s->Size = {300, 400};  // a stretch the cache has not seen
    Draw();
    EXPECT_GT(_renderer->ResidentPictureBytes(), 0u);
    EXPECT_EQ(MostDifference(Pixels(), Direct()), 0);
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

// While only an endless loop moves, a frame redrawn where the loop moves shows what a whole
// frame would; a loop on something that is not a sprite redraws everything.
TEST_F(RenderTest, APartialRedrawOfLoopingSpritesMatchesAWholeFrame) {
    _world.SetDrawer(nullptr);
    // A stretched picture with detail under the loop: its redrawn part must meet the rest seamlessly.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 24, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 24; ++x)
            static_cast<uint32_t*>(pic->pixels)[y * (pic->pitch / 4) + x] =
                0xFF000000u | uint32_t(x * 10) << 16 | uint32_t(y * 8) << 8 | uint32_t((x * y * 37) & 255);
    ASSERT_EQ(IMG_SavePNG(pic, (_dir / "detail.png").c_str()), 0);
    SDL_FreeSurface(pic);
    ASSERT_TRUE(Atlas::Main().Parse("white 0 0 0 8 8 0.5 0.5 0.08\n"
                                    "detail file detail.png 0 0 24 32 0.5 0.5 0.08\n",
                                    _dir.string()));
    Sprite("backdrop", {0, 0, 1}, {0.2f, 0.3f, 0.8f, 1})->Size = {1600, 900};
    Sprite("stretched", {-230, 60, 0.5f}, Color::White(), "detail")->Size = {530, 610};
    Sprite("still", {300, 100, 0}, {0.9f, 0.8f, 0.1f, 0.7f});
    SpriteRenderer* bob = Sprite("bob", {-200, 0, -1}, {1, 0.2f, 0.2f, 0.6f});
    Tween::LocalMove(bob->Object(), Vec3{0, 180, 0}, 0.5f).SetRelative().SetLoops(-1, LoopType::Yoyo);
    SDL_Surface* refSurface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* refSdl = SDL_CreateSoftwareRenderer(refSurface);
    auto pixels = [](SDL_Surface* s) {
        const auto* p = static_cast<const uint32_t*>(s->pixels);
        return std::vector<uint32_t>(p, p + size_t(s->pitch / 4) * size_t(s->h));
    };
    {
        Renderer whole(refSdl);
        whole.ClearColor = {0, 0, 0, 1};
        for (int frame = 0; frame < 8; ++frame) {
            _world.Advance(0.07f);
            _renderer->PartialRedraw = frame > 0;
            Draw();
            SDL_RenderFlush(_sdl);
            whole.DrawFrame(_world);
            SDL_RenderFlush(refSdl);
            EXPECT_EQ(pixels(_surface), pixels(refSurface)) << "frame " << frame;
        }
        EXPECT_EQ(_renderer->PartialFrames(), 7);
        EXPECT_GT(_renderer->LastDrawnArea(), 0);
        EXPECT_LT(_renderer->LastDrawnArea(), long(W) * H / 4);
        // A loop that drives a bare value could change anything: the whole frame again.
        float glow = 0;
        Tween::To([&] { return glow; }, [&](float v) { glow = v; }, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
        _world.Advance(0.07f);
        _renderer->PartialRedraw = true;
        Draw();
        EXPECT_EQ(_renderer->LastDrawnArea(), 0);
    }
    SDL_DestroyRenderer(refSdl);
    SDL_FreeSurface(refSurface);
}

}  // namespace
}  // namespace lh
