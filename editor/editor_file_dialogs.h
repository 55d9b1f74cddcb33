#pragma once
// The editor's pickers over its levels folder: the load dialog (one button per level file), the
// save dialog (150 numbered buttons showing which are taken), the five sub-level buttons, and the
// click handlers of the load and save buttons.
#include <string>

#include "engine/scene/object.h"

namespace lh {

class Image;

// "base_blue" for every listed level, "base_yellow" for the one being edited.
class EditorLoadLevel : public Behaviour {
public:
    ObjectRef Buttons;
    void OnEnable() override;
    // Rebuilds the buttons from the folder.
    void Refresh();
};

inline constexpr int kSaveButtons = 150;

class EditorSaveLevel : public Behaviour {
public:
    ObjectRef Buttons;
    void OnEnable() override;
    void Refresh();
};

class EditorLoadSubLevel : public Behaviour {
public:
    std::string SubLevel;
    Handle<lh::Image> Button;
    bool existe = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateButtons();
    void SubButtonClick();
};

namespace ButtonSaveLoad {
// The sender's name is the level's file stem ("007").
void LoadLevel(GameObject* sender);
// The button's name is the level number ("7"); without a button the level keeps its number.
void SaveOk(GameObject* button);
}  // namespace ButtonSaveLoad

// The picture a save button shows for number n.
std::string SaveButtonPicture(int n, int editedLevel);

}  // namespace lh
