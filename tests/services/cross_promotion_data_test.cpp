/*
 * Tests the download of the cross-promotion list and its pictures into a local cache, using a log
 * server that serves a temporary folder. A test rewrites the list in that folder, runs the update
 * coroutine to its end and compares the cache, the stored flag and the list in use. A failed
 * update must leave the earlier cache as it was. The last two tests need no server: they check the
 * limits on reading a list and the links of a single game.
 */
#include "services/cross_promotion_data.h"

#include <filesystem>
#include <fstream>

#include "engine/base/files.h"
#include "services_fixture.h"
#include "support/log_server_fixture.h"

namespace lh {
namespace {

// The smallest PNG header the cache takes for a picture: signature and a 2 x 2 IHDR.
std::string Png() {
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end. It is 8 bytes of signature, 4 of length, 4 of type and 13 of header data, 29 together.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x02\x08\x06\0\0\0", 29);
    return png + std::string(40, '\0');
}

// The arguments go into the JSON unescaped, so they must not contain quotes or backslashes.
std::string Game(const std::string& name, const std::string& icon, const std::string& banner) {
    return "{\"AvatarImageName\":\"" + icon + "\",\"BannerImageName\":\"" + banner +
           "\",\"DefaultLink\":\"https://example.org/" + name + "\",\"DiscountPorcentage\":0,\"Name\":\"" + name +
           "\",\"New\":false,\"Platforms\":[{\"GamePlatform\":0,\"Link\":\"https://example.org/\",\"Free\":true}]}";
}

struct CrossPromotionUpdateTest : test::ServicesFixture {
    // Declared before the server, so the server is destroyed first and its folder is still there
    // until then.
    test::TempDir site;
    std::unique_ptr<test::RunningLogServer> server;

