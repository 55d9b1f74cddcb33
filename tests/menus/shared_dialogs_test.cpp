/*
 * Checks the options and quit dialogs that the main object shares between screens. Changes in the
 * options dialog act on the save data and the sound as they are made; Cancel then has to restore
 * the volumes and card choices, while Ok has to write them to disk. The tests therefore open the
 * dialog, change something, leave by one of the two ways and compare memory, file or screen. Later
 * tests also rebuild the dialog, since its content depends on the configuration and on a list of
 * rows that can be extended.
 */
#include "menus/shared_dialogs.h"

#include "app/scene_names.h"
#include "engine/base/os.h"
#include "engine/base/settings.h"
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
    // This has to be checked before the Ok further down, which writes that file.
    EXPECT_FALSE(Files::Exists(SaveFile::Path())) << "cancel saves nothing";
    world->Advance(1.0f);

    Dialogs::ShowDialog(d);
    world->Advance(1.0f);
    options->SFXVolume->SetValue(0.4f);
    options->Ok();
    auto text = Files::ReadText(SaveFile::Path());
    ASSERT_TRUE(text);
    // Looks in the file's text rather than in SaveData, which already held 0.4 once the slider
    // moved. The search ends after the 4, so a float written with more digits, such as
    // 0.4000000059, matches too.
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
    // Changed after the dialog was opened, so Cancel has to return to the deck that was active at
    // opening: from 3 back to 1, which shows as backcard03 turning back into backcard01.
    main->SaveData.CardDeck = 3;  // another card back, as a design picker sets it
    Card::UpdateGraphics();
    options->SFXVolume->SetValue(0.2f);
    world->Advance(0.1f);
    ASSERT_EQ(down->BackSprite->Sprite, "backcard03");
    ASSERT_FLOAT_EQ(Sound::MasterVolume(), 0.2f);
    options->Cancel();
    // No time is advanced between Cancel and these two checks, so the redraw and the volume change
    // must happen inside the call and not in a later frame.
    EXPECT_EQ(down->BackSprite->Sprite, "backcard01");
    EXPECT_FLOAT_EQ(Sound::MasterVolume(), 0.9f);
}

