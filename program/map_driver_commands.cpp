/*
 * Lets a driver script read the story map and buy decorations on it. Both commands need the map to
 * be open and throw otherwise. A purchase follows the player's path, from a click on the slot
 * through the choice of variant to the buy dialog, so the dialog decides whether it succeeds.
 */
#include "program/map_driver_commands.h"

#include <nlohmann/json.hpp>

#include "app/dialogs.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "app/save_data.h"
#include "app/scene_names.h"
#include "engine/driver/driver.h"
#include "meta/cemetery.h"
#include "meta/store_items.h"

namespace lh {

namespace {
using ojson = nlohmann::ordered_json;

Cemetery& OpenMap() {
    if (!Cemetery::Instance)
        throw Driver::DriverError{std::string("the story map is not open (load the scene \"") + SceneNames::Cemetery +
                                  "\" first)"};
    return *Cemetery::Instance;
}

// Searches unlock groups 1 to 4 for the slot name; 0 means that it is in none of them.
int GroupOf(const std::string& name) {
    for (int g = 1; g <= 4; ++g)
        for (const std::string& slot : UnlockGroupSlots(g))
            if (slot == name) return g;
    return 0;
}

// Needs a slot with Info set, which the caller checks. A slot without a save record counts as
// neither bought nor available, with variant 0. Being available depends on the lock alone, so a
// decoration beyond the player's gold can be available but not affordable.
ojson Decoration(StoreItem& slot, const Player& p) {
    lh::StoreItemSave* s = slot.Save();
    ojson d;
    d["name"] = slot.Info->Name;
    d["group"] = GroupOf(slot.Info->Name);
    d["bought"] = s && s->IsBought();
    d["variant"] = s && s->IsBought() ? s->BoughtItem : 0;
    d["available"] = s && !s->IsLocked();
    d["price"] = slot.Info->ItemPrice;
    d["affordable"] = p.SaveData.Gold >= slot.Info->ItemPrice;
    return d;
}
}  // namespace

void RegisterMapDriverCommands() {
    Driver::Register("map", {}, [](World&, const nlohmann::json&, ojson& out) {
        Cemetery& map = OpenMap();
        Player* p = EnsurePlayProfile();
        if (!p) throw Driver::DriverError{"the application controller is not running"};
        ojson list = ojson::array();
        for (const auto& h : map.StoreItems)
            if (StoreItem* slot = h.Get(); slot && slot->Info) list.push_back(Decoration(*slot, *p));
        out["decorations"] = list;
        out["storyStep"] = map.LastStoryStep();
        std::string open = map.OpenDialogTag();
        // No open dialog is reported as null, not as an empty text.
        out["dialog"] = open.empty() ? ojson(nullptr) : ojson(open);
        out["gold"] = p->SaveData.Gold;
        out["diamond"] = p->SaveData.Diamond;
        out["unlockedLevel"] = p->SaveData.UnlockedLevel;
    });
    Driver::Register("buy", {"item", "variant"}, [](World&, const nlohmann::json& a, ojson& out) {
        std::string name = Driver::Text(a, "item");
        const int variant = static_cast<int>(Driver::Integer(a, "variant", 1, 3, 0));
        Cemetery& map = OpenMap();
        StoreItem* slot = map.Slot(name);
        if (!slot) throw Driver::DriverError{"no decoration is named '" + name + "'"};
        formBuyItem* dialog = map.FormBuyItem.Get();
        if (!dialog) throw Driver::DriverError{"the map has no buy dialog"};
        // Checked before the slot is clicked, so that a command refused here has not pressed
        // anything on the map.
        if (Dialogs::IsThereAnyVisible())
            throw Driver::DriverError{"a dialog is open; close it before buying"};
        lh::StoreItemSave* s = slot->Save();
        const bool locked = !s || s->IsLocked();
        bool changed = false;
        if (!locked) {
            slot->Click();
            // Variant 0 leaves the dialog's own selection as it is.
            if (variant > 0) dialog->Choose(variant);
            changed = dialog->Buy();
            // A player would close the refused dialog by hand; the next command finds the map free.
            if (!changed) Dialogs::CloseDialog(dialog->Object()->GetComponent<Dialog>());
        } else {
            // A locked slot is still clicked, but nothing is chosen or bought, and the reason
            // given is "locked".
            slot->Click();
        }
        Player* p = EnsurePlayProfile();
        out["item"] = name;
        out["bought"] = changed;
        out["reason"] = changed ? ojson(nullptr) : ojson(locked ? "locked" : "gold");
        out["gold"] = p ? p->SaveData.Gold : 0;
        out["diamond"] = p ? p->SaveData.Diamond : 0;
        // The record was fetched before the purchase but is read only now, so it shows the
        // outcome; -1 means that the slot has no record.
        out["variant"] = s ? s->BoughtItem : -1;
    });
}

}  // namespace lh
