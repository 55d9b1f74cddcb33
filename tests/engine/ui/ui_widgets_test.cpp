/*
 * Drives buttons, toggles, sliders, scroll views and text fields as a player would: queue pointer,
 * key, wheel or text input, run frames, then read the widgets' state and the calls their listeners
 * recorded. The base fixture builds a world with one canvas on a 1920x1080 screen, and a second
 * fixture adds a focused text field over a fake OS. Canvas positions count from the centre with y
 * upward, while pointer positions count from the screen's top left with y downward, so a widget at
 * {0, 0} is hit at {960, 540}. The navigation scope, the OS and the keep-awake requests are set
 * through static or free functions, so a test that changes them puts them back before it ends.
 */
#include "engine/ui/ui_widgets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/camera.h"
#include "engine/scene/input.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/ui/ui_build.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

// The helpers queue input and then run the frame that takes it in, so a test can check the result
// as soon as a helper returns.
class WidgetTest : public ::testing::Test {
protected:
    // The canvas already exists here, built by its member initialiser. The screen size is set
    // before the first frame, since the tests' pointer positions are worked out for 1920x1080.
    void SetUp() override {
        Camera::Main().ScreenWidth = 1920;
        Camera::Main().ScreenHeight = 1080;
        Debug::SetEchoToStderr(false);
        world.AdvanceFrames(1);
    }
    // Press and release go in separate frames, so the key is seen held for one frame. The type is
    // written lh::Key because plain Key finds this method inside the class; Key::Tab still works,
    // as a name before :: is never looked up as a function.
    void Key(lh::Key k) {
        Input::QueueKey(k, true);
        world.Frame(1.0f / 60);
        Input::QueueKey(k, false);
        world.Frame(1.0f / 60);
    }
    // Presses at `from`, moves in steps to `to` (one frame each), releases.
    void Drag(Vec2 from, Vec2 to, int steps, const std::function<void()>& eachFrame = {}) {
        // Move and press share one frame, so the drag begins exactly at the start point.
        Input::QueuePointerMove(from);
        Input::QueuePointerButton(0, true);
        world.Frame(1.0f / 60);
        for (int i = 1; i <= steps; ++i) {
            // Runs from 1/steps to exactly 1, so the last move lands on the end point: with 4
            // steps, t is 0.25, 0.5, 0.75, 1. With no steps the loop is skipped and the pointer is
            // released where it was pressed.
            float t = static_cast<float>(i) / steps;
            Input::QueuePointerMove({Lerp(from.x, to.x, t), Lerp(from.y, to.y, t)});
            world.Frame(1.0f / 60);
            // Called after each move's frame, but not after the press or the release.
            if (eachFrame) eachFrame();
        }
        Input::QueuePointerButton(0, false);
        world.Frame(1.0f / 60);
    }
    // Must stay above canvas: members are initialised in the order they are declared, and canvas
    // is created in this world.
    World world;
    GameObject* canvas = Ui::CreateCanvas(world, "Canvas");
};

TEST_F(WidgetTest, ButtonKeepsSceneListenersApartFromRuntimeOnes) {
    Button* b = Ui::CreateButton(canvas, "ok", "OK", {0, 0}, {200, 80});
    std::vector<std::string> calls;
    b->OnClick.AddPersistentListener([&] { calls.push_back("scene"); });
    int id = b->OnClick.AddListener([&] { calls.push_back("code1"); });
    b->OnClick.AddListener([&] { calls.push_back("code2"); });
    EXPECT_EQ(b->OnClick.PersistentListenerCount(), 1);
    EXPECT_EQ(b->OnClick.RuntimeListenerCount(), 2);

    // A click runs the scene's listeners first, then the runtime ones in the order they were
    // added.
    world.Press(b->Object());
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "code1", "code2"}));

    calls.clear();
    EXPECT_TRUE(b->OnClick.RemoveListener(id));
    // An id works once; removing it again finds nothing and says so.
    EXPECT_FALSE(b->OnClick.RemoveListener(id));
    // The second runtime listener is still registered here, so the single "scene" entry shows that
    // this call leaves runtime listeners out.
    b->OnClick.InvokePersistent();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));

    calls.clear();
    // Clears the runtime listeners only; the scene's own survives and still answers the press
    // below.
    b->OnClick.RemoveAllListeners();
    EXPECT_EQ(b->OnClick.PersistentListenerCount(), 1);
    EXPECT_EQ(b->OnClick.RuntimeListenerCount(), 0);
    EXPECT_TRUE(b->Press());
    EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));

    calls.clear();
    b->Interactable = false;
    // A disabled button refuses both ways in, the direct call and the click through the world.
    EXPECT_FALSE(b->Press());
    world.Press(b->Object());
    EXPECT_TRUE(calls.empty());
}

