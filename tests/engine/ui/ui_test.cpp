/*
 * Checks the canvas interface against the world it is drawn over: rectangle layout, scaling to the
 * window, pointer targeting, draw order, tweens and automatic layouts. The fixture holds a World
 * with one canvas and sets the window size on the shared main camera, from which canvas and screen
 * rectangles are then derived. Canvas coordinates start at the lower left with y up, while screen
 * coordinates start at the upper left with y down, and world objects sit around the centre of the
 * design area. Expected rectangles are worked out by hand at a 1920 x 1080 reference.
 */
#include "engine/ui/ui.h"

#include <gtest/gtest.h>

#include "engine/scene/camera.h"
#include "engine/scene/input.h"
#include "engine/scene/physics.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_layout.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

// Put on world objects, so a test can compare its count with a button's and see which of the two
// received a press.
struct ClickCounter : Behaviour {
    int Clicks = 0;
    bool OnPointerDown(PointerEvent&) override { return true; }
    bool OnPointerClick(PointerEvent&) override {
        ++Clicks;
        return true;
    }
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { SetScreen(1920, 1080); }
    // The main camera outlives the fixture, and the next fixture creates its canvas before its
    // SetUp runs, so the size is put back here too.
    void TearDown() override { SetScreen(1920, 1080); }
    static void SetScreen(int w, int h) {
        Camera::Main().ScreenWidth = w;
        Camera::Main().ScreenHeight = h;
    }
    void ExpectRect(Rect got, Rect want) {
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
        EXPECT_NEAR(got.w, want.w, 0.01f);
        EXPECT_NEAR(got.h, want.h, 0.01f);
    }
    World world;
    // Must stay below world: members are initialised in order of declaration, and this one uses
    // it.
    GameObject* canvas = Ui::CreateCanvas(world, "Canvas");
};

TEST_F(UiTest, RectanglesResolveForAnchorsPivotsAndScreens) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect canvasRect;  // at the reference resolution
    };
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100}, {960, 540, 200, 100}},
        {"top left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {300, 40}, {10, 1020, 300, 40}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}, {50, 50, 1820, 980}},
        {"bottom right", {1, 0}, {1, 0}, {1, 0}, {-30, 30}, {100, 100}, {1790, 30, 100, 100}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 960, 1920, 120}},
    };
    // Screens with the reference aspect scale the canvas uniformly.
    const std::pair<int, int> screens[] = {{1920, 1080}, {1280, 720}, {3840, 2160}};
    // The pivot lands at the anchor point plus the position, and the rectangle is laid out around
    // it. For "centre" that is (960 + 100, 540 + 50), less half of 200 x 100, giving (960, 540).
    // With spread anchors the size is added to the anchored span: 1920 - 100 = 1820 for
    // "stretched".
    for (const Case& c : cases) {
        RectTransform* rt = Ui::CreateRect(canvas, c.name, c.position, c.size);
        rt->AnchorMin = c.anchorMin;
        rt->AnchorMax = c.anchorMax;
        rt->Pivot = c.pivot;
        for (auto [w, h] : screens) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(w));
            SetScreen(w, h);
            ExpectRect(rt->CanvasRect(), c.canvasRect);
            float s = w / 1920.0f;
            const Rect& r = c.canvasRect;
            // Flips y by measuring from the top edge. "top left" at 1280 x 720 has s = 2/3 and its
            // top at 1060, so its screen y is 720 - 1060 * 2/3, about 13.3.
            ExpectRect(rt->ScreenRect(), {r.x * s, h - (r.y + r.h) * s, r.w * s, r.h * s});
        }
    }
}

