/*
 * Parses the games list, checks the names and pictures it brings, and refreshes the cached copy
 * over HTTP. Update() is the main path: it fetches the list, passes it through ReadList(),
 * downloads the missing pictures, and writes the list and sets UpdatedKey last. ListInUse() reads
 * that same key to choose between the cached and the packaged list, so the key and the file on
 * disk are the link between an update and later readers. The lookups on a game take the first
 * platform entry that matches and have a fallback when none does.
 */
#include "services/cross_promotion_data.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/net/http.h"

namespace lh {

// FromJson fills the records through Fields, so these strings have to match the keys of the served
// list, odd spellings included.
void cross_game_platform::Fields(RecordVisitor& v) {
    v.Field("GamePlatform", GamePlatform);
    v.Field("Link", Link);
    v.Field("Free", Free);
}

void cross_game::Fields(RecordVisitor& v) {
    v.Field("AvatarImageName", AvatarImageName);
    v.Field("BannerImageName", BannerImageName);
    v.Field("DefaultLink", DefaultLink);
    v.Field("DiscountPorcentage", DiscountPorcentage);
    v.Field("Name", Name);
    v.Field("New", New);
    v.Field("Platforms", Platforms);
}

// The first entry for the publisher wins, even when its Link is empty; DefaultLink is used only
// when no entry matches.
std::string cross_game::GetLink(Publisher publisher) const {
    for (const auto& p : Platforms)
        if (p.GamePlatform == static_cast<int>(publisher)) return p.Link;
    return DefaultLink;
}

// A game with no entry for the publisher counts as free, although an entry's own Free starts as
// false. HavePlatform() tells the two cases apart.
bool cross_game::IsFree(Publisher publisher) const {
    for (const auto& p : Platforms)
        if (p.GamePlatform == static_cast<int>(publisher)) return p.Free;
    return true;
}

bool cross_game::HavePlatform(Publisher publisher) const {
    for (const auto& p : Platforms)
        if (p.GamePlatform == static_cast<int>(publisher)) return true;
    return false;
}

namespace CrossPromotion {

std::string CacheDir() {
    return Files::Join(Files::DataDir(), "crosspromotion");
}

std::string PackagedDir() {
    return Files::Join(Files::ResourceDir(), "crosspromotion");
}

// Checks a name before it becomes part of a path or an address. "icon.v2" passes; "a..b", ".icon",
// "icon." and "a/b" do not, nor does a name of 101 characters. The empty test has to come first,
// since front() and back() need at least one character.
bool SafeStem(std::string_view stem) {
    if (stem.empty() || stem.size() > 100 || stem.front() == '.' || stem.back() == '.') return false;
    if (stem.find("..") != std::string_view::npos) return false;
    for (char c : stem) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Looks at the start of the data only and decodes no pixels. The 33 bytes are the 8-byte signature
// plus the whole IHDR chunk: 4 of length, 4 of type, 13 of data and 4 of checksum. Either output
// pointer may be null, and both are left untouched when the answer is false.
bool IsPng(std::string_view bytes, int* width, int* height) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 33 || bytes.substr(0, 8) != std::string_view(signature, 8) || bytes.substr(12, 4) != "IHDR")
        return false;
    // PNG stores numbers with the high byte first, so bytes 00 00 02 00 give 2 << 8 = 512. The
    // cast to unsigned char keeps a byte above 127 from being sign-extended into the higher bits.
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 8192 || h > 8192) return false;
    if (width) *width = static_cast<int>(w);
    if (height) *height = static_cast<int>(h);
    return true;
}

bool ReadList(std::string_view text, cross_games& games, std::string& error) {
    if (text.size() > MaxListBytes) {
        error = "the list is " + std::to_string(text.size()) + " bytes, more than " + std::to_string(MaxListBytes);
        return false;
    }
    // Parsing goes into a local, so the caller's games stay as they were when the text is refused.
    // A list of 70 games is not an error: it is logged and cut to 64.
    cross_games read;
    JsonResult result = FromJson(std::string(text), read);
    if (!result.ok) {
        error = result.error;
        return false;
    }
    if (read.Games.size() > MaxGames) {
        Debug::LogError("CrossPromotion - the list names " + std::to_string(read.Games.size()) + " games; the first " +
                        std::to_string(MaxGames) + " are kept");
        read.Games.resize(MaxGames);
    }
    games = std::move(read);
    return true;
}