TEST_F(WidgetTest, HoverAndPressAnimateTheLook) {
    Button* b = Ui::CreateButton(canvas, "ok", "OK", {0, 0}, {200, 80});
    world.AdvanceFrames(2);
    Image* img = b->Object()->GetComponent<Image>();
    EXPECT_EQ(b->State(), SelectionState::Normal);
    // The screen's centre, where the button lies. Half a second is long enough for the tint and
    // the scale to arrive.
    Input::QueuePointerMove({960, 540});
    world.Advance(0.5f);
    EXPECT_EQ(b->State(), SelectionState::Highlighted);
    EXPECT_NEAR(img->StateTint.r, b->Colors.Highlighted.r, 0.01f);
    EXPECT_NEAR(img->Transform()->EffectScale, b->HoverScale, 0.001f);
    Input::QueuePointerButton(0, true);
    world.Frame(1.0f / 60);
    EXPECT_EQ(b->State(), SelectionState::Pressed);
    // One frame in, the look is on its way, not there yet.
    EXPECT_GT(img->StateTint.r, b->Colors.Pressed.r + 0.01f);
    world.Advance(0.5f);
    EXPECT_NEAR(img->StateTint.r, b->Colors.Pressed.r, 0.01f);
    // Released and moved away before the same frame, so the button has to end up Normal rather
    // than Highlighted.
    Input::QueuePointerButton(0, false);
    Input::QueuePointerMove({10, 10});
    world.Advance(0.5f);
    EXPECT_EQ(b->State(), SelectionState::Normal);
    EXPECT_NEAR(img->Transform()->EffectScale, 1, 0.001f);
}

TEST_F(WidgetTest, TabMovesFocusAndReturnPressesIt) {
    Button* top = Ui::CreateButton(canvas, "top", "A", {0, 200}, {200, 80});
    Button* bottom = Ui::CreateButton(canvas, "bottom", "B", {0, -200}, {200, 80});
    Button* off = Ui::CreateButton(canvas, "off", "C", {0, 0}, {200, 80});
    // Disabled and placed between the other two, so a Tab that failed to skip it would be caught.
    off->Interactable = false;
    int topClicks = 0, bottomClicks = 0;
    top->OnClick.AddListener([&] { ++topClicks; });
    bottom->OnClick.AddListener([&] { ++bottomClicks; });
    world.AdvanceFrames(1);
    Key(Key::Tab);
    EXPECT_EQ(Selectable::Focused(), top);
    Key(Key::Tab);
    EXPECT_EQ(Selectable::Focused(), bottom);  // the disabled one is skipped
    Key(Key::Return);
    EXPECT_EQ(bottomClicks, 1);
    Key(Key::Space);
    EXPECT_EQ(bottomClicks, 2);
    Key(Key::Tab);
    EXPECT_EQ(Selectable::Focused(), top);  // wraps around
    // A press elsewhere drops the focus, so Return no longer clicks.
    Input::QueuePointerMove({5, 5});
    // The point {5, 5} is in the screen's corner, far from the buttons in the middle.
    Input::QueuePointerButton(0, true);
    world.Frame(1.0f / 60);
    Input::QueuePointerButton(0, false);
    world.Frame(1.0f / 60);
    EXPECT_EQ(Selectable::Focused(), nullptr);
    Key(Key::Return);
    // The top button held the focus before the press, so a focus that was not dropped would show
    // up here as one click.
    EXPECT_EQ(topClicks, 0);
}

