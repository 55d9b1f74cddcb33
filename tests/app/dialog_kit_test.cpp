/*
 * Checks the dialog helpers against a live world: listeners bound to behaviours, the ways a dialog
 * closes, and label styles. Counter stands at the receiving end of the bindings and records what
 * reached it. The dialogs are built on the main canvas and worked as a player would, with presses
 * and the back key, and time is advanced between steps so that blocks and transitions can end.
 */
#include "app/dialog_kit.h"

#include "engine/base/log.h"
#include "support/app_fixture.h"

namespace lh {
namespace {

class Counter : public Behaviour {
public:
    static Counter* current;
    int clicks = 0;
    float value = 0;
    void Click() { ++clicks; }
    void Set(float v) { value = v; }
};
Counter* Counter::current = nullptr;

struct DialogKitTest : test::AppFixture {
    Counter* MakeCounter(const char* name) { return world->CreateObject(name)->AddComponent<Counter>(); }
};

TEST_F(DialogKitTest, ABoundListenerCallsItsBehaviourWhileItLivesAndNothingAfter) {
    Counter* counter = MakeCounter("Counter");
    auto click = Bind(counter, &Counter::Click);
    auto set = Bind(counter, &Counter::Set);
    click();
    set(0.25f);
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_FLOAT_EQ(counter->value, 0.25f) << "the event's argument reaches the method";
    world->Destroy(counter->Object());
    world->Frame(1.0f / 60);
    click();  // would touch a destroyed behaviour
    set(1.0f);

    if (!AssertAborts) {
        Debug::ClearCaptured();
        Debug::SetEchoToStderr(false);
        // The echo is off only around Bind, where the error is expected; the line is still
        // captured for the check below. Calling the resulting listener must then do nothing.
        auto nothing = Bind(static_cast<Counter*>(nullptr), &Counter::Click);
        Debug::SetEchoToStderr(true);
        nothing();
        EXPECT_TRUE(Debug::HasLine("a listener needs a behaviour to call", LogLevel::Error));
    }
}

TEST_F(DialogKitTest, ACurrentBindingFollowsItsSlotEachTimeTheEventFires) {
    Counter* a = MakeCounter("A");
    Counter* b = MakeCounter("B");
    // Takes the address of the static pointer, not its value, so the target is looked up at each
    // call: the first click meets null and is dropped, the next goes to a, the last two to b.
    auto click = BindCurrent(&Counter::current, &Counter::Click);
    Counter::current = nullptr;
    click();
    Counter::current = a;
    click();
    Counter::current = b;
    click();
    click();
    // The slot is static and outlives this test's world, so it must not keep pointing at b.
    Counter::current = nullptr;
    EXPECT_EQ(a->clicks, 1);
    EXPECT_EQ(b->clicks, 2);
}

TEST_F(DialogKitTest, TheCloseCornerAndTheBackKeyCloseTheDialogUnlessGivenTheirOwnAction) {
    DialogFrame plain = BuildDialogFrame(main->CanvasObject, "Plain", "options", {600, 400});
    DialogFrame own = BuildDialogFrame(main->CanvasObject, "Own", "options", {600, 400});
    Counter* counter = MakeCounter("Counter");
    SetCloseAction(own, Bind(counter, &Counter::Click));
    world->Advance(1.0f);  // the start-up block runs out

    Dialogs::ShowDialog(plain.dialog);
    world->Advance(1.0f);
    ASSERT_TRUE(world->Press("Main/MainCanvas/Plain/Panel/Close"));
    EXPECT_FALSE(Dialogs::IsThereAnyVisible());
    world->Advance(1.0f);

    Dialogs::ShowDialog(own.dialog);
    world->Advance(1.0f);
    ASSERT_TRUE(world->Press("Main/MainCanvas/Own/Panel/Close"));
    Key(Key::Escape);
    // One click came from the corner and one from the back key; the second could only arrive
    // because the first left the dialog open.
    EXPECT_EQ(counter->clicks, 2);
    EXPECT_EQ(Dialogs::Top(), own.dialog) << "the action replaces closing";
}

TEST_F(DialogKitTest, AShrinkingStyleShrinksFromItsOwnSizeAndAPlainOneStopsShrinking) {
    TextLabel* label = Ui::CreateText(main->CanvasObject, "Label", "words", {0, 0}, {200, 50},
                                      DialogText::Ribbon.Sized(24));
    EXPECT_TRUE(label->AutoSize);
    EXPECT_FLOAT_EQ(label->AutoSizeMin, 16);
    EXPECT_FLOAT_EQ(label->AutoSizeMax, 24);
    EXPECT_TRUE(label->Outline);
    // This style names neither shrinking nor an outline, so ApplyTo has to write the defaults too.
    // If it skipped them, the label would keep the ribbon's outline and its automatic size of 16
    // to 24.
    LabelStyle{.FontSize = 38, .Color = DialogText::Ink, .Alignment = TextAlign::Right}.ApplyTo(*label);
    EXPECT_FALSE(label->AutoSize);
    EXPECT_FALSE(label->Outline);
    EXPECT_FLOAT_EQ(label->FontSize, 38);
    EXPECT_EQ(label->Alignment, TextAlign::Right);
    EXPECT_EQ(label->Color, DialogText::Ink);
}

}  // namespace
}  // namespace lh