std::string ListInUse() {
    std::string cached = Files::Join(CacheDir(), ListName);
    // Both tests are needed: the key alone does not help if the file has gone, and a file without
    // the key has not been confirmed by a finished update.
    if (Settings::GetInt(UpdatedKey) == 1 && Files::Exists(cached)) return cached;
    std::string packaged = Files::Join(PackagedDir(), ListName);
    if (Files::Exists(packaged)) return packaged;
    return "";
}

namespace {
int g_running = 0;
// Counts an update from its start to wherever it ends.
struct Running {
    // Held as a local of the Update() coroutine, this lowers the count at each co_return and also
    // when a suspended coroutine is destroyed.
    Running() { ++g_running; }
    ~Running() { --g_running; }
};
}  // namespace

int UpdatesRunning() {
    return g_running;
}

Task Update(std::string updateUrl) {
    Running running;
    // The setting is read before the wait, so a change made during that second does not affect
    // this run.
    if (updateUrl.empty()) updateUrl = Settings::GetString(UrlKey);
    co_await WaitSeconds(1);
    if (updateUrl.empty()) {
        Debug::Log("CrossPromotion - no update address is set; the list in use stays");
        co_return;
    }
    const std::string dir = CacheDir();
    const std::string pictures = Files::Join(dir, PicturesFolder);
    Files::CreateFolder(dir);
    Files::CreateFolder(pictures);
    HttpOptions keep;
    keep.KeepAcrossScenes = true;
    HttpOptions listOptions = keep;
    listOptions.MaxBodyBytes = MaxListBytes;
    auto list = Http::Get(updateUrl + ListName, listOptions);
    co_await Http::Reply(list);
    const HttpReply& reply = list->Reply();
    if (!reply.Ok()) {
        Debug::Log("Error Uploading CrossPromotion : " + reply.ErrorText());
        co_return;
    }
    if (reply.Body.empty()) {
        Debug::Log("<color=red>Error Uploading CrossPromotion : Empty File Returned from List of Games</color>");
        co_return;
    }
    const std::string body = reply.Body;
    Debug::Log("Load Data from Games.txt -" + body);
    cross_games games;
    if (std::string error; !ReadList(body, games, error)) {
        Debug::Log("Update Failed! " + error);
        co_return;
    }
    // A failed picture clears this flag but does not stop the loop. The remaining pictures still
    // reach the cache, and the next run has fewer to fetch.
    bool complete = true;
    for (const cross_game& game : games.Games) {
        for (const std::string& stem : {game.AvatarImageName, game.BannerImageName}) {
            if (!SafeStem(stem)) {
                Debug::LogError("Error Downloading Image - the picture name '" + stem + "' of " + game.Name +
                                " is not a plain file name; it is left out");
                complete = false;
                continue;
            }
            std::string file = Files::Join(pictures, stem + ".png");
            // Pictures are matched by name alone. New art under an old name is not downloaded
            // while the old file exists, so changed art needs a new stem.
            if (Files::Exists(file)) continue;
            std::string url = updateUrl + "/" + PicturesFolder + "/" + stem + ".png";
            Debug::Log("Downloading - " + url);
            HttpOptions options = keep;
            // 4u << 20 is 4,194,304 bytes, the limit for one picture.
            options.MaxBodyBytes = 4u << 20;
            auto picture = Http::GetBytes(url, options);
            co_await Http::Reply(picture);
            const HttpReply& got = picture->Reply();
            if (!got.Ok()) {
                Debug::Log("Error Downloading Image " + got.ErrorText());
                complete = false;
                continue;
            }
            if (!IsPng(got.Body)) {
                Debug::LogError("Error Downloading Image " + url + " is not a PNG picture");
                complete = false;
                continue;
            }
            if (FileResult w = Files::WriteText(file, got.Body); !w) {
                Debug::LogError("Error updating CrossPromotion - " + w.error);
                complete = false;
            }
        }
    }
    if (!complete) {
        Debug::Log("CrossPromotion - Update incomplete; the list in use stays");
        co_return;
    }
    // The text is stored as it was received, not as parsed, so games beyond MaxGames remain in the
    // file and ReadList() cuts them again on each read.
    if (FileResult w = Files::WriteText(Files::Join(dir, ListName), body); !w) {
        Debug::LogError("Error updating CrossPromotion - " + w.error);
        co_return;
    }
    // Set after the list has been written. Once it is 1, a later update takes effect through the
    // file write above.
    Settings::SetInt(UpdatedKey, 1);
    Debug::Log("CrossPromotion - Update Completed");
}

}  // namespace CrossPromotion
}  // namespace lh