// The arrows go to the nearest widget that way, straight ahead before one off to the side; a
// slider keeps left and right for its value; a scope keeps the keys inside it.
TEST_F(WidgetTest, ArrowsMoveTheFocusByPlaceAndAScopeKeepsItInside) {
    // Going down from the middle, "aside" is only 120 lower but 300 across, while "below" is 200
    // lower and straight ahead. The test expects "below", so distance downward alone does not
    // decide.
    Button* middle = Ui::CreateButton(canvas, "middle", "M", {0, 0}, {200, 80});
    Button* below = Ui::CreateButton(canvas, "below", "B", {0, -200}, {200, 80});
    Button* aside = Ui::CreateButton(canvas, "aside", "A", {300, -120}, {200, 80});
    Slider* slider = Ui::CreateSlider(canvas, "slider", {0, 200}, {300, 40});
    world.AdvanceFrames(1);
    Key(Key::DownArrow);
    EXPECT_NE(Selectable::Focused(), nullptr) << "with nothing focused an arrow takes the first";
    // The check above accepts any widget, so the focus is put on a known one before the directions
    // are tested.
    middle->Select();
    Key(Key::DownArrow);
    EXPECT_EQ(Selectable::Focused(), below);
    Key(Key::RightArrow);
    EXPECT_EQ(Selectable::Focused(), aside);
    Key(Key::RightArrow);
    EXPECT_EQ(Selectable::Focused(), aside) << "nothing further right";
    slider->Select();
    float before = slider->Value();
    Key(Key::RightArrow);
    EXPECT_EQ(Selectable::Focused(), slider);
    EXPECT_GT(slider->Value(), before);
    // Up and down are not the slider's keys, so the focus leaves it for the button 200 beneath.
    Key(Key::DownArrow);
    EXPECT_EQ(Selectable::Focused(), middle);

    int behind = 0;
    middle->OnClick.AddListener([&] { ++behind; });
    // The focus is still on the middle button, now outside the scope, so the Return that follows
    // must not reach it.
    Selectable::SetNavigationScope([below, aside](const Selectable& s) { return &s == below || &s == aside; });
    Key(Key::Return);
    EXPECT_EQ(behind, 0) << "a widget outside the scope takes no keys";
    Key(Key::DownArrow);
    EXPECT_TRUE(Selectable::Focused() == below || Selectable::Focused() == aside);
    // Four Tabs over two widgets go round more than once, which would show a leak at either end of
    // the order.
    for (int i = 0; i < 4; ++i) {
        Key(Key::Tab);
        EXPECT_TRUE(Selectable::Focused() == below || Selectable::Focused() == aside);
    }
    // The scope belongs to the class, not to a widget, and its predicate holds pointers to this
    // test's buttons, so it must not outlast them.
    Selectable::SetNavigationScope(nullptr);
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOnUnlessSwitchOffIsAllowed) {
    for (bool allowOff : {false, true}) {
        SCOPED_TRACE(allowOff ? "allow switch off" : "one always on");
        GameObject* holder = Ui::CreateRect(canvas, "group", {0, 0}, {900, 100})->Object();
        auto* group = holder->AddComponent<ToggleGroup>();
        group->AllowSwitchOff = allowOff;
        Toggle* t[3];
        for (int i = 0; i < 3; ++i) t[i] = Ui::CreateToggle(holder, "t" + std::to_string(i), {-300.0f + 300 * i, 0}, {80, 80}, group);
        std::vector<std::string> changes;
        // Added before the first frame, so that it also hears the group turn the first toggle on
        // when one must always be on.
        t[0]->OnValueChanged.AddListener([&](bool on) { changes.push_back(on ? "0 on" : "0 off"); });
        world.AdvanceFrames(1);
        // After the first frame a group that allows none has none on; otherwise it has chosen the
        // first toggle itself.
        EXPECT_EQ(group->AnyTogglesOn(), !allowOff);
        if (!allowOff) {
            EXPECT_EQ(group->ActiveToggle(), t[0]);
        }

        world.Press(t[0]->Object());
        world.Press(t[1]->Object());
        EXPECT_EQ(group->ActiveToggle(), t[1]);
        EXPECT_FALSE(t[0]->IsOn());
        EXPECT_FALSE(t[2]->IsOn());
        // Clicking the one that is on.
        world.Press(t[1]->Object());
        // Clicking the active toggle turns it off only where the group allows that.
        EXPECT_EQ(t[1]->IsOn(), !allowOff);
        EXPECT_EQ(group->AnyTogglesOn(), !allowOff);
        // With one always on, t0 starts on (the group's choice) and the click keeps it so.
        EXPECT_EQ(changes, (std::vector<std::string>{"0 on", "0 off"}));
        // The checkmark fades out of the toggles that are off.
        world.Advance(0.5f);
        EXPECT_NEAR(t[0]->Checkmark->StateTint.a, 0, 1e-3f);
        // The next pass builds its group in the same place, so this one is taken off the screen
        // first.
        holder->SetActive(false);
    }
}

