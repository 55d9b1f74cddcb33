#include "menus/shared_dialogs.h"

#include "engine/base/os.h"
#include "engine/gfx/sprite.h"
#include "support/app_fixture.h"
#include "support/board_fixture.h"

namespace lh {
namespace {

using SharedDialogsTest = test::AppFixture;

TEST_F(SharedDialogsTest, OptionsActAtOnceCancelPutsTheVolumesBackAndOkSaves) {
    main->Config.UseOnlyEditorPlayer = false;
    main->SaveData.playerList.push_back(std::make_shared<Player>("Opt"));
    main->SaveData.ActivePlayerIndex = 0;
    main->SaveData.MusicVolume = 0.7f;
    Dialog* d = main->formOptions.Get();
    auto* options = d->Object()->GetComponent<interfaceOptions>();
    Dialogs::ShowDialog(d);
    world->Advance(1.0f);
    EXPECT_FLOAT_EQ(options->MusicVolume->Value(), 0.7f) << "the sliders start from the save";

    options->MusicVolume->SetValue(0.2f);
    EXPECT_FLOAT_EQ(main->SaveData.MusicVolume, 0.2f) << "a slider acts at once";
    options->cbShowHelp->SetIsOn(false);
    EXPECT_FALSE(main->SaveData.ShowHelp);
    options->Cancel();
    EXPECT_FLOAT_EQ(main->SaveData.MusicVolume, 0.7f) << "cancel puts the volume back";
    EXPECT_FALSE(main->SaveData.ShowHelp) << "hints are not undone by cancel";
    EXPECT_FALSE(Files::Exists(SaveFile::Path())) << "cancel saves nothing";
    world->Advance(1.0f);

    Dialogs::ShowDialog(d);
    world->Advance(1.0f);
    options->SFXVolume->SetValue(0.4f);
    options->Ok();
    auto text = Files::ReadText(SaveFile::Path());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"SfxVolume\":0.4"), std::string::npos);
}

using OptionsOverTheTableTest = test::BoardFixture;

// Cancel shows the restored choices at once: the cards redraw and the volumes are heard.
TEST_F(OptionsOverTheTableTest, CancelRedrawsTheCardsAndAppliesTheVolumesAtOnce) {
    main->SaveData.SfxVolume = 0.9f;
    Card* down = Table(5, {0, 0, -1}, false);
    world->Advance(0.1f);
    ASSERT_EQ(down->BackSprite->Sprite, "backcard01");
    Dialog* d = main->formOptions.Get();
    auto* options = d->Object()->GetComponent<interfaceOptions>();
    Dialogs::ShowDialog(d);
    world->Advance(1.0f);
    main->SaveData.CardDeck = 3;  // another card back, as a design picker sets it
    Card::UpdateGraphics();
    options->SFXVolume->SetValue(0.2f);
    world->Advance(0.1f);
    ASSERT_EQ(down->BackSprite->Sprite, "backcard03");
    ASSERT_FLOAT_EQ(Sound::MasterVolume(), 0.2f);
    options->Cancel();
    EXPECT_EQ(down->BackSprite->Sprite, "backcard01");
    EXPECT_FLOAT_EQ(Sound::MasterVolume(), 0.9f);
}

TEST_F(SharedDialogsTest, TheBackKeyOnTheQuitDialogClosesItAndYesAsksTheGameToEnd) {
    Dialog* quit = main->formQuitGame.Get();
    Dialogs::ShowDialog(quit);
    world->Advance(1.0f);
    Key(Key::Escape);
    EXPECT_FALSE(Dialogs::IsThereAnyVisible());
    world->Advance(1.0f);
    Dialogs::ShowDialog(quit);
    world->Advance(1.0f);
    ASSERT_TRUE(world->Press("Main/MainCanvas/formQuitGame/Panel/Yes"));
    EXPECT_TRUE(world->QuitRequested());
}

}  // namespace
}  // namespace lh