TEST_F(SharedDialogsTest, TheBackKeyOnTheQuitDialogClosesItAndYesAsksTheGameToEnd) {
    Dialog* quit = main->formQuitGame.Get();
    Dialogs::ShowDialog(quit);
    world->Advance(1.0f);
    Key(Key::Escape);
    // Checked before the world advances a further second, so the dialog must stop counting as
    // visible once the key is handled, not when its closing has played out.
    EXPECT_FALSE(Dialogs::IsThereAnyVisible());
    world->Advance(1.0f);
    Dialogs::ShowDialog(quit);
    world->Advance(1.0f);
    ASSERT_TRUE(world->Press("Main/MainCanvas/formQuitGame/Panel/Yes"));
    EXPECT_TRUE(world->QuitRequested());
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

// Options() looks the component up on every call instead of keeping a reference. Tests here
// destroy and recreate the dialog or start the program again, and a reference taken earlier could
// then point into an object that is gone.
struct OptionsDialogTest : test::AppFixture {
    interfaceOptions& Options() { return *main->formOptions->Object()->GetComponent<interfaceOptions>(); }
    void Open() {
        Dialogs::ShowDialog(main->formOptions.Get());
        world->Advance(1.0f);
    }
};

// Cancel after moving both sliders and choosing a card back and front puts all four back; OK keeps
// them, and they come back with the next start of the program.
TEST_F(OptionsDialogTest, CancelRestoresTheCardChoicesAndOkKeepsEverythingThroughARestart) {
    main->Config.UseOnlyEditorPlayer = false;
    ASSERT_TRUE(main->SaveData.AddPlayer("Opt"));
    Open();
    Options().MusicVolume->SetValue(0.1f);
    Options().SFXVolume->SetValue(0.2f);
    Options().SetDeck(3);
    Options().Front2();
    Options().Cancel();
    world->Advance(1.0f);
    // These are the values a new player's save starts with, so all four changes above (0.1, 0.2,
    // back 3 and the second front) must have been undone.
    EXPECT_FLOAT_EQ(main->SaveData.MusicVolume, 0.7f);
    EXPECT_FLOAT_EQ(main->SaveData.SfxVolume, 0.7f);
    EXPECT_EQ(main->SaveData.CardDeck, 1);
    EXPECT_EQ(main->SaveData.CardFront, 1);

    Open();
    Options().MusicVolume->SetValue(0.3f);
    Options().SetDeck(4);
    world->Advance(0.1f);
    // Decks count from 1 and the glows from 0, so deck 4 lights entry 3, and entry 0 belongs to
    // deck 1.
    EXPECT_TRUE(Options().CardBackGlow[3]->Object()->ActiveSelf()) << "the chosen back is lit";
    EXPECT_FALSE(Options().CardBackGlow[0]->Object()->ActiveSelf());
    Options().cbShowHelp->SetIsOn(false);
    Options().Ok();
    // Starting again makes the checks below read what was stored by Ok, not what was left in
    // memory.
    Start();
    EXPECT_FLOAT_EQ(main->SaveData.MusicVolume, 0.3f);
    EXPECT_EQ(main->SaveData.CardDeck, 4);
    EXPECT_FALSE(main->SaveData.ShowHelp);
    EXPECT_FLOAT_EQ(Settings::GetFloat("MusicVolume"), 0.3f);
    Open();
    EXPECT_FLOAT_EQ(Options().MusicVolume->Value(), 0.3f) << "the dialog starts from the saved values";
}

TEST_F(OptionsDialogTest, TheFlagOpensTheLanguagesOnlyWhereTheBuildLetsThePlayerChange) {
    for (bool canChange : {false, true}) {
        SCOPED_TRACE(canChange ? "language can change" : "fixed language");
        main->Config.CanChangeLanguage = canChange;
        Main* m = main;
        m->formOptions->Object()->SetActive(false);
        // The dialog is built anew for each configuration: the old one is hidden and destroyed, a
        // frame is run, and only then are the shared dialogs created under the changed flag.
        world->Destroy(m->formOptions->Object());
        world->Frame(0);
        m->CreateSharedDialogs();
        Open();
        Image* flag = Options().btFlag.Get();
        // A flag that was not built and one that is built but inactive both count as not offered.
        EXPECT_EQ(flag && flag->Object()->ActiveSelf(), canChange);
        Dialogs::CloseModals();
    }
    // The loop ends with canChange true, so this part works on a dialog that allows the change.
    // Swapping the two loop values would leave it with the fixed language.
    Open();
    Options().Language();
    world->Advance(0.6f);
    ASSERT_TRUE(Options().LanguagePanel.Get()->ActiveSelf());
    EXPECT_TRUE(Sound::WasPlayed("sfx_menu_in"));
    ASSERT_EQ(Options().LanguageToggles.size(), 7u) << "the seven languages of the sheet are offered";
    Options().LanguageToggles[1]->SetIsOn(true);  // French
    EXPECT_EQ(main->SaveData.GameLanguage, "French");
    EXPECT_EQ(Options().btFlag->Sprite, "France");
    Options().LanguageClose();
    world->Advance(0.6f);
    EXPECT_FALSE(Options().LanguagePanel.Get()->ActiveSelf());
    Options().Cancel();
    EXPECT_EQ(main->SaveData.GameLanguage, "French") << "cancel keeps the language";
}

// A setting is one more row of the list.
TEST_F(OptionsDialogTest, ARowAddedToTheListIsBuiltIntoTheDialog) {
    auto rows = OptionsRows();
    bool built = false;
    OptionsRows().push_back({"Extra", "hints", [&built](GameObject* row, interfaceOptions&) {
                                 built = row != nullptr;
                             }});
    GameObject* o = Templates::Instantiate(TemplateNames::FormOptions, main->CanvasObject);
    // The list is shared by the whole program, so it is put back before the first ASSERT, which
    // would leave the test on failure. A row left behind would also keep a reference to the local
    // built after the test has ended.
    OptionsRows() = rows;
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(built);
    // The row's object is named after its entry with "Row" added: "Extra" becomes ExtraRow.
    EXPECT_NE(o->FindChild("Panel")->FindChild("ExtraRow"), nullptr);
}

}  // namespace
}  // namespace lh