TEST_F(WidgetTest, SliderClampsAndRoundsItsValue) {
    struct Case {
        float min, max;
        bool whole;
        float set, want;
    };
    // Covers rounding to the nearest whole (3.4 to 3, 3.6 to 4), a half going up (4.5 to 5, not to
    // the even 4), and clamping at both ends (12 to 10, -1 to 0).
    const Case cases[] = {
        {0, 10, true, 3.4f, 3}, {0, 10, true, 3.6f, 4}, {0, 10, false, 3.6f, 3.6f},
        {0, 10, false, 12, 10}, {0, 10, true, -1, 0},   {-5, 5, true, 4.5f, 5},
    };
    Slider* s = Ui::CreateSlider(canvas, "volume", {0, 0}, {400, 40});
    world.AdvanceFrames(1);
    for (const Case& c : cases) {
        // The rounding and the range are set before the value, so that the value is judged by this
        // case's rules and not the last one's.
        s->WholeNumbers = c.whole;
        s->SetRange(c.min, c.max);
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->Value(), c.want) << c.set;
    }
    // NaN compares false with everything, so clamping by comparison cannot be relied on to catch
    // it. The slider logs an error and keeps the 5 of the last case.
    s->SetValue(NAN);
    EXPECT_FLOAT_EQ(s->Value(), 5);
    EXPECT_TRUE(Debug::HasLine("not a number", LogLevel::Error));
}

TEST_F(WidgetTest, SliderFollowsClicksAndDragsOnItsTrack) {
    Slider* s = Ui::CreateSlider(canvas, "volume", {0, 0}, {400, 40}, 0, 10);
    s->WholeNumbers = true;
    std::vector<float> seen;
    s->OnValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // A press at the middle of the track takes the value straight to half of 0 to 10, and the
    // fill's anchor follows as 5 / 10.
    world.Press(s->Object());
    EXPECT_FLOAT_EQ(s->Value(), 5);
    EXPECT_FLOAT_EQ(s->FillRect->AnchorMax.x, 0.5f);
    // From the left end, dragged well past the right end.
    Drag({760 + 40, 540}, {1500, 540}, 10);
    EXPECT_FLOAT_EQ(s->Value(), 10);
    EXPECT_FLOAT_EQ(s->HandleRect->AnchorMin.x, 1);
    // Listeners hear whole numbers all through the drag, not just at its end.
    for (float v : seen) EXPECT_EQ(v, std::round(v));
    EXPECT_EQ(seen.front(), 5);
    EXPECT_EQ(seen.back(), 10);
}

TEST_F(WidgetTest, ScrollViewStaysWithinItsEnds) {
    ScrollRect* sv = Ui::CreateScrollView(canvas, "list", {0, 0}, {400, 300}, {400, 1500}, false, true);
    // Anchored to the content's top left, each item is 140 high in a 150 step. The tenth is
    // centred at -1425 and ends at -1495, just inside the 1500 of content.
    for (int i = 0; i < 10; ++i)
        Ui::CreateButton(sv->Content->Object(), "item" + std::to_string(i), "", {200, -75.0f - 150 * i}, {380, 140})
            ->Object()->GetComponent<RectTransform>()->SetAnchors({0, 1}, {0, 1});
    world.AdvanceFrames(1);
    EXPECT_NEAR(sv->VerticalNormalizedPosition(), 1, 1e-4f);  // starts at the top
    // Run after each frame of the drag, the fling and the wheel spin, so an overshoot that later
    // springs back fails too. The margin only covers float error.
    auto inRange = [&] {
        float y = sv->VerticalNormalizedPosition();
        EXPECT_GE(y, -1e-4f);
        EXPECT_LE(y, 1 + 1e-4f);
    };
    // A long drag upward (content follows the finger up: towards the bottom end), then a fling.
    Drag({960, 600}, {960, -3000}, 20, inRange);
    // Two seconds of frames for the fling to run out. The drag alone covered 3600 units, three
    // times the 1200 there are to scroll.
    for (int i = 0; i < 120; ++i) {
        world.Frame(1.0f / 60);
        inRange();
    }
    EXPECT_NEAR(sv->VerticalNormalizedPosition(), 0, 1e-4f);
    // A wheel spin upward glides to the top and no further.
    Input::QueuePointerMove({960, 540});
    for (int i = 0; i < 60; ++i) {
        Input::QueueScroll(3);
        world.Frame(1.0f / 60);
        inRange();
    }
    world.Advance(1);
    EXPECT_NEAR(sv->VerticalNormalizedPosition(), 1, 1e-4f);
    // One notch down moves a little, not at once.
    Input::QueueScroll(-1);
    world.Frame(1.0f / 60);
    float afterOne = sv->VerticalNormalizedPosition();
    EXPECT_LT(afterOne, 1);
    world.Advance(1);
    EXPECT_LT(sv->VerticalNormalizedPosition(), afterOne);
    // The content is 1500 high and the view 300, so 1200 units make up the range from 1 to 0, and
    // one notch moves ScrollSensitivity of them.
    EXPECT_NEAR(sv->VerticalNormalizedPosition(), 1 - sv->ScrollSensitivity / 1200, 1e-3f);
    // Setting and tweening stay clamped too.
    sv->SetVerticalNormalizedPosition(7);
    EXPECT_NEAR(sv->VerticalNormalizedPosition(), 1, 1e-4f);
    Tween::NormalizedPos(sv->Object(), {0, 0.25f}, 0.3f);
    world.Advance(0.5f);
    EXPECT_NEAR(sv->VerticalNormalizedPosition(), 0.25f, 1e-3f);
}

