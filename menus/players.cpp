/*
 * Builds the dialogs for choosing, creating and deleting player profiles, and applies their
 * results to the player list in the save data. The players dialog keeps the choice in
 * SelectedIndex and makes it the active player only on Ok; its other buttons open the create and
 * delete dialogs. The delete confirmation finds the players dialog through its static instance,
 * which is set in Start, and has it refresh its list. The create dialog checks the name, adds the
 * player, hides the players dialog and saves.
 */
#include "menus/players.h"

#include "app/main_controller.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/scene/tween.h"
#include "menus/notice_dialogs.h"

namespace lh {

namespace {
SaveData* Root() {
    Main* m = Main::main();
    return m ? &m->SaveData : nullptr;
}

// Counts the bytes that begin a UTF-8 character; continuation bytes have the form 10xxxxxx and are
// skipped. "Zoë" is four bytes, the last of them a continuation byte, so it counts as 3. A letter
// followed by a separate combining accent counts as 2.
size_t CountCharacters(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// The keys go back to the name field once the player has read why.
void ShowError(lh::formError* error, const std::string& message, InputField* field) {
    // The message may outlive the dialog that asked for it, so the callback holds a handle and
    // focuses the field only if it is still there and active. Without an error dialog the message
    // goes to the log.
    Handle<InputField> h(field);
    if (error)
        error->Show(Localization::Get("error"), message, [h] {
            if (InputField* f = h.Get(); f && f->IsActiveAndEnabled()) f->ActivateInputField();
        });
    else
        Debug::LogError(message);
}
}  // namespace

// ---- the players dialog ----

MainMenu_Players* MainMenu_Players::instance = nullptr;

void MainMenu_Players::OnEnable() { UpdatePlayerList(); }

void MainMenu_Players::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MainMenu_Players::UpdatePlayerList() {
    SaveData* root = Root();
    Main* m = Main::main();
    if (!root) return;
    // The active index is the starting choice; the loop below replaces it if it finds the current
    // player in a slot. With an empty list the old value stays.
    if (!root->playerList.empty()) SelectedIndex = root->ActivePlayerIndex;
    lh::ToggleGroup* group = ToggleGroup.Get();
    // The group normally insists on one toggle being on. That rule is lifted while the slots are
    // cleared and set again, and comes back at the end, so a new early return must not be placed
    // between the two.
    if (group) group->AllowSwitchOff = true;
    for (auto& slot : PlayersList)
        if (Toggle* t = slot.Get()) t->SetIsOnWithoutNotify(false);
    lh::Player* current = m ? m->Player() : nullptr;
    size_t count = root->playerList.size();
    for (size_t j = 0; j < PlayersList.size(); ++j) {
        Toggle* t = PlayersList[j].Get();
        if (!t) continue;
        GameObject* nameObject = t->Object()->FindChild("PlayerName");
        TextLabel* name = nameObject ? nameObject->GetComponent<TextLabel>() : nullptr;
        if (j < count) {
            const std::string& playerName = root->playerList[j]->SaveData.Name;
            if (name) name->Text = " " + playerName + " ";
            // The current player is recognised by name, which works because the create dialog
            // refuses a name already in the list.
            bool on = current && current->SaveData.Name == playerName;
            t->SetIsOnWithoutNotify(on);
            if (on) SelectedIndex = static_cast<int>(j);
            t->Interactable = true;
            if (nameObject) nameObject->SetActive(true);
        } else {
            // A slot without a player stays in place but loses its name and cannot be chosen, so
            // SelectedIndex is never set to it by a click.
            if (nameObject) nameObject->SetActive(false);
            t->Interactable = false;
            t->SetIsOnWithoutNotify(false);
        }
    }
    UpdateButtonStates();
    if (group) group->AllowSwitchOff = false;
}

// New is available below the player limit, Delete only from two players up, so that one always
// remains. DeletePlayerOk checks the same lower bound again.
void MainMenu_Players::UpdateButtonStates() {
    SaveData* root = Root();
    size_t count = root ? root->playerList.size() : 0;
    if (Button* b = btNew.Get()) b->Interactable = count < BaseSaveData::MaxPlayers;
    if (Button* b = btDelete.Get()) b->Interactable = count > 1;
}

void MainMenu_Players::New() { Dialogs::ShowDialog(formCreatePlayer.Get(), 0, ShowDialogEffect::Fade); }

void MainMenu_Players::Ok() {
    SaveData* root = Root();
    // Until here a click in the list has only changed SelectedIndex. An index outside the list
    // leaves the active player as it was, and the dialog closes all the same.
    if (root && SelectedIndex >= 0 && SelectedIndex < static_cast<int>(root->playerList.size()))
        root->ActivePlayerIndex = SelectedIndex;
    Dialogs::CloseDialog(Object());
}

// Only fills in the question with the selected name and opens the confirmation; the player is
// removed in DeletePlayerOk.
void MainMenu_Players::Delete() {
    SaveData* root = Root();
    if (!root || SelectedIndex < 0 || SelectedIndex >= static_cast<int>(root->playerList.size())) return;
    if (TextLabel* l = deleteplayertext.Get())
        l->Text = Localization::Format("areyousuredeleteplayer", root->playerList[SelectedIndex]->SaveData.Name);
    Dialogs::ShowDialog(dialogDeletePlayer.Get(), 0, ShowDialogEffect::Fade);
}

// ---- the delete confirmation ----

void formDeletePlayer::DeletePlayerOk() {
    SaveData* root = Root();
    MainMenu_Players* players = MainMenu_Players::instance;
    if (root && players && root->playerList.size() > 1) {
        int index = players->SelectedIndex;
        if (index >= 0 && index < static_cast<int>(root->playerList.size())) {
            // Logged before the erase, because the entry is gone afterwards.
            Debug::Log("Profile deleted: " + root->playerList[index]->SaveData.Name);
            // Players after the erased one move down by one. With four players and index 1 chosen,
            // three remain and the active index becomes 2.
            root->playerList.erase(root->playerList.begin() + index);
            // The last one left becomes current, whoever it was before.
            root->ActivePlayerIndex = static_cast<int>(root->playerList.size()) - 1;
        }
        // The slots must be filled again, since their numbers no longer match the shortened list;
        // this also sets SelectedIndex and the buttons anew.
        players->UpdatePlayerList();
    }
    Dialogs::CloseDialog(Object());
}

void formDeletePlayer::DeletePlayerCancel() { Dialogs::CloseDialog(Object()); }

// ---- the create-player dialog ----

void interfaceCreatePlayer::OnEnable() {
    SaveData* root = Root();
    // This also governs the back key, whose close action presses this button instead of closing
    // the dialog itself.
    if (Button* b = btCancel.Get()) b->Interactable = root && !root->playerList.empty();
    if (InputField* f = edName.Get()) {
        f->SetTextWithoutNotify("");
        // A desktop types at once.
        f->ActivateInputField();
    }
}

void interfaceCreatePlayer::ShowKeyboard() {
    if (InputField* f = edName.Get()) f->ActivateInputField();
}

// The checks run in order and the first that fails shows its message, leaving the dialog open with
// the typed name. Nothing is added to the list until all have passed.
void interfaceCreatePlayer::Ok() {
    SaveData* root = Root();
    InputField* field = edName.Get();
    if (!root || !field) return;
    std::string name = field->Text();
    lh::formError* error = formError.Get();
    if (name.empty()) return ShowError(error, Localization::Get("playernameblank"), field);
    // The limit is in characters, not bytes: 20 accented letters pass although they take 40 bytes
    // in UTF-8, and a 21st character is refused.
    if (CountCharacters(name) > static_cast<size_t>(MaxNameLength))
        return ShowError(error, Localization::Format("playernametoolong", MaxNameLength), field);
    if (root->TemPlayer(name)) return ShowError(error, Localization::Format("alreadyexists", name), field);
    if (root->playerList.size() >= BaseSaveData::MaxPlayers)
        return ShowError(error, Localization::Format("toomanyplayers", static_cast<int>(BaseSaveData::MaxPlayers)),
                         field);
    if (!root->AddPlayer(name)) return;
    Debug::Log("Profile created: " + name);
    if (Dialog* players = formPlayers.Get()) {
        // The players dialog is taken out of the list of modal dialogs by hand and switched off
        // directly, without going through CloseDialog. Hiding it alone would leave a hidden dialog
        // in that list.
        std::erase_if(Dialogs::Modals(), [players](const Handle<Dialog>& d) { return d.Get() == players; });
        players->Object()->SetActive(false);
    }
    Dialogs::CloseDialog(Object());
    if (Main* m = Main::main()) m->Save();
}

// ---- building ----

namespace {
Dialog* BuildDelete(GameObject* canvas, MainMenu_Players* players) {
    DialogFrame f = BuildDialogFrame(canvas, "dialogDeletePlayer", "deleteplayer", {900, 520});
    auto* del = f.dialog->Object()->AddComponent<formDeletePlayer>();
    players->deleteplayertext = Ui::CreateText(f.panel, "Question", "", {0, 40}, {760, 180}, DialogText::Body.Sized(38));
    AddDialogButton(f.panel, "btYes", "yes", {-170, -150}, "button_rose", Bind(del, &formDeletePlayer::DeletePlayerOk));
    Button* no = AddDialogButton(f.panel, "btNo", "no", {170, -150}, "button_green",
                                 Bind(del, &formDeletePlayer::DeletePlayerCancel));
    // No is both the default button and the one focused at first, so confirming without looking
    // keeps the profile.
    f.dialog->OkButton = no;
    f.dialog->FocusOnShow = no;
    SetCloseAction(f, Bind(del, &formDeletePlayer::DeletePlayerCancel));
    return f.dialog;
}

Dialog* BuildPlayers(GameObject* canvas) {
    // Wide enough that the row of three buttons stays inside the frame.
    DialogFrame f = BuildDialogFrame(canvas, "formPlayers", "players", {1040, 900});
    auto* players = f.dialog->Object()->AddComponent<MainMenu_Players>();
    auto* group = f.panel->AddComponent<lh::ToggleGroup>();
    players->ToggleGroup = group;
    for (int k = 0; k < static_cast<int>(BaseSaveData::MaxPlayers); ++k) {
        // Slot k is centred at 250 - 105k, which leaves 13 between slots 92 high; the fifth is at
        // -170. A sixth would reach down to -321, close to the buttons centred at -330.
        Toggle* slot = Ui::CreateToggle(f.panel, "Player" + std::to_string(k + 1),
                                        {0, 250 - 105.0f * static_cast<float>(k)}, {640, 92}, group);
        if (Image* bg = slot->TargetGraphic.Get() ? dynamic_cast<Image*>(slot->TargetGraphic.Get()) : nullptr)
            bg->Sprite = "profile_slot";
        // The mark is stretched over the whole slot and may lose its proportions, so the chosen
        // slot shows a full frame rather than a small tick.
        if (Image* check = dynamic_cast<Image*>(slot->Checkmark.Get())) {
            check->Sprite = "profile_slot_on";
            check->Sliced = true;
            check->PreserveAspect = false;
            check->Transform()->Stretch();
        }
        // UpdatePlayerList looks this child up by the name "PlayerName"; the two must stay the
        // same or the slots show no names.
        Ui::CreateText(slot->Object(), "PlayerName", "", {0, 0}, {560, 80},
                       LabelStyle{.FontSize = 40, .Outline = true, .ShrinkTo = 20});
        Handle<MainMenu_Players> h(players);
        slot->OnValueChanged.AddPersistentListener([h, k](bool on) {
            if (MainMenu_Players* p = h.Get(); p && on) p->SetSelectedIndex(k);
        });
        players->PlayersList.push_back(slot);
    }
    players->btNew = AddDialogButton(f.panel, "btNew", "new", {-330, -330}, "button_turquoise",
                                     Bind(players, &MainMenu_Players::New));
    players->btDelete = AddDialogButton(f.panel, "btDelete", "delete", {0, -330}, "button_rose",
                                        Bind(players, &MainMenu_Players::Delete));
    Button* ok = AddDialogButton(f.panel, "btOk", "ok", {330, -330}, "button_green", Bind(players, &MainMenu_Players::Ok));
    f.dialog->OkButton = ok;
    // Takes the first slot, so the loop above must have made at least one.
    f.dialog->FocusOnShow = players->PlayersList.front().Get();
    // Needs the players component, because the question's label is stored there for Delete to
    // fill.
    players->dialogDeletePlayer = BuildDelete(canvas, players);
    return f.dialog;
}

Dialog* BuildCreate(GameObject* canvas, Dialog* playersDialog, lh::formError* error) {
    DialogFrame f = BuildDialogFrame(canvas, "formCreatePlayer", "createplayer", {900, 560});
    auto* create = f.dialog->Object()->AddComponent<interfaceCreatePlayer>();
    AddDialogText(f.panel, "Prompt", "playername", {0, 120}, {760, 70}, DialogText::Body);
    InputField* name = Ui::CreateInputField(f.panel, "edName", {0, 20}, {640, 96}, Localization::Get("player"));
    if (TextLabel* t = name->TextComponent.Get()) t->FontSize = 44;
    create->edName = name;
    // Closing is enough to cancel, as the dialog changes the save only in its own Ok.
    create->btCancel = AddDialogButton(f.panel, "btCancel", "cancel", {-170, -160}, "button_rose",
                                       Bind(f.dialog, &Dialog::CloseDialog));
    create->btOk = AddDialogButton(f.panel, "btOk", "ok", {170, -160}, "button_green",
                                   Bind(create, &interfaceCreatePlayer::Ok));
    create->Frame = f.panel->GetComponent<RectTransform>();
    create->formPlayers = playersDialog;
    create->formError = error;
    f.dialog->OkButton = create->btOk.Get();
    f.dialog->FocusOnShow = name;
    // The back key cancels only where Cancel may: a first player cannot be skipped.
    Handle<interfaceCreatePlayer> h(create);
    SetCloseAction(f, [h] {
        if (interfaceCreatePlayer* c = h.Get())
            if (Button* cancel = c->btCancel.Get()) cancel->Press();
    });
    return f.dialog;
}
}  // namespace

// The two dialogs refer to each other: the create dialog is given the players dialog when it is
// built, and the link back for New is set once both exist.
PlayerDialogs BuildPlayerDialogs(GameObject* canvas, lh::formError* error) {
    PlayerDialogs out;
    out.Players = BuildPlayers(canvas);
    out.CreatePlayer = BuildCreate(canvas, out.Players, error);
    if (auto* players = out.Players->Object()->GetComponent<MainMenu_Players>())
        players->formCreatePlayer = out.CreatePlayer;
    return out;
}

}  // namespace lh