    void SetUp() override {
        ServicesFixture::SetUp();
        std::filesystem::create_directories(site / "iconsbanners");
        for (const char* stem : {"moth_icon", "moth_banner", "fern_icon", "fern_banner"})
            std::ofstream(site / ("iconsbanners/" + std::string(stem) + ".png"), std::ios::binary) << Png();
        Serve("{\"Games\":[" + Game("Moth", "moth_icon", "moth_banner") + "]}");
        server = std::make_unique<test::RunningLogServer>(lhs::ServerSettings{.CrossPromotionDir = site.Path()});
        ASSERT_TRUE(server->Ok());
    }
    // Replaces the list while the server runs, which lets one test go through several lists
    // without a restart.
    void Serve(const std::string& list) { std::ofstream(site / "games.txt", std::ios::binary) << list; }
    std::string UpdateUrl() const { return server->Url() + "/crosspromotion/"; }
    // Waits until the update has ended, whether it worked or not; the callers look at the cache to
    // tell which.
    void RunUpdate(const std::string& url) {
        bool done = false;
        // The address is taken by value, so the coroutine keeps its own copy while it is
        // suspended. Nothing is captured, as captures would belong to the lambda object and not to
        // the coroutine.
        auto run = [](std::string u, bool* flag) -> Task {
            co_await CrossPromotion::Update(u);
            *flag = true;
        };
        GameServices::RunOnController(run(url, &done));
        ASSERT_TRUE(PumpUntil([&] { return done; }));
    }
    std::string CachedList() const {
        // A missing cache reads as empty text, so callers can compare without a separate check.
        return Files::ReadText(Files::Join(CrossPromotion::CacheDir(), "games.txt")).value_or("");
    }
};

TEST_F(CrossPromotionUpdateTest, ACompleteDownloadFillsTheCacheAndIsUsedFromThen) {
    RunUpdate(UpdateUrl());
    EXPECT_EQ(Settings::GetInt(CrossPromotion::UpdatedKey), 1);
    EXPECT_NE(CachedList().find("Moth"), std::string::npos);
    EXPECT_TRUE(Files::Exists(Files::Join(CrossPromotion::CacheDir(), "iconsbanners/moth_banner.png")));
    EXPECT_EQ(CrossPromotion::ListInUse(), Files::Join(CrossPromotion::CacheDir(), "games.txt"));
}

TEST_F(CrossPromotionUpdateTest, ABrokenListOrAMissingServerLeavesTheGoodCacheInUse) {
    // A good update comes first, as otherwise there would be no cache for the failures to damage.
    RunUpdate(UpdateUrl());
    const std::string good = CachedList();
    ASSERT_FALSE(good.empty());
    // The first list is cut off inside its only game, so it does not parse. The last one parses
    // and its icon exists, but its banner does not, and one missing picture is enough to refuse
    // the list.
    const struct {
        const char* what;
        std::string list;
    } cases[] = {
        {"a truncated list", "{\"Games\":[" + Game("Fern", "fern_icon", "fern_banner").substr(0, 40)},
        {"an empty list file", ""},
        {"a picture that is not there", "{\"Games\":[" + Game("Fern", "fern_icon", "gone") + "]}"},
    };
    for (const auto& c : cases) {
        Serve(c.list);
        RunUpdate(UpdateUrl());
        EXPECT_EQ(CachedList(), good) << c.what;
        EXPECT_EQ(Settings::GetInt(CrossPromotion::UpdatedKey), 1) << c.what;
    }
    server.reset();  // nobody answers
    RunUpdate("http://127.0.0.1:9/crosspromotion/");
    EXPECT_EQ(CachedList(), good);
    EXPECT_EQ(CrossPromotion::ListInUse(), Files::Join(CrossPromotion::CacheDir(), "games.txt"));
}

TEST_F(CrossPromotionUpdateTest, PictureNamesFromTheServerNeverLeaveTheCacheFolder) {
    const std::string outside = Files::Join(Files::DataDir(), "escaped.png");
    Serve("{\"Games\":[" + Game("Evil", "../../escaped", "/tmp/escaped") + "," +
          Game("Moth", "moth_icon", "moth_banner") + "]}");
    RunUpdate(UpdateUrl());
    EXPECT_FALSE(Files::Exists(outside));
    EXPECT_FALSE(Files::Exists("/tmp/escaped.png"));
    // The flag was not set before in this test, so 0 shows that the update was not accepted.
    EXPECT_EQ(Settings::GetInt(CrossPromotion::UpdatedKey), 0) << "a list with a bad name is not taken";
    // The good game's icon is in the cache although the list was refused, so one bad name does not
    // stop the other pictures from being fetched.
    EXPECT_TRUE(Files::Exists(Files::Join(CrossPromotion::CacheDir(), "iconsbanners/moth_icon.png")));
    // Covers path separators of both kinds, double dots even inside a name, a leading dot, an
    // empty name and a space. A single dot in the middle is allowed, as the next check shows.
    for (const char* bad : {"..", "a/b", "a\\b", ".hidden", "", "x..y", "a b"})
        EXPECT_FALSE(CrossPromotion::SafeStem(bad)) << bad;
    EXPECT_TRUE(CrossPromotion::SafeStem("moth_icon-2.v1"));
}

TEST(CrossPromotionList, AHugeListIsCutOrRefusedInsteadOfFillingMemory) {
    // Every game of a list is a tile and two downloads: a list of thousands would run away.
    std::string many = "{\"Games\":[";
    for (int i = 0; i < 1000; ++i) many += (i ? "," : "") + Game("G" + std::to_string(i), "g_icon", "g_banner");
    many += "]}";
    cross_games games;
    std::string error;
    // Makes sure the list is within the byte limit, so that the cut below comes from the number of
    // games alone.
    ASSERT_LE(many.size(), CrossPromotion::MaxListBytes);
    ASSERT_TRUE(CrossPromotion::ReadList(many, games, error)) << error;
    EXPECT_EQ(games.Games.size(), CrossPromotion::MaxGames);
    EXPECT_EQ(games.Games.front().Name, "G0");
    // One empty object and 5000 more. They carry no name or link, but still count towards the
    // limit on games.
    std::string empties = "{\"Games\":[{}";
    for (int i = 0; i < 5000; ++i) empties += ",{}";
    ASSERT_TRUE(CrossPromotion::ReadList(empties + "]}", games, error)) << error;
    EXPECT_EQ(games.Games.size(), CrossPromotion::MaxGames);
    // Spaces are valid between JSON tokens, so only the length can be the reason for refusal: the
    // text is 12 bytes over the limit.
    const std::string padded = "{\"Games\":[]" + std::string(CrossPromotion::MaxListBytes, ' ') + "}";
    EXPECT_FALSE(CrossPromotion::ReadList(padded, games, error));
    EXPECT_NE(error.find("bytes"), std::string::npos) << error;
}

TEST(CrossGame, LinksAndFreedomFollowTheEditionsEntry) {
    cross_game g;
    g.DefaultLink = "https://example.org/";
    // One entry only, so the other editions fall back: their link is the default one and they
    // count as free.
    g.Platforms = {
        {.GamePlatform = static_cast<int>(Publisher::GoogleAndroidFree), .Link = "market://x", .Free = false}};
    EXPECT_TRUE(g.HavePlatform(Publisher::GoogleAndroidFree));
    EXPECT_FALSE(g.HavePlatform(Publisher::Default));
    EXPECT_EQ(g.GetLink(Publisher::GoogleAndroidFree), "market://x");
    EXPECT_EQ(g.GetLink(Publisher::Steam), "https://example.org/");
    EXPECT_FALSE(g.IsFree(Publisher::GoogleAndroidFree)) << "the banner offers More Info";
    EXPECT_TRUE(g.IsFree(Publisher::Steam));
}

}  // namespace
}  // namespace lh
