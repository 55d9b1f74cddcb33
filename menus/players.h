#pragma once
// The player profiles: the list to choose the active player, the create-player dialog with its
// checks, and the delete confirmation. Everything edits SaveData.playerList and ActivePlayerIndex.
#include <string>
#include <vector>

#include "app/dialog_kit.h"

namespace lh {

class formError;

class MainMenu_Players : public Behaviour {
public:
    static MainMenu_Players* instance;
    std::vector<Handle<Toggle>> PlayersList;
    Handle<lh::ToggleGroup> ToggleGroup;
    int SelectedIndex = -1;
    Handle<Button> btNew;
    Handle<Button> btDelete;
    Handle<TextLabel> deleteplayertext;
    Handle<Dialog> dialogDeletePlayer;
    // The create dialog New opens.
    Handle<Dialog> formCreatePlayer;

    void Start() override { instance = this; }
    void OnEnable() override;
    void OnDestroy() override;
    void UpdatePlayerList();
    void UpdateButtonStates();
    void New();
    void Ok();
    void Delete();
    void SetSelectedIndex(int index) { SelectedIndex = index; }
};

class interfaceCreatePlayer : public Behaviour {
public:
    // Names longer than this many characters are refused.
    static constexpr int MaxNameLength = 20;
    Handle<InputField> edName;
    Handle<Button> btOk;
    Handle<Button> btCancel;
    Handle<RectTransform> Frame;
    int PosYMobile = 250;
    bool PosicaoMobile = false;
    // The players dialog, closed at once when a player is made from it.
    Handle<Dialog> formPlayers;
    Handle<lh::formError> formError;

    void OnEnable() override;
    void Ok();
    void ShowKeyboard();
};

class formDeletePlayer : public Behaviour {
public:
    void DeletePlayerOk();
    void DeletePlayerCancel();
};

struct PlayerDialogs {
    Dialog* Players = nullptr;
    Dialog* CreatePlayer = nullptr;
};
// The players dialog (with its delete confirmation) and the create-player dialog on the canvas.
PlayerDialogs BuildPlayerDialogs(GameObject* canvas, lh::formError* error);

}  // namespace lh