TEST_F(UiTest, CanvasMatchesWidthHeightOrBetween) {
    // A wide window pillarboxes the design area to 1920 x 1080; a 4:3 reference fits it by width
    // 4/3 and by height 1.
    SetScreen(2560, 1080);
    auto* c = canvas->GetComponent<Canvas>();
    // The 1920 x 1080 design area is 4/3 of this width and exactly this height.
    c->ReferenceResolution = {1440, 1080};
    RectTransform* rt = Ui::CreateRect(canvas, "box", {0, 0}, {200, 100});
    struct Case {
        float match, scale;
    };
    // log-blend of 4/3 (width) and 1 (height)
    const Case cases[] = {{0, 4.0f / 3}, {1, 1}, {0.5f, std::sqrt(4.0f / 3)}};
    // The blend is (4/3) to the power of (1 - match), so 0.5 gives about 1.155.
    for (const Case& k : cases) {
        c->MatchWidthOrHeight = k.match;
        EXPECT_NEAR(c->ScaleFactor(), k.scale, 1e-4f);
        Vec2 size = c->Size();
        // The canvas grows as the scale shrinks, which keeps size times scale at 1920 pixels
        // across.
        EXPECT_NEAR(size.x, 1920 / k.scale, 0.01f);
        ExpectRect(rt->CanvasRect(), {size.x / 2 - 100, size.y / 2 - 50, 200, 100});
        // The middle of the window is 320 pixels of side bar plus half of 1920, whatever the match
        // value.
        EXPECT_NEAR(rt->ScreenCenter().x, 1280, 0.01f);
        EXPECT_NEAR(rt->ScreenCenter().y, 540, 0.01f);
    }
}

// Every window shape shows the whole design area, letterboxed or pillarboxed; the interface and
// the world share it, so a corner button sits on the world's corner and both take their clicks.
TEST_F(UiTest, EveryWindowShapeDrawsAndHitsTheSameDesignArea) {
    struct Case {
        int w, h;
        Rect viewport;  // the design area on screen
        float uiScale;  // pixels per canvas unit: the design's, or more where it would be tiny
    };
    // The viewport is the largest 16:9 area that fits, centred. 800 x 600 gives 800 x 450 with
    // bars of 75. 1366 x 768 is slightly too wide: 768 * 16 / 9 is about 1365.33, leaving a third
    // of a pixel on each side.
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}, 1280 / 1920.0f},
        {1920, 1080, {0, 0, 1920, 1080}, 1},
        {800, 600, {0, 75, 800, 450}, 0.5f},
        {1024, 768, {0, 96, 1024, 576}, 1024 / 1920.0f},
        {2560, 1080, {320, 0, 1920, 1080}, 1},
        {720, 1280, {0, 437.5f, 720, 405}, 720 / 1600.0f},  // no narrower than 1600 units
        {1366, 768, {1.0f / 3, 0, 1366 - 2.0f / 3, 768}, 768 / 1080.0f},
    };
    // Top right, as the menu button: 20 units in from the corner, 200 x 80.
    Button* button = Ui::CreateButton(canvas, "menu", "Menu", {-20, -20}, {200, 80});
    RectTransform* rt = button->Object()->GetComponent<RectTransform>();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->Pivot = {1, 1};
    // A card at the lower left of the design area (origin at the centre, y up).
    GameObject* card = world.CreateObject("card");
    card->SetPosition({-800, -400, 0});
    card->AddComponent<BoxCollider2D>(Vec2{100, 140});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetScreen(c.w, c.h);
        const Rect& v = c.viewport;
        Rect got = Camera::Main().Viewport();
        ExpectRect(got, v);
        // s is pixels per world unit and u pixels per canvas unit. They differ in narrow windows:
        // at 800 x 600 s is about 0.417 but u is 0.5, so the button is drawn larger than the world
        // around it.
        float s = v.w / 1920, u = c.uiScale;
        // The left edge is 20 units of margin plus 200 of width in from the right of the viewport,
        // not of the window.
        ExpectRect(rt->ScreenRect(), {v.x + v.w - 220 * u, v.y + 20 * u, 200 * u, 80 * u});
        Vec2 centre = rt->ScreenCenter();
        EXPECT_EQ(world.PointerTarget(centre), button->Object());
        // Just past the button's outer corner is no longer the button.
        EXPECT_NE(world.PointerTarget({v.x + v.w - 10 * u, v.y + 10 * u}), button->Object());
        // World (-800, -400) is 160 units from the left of the design area and 940 down from its
        // top. At 800 x 600 that is about (66.7, 466.7), bar included.
        Vec2 cardOnScreen{v.x + (960 - 800) * s, v.y + (540 + 400) * s};
        Vec2 drawn = Camera::Main().WorldToScreen(card->Position());
        EXPECT_NEAR(drawn.x, cardOnScreen.x, 0.01f);
        EXPECT_NEAR(drawn.y, cardOnScreen.y, 0.01f);
        EXPECT_EQ(world.PointerTarget(cardOnScreen), card);
        // The card reaches 50 units to either side, so 60 is just past it. A null target also
        // shows that the empty canvas does not catch the pointer.
        EXPECT_EQ(world.PointerTarget({cardOnScreen.x + 60 * s, cardOnScreen.y}), nullptr);
    }
}

