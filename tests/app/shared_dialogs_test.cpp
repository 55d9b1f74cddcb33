/*
 * Shows the options dialog and the quit dialog in a running app world, advances time so that each
 * is open, and acts on their controls as a player would. The results are read from the save data
 * in memory, the save file on disk and the world's quit request.
 */
#include "app/shared_dialogs.h"

#include "engine/base/os.h"
#include "support/app_fixture.h"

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
    // The slider and the help toggle have changed the save data in memory, so a missing file here
    // shows that acting at once does not write to disk.
    EXPECT_FALSE(Files::Exists(SaveFile::Path())) << "cancel saves nothing";
    world->Advance(1.0f);

    Dialogs::ShowDialog(d);
    world->Advance(1.0f);
    options->SFXVolume->SetValue(0.4f);
    options->Ok();
    auto text = Files::ReadText(SaveFile::Path());
    ASSERT_TRUE(text);
    // The search matches a prefix, so a float written with more digits, such as 0.4000000059, is
    // found as well.
    EXPECT_NE(text->find("\"SfxVolume\":0.4"), std::string::npos);
}

TEST_F(SharedDialogsTest, TheBackKeyOnTheQuitDialogClosesItAndYesAsksTheGameToEnd) {
    Dialog* quit = main->formQuitGame.Get();
    Dialogs::ShowDialog(quit);
    world->Advance(1.0f);
    // The dialog stops counting as visible at the key press itself, before time moves.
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
