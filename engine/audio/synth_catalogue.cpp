// The registered sounds. Registration runs on the main thread before the sound
// manager starts; the manager works on its own copy, so a later change never
// races its worker threads.
#include <algorithm>

#include "engine/audio/synth.h"
#include "engine/base/log.h"

namespace lh::Synth {
namespace {
// Made on the first call, so registering works even from another file's static initialisers.
Catalogue& Live() {
    static Catalogue catalogue;
    return catalogue;
}

template <typename Recipe>
void AddOrReplace(std::vector<Recipe>& list, Recipe recipe) {
    // A replaced entry keeps its place in the list, so the index of a name stays the same.
    auto it = std::find_if(list.begin(), list.end(), [&](const Recipe& r) { return r.Name == recipe.Name; });
    if (it != list.end())
        *it = std::move(recipe);
    else
        list.push_back(std::move(recipe));
}
}  // namespace

int Catalogue::GroupIndex(std::string_view name) const {
    for (size_t i = 0; i < Groups.size(); ++i)
        if (Groups[i].Name == name) return static_cast<int>(i);
    return -1;
}

int Catalogue::TrackIndex(std::string_view name) const {
    for (size_t i = 0; i < Tracks.size(); ++i)
        if (Tracks[i].Name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into Groups and is good only until that list changes.
const GroupRecipe* Catalogue::FindGroup(std::string_view name) const {
    int i = GroupIndex(name);
    return i < 0 ? nullptr : &Groups[static_cast<size_t>(i)];
}

Pcm Catalogue::MakeEffect(std::string_view group, int variation) const {
    const GroupRecipe* g = FindGroup(group);
    // Checked here, so a maker never gets a variation outside its list.
    if (!g || variation < 0 || variation >= static_cast<int>(g->Variations.size())) return {};
    Pcm pcm = g->Make(variation);
    // The recipe decides about looping and overrides what the maker set.
    pcm.Loops = g->Loops;
    return pcm;
}

Pcm Catalogue::MakeMusic(std::string_view track) const {
    int i = TrackIndex(track);
    return i < 0 ? Pcm{} : Tracks[static_cast<size_t>(i)].Make();
}

// A live reference, not a snapshot: later registrations show through it.
const Catalogue& Registered() { return Live(); }

void RegisterGroup(GroupRecipe recipe) {
    if (recipe.Variations.empty() || !recipe.Make) {
        Debug::LogError("Sound group '" + recipe.Name + "' needs variations and a maker; not registered");
        return;
    }
    AddOrReplace(Live().Groups, std::move(recipe));
}

void RegisterTrack(TrackRecipe recipe) {
    if (!recipe.Make) {
        Debug::LogError("Music track '" + recipe.Name + "' needs a maker; not registered");
        return;
    }
    AddOrReplace(Live().Tracks, std::move(recipe));
}

// Each entry goes through the usual registration, so the same checks apply, and of two entries
// with one name the later wins. Taking the argument by value lets a caller pass Registered()
// itself, as the copy exists before the live one is cleared.
void SetCatalogue(Catalogue catalogue) {
    Live() = {};
    for (GroupRecipe& g : catalogue.Groups) RegisterGroup(std::move(g));
    for (TrackRecipe& t : catalogue.Tracks) RegisterTrack(std::move(t));
}

}  // namespace lh::Synth
