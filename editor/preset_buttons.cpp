// The preset buttons of the selection: one per preset file, thumbnails for the first 21.
#include "core/editor_level_files.h"
#include "editor/selection_area.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

inline constexpr int kPresetThumbnails = 21;

// Counts the presets before looking for the holder, so TotalPresets is up to date even where no
// holder is set; SaveNewPreset takes the next preset number from it.
void SelectionArea::UpdatePresetButtons() {
    GameObject* holder = PresetButtons.Get();
    TotalPresets = 0;
    std::vector<int> presets = ListPresets();
    TotalPresets = static_cast<int>(presets.size());
    if (!holder) return;
    // Walks a copy of the child list, since destroying a child may change the list under the loop.
    for (GameObject* child : std::vector<GameObject*>(holder->Children()))
        if (child->Name != "Buttons") child->GetWorld().Destroy(child);
    int index = 0;
    for (int n : presets) {
        GameObject* o = Templates::Instantiate("Prefabs/Editor/PresetButton", holder);
        if (!o) break;
        o->Name = PresetName(n);
        // Three buttons to a row, 60 apart from x -60, with rows 40 apart downwards: index 4 is
        // column 1 of row 1, so x 0 and y -40.
        if (auto* r = o->GetComponent<RectTransform>())
            r->SetAnchoredPosition({-60.0f + 60.0f * static_cast<float>(index % 3), -40.0f * static_cast<float>(index / 3)});
        if (GameObject* label = o->FindChild("Label")) {
            if (auto* text = label->GetComponent<TextLabel>()) text->Text = PresetName(n);
            label->SetActive(n > kPresetThumbnails);
        }
        if (GameObject* thumb = o->FindChild("Thumbnail")) {
            thumb->SetActive(n <= kPresetThumbnails);
            if (auto* img = thumb->GetComponent<Image>()) img->Sprite = PresetName(n);
        }
        if (auto* b = o->GetComponent<Button>()) {
            // The listener holds a handle, so a click that comes after the area is gone does
            // nothing.
            Handle<SelectionArea> self(this);
            b->OnClick.AddListener([self, n] {
                if (SelectionArea* s = self.Get()) s->LoadPreset(n);
            });
        }
        ++index;
    }
}

}  // namespace lh
