/*
 * Checks the two components that roll a number in a text label towards a target. Each test
 * attaches one to the fixture's label, changes the value by hand or in the player's save data,
 * advances the world and compares the text. Intermediate values are checked only by range, final
 * ones exactly.
 */
#include "widgets/animated_value.h"

#include "engine/ui/ui_build.h"
#include "support/app_fixture.h"

namespace lh {
namespace {

struct AnimatedLabelTest : test::AppFixture {
    TextLabel* label = nullptr;
    Player* player = nullptr;
    void SetUp() override {
        test::AppFixture::SetUp();
        main->Config.UseOnlyEditorPlayer = false;
        player = main->SaveData.AddPlayer("Gold");
        GameObject* canvas = Ui::CreateCanvas(*world, "Canvas");
        label = Ui::CreateText(canvas, "Label", "", {0, 0}, {200, 60});
    }
};

// The first value shows at once; a new one rolls over AnimTime and lands exactly on its target,
// whether the values come by hand or from the player's purse.
TEST_F(AnimatedLabelTest, AnAnimatedValueShowsItsFirstValueAtOnceAndRollsExactlyToTheNext) {
    struct Case {
        const char* name;
        AnimatedValueEnum type;
    } cases[] = {{"by hand", AnimatedValueEnum::Generic}, {"gold", AnimatedValueEnum::Gold},
                 {"diamonds", AnimatedValueEnum::Diamond}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* value = label->Object()->AddComponent<AnimatedValue>();
        value->label = label;
        value->ValueType = c.type;
        // Only the generic case hands its value to the component. The other two change just the
        // save data, so the component has to notice the new amount itself during the following
        // frames.
        auto set = [&](int v) {
            if (c.type == AnimatedValueEnum::Generic) value->SetValue(static_cast<float>(v), false);
            if (c.type == AnimatedValueEnum::Gold) player->SaveData.Gold = v;
            if (c.type == AnimatedValueEnum::Diamond) player->SaveData.Diamond = v;
        };
        set(120);
        world->Advance(0.05f);
        EXPECT_EQ(label->Text, "120") << "the first value without animation";
        set(1337);
        // Half a second lands in the middle of the roll, so the text must lie strictly between 120
        // and 1337; the further 0.6 s carry it past the end.
        world->Advance(0.5f);
        int halfway = std::stoi(label->Text);
        EXPECT_GT(halfway, 120);
        EXPECT_LT(halfway, 1337);
        world->Advance(0.6f);
        EXPECT_EQ(label->Text, "1337");
        EXPECT_FLOAT_EQ(value->CurrentValue, 1337.0f);
        value->SetValue(5, true);
        // No frame runs between the call and this check, so SetValue itself must have written the
        // text.
        EXPECT_EQ(label->Text, "5") << "a cancelled animation jumps";
        // All cases share one label, so this component has to go before the next one is added;
        // otherwise two would write the same text.
        world->Destroy(value);
        world->Frame(0);
    }
}

TEST_F(AnimatedLabelTest, APlayerLabelJumpsFirstThenCatchesUpWithoutOvershooting) {
    player->SaveData.Gold = 300;
    auto* gold = label->Object()->AddComponent<PlayerLabel>();
    gold->label = label;
    world->Frame(1.0f / 60);
    EXPECT_EQ(label->Text, "300");
    player->SaveData.Gold = 900;
    // Holds the previous frame's value, so the loop proves over 4 s (240 frames) that the number
    // never drops and never passes 900.
    float shown = 300;
    for (int i = 0; i < 240; ++i) {
        world->Frame(1.0f / 60);
        float now = gold->CurrentAnimValue;
        ASSERT_GE(now, shown);
        ASSERT_LE(now, 900.0f);
        shown = now;
    }
    EXPECT_EQ(label->Text, "900");
    gold->PlayerLabelType = PlayerLabelType::DiamondSprite;
    player->SaveData.Diamond = 950;
    world->Advance(2.0f);
    // The sprite label type puts a sprite tag before the number.
    EXPECT_EQ(label->Text, "<sprite=2> 950");
}

}  // namespace
}  // namespace lh