TEST_F(WidgetTest, ScrollContentClippedAndPressedThroughTheViewport) {
    ScrollRect* sv = Ui::CreateScrollView(canvas, "list", {0, 0}, {400, 300}, {400, 1500}, false, true);
    // Spans 1330 to 1470 below the content's top. At the start the viewport shows 0 to 300, and at
    // the bottom end 1200 to 1500, which takes in the whole button.
    Button* far = Ui::CreateButton(sv->Content->Object(), "far", "", {200, -1400}, {380, 140});
    far->Object()->GetComponent<RectTransform>()->SetAnchors({0, 1}, {0, 1});
    int clicks = 0;
    far->OnClick.AddListener([&] { ++clicks; });
    world.AdvanceFrames(1);
    // Out of the viewport: neither hit nor clicked, even though it sits on the screen.
    world.Press(far->Object());
    EXPECT_EQ(clicks, 0);
    sv->SetVerticalNormalizedPosition(0);
    world.Press(far->Object());
    EXPECT_EQ(clicks, 1);
}

// Each test starts with an empty field that has the focus, and finds in "ended" the text of every
// finished edit.
class TextFieldTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Set before the field is created and used, so that its clipboard is the fake one the
        // tests read and write.
        SetOs(&os);
        field = Ui::CreateInputField(canvas, "name", {0, 0}, {600, 80}, "Your name");
        field->OnEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
        world.Press(field->Object());
    }
    // The fake OS is a member and dies with the fixture, so the pointer to it is taken back first.
    void TearDown() override { SetOs(nullptr); }
    void Type(const std::string& s) {
        Input::QueueText(s);
        world.Frame(1.0f / 60);
    }
    // The modifier is held through both frames of the key and released in a frame of its own, so
    // the key's release still happens under it.
    void Chord(lh::Key mod, lh::Key k) {
        Input::QueueKey(mod, true);
        Key(k);
        Input::QueueKey(mod, false);
        world.Frame(1.0f / 60);
    }
    FakeOs os;
    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(TextFieldTest, TypingEditingAndSelectionReplace) {
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(field->Placeholder->Enabled());
    // The "é" takes two bytes in UTF-8, so the edits below show that deleting, selecting and the
    // caret count characters and not bytes.
    Type("Héllo");
    EXPECT_EQ(field->Text(), "Héllo");
    EXPECT_FALSE(field->Placeholder->Enabled());
    EXPECT_EQ(field->TextComponent->Text, "Héllo");
    Key(Key::Backspace);
    Key(Key::Home);
    Key(Key::Delete);
    EXPECT_EQ(field->Text(), "éll");
    // Shift+Right twice selects "él"; typing replaces it.
    Input::QueueKey(Key::LeftShift, true);
    Key(Key::RightArrow);
    Key(Key::RightArrow);
    Input::QueueKey(Key::LeftShift, false);
    EXPECT_EQ(field->SelectedText(), "él");
    Type("A");
    EXPECT_EQ(field->Text(), "Al");
    // The caret stands after the typed character, not after the length of the text it replaced.
    EXPECT_EQ(field->CaretPosition(), 1);
    Key(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Al"}));
}

TEST_F(TextFieldTest, ClipboardAndCharacterLimit) {
    field->CharacterLimit = 8;
    os.Clipboard = "Lantern\nHollow";
    // Without its line break the clipboard reads "LanternHollow", and the first eight characters
    // of that fit.
    Chord(Key::LeftControl, Key::V);
    EXPECT_EQ(field->Text(), "LanternH");  // no line breaks, cut at the limit
    Type("x");
    EXPECT_EQ(field->Text(), "LanternH");
    Chord(Key::LeftControl, Key::A);
    Chord(Key::LeftControl, Key::C);
    EXPECT_EQ(os.Clipboard, "LanternH");
    // Pasting over a selection replaces it, within the limit.
    Key(Key::End);
    Input::QueueKey(Key::LeftShift, true);
    // Two steps left from the end select "nH". Replacing them leaves "Lanter", six characters, so
    // only two of the pasted text, "-l", fit under the limit of 8.
    Key(Key::LeftArrow);
    Key(Key::LeftArrow);
    Input::QueueKey(Key::LeftShift, false);
    os.Clipboard = "-lit-up";
    Chord(Key::LeftControl, Key::V);
    EXPECT_EQ(field->Text(), "Lanter-l");
    Chord(Key::LeftControl, Key::A);
    Chord(Key::LeftControl, Key::X);
    EXPECT_EQ(field->Text(), "");
    EXPECT_EQ(os.Clipboard, "Lanter-l");
}

TEST_F(TextFieldTest, NumbersOnlyAndEscapeRestores) {
    struct Case {
        InputContentType type;
        const char* typed;
        const char* want;
    };
    // An integer keeps the leading minus and the digits, so "-12a3.5" loses "a" and the point. A
    // decimal also keeps its first point, so "-1.5.2,x" loses the second one, the comma and the
    // letter.
    const Case cases[] = {
        {InputContentType::IntegerNumber, "-12a3.5", "-1235"},
        {InputContentType::DecimalNumber, "-1.5.2,x", "-1.52"},
        {InputContentType::Standard, "ab 1", "ab 1"},
    };
    for (const Case& c : cases) {
        field->ContentType = c.type;
        field->SetText("");
        Type(c.typed);
        EXPECT_EQ(field->Text(), c.want) << c.typed;
    }
    // Return ends the edit with the last case's "ab 1", and the press opens a new one, which gives
    // Escape that text to go back to.
    Key(Key::Return);
    world.Press(field->Object());
    Type("zz");
    Key(Key::Escape);
    EXPECT_EQ(field->Text(), "ab 1");
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(TextFieldTest, MouseDragSelectsAndCaretBlinks) {
    field->SetText("abcdefgh");
    // Runs a frame with the new text before the label's place on the screen is read.
    world.Frame(1.0f / 60);
    TextLabel* label = field->TextComponent.Get();
    Rect r = label->Transform()->ScreenRect();
    float em = label->FontSize * 0.5f;  // the default measurer's character width
    // Two and six character widths from the label's left edge are the gaps before "c" and after
    // "f", so the selection runs from index 2 up to, but not including, 6.
    Drag({r.x + 2 * em, r.y + r.h / 2}, {r.x + 6 * em, r.y + r.h / 2}, 4);
    EXPECT_EQ(field->SelectedText(), "cdef");
    EXPECT_EQ(label->Edit.SelectionStart, 2);
    EXPECT_EQ(label->Edit.SelectionEnd, 6);
    bool sawOn = false, sawOff = false;
    // A second and a half of frames, in which the caret must be seen both shown and hidden.
    for (int i = 0; i < 90; ++i) {
        world.Frame(1.0f / 60);
        (field->CaretVisible() ? sawOn : sawOff) = true;
    }
    EXPECT_TRUE(sawOn && sawOff);
    // Once the field's own glides are over, only the frames in which the caret comes or goes are
    // drawn; in between the window sleeps until the next blink.
    bool was = field->CaretVisible();
    int toggles = 0, drawn = 0;
    for (int i = 0; i < 90; ++i) {
        World::ClearKeepAwake();  // as the window does before each frame
        world.Frame(1.0f / 60);
        bool now = field->CaretVisible();
        toggles += now != was;
        was = now;
        drawn += World::KeepAwakeRequested();
        // The caret changes twice in each blink, so the next change is at most half a period away:
        // 0.5 s at one blink a second. The margin is for float error.
        EXPECT_LE(World::WakeInRequested(), 0.5f / field->CaretBlinkRate + 1e-3f);
    }
    // Without this, a caret that never blinked would pass the next check with 0 equal to 0.
    EXPECT_GE(toggles, 2);
    // A field that asked to be drawn on every frame would count 90 here.
    EXPECT_EQ(drawn, toggles);
    World::ClearKeepAwake();
}

}  // namespace
}  // namespace lh
