#include "menus/calm_motion_dialog.h"

#include "app/motion_settings.h"
#include "menus/options_dialog.h"
#include "support/app_fixture.h"

namespace lh {
namespace {

struct CalmMotionDialogTest : test::AppFixture {
    void TearDown() override {
        CalmMotionSettings::Store({});
        test::AppFixture::TearDown();
    }
    // The options, then their motion and reading row, as a player opens them.
    formCalmMotion& Open() {
        // Two seconds for each fade-in: the animation speed may be half.
        Dialogs::ShowDialog(main->formOptions.Get());
        world->Advance(2.0f);
        EXPECT_TRUE(world->Press(main->formOptions->Object()->FindDeep("btCalmMotion")));
        world->Advance(2.0f);
        Dialog* d = main->formOptions->Object()->GetComponent<interfaceOptions>()->CalmMotionDialog.Get();
        EXPECT_TRUE(d && d->Object()->ActiveInHierarchy()) << "the options' row opens it";
        return *d->Object()->GetComponent<formCalmMotion>();
    }
};

TEST(CalmMotionSpeed, TheSliderRunsFromHalfToDoubleSpeedWithNormalInTheMiddle) {
    const struct {
        float position, speed;
    } cases[] = {{0, 0.5f}, {0.5f, 1}, {1, 2}, {-1, 0.5f}, {7, 2}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(formCalmMotion::SpeedAt(c.position), c.speed) << c.position;
        if (c.position >= 0 && c.position <= 1) EXPECT_NEAR(formCalmMotion::PositionOf(c.speed), c.position, 1e-5);
    }
}

// Each control is stored at once, and the dialog opens again on what the settings hold.
TEST_F(CalmMotionDialogTest, EachSettingIsStoredAtOnceAndShownAgain) {
    formCalmMotion& form = Open();
    form.cbReducedMotion->SetIsOn(true);
    form.cbFourColourSuits->SetIsOn(true);
    form.AnimationSpeed->SetValue(0.0f);
    CalmMotion now = CalmMotionSettings::Current();
    EXPECT_TRUE(now.ReducedMotion);
    EXPECT_TRUE(now.FourColourSuits);
    EXPECT_FALSE(now.HintButton);
    EXPECT_FLOAT_EQ(now.AnimationSpeed, 0.5f);
    EXPECT_EQ(form.labelSpeed->Text, "0.5x");
    form.Close();
    main->formOptions->CloseDialog();
    world->Advance(2.0f);  // the closing fades, at half speed
    CalmMotionSettings::ClearOverride();
    EXPECT_TRUE(CalmMotionSettings::Current().ReducedMotion) << "kept in the settings, not only in memory";

    formCalmMotion& again = Open();
    EXPECT_TRUE(again.cbReducedMotion->IsOn());
    EXPECT_TRUE(again.cbFourColourSuits->IsOn());
    EXPECT_FALSE(again.cbHintButton->IsOn());
    EXPECT_FLOAT_EQ(again.AnimationSpeed->Value(), 0.0f);
}

}  // namespace
}  // namespace lh
