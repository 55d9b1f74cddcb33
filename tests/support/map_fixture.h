#pragma once
// The story map of a fresh profile: the whole game registered, the map opened at a chosen
// progress, and the steps a player takes through its story dialogs.
#include <string>

#include "app/dialogs.h"
#include "meta/cemetery.h"
#include "meta/cemetery_dialogs.h"
#include "support/game_fixture.h"

namespace lh::test {

struct MapFixture : GameFixture {
    // Opens the map with the profile at unlocked level u (the active level with it).
    Cemetery& OpenMap(int u = 1) {
        Profile().SaveData.UnlockedLevel = u;
        Profile().SaveData.ActiveLevel = std::min(u, 100);
        world->LoadSceneNow("cemetery");
        world->Advance(0.2f);
        return *Cemetery::Instance;
    }
    Cemetery& Map() { return *Cemetery::Instance; }
    std::string OpenDialog() { return Cemetery::Instance ? Cemetery::Instance->OpenDialogTag() : ""; }
    // Clicks through the open story dialog to its end (a click finishes the typing, the next moves
    // on) and lets it close.
    void DismissDialog() {
        Cemetery& map = Map();
        for (int guard = 0; guard < 40 && !OpenDialog().empty(); ++guard) {
            if (CemeteryDialogNoChar* guide = map.CemeteryDialogNoChar.Get(); guide && guide->IsOpen())
                guide->Close();
            else if (CemeteryDialog* d = map.CemeteryDialog.Get(); d && d->IsOpen())
                d->ShowNext();
            world->Advance(0.1f);
        }
        world->Advance(1.0f);
    }
    bool Seen(const std::string& tag) {
        const auto& seen = Profile().SaveData.PlayerDialog.Dialogs;
        return std::find(seen.begin(), seen.end(), tag) != seen.end();
    }
    // Marks every story dialog up to the given progress as seen, so a test meets only its own.
    void SeeStoryBefore(const std::vector<std::string>& tags) {
        for (const std::string& t : tags) Profile().SaveData.PlayerDialog.Dialogs.push_back(t);
    }
};

}  // namespace lh::test