TEST_F(UiTest, ScaleAppliesAboutThePivotAndReachesChildren) {
    RectTransform* parent = Ui::CreateRect(canvas, "parent", {0, 0}, {400, 200});
    parent->Object()->SetLocalScale({2, 2, 1});
    RectTransform* child = Ui::CreateRect(parent->Object(), "child", {0, 0}, {50, 50});
    child->AnchorMin = child->AnchorMax = child->Pivot = {1, 1};
    // Doubling 400 x 200 about its centre (960, 540) gives 800 x 400 from (560, 340).
    ExpectRect(parent->CanvasRect(), {560, 340, 800, 400});
    // The child is pinned to the parent's upper right corner, now (1360, 740), and its 50 x 50 is
    // drawn as 100 x 100.
    ExpectRect(child->CanvasRect(), {1260, 640, 100, 100});
    // Size stays in the rectangle's own units, without the inherited scale.
    EXPECT_NEAR(child->Size().x, 50, 1e-3f);
}

TEST_F(UiTest, ButtonOverWorldTakesTheClickAndWorldGetsTheRest) {
    GameObject* under = world.CreateObject("under");
    // Sits at the world origin, which is the middle of the screen, directly behind the button made
    // below.
    under->AddComponent<BoxCollider2D>(Vec2{300, 300});
    auto* underClicks = under->AddComponent<ClickCounter>();
    GameObject* aside = world.CreateObject("aside");
    aside->SetPosition({600, 0, 0});
    aside->AddComponent<BoxCollider2D>(Vec2{100, 100});
    auto* asideClicks = aside->AddComponent<ClickCounter>();
    Button* button = Ui::CreateButton(canvas, "button", "Play", {0, 0}, {200, 100});
    int clicks = 0;
    button->OnClick.AddListener([&] { ++clicks; });

    world.Press(button->Object());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(underClicks->Clicks, 0);
    // The covered world object's own centre is under the button too.
    world.Press(under);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(underClicks->Clicks, 0);
    // 600 units to the right is far outside the button's half width of 100, so the press reaches
    // the world.
    world.Press(aside);
    EXPECT_EQ(asideClicks->Clicks, 1);
    // Hidden UI lets the pointer through.
    button->Object()->SetActive(false);
    world.Press(under);
    EXPECT_EQ(underClicks->Clicks, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, TopmostTargetFollowsSiblingAndCanvasOrder) {
    Image* a = Ui::CreateImage(canvas, "a", {0, 0}, {200, 200});
    Image* b = Ui::CreateImage(canvas, "b", {50, 0}, {200, 200});
    // The middle of a 1920 x 1080 window, covered by both images: a spans x 860 to 1060 and b 910
    // to 1110.
    Vec2 centre{960, 540};
    EXPECT_EQ(Ui::Raycast(centre), b->Object());
    a->Object()->SetAsLastSibling();
    EXPECT_EQ(Ui::Raycast(centre), a->Object());
    // Only b covers this point.
    EXPECT_EQ(Ui::Raycast({960 + 140, 540}), b->Object());
    b->RaycastTarget = false;
    // With b switched off nothing is left at x = 1100, since a ends at 1060.
    EXPECT_EQ(Ui::Raycast({960 + 140, 540}), nullptr);
    // A canvas with a higher sorting order is on top even when made later or earlier.
    GameObject* low = Ui::CreateCanvas(world, "low", -5);
    Ui::CreateImage(low, "lowImage", {0, 0}, {200, 200});
    EXPECT_EQ(Ui::Raycast(centre), a->Object());
    GameObject* high = Ui::CreateCanvas(world, "high", 5);
    Image* top = Ui::CreateImage(high, "highImage", {0, 0}, {200, 200});
    EXPECT_EQ(Ui::Raycast(centre), top->Object());
    // Labels do not catch the pointer unless asked.
    TextLabel* label = Ui::CreateText(Ui::CreateCanvas(world, "labels", 9), "caption", "hello", {0, 0}, {300, 300});
    EXPECT_EQ(Ui::Raycast(centre), top->Object());
    label->RaycastTarget = true;
    EXPECT_EQ(Ui::Raycast(centre), label->Object());
}

TEST_F(UiTest, ModalShadeAndGroupsDecideWhoGetsTheClick) {
    Button* button = Ui::CreateButton(canvas, "button", "OK", {0, 0}, {200, 100});
    int clicks = 0;
    button->OnClick.AddPersistentListener([&] { ++clicks; });
    GameObject* under = world.CreateObject("under");
    under->AddComponent<BoxCollider2D>(Vec2{300, 300});
    auto* underClicks = under->AddComponent<ClickCounter>();

    // Created after the button, so it is the later sibling and lies over it. It covers the whole
    // canvas, as the hit near the corner shows.
    Image* shade = Ui::CreateShade(canvas, "shade");
    world.Press(button->Object());
    // The shade stops world objects too, not just the interface beneath it.
    world.Press(under);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(underClicks->Clicks, 0);
    EXPECT_EQ(Ui::Raycast({5, 5}), shade->Object());

    // A shade that does not block raycasts lets the click reach the button.
    auto* shadeGroup = shade->Object()->AddComponent<CanvasGroup>();
    shadeGroup->BlocksRaycasts = false;
    world.Press(button->Object());
    EXPECT_EQ(clicks, 1);

    // A group that is not interactable keeps the button from clicking, and still blocks the world.
    auto* group = button->Object()->AddComponent<CanvasGroup>();
    group->Interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    world.Press(button->Object());
    EXPECT_EQ(clicks, 1);
    // The disabled button remains the pointer's target, so the press is swallowed instead of
    // falling through to the object behind.
    EXPECT_EQ(underClicks->Clicks, 0);
    group->Interactable = true;
    world.Press(button->Object());
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, DrawWalkOrdersCanvasesAndChildrenAndSkipsHidden) {
    // Created before the other images but sorted at 10, so its image has to be drawn last.
    GameObject* front = Ui::CreateCanvas(world, "front", 10);
    Ui::CreateImage(front, "frontImage", {0, 0}, {10, 10}, "dot");
    Image* back = Ui::CreateImage(canvas, "back", {0, 0}, {400, 400}, "panel");
    Ui::CreateText(back->Object(), "title", "Hi", {0, 0}, {100, 40});
    Image* hidden = Ui::CreateImage(back->Object(), "hidden", {0, 0}, {10, 10});
    hidden->Object()->SetActive(false);
    // A fully transparent image is left out of the draw list, although it is active.
    Image* clear = Ui::CreateImage(canvas, "clear", {0, 0}, {10, 10}, "", Color::Clear());
    (void)clear;
    RectTransform* masked = Ui::CreateRect(canvas, "masked", {0, 0}, {100, 100});
    masked->Object()->AddComponent<RectMask>();
    auto* group = masked->Object()->AddComponent<CanvasGroup>();
    group->Alpha = 0.5f;
    Image* inside = Ui::CreateImage(masked->Object(), "inside", {0, 0}, {50, 50}, "", {1, 1, 1, 0.8f});
    inside->StateTint = {0.5f, 1, 1, 1};

    RecordingUiDrawer rec;
    Ui::Draw(rec);
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"back", "title", "inside", "frontImage"}));
    using K = RecordingUiDrawer::Call::Kind;
    std::vector<K> kinds;
    for (auto& c : rec.Calls) kinds.push_back(c.K);
    // The clip opens before the masked rectangle's children and closes after them, so frontImage
    // is drawn unclipped.
    EXPECT_EQ(kinds, (std::vector<K>{K::Image, K::Text, K::PushClip, K::Image, K::PopClip, K::Image}));
    const auto& insideCall = rec.Calls[3];
    // The group's 0.5 multiplies the image's own 0.8. The state tint multiplies in the same way,
    // turning red 1 into 0.5.
    EXPECT_NEAR(insideCall.Tint.a, 0.4f, 1e-5f);
    EXPECT_NEAR(insideCall.Tint.r, 0.5f, 1e-5f);
    // The clip is the masked rectangle itself: 100 x 100 about (960, 540) starts at (910, 490).
    ExpectRect(rec.Calls[2].ScreenRect, {910, 490, 100, 100});

    // A fully faded group draws nothing below it.
    group->Alpha = 0;
    // The recorder appends, so the first walk must be dropped before a second one is compared.
    rec.Calls.clear();
    Ui::Draw(rec);
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"back", "title", "frontImage"}));
}

