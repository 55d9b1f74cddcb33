/*
 * Runs the main menu in its real scene with key presses, typed text and simulated time, and checks
 * the player profiles, the dialogs, the keyboard focus and the save file. The helpers reach the
 * menu's dialogs through MainMenu::instance, so the scene has to be loaded before they are used.
 * Profiles are added to the save data before that load, since a menu without a player opens the
 * create dialog by itself. Dialogs and scene changes take world time, so the tests advance the
 * world after an action before checking its result.
 */
#include "menus/main_menu.h"

#include <string>
#include <vector>

#include "app/loading_screen.h"
#include "engine/base/localization.h"
#include "engine/scene/input.h"
#include "menus/notice_dialogs.h"
#include "menus/players.h"
#include "support/game_fixture.h"

namespace lh {
namespace {

struct MainMenuTest : test::GameFixture {
    void SetUp() override {
        test::GameFixture::SetUp();
        main->Config.UseOnlyEditorPlayer = false;
    }
    // A failed ASSERT here leaves only this helper, not the test that called it: the remaining
    // names are not added and the test runs on with a shorter list.
    void AddPlayers(std::vector<std::string> names) {
        for (auto& n : names) ASSERT_TRUE(main->SaveData.AddPlayer(n));
    }
    // Waits beyond the opening sequence: without a player, the create dialog is already open after
    // about 2.5 s, so after these 3.5 s it is part of the starting state.
    void OpenMenu() {
        world->LoadSceneNow("mainmenu");
        world->Advance(3.5f);
    }
    Dialog* Create() { return MainMenu::instance->formCreatePlayer.Get(); }
    Dialog* Players() { return MainMenu::instance->formPlayers.Get(); }
    interfaceCreatePlayer& CreateBody() { return *Create()->Object()->GetComponent<interfaceCreatePlayer>(); }
    MainMenu_Players& PlayersBody() { return *Players()->Object()->GetComponent<MainMenu_Players>(); }
    // Looks through all open modals, not just the top one, so the create dialog still counts as
    // open while the error dialog lies over it.
    bool IsOpen(Dialog* d) {
        for (auto& h : Dialogs::Modals())
            if (h.Get() == d) return true;
        return false;
    }
    // The names come in list order, so comparing with an expected vector checks the order of the
    // players as well.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& p : main->SaveData.playerList) out.push_back(p->SaveData.Name);
        return out;
    }
    // The text is only queued; the frame that follows lets the focused field take it.
    void Type(const std::string& text) {
        Input::QueueText(text);
        world->Frame(1.0f / 60);
    }
    // What the error dialog says, or "" when it is not open.
    std::string ErrorShown() {
        // The label is read only while the dialog is active, so a message left from an earlier
        // refusal is not reported. That lets "" stand for an accepted name in the table of cases.
        formError* e = MainMenu::instance->formError.Get();
        return e && e->Object()->ActiveSelf() ? e->message->Text : "";
    }
};

// A first start: the menu fades in, the input is held 5 s, the create dialog opens after 1.5 s with
// Cancel disabled and its name field taking the keys; a name and Enter make the first player.
TEST_F(MainMenuTest, AFirstStartAsksForAPlayerAndANameWithEnterMakesIt) {
    // Loads the scene directly because OpenMenu would run past the states in between that are
    // checked here.
    world->LoadSceneNow("mainmenu");
    world->Frame(1.0f / 60);
    // The count is in seconds and one frame has already passed: 5 less 1/60 is about 4.98, hence a
    // bound just under 5.
    EXPECT_GE(main->BlockedUITickCount, 4.9f);
    EXPECT_EQ(MainMenu::instance->edWelcome->Text, Localization::Format("welcome", Localization::Get("player")));
    world->Advance(1.0f);
    EXPECT_LT(MainMenu::instance->MenuGroup->Alpha, 1.0f) << "still fading in";
    world->Advance(1.5f);
    ASSERT_TRUE(IsOpen(Create()));
    EXPECT_FALSE(CreateBody().btCancel->IsInteractable()) << "a first player cannot be skipped";
    EXPECT_EQ(Selectable::Focused(), CreateBody().edName.Get());
    // Typed about 2.5 s into the 5 s block. The player ends up as a single "Anna" although the
    // name is typed twice, so these letters must not stay in the field.
    Type("Anna");
    Key(Key::Escape);
    EXPECT_TRUE(IsOpen(Create())) << "the back key does not skip it either";
    world->Advance(3.0f);  // the first start's block is over: a click puts the keys back in the field
    ASSERT_TRUE(world->Press(CreateBody().edName->Object()));
    Type("Anna");
    Key(Key::Return);
    world->Advance(1.0f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Anna"}));
    EXPECT_EQ(main->SaveData.ActivePlayerIndex, 0);
    EXPECT_FALSE(IsOpen(Create()));
    EXPECT_TRUE(Files::Exists(SaveFile::Path())) << "the new player is saved";
    EXPECT_EQ(MainMenu::instance->edWelcome->Text, Localization::Format("welcome", std::string("Anna")));
    EXPECT_EQ(Selectable::Focused(), MainMenu::instance->btPlay.Get()) << "the keys are back at Play";
}

// Duplicates are compared with case, so "anna" is accepted beside "Anna"; 20 characters pass and
// 21 do not; a single space is not blank. The rows also feed the limit check further down: one
// player at the start plus four accepted names makes the five it needs, so adding or removing an
// accepted row breaks it.
TEST_F(MainMenuTest, NamesAreCheckedAndRefusedWithAClearMessage) {
    AddPlayers({"Anna"});
    OpenMenu();
    struct Case {
        std::string name;
        std::string error;  // "" accepted
    } cases[] = {
        {"", Localization::Get("playernameblank")},
        {std::string(21, 'x'), Localization::Format("playernametoolong", 20)},
        {"Anna", Localization::Format("alreadyexists", std::string("Anna"))},
        {std::string(20, 'y'), ""},
        {"anna", ""},
        {" ", ""},
        {"Zoë", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name '" + c.name + "'");
        size_t before = main->SaveData.playerList.size();
        Dialogs::ShowDialog(Create());
        world->Advance(0.6f);
        CreateBody().edName->SetText(c.name);
        CreateBody().Ok();
        world->Advance(0.6f);
        EXPECT_EQ(ErrorShown(), c.error);
        EXPECT_EQ(main->SaveData.playerList.size(), before + (c.error.empty() ? 1 : 0));
        EXPECT_EQ(IsOpen(Create()), !c.error.empty()) << "a refused name keeps the dialog open";
        // Clears both the error and a create dialog kept open by a refusal, so the next row starts
        // with no modal left.
        Dialogs::CloseModals();
    }
    // Enter on the error's OK puts the keys back in the name field.
    Dialogs::ShowDialog(Create());
    world->Advance(0.6f);
    CreateBody().edName->SetText("");
    CreateBody().Ok();
    world->Advance(0.6f);
    Key(Key::Return);
    world->Advance(1.0f);
    EXPECT_EQ(ErrorShown(), "");
    EXPECT_EQ(Selectable::Focused(), CreateBody().edName.Get());
    Dialogs::CloseModals();
    // Five now: a sixth is refused, and New is disabled in the list.
    ASSERT_EQ(main->SaveData.playerList.size(), 5u);
    Dialogs::ShowDialog(Create());
    world->Advance(0.6f);
    // Neither blank, too long nor taken, so the number of players is the only reason left to
    // refuse it.
    CreateBody().edName->SetText("Sixth");
    CreateBody().Ok();
    world->Advance(0.6f);
    EXPECT_EQ(ErrorShown(), Localization::Format("toomanyplayers", 5));
    EXPECT_EQ(main->SaveData.playerList.size(), 5u);
    Dialogs::CloseModals();
    Dialogs::ShowDialog(Players());
    world->Advance(0.6f);
    EXPECT_FALSE(PlayersBody().btNew->IsInteractable());
    EXPECT_TRUE(PlayersBody().btDelete->IsInteractable());
}

// The list picks the active player; deleting makes the last one left active, whoever was before;
// with one left Delete is disabled. The file holds the profiles.
TEST_F(MainMenuTest, TheListSwitchesAndDeletesPlayersAndTheSaveKeepsThem) {
    AddPlayers({"Anna", "Ben", "Cleo"});
    main->SaveData.ActivePlayerIndex = 0;
    OpenMenu();
    MainMenu::instance->ChangePlayer();
    world->Advance(1.2f);
    // Kept while the dialog closes and opens again, which relies on the same object living on
    // while hidden. It is not used after Play, which leaves the scene.
    MainMenu_Players& list = PlayersBody();
    EXPECT_EQ(list.SelectedIndex, 0);
    GameObject* name = list.PlayersList[1]->Object()->FindChild("PlayerName");
    // The list pads the name with a space on each side, so a bare "Ben" would not match.
    EXPECT_EQ(name->GetComponent<TextLabel>()->Text, " Ben ");
    EXPECT_FALSE(list.PlayersList[3]->IsInteractable()) << "an empty slot";
    ASSERT_TRUE(world->Press(list.PlayersList[1]->Object()));
    list.Ok();
    world->Advance(0.6f);
    EXPECT_EQ(main->SaveData.ActivePlayerIndex, 1);
    EXPECT_EQ(MainMenu::instance->edWelcome->Text, Localization::Format("welcome", std::string("Ben")));

    MainMenu::instance->ChangePlayer();
    world->Advance(0.6f);
    // Delete takes the selected row, not the active player: Ben is active at index 1 while Anna at
    // index 0 is removed.
    list.SetSelectedIndex(0);
    list.Delete();
    world->Advance(0.6f);
    EXPECT_EQ(list.deleteplayertext->Text, Localization::Format("areyousuredeleteplayer", std::string("Anna")));
    // Delete only asks the question; the profile goes when this confirmation is called.
    list.dialogDeletePlayer->Object()->GetComponent<formDeletePlayer>()->DeletePlayerOk();
    world->Advance(0.6f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ben", "Cleo"}));
    // With Anna gone the list is Ben, Cleo, so index 1, which meant Ben before, now means Cleo.
    EXPECT_EQ(main->SaveData.ActivePlayerIndex, 1) << "the last player, not the next one";
    list.SetSelectedIndex(1);
    list.Delete();
    world->Advance(0.6f);
    list.dialogDeletePlayer->Object()->GetComponent<formDeletePlayer>()->DeletePlayerOk();
    world->Advance(0.6f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ben"}));
    EXPECT_FALSE(list.btDelete->IsInteractable());
    list.Ok();
    world->Advance(0.6f);
    MainMenu::instance->Play();
    world->Advance(1.0f);
    // Read back from disk into a fresh SaveData, so the check covers what Play wrote and not the
    // profiles still in memory.
    auto text = Files::ReadText(SaveFile::Path());
    ASSERT_TRUE(text);
    SaveData saved;
    ASSERT_TRUE(FromJson(*text, saved).ok);
    ASSERT_EQ(saved.playerList.size(), 1u);
    EXPECT_EQ(saved.playerList[0]->SaveData.Name, "Ben");
}

// Play has the keys when the menu opens; the arrows move between the buttons and Enter presses.
TEST_F(MainMenuTest, PlayHasTheFocusAndEnterPlaysThroughTheLoadingScreen) {
    AddPlayers({"Anna"});
    OpenMenu();
    ASSERT_EQ(Selectable::Focused(), MainMenu::instance->btPlay.Get());
    Key(Key::DownArrow);
    EXPECT_EQ(Selectable::Focused()->Object()->Name, "btOptions") << "the button straight below";
    Key(Key::LeftArrow);
    EXPECT_EQ(Selectable::Focused()->Object()->Name, "btPlayers");
    Key(Key::UpArrow);
    EXPECT_EQ(Selectable::Focused(), MainMenu::instance->btPlay.Get());
    Key(Key::Escape);
    world->Advance(0.6f);
    EXPECT_TRUE(IsOpen(main->formQuitGame.Get())) << "the back key asks to quit";
    Key(Key::Escape);
    world->Advance(1.0f);
    EXPECT_TRUE(Dialogs::Modals().empty());
    // Puts the focus on Play explicitly, so Enter does not depend on where the closed quit dialog
    // left it.
    MainMenu::instance->btPlay->Select();
    Key(Key::Return);
    // Checked before any further time passes: the loading screen is up at once, while the scene
    // changes during the second that follows.
    EXPECT_TRUE(LoadingScreen::LoadingNow);
    world->Advance(1.0f);
    EXPECT_EQ(world->ActiveSceneName(), "cemetery") << "Play opens the story map";
    EXPECT_TRUE(Files::Exists(SaveFile::Path())) << "Play saves";
}

// The statistics button sits in the second row, reached by the keys, and opens its screen through
// the loading screen.
TEST_F(MainMenuTest, TheStatisticsButtonIsReachedByKeysAndOpensItsScreen) {
    AddPlayers({"Anna"});
    OpenMenu();
    ASSERT_TRUE(MainMenu::instance->btStatistics->Object()->ActiveInHierarchy());
    // Goes down first, then right, stopping as soon as the button has the focus. Eight presses at
    // most each way make an unreachable button fail the assertion below instead of looping
    // forever.
    for (int i = 0; i < 8 && Selectable::Focused() != MainMenu::instance->btStatistics.Get(); ++i) Key(Key::DownArrow);
    for (int i = 0; i < 8 && Selectable::Focused() != MainMenu::instance->btStatistics.Get(); ++i) Key(Key::RightArrow);
    ASSERT_EQ(Selectable::Focused(), MainMenu::instance->btStatistics.Get());
    Key(Key::Return);
    EXPECT_TRUE(LoadingScreen::LoadingNow);
    world->Advance(1.5f);
    EXPECT_EQ(world->ActiveSceneName(), "statistics");
    Key(Key::Escape);
    world->Advance(1.5f);
    EXPECT_EQ(world->ActiveSceneName(), "mainmenu") << "the back key returns to the menu";
}

TEST_F(MainMenuTest, PlayWithoutAPlayerOpensTheCreateDialogAndTheKeysStayInsideIt) {
    OpenMenu();
    // Without a player the menu has opened the create dialog by itself. Closing it first means
    // that the one found below was opened by Play.
    Dialogs::CloseModals();
    MainMenu::instance->Play();
    world->Advance(0.6f);
    ASSERT_TRUE(IsOpen(Create()));
    EXPECT_EQ(world->ActiveSceneName(), "mainmenu");
    for (int i = 0; i < 6; ++i) {
        Key(Key::Tab);
        Selectable* f = Selectable::Focused();
        // Each Tab has to land on a control; stopping here also keeps the next line from
        // dereferencing null.
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->Object()->IsChildOf(Create()->Object())) << f->Object()->Name << " is behind the dialog";
    }
}

}  // namespace
}  // namespace lh
