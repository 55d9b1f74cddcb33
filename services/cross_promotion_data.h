#pragma once
// The cross-promotion games list, its cache in the data folder and the background update that
// fills it from the server. The cache is only ever replaced by a complete download: the new list
// is written after every picture it names is in the cache, so a broken or partial download, or a
// server that does not answer, leaves the last good cache (or the packaged copy) in use. Picture
// names come from the server and are used only when they are plain file stems.
#include <string>
#include <string_view>
#include <vector>

#include "app/game_utils.h"
#include "engine/base/record.h"
#include "engine/scene/sequence.h"

namespace lh {

struct cross_game_platform {
    int GamePlatform = 0;
    std::string Link;
    bool Free = false;
    void Fields(RecordVisitor& v);
};

struct cross_game {
    std::string AvatarImageName;
    std::string BannerImageName;
    std::string DefaultLink;
    int DiscountPorcentage = 0;
    std::string Name;
    bool New = false;
    std::vector<cross_game_platform> Platforms;
    void Fields(RecordVisitor& v);

    std::string GetLink(Publisher publisher) const;
    bool IsFree(Publisher publisher) const;
    bool HavePlatform(Publisher publisher) const;
};

struct cross_games {
    std::vector<cross_game> Games;
    void Fields(RecordVisitor& v) { v.Field("Games", Games); }
};

namespace CrossPromotion {
inline constexpr const char* UpdatedKey = "CrossUpdated";
inline constexpr const char* UrlKey = "UpdateUrl";
inline constexpr const char* ListName = "games.txt";
inline constexpr const char* PicturesFolder = "iconsbanners";

// "<data>/crosspromotion" and "<resources>/crosspromotion".
std::string CacheDir();
std::string PackagedDir();
// A stem may name a file in the pictures folder only: letters, digits, '-', '_' and inner dots.
bool SafeStem(std::string_view stem);
// PNG signature and header; the size when it is one.
bool IsPng(std::string_view bytes, int* width = nullptr, int* height = nullptr);
// A list with more games than this is cut to its first ones (the screen has a row of tiles,
// and every game names two pictures to download).
inline constexpr size_t MaxGames = 64;
// A downloaded or cached list longer than this is refused.
inline constexpr size_t MaxListBytes = 256u << 10;
// The games list as the update and the screen read it, downloaded or cached; false (with why)
// when it is not one.
bool ReadList(std::string_view text, cross_games& games, std::string& error);
// The list the screen reads: the cache after a complete update, else the packaged copy, else "".
std::string ListInUse();
// The server's address ends in "/crosspromotion/"; empty: the setting.
Task Update(std::string updateUrl = "");
// Updates on their way (the driver waits for them).
int UpdatesRunning();
}  // namespace CrossPromotion

}  // namespace lh