TEST_F(UiTest, TweensDriveRectanglesGraphicsAndGroups) {
    Image* img = Ui::CreateImage(canvas, "img", {0, 0}, {100, 100});
    auto* group = img->Object()->AddComponent<CanvasGroup>();
    TextLabel* text = Ui::CreateText(canvas, "text", "hello", {0, 0}, {100, 100});
    Tween::Size(img->Object(), {300, 50}, 0.5f);
    Tween::AnchorPos(img->Object(), {40, -40}, 0.5f);
    Tween::Color(img->Object(), {1, 0, 0, 1}, 0.5f);
    Tween::VisibleCharacters(text->Object(), 2, 0.5f);
    // Runs past the 0.5 second tweens, so the checks see their end values.
    world.Advance(1);
    EXPECT_NEAR(img->Transform()->SizeDelta.x, 300, 1e-3f);
    EXPECT_NEAR(img->Transform()->AnchoredPosition().y, -40, 1e-3f);
    EXPECT_NEAR(img->Color.g, 0, 1e-3f);
    EXPECT_EQ(text->MaxVisibleCharacters, 2);
    // Fade asks the first component that answers (the image here); a group can fade through To.
    Tween::To([&] { return group->Alpha; }, [&](float a) { group->Alpha = a; }, 0.25f, 0.2f);
    world.Advance(0.5f);
    EXPECT_NEAR(Ui::GroupAlpha(img->Object()), 0.25f, 1e-4f);
}

