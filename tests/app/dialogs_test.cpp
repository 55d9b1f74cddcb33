/*
 * Checks how dialogs open, stack, close and share the back key, by stepping the world's clock
 * through delays and animations. Expectations placed before an Advance see what changes at once,
 * such as the list of open dialogs; those after it see the settled state, such as visibility and
 * final position. Dialogs are built on the fixture's main canvas, and sounds and input blocking
 * are read through the fixture.
 */
#include "app/dialogs.h"

#include "engine/scene/input.h"
#include "engine/ui/ui_build.h"
#include "support/app_fixture.h"

namespace lh {
namespace {

struct DialogsTest : test::AppFixture {
    Dialog* Make(const char* name) {
        DialogFrame f = BuildDialogFrame(main->CanvasObject, name, "options", {600, 400});
        return f.dialog;
    }
};

TEST_F(DialogsTest, ShowingTheSameDialogTwiceInOneFrameCountsOnce) {
    Dialog* d = Make("Twice");
    int shown = 0;
    d->AfterShow.AddListener([&] { ++shown; });
    Dialogs::ShowDialog(d);
    Dialogs::ShowDialog(d);
    // One second outlasts the opening animation, so alpha, shade and scale can be compared with
    // their final values.
    world->Advance(1.0f);
    EXPECT_EQ(Dialogs::Modals().size(), 1u);
    EXPECT_EQ(Plays("sfx_show"), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(d->Group()->Alpha, 1);
    EXPECT_FLOAT_EQ(d->Black->Color.a, 0.7f);
    EXPECT_EQ(d->Object()->LocalScale(), (Vec3{1, 1, 1}));
}

TEST_F(DialogsTest, ADelayedDialogBlocksInputForItsDelayAndSevenTenths) {
    Dialog* d = Make("Late");
    Dialogs::ShowDialog(d, 0.5f);
    // The delay of 0.5 plus 0.7 gives 1.2 seconds; advancing by 1.3 goes just past it.
    EXPECT_FLOAT_EQ(main->BlockedUITickCount, 1.2f);
    EXPECT_TRUE(main->IsUiBlocked());
    world->Advance(1.3f);
    EXPECT_FALSE(main->IsUiBlocked());
}

TEST_F(DialogsTest, AClosedDialogLeavesTheListAtOnceAndHidesAfterItsSlide) {
    Dialog* d = Make("Leaving");
    int hidden = 0;
    d->AfterHide.AddListener([&] { ++hidden; });
    Dialogs::ShowDialog(d);
    world->Advance(1.0f);
    // The next two checks run before any time passes, which separates leaving the list from hiding
    // the object.
    Dialogs::CloseDialog(d);
    EXPECT_FALSE(Dialogs::IsThereAnyVisible());
    EXPECT_TRUE(d->Object()->ActiveSelf()) << "still sliding away";
    world->Advance(1.0f);
    EXPECT_FALSE(d->Object()->ActiveSelf());
    EXPECT_EQ(hidden, 1);
    EXPECT_FLOAT_EQ(d->Object()->LocalPosition().y, 0) << "back at rest for the next opening";
}

TEST_F(DialogsTest, MoveEffectSlidesUpAndCloseModalsHidesWithoutAfterHide) {
    Dialog* a = Make("A");
    Dialog* b = Make("B");
    int hidden = 0;
    a->AfterHide.AddListener([&] { ++hidden; });
    Dialogs::ShowDialog(a, 0, ShowDialogEffect::Move);
    Dialogs::ShowDialog(b);
    EXPECT_EQ(Dialogs::Top(), b);
    world->Advance(1.0f);
    EXPECT_EQ(a->ShowEffect, ShowDialogEffect::Move);
    EXPECT_NEAR(a->Object()->LocalPosition().y, 0, 1e-3);
    Dialogs::CloseModals();
    EXPECT_FALSE(a->Object()->ActiveSelf());
    EXPECT_FALSE(b->Object()->ActiveSelf());
    EXPECT_FALSE(Dialogs::IsThereAnyVisible());
    // Gives a late AfterHide the time to fire before the count is checked; without this second the
    // zero would prove little.
    world->Advance(1.0f);
    EXPECT_EQ(hidden, 0);
}

TEST_F(DialogsTest, BackKeyRaisesEveryListenerOnceInTheOrderTheyWereEnabled) {
    GameObject* screen = world->CreateObject("Screen");
    auto* first = screen->AddComponent<ReturnEscapeEvent>();
    auto* second = world->CreateObject("Other")->AddComponent<ReturnEscapeEvent>();
    std::vector<std::string> order;
    first->EscapeEvent.AddListener([&] { order.push_back("first"); });
    second->EscapeEvent.AddListener([&] { order.push_back("second"); });
    second->ReturnEvent.AddListener([&] { order.push_back("return"); });
    world->Advance(1.0f);  // the start-up block runs out
    Key(Key::Escape);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    Key(Key::Return);
    // The earlier entries are still in the list, so only the newest one is looked at.
    EXPECT_EQ(order.back(), "return");

    // While a pop-up is open the key is dropped, not kept for later.
    Dialog* d = Make("Open");
    // Takes away the dialog's own escape button, so the key cannot close the dialog and it stays
    // open over the listeners.
    d->EscapeButton = Handle<Button>();
    Dialogs::ShowDialog(d);
    world->Advance(1.0f);
    // Drops the entries of the first half, so whatever is found at the end came from the key
    // pressed under the pop-up.
    order.clear();
    Key(Key::Escape);
    // With the dialog gone and time running on, a key that had been kept would reach the listeners
    // now and fill the list.
    Dialogs::CloseModals();
    world->Advance(1.0f);
    EXPECT_TRUE(order.empty());
}

}  // namespace
}  // namespace lh
