#pragma once
// The store pages and the maker's pages each edition opens.
#include <string>

#include "app/game_utils.h"

namespace lh {

namespace StoreLinks {
inline constexpr const char* ApplicationId = "com.tallowick.lanternhollow";
inline constexpr const char* MakerWebSite = "https://tallowick.games/";
inline constexpr const char* MakerMacAppStore = "macappstore://apps.apple.com/developer/tallowick/id0";
inline constexpr const char* MakeriOS = "itms-apps://itunes.apple.com/developer/tallowick/id0";

// The rate page of this edition's store, or "" when the edition has none.
std::string RateLink(Publisher publisher);
// The maker's catalogue for the edition.
std::string MoreGamesLink(Publisher publisher);
}  // namespace StoreLinks

}  // namespace lh