TEST_F(UiTest, LayoutsPlaceChildrenAndFitTheirContent) {
    RectTransform* list = Ui::CreateRect(canvas, "list", {0, 0}, {400, 0});
    // Pinning the list to the upper left keeps its top edge in place while the fitter changes its
    // height.
    list->AnchorMin = list->AnchorMax = list->Pivot = {0, 1};
    auto* column = list->Object()->AddComponent<VerticalLayout>();
    column->Spacing = 10;
    column->Padding = {20, 20, 5, 5};
    column->ControlChildWidth = true;
    list->Object()->AddComponent<ContentSizeFitter>();
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = Ui::CreateRect(list->Object(), "row" + std::to_string(i), {0, 0}, {50, 100});
    // Inactive children take no room; counting this one would add 100 plus a spacing of 10 to the
    // height.
    Ui::CreateRect(list->Object(), "gone", {0, 0}, {50, 100})->Object()->SetActive(false);
    // The rectangles are read without running a frame, so the layouts have to be brought up to
    // date by hand.
    Ui::RebuildLayoutsNow();
    // Three rows of 100, two gaps of 10 and padding of 5 above and below make 330.
    EXPECT_NEAR(list->SizeDelta.y, 330, 1e-3f);
    // The width is 400 less 20 of padding on each side, replacing the row's own 50. The third row
    // starts 5 + 2 * 110 = 225 down, so its lower edge is at 325.
    ExpectRect(rows[0]->CanvasRect(), {20, 1080 - 105, 360, 100});
    ExpectRect(rows[2]->CanvasRect(), {20, 1080 - 325, 360, 100});

    RectTransform* grid = Ui::CreateRect(canvas, "grid", {0, 0}, {330, 400});
    auto* g = grid->Object()->AddComponent<GridLayout>();
    g->Spacing = {10, 10};
    RectTransform* cells[5];
    for (int i = 0; i < 5; ++i) cells[i] = Ui::CreateRect(grid->Object(), "cell" + std::to_string(i), {0, 0}, {1, 1});
    Ui::RebuildLayoutsNow();
    // Three cells of 100 with two gaps of 10 need 320 and fit in 330; a fourth would need 430.
    EXPECT_EQ(g->Columns(330, 5), 3);
    Rect gr = grid->CanvasRect();
    ExpectRect(cells[0]->CanvasRect(), {gr.x, gr.y + gr.h - 100, 100, 100});
    // Five cells fill two rows, and the last is in the second column of the second row, one cell
    // and one gap (110) from the left. The requested 1 x 1 size gives way to the grid's cell size.
    ExpectRect(cells[4]->CanvasRect(), {gr.x + 110, gr.y + gr.h - 210, 100, 100});
    g->ChildAlignment = LayoutAlign::MiddleCenter;
    Ui::RebuildLayoutsNow();
    // The two rows form a block 210 high, now centred. The lower row's middle is 105 - 50 = 55
    // below the centre of the grid.
    EXPECT_NEAR(cells[4]->CanvasRect().Center().y, gr.Center().y - 55, 1e-3f);
}

}  // namespace
}  // namespace lh
