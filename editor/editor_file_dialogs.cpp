/*
 * Fills the load and save pickers with level buttons and switches the board between the rounds of
 * a level. A picker is rebuilt when it is enabled, and a button's object name carries the level to
 * the click handler, which parses it back into a number. A round button saves a table that has
 * cards, then loads the stored round or starts a new one. The handlers reach the board and the
 * editor through their shared instances and do nothing useful without them.
 */
#include "editor/editor_file_dialogs.h"

#include <charconv>

#include "app/dialogs.h"
#include "core/card_board.h"
#include "core/editor_level_files.h"
#include "core/level_files.h"
#include "editor/level_editor.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

namespace {

void ClearButtons(GameObject* holder) {
    if (!holder) return;
    // Walks a copy of the child list, so destroying a child can't disturb the loop. A child named
    // "Buttons" is spared.
    for (GameObject* child : std::vector<GameObject*>(holder->Children()))
        if (child->Name != "Buttons") child->GetWorld().Destroy(child);
}

// A picker button from its template, named and labelled.
Button* MakeButton(const char* templateName, GameObject* holder, const std::string& name, const std::string& picture,
                   Vec2 at) {
    GameObject* o = Templates::Instantiate(templateName, holder);
    if (!o) return nullptr;
    o->Name = name;
    if (auto* r = o->GetComponent<RectTransform>()) r->SetAnchoredPosition(at);
    if (auto* img = o->GetComponent<Image>(); img && !picture.empty()) img->Sprite = picture;
    if (GameObject* label = o->FindChild("Label"))
        if (auto* text = label->GetComponent<TextLabel>()) text->Text = name;
    return o->GetComponent<Button>();
}

// Without a board this is -1, which matches no save button, so none is marked as edited.
int EditedLevel() { return CardBoard::instance ? CardBoard::instance->Level : -1; }

std::optional<int> NumberOf(const std::string& name) {
    int value = 0;
    auto r = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole name has to be the number: "7" passes, "7a" fails because parsing stops before the
    // end, and "0" fails the range test.
    if (name.empty() || r.ec != std::errc() || r.ptr != name.data() + name.size() || value < 1 || value > kMaxEditorLevel)
        return std::nullopt;
    return value;
}

}  // namespace

void EditorLoadLevel::OnEnable() { Refresh(); }

void EditorLoadLevel::Refresh() {
    GameObject* holder = Buttons.Get();
    ClearButtons(holder);
    float x = -300, y = 235;
    for (int level : ListEditorLevels()) {
        std::string stem = LevelName(level);
        Button* b = MakeButton("Prefabs/Editor/prefab_LoadLevelButton", holder, stem,
                               level == EditedLevel() ? "base_yellow" : "base_blue", {x, y});
        if (b) {
            // The click handler keeps a reference to the button's object and resolves it when
            // clicked, instead of holding a raw pointer.
            ObjectRef self = b->Object()->Ref();
            b->OnClick.AddListener([self] { ButtonSaveLoad::LoadLevel(self.Get()); });
        }
        x += 38;
        // Sixteen buttons fit in a row: the last one stands at x = 270, and the next step to 308
        // wraps to a new row 35 lower.
        if (x > 300) {
            x = -300;
            y -= 35;
        }
    }
}

std::string SaveButtonPicture(int n, int editedLevel) {
    // Tested before the file, so the edited level is yellow even if it has never been saved.
    if (n == editedLevel) return "base_yellow";
    return EditorRoundExists(n, "") ? "base_blue" : "base";
}

void EditorSaveLevel::OnEnable() { Refresh(); }

void EditorSaveLevel::Refresh() {
    GameObject* holder = Buttons.Get();
    ClearButtons(holder);
    Files::CreateFolder(EditorLevelsFolder());
    // Number 16 is column 0 of row 1, at (-315, 160), and number 150 is column 14 of row 9, at
    // (315, -160).
    for (int n = 1; n <= kSaveButtons; ++n) {
        // Fifteen to a row, laid out here.
        Vec2 at{-315.0f + 45.0f * static_cast<float>((n - 1) % 15), 200.0f - 40.0f * static_cast<float>((n - 1) / 15)};
        Button* b = MakeButton("Prefabs/Editor/prefab_SaveLevelButton", holder, std::to_string(n),
                               SaveButtonPicture(n, EditedLevel()), at);
        if (b) {
            ObjectRef self = b->Object()->Ref();
            b->OnClick.AddListener([self] { ButtonSaveLoad::SaveOk(self.Get()); });
        }
    }
}

void EditorLoadSubLevel::Awake() { Button = Object()->GetComponent<Image>(); }

void EditorLoadSubLevel::OnEnable() {
    UpdateButtons();
}

void EditorLoadSubLevel::OnDisable() {}

// Here blue marks the open round and yellow a stored one, the reverse of the numbered pickers.
void EditorLoadSubLevel::UpdateButtons() {
    CardBoard* b = CardBoard::instance;
    Image* picture = Button.Get();
    if (!b || !picture) return;
    existe = EditorRoundExists(b->Level, SubLevel);
    picture->Sprite = b->SubLevel == SubLevel ? "base_blue" : existe ? "base_yellow" : "base";
}

void EditorLoadSubLevel::SubButtonClick() {
    CardBoard* b = CardBoard::instance;
    LevelEditor* e = LevelEditor::instance;
    if (!b || !e) return;
    // A table with cards is saved before the board is reused. If that save returns false the
    // switch is called off and the board stays as it is.
    if (!b->Mesa.empty() && !e->SaveOk()) return;
    // Looks at the files again, since existe may date from before the save and it decides the
    // branch below.
    UpdateButtons();
    if (existe) {
        b->Load(b->Level, SubLevel, true);
        b->AlignCardsDeck(false);
    } else {
        // A new round of the same level: the level's objectives and thresholds stay with it.
        int level = b->Level;
        // Level and config are copied before New and written back after it. UpdateDetails then
        // brings the toggles in line with the restored config.
        CardBoardConfig config = b->Config;
        e->New();
        b->Level = level;
        b->SubLevel = SubLevel;
        b->Config = config;
        e->UpdateDetails();
        e->RefreshSubLevelButtons();
    }
}

namespace ButtonSaveLoad {

void LoadLevel(GameObject* sender) {
    CardBoard* b = CardBoard::instance;
    if (!b || !sender) return;
    std::optional<int> level = LevelNumberOfFileName(sender->Name + ".txt");
    if (!level) return;
    b->Load(*level, "", true);
    b->AlignCardsDeck(false);
    if (Dialog* top = Dialogs::Top()) Dialogs::CloseDialog(top);
}

void SaveOk(GameObject* button) {
    // Closed before saving, so that a dialog opened by the save itself isn't the one taken away.
    if (Dialog* top = Dialogs::Top()) Dialogs::CloseDialog(top);
    LevelEditor* e = LevelEditor::instance;
    if (!e) return;
    if (!button) {
        e->SaveOk();
        return;
    }
    if (std::optional<int> n = NumberOf(button->Name)) e->SaveAsNumber(*n);
}

}  // namespace ButtonSaveLoad

}  // namespace lh
