/*
 * Drives a running log server over real HTTP on the loopback address and checks what it answers,
 * then checks its rate limiter directly with made-up times. The backend-dependent cases run once
 * per store: the fixture's setup creates a database cluster for PostgreSQL alone, and the start
 * helper picks the store by whether that cluster exists. A test body then posts forms through a
 * small helper that flattens the reply to a status and a text. The rate and static-folder cases do
 * not depend on the store, so they build their server directly.
 */
#include "server/log_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "support/log_server_fixture.h"
#include "support/postgres_cluster.h"

namespace lhs {
namespace {

// A complete savelog form with twelve fields. The tests look for its level 3 and its name Ann
// again in the replies, so changing either here means changing the expectations too.
const char* Report3 =
    "operation=savelog&game=4&gameversion=0.1.0&username=Ann&level=3&levelfilename=0&time=62"
    "&cardsontable=0&cardsondeck=4&cardsondeckvirado=30&stars=2&usedboosters=1";

// Status 0 stands for no reply, as HTTP has no such code. A server that cannot be reached
// therefore fails the status check instead of crashing on an empty result.
struct Answer {
    int status = 0;
    std::string body;
};

// The client lives for one call, so no connection carries over between requests. The type is a
// parameter because one malformed case sends JSON.
Answer Post(int port, const std::string& body, const std::string& type = "application/x-www-form-urlencoded") {
    httplib::Client client("127.0.0.1", port);
    auto res = client.Post("/lanternhollow/log.php", body, type.c_str());
    return res ? Answer{res->status, res->body} : Answer{};
}

enum class Backend { Sqlite, Postgres };

// The HTTP side over each store: the PostgreSQL one on a throwaway cluster, skipped where none starts.
class LogServerTest : public ::testing::TestWithParam<Backend> {
protected:
    // GTEST_SKIP returns from SetUp and gtest then leaves out the test body, so Start is not
    // reached with a cluster that failed to come up.
    void SetUp() override {
        if (GetParam() == Backend::Postgres) {
            cluster = std::make_unique<lh::test::PostgresCluster>();
            if (!cluster->Ok()) GTEST_SKIP() << "PostgreSQL test skipped: " << cluster->Why();
        }
    }
    // A null cluster means the SQLite run. The open is checked with EXPECT_TRUE because the ASSERT
    // macros return without a value and would not compile in a function that returns a pointer.
    std::unique_ptr<lh::test::RunningLogServer> Start(ServerSettings settings = {}) {
        if (!cluster) return std::make_unique<lh::test::RunningLogServer>(settings);
        std::string error;
        auto store = OpenPostgresStore(cluster->Connection(), 2, error);
        EXPECT_TRUE(store) << error;
        return std::make_unique<lh::test::RunningLogServer>(std::move(store), settings);
    }
    // Stays null for SQLite. As a fixture member it outlives the server held by the test body, so
    // the database is still up while that server shuts down.
    std::unique_ptr<lh::test::PostgresCluster> cluster;
};

TEST_P(LogServerTest, SavesSelectsAndSelectsAll) {
    auto running = Start();
    lh::test::RunningLogServer& server = *running;
    ASSERT_TRUE(server.Ok());
    Answer saved = Post(server.Port(), Report3);
    EXPECT_EQ(saved.status, 200);
    EXPECT_EQ(saved.body, "0");
    Answer one = Post(server.Port(), "operation=select&game=4&level=3");
    EXPECT_EQ(one.status, 200);
    // The 30 characters end inside the key gameversion, which is enough to pin the key order code,
    // game, gameversion and the first code being 1.
    EXPECT_EQ(one.body.substr(0, 30), "[{\"code\":1,\"game\":4,\"gameversi");
    EXPECT_NE(one.body.find("\"username\":\"Ann\""), std::string::npos);
    // A level without reports is a normal answer, an empty array, and not an error.
    EXPECT_EQ(Post(server.Port(), "operation=select&game=4&level=4").body, "[]");
    EXPECT_NE(Post(server.Port(), "operation=selectall&game=4").body.find("\"level\":3"), std::string::npos);
}

TEST_P(LogServerTest, MalformedRequestsGetAnErrorAndChangeNothing) {
    auto running = Start();
    lh::test::RunningLogServer& server = *running;
    ASSERT_TRUE(server.Ok());
    // The third case decodes to 3' OR 1=1, which is no number; the last one ends in a percent sign
    // without its two hex digits. The fifth is a save with most fields absent. Only the JSON body
    // gets 415, for its content type.
    const struct {
        const char* body;
        const char* type;
        int status;
    } cases[] = {
        {"operation=drop&game=4", "application/x-www-form-urlencoded", 400},
        {"game=4", "application/x-www-form-urlencoded", 400},
        {"operation=select&game=4&level=3%27%20OR%201=1", "application/x-www-form-urlencoded", 400},
        {"operation=selectall&game=3", "application/x-www-form-urlencoded", 400},
        {"operation=savelog&game=4&level=3", "application/x-www-form-urlencoded", 400},
        {"{\"operation\":\"savelog\"}", "application/json", 415},
        {"operation=select&game=4&level=%", "application/x-www-form-urlencoded", 400},
    };
    for (const auto& c : cases) {
        Answer a = Post(server.Port(), c.body, c.type);
        EXPECT_EQ(a.status, c.status) << c.body;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // body begins with "error".
        EXPECT_EQ(a.body.rfind("error", 0), 0u) << c.body << ": " << a.body;
    }
    // The list is still empty, so the refused saves left no partial row behind.
    EXPECT_EQ(Post(server.Port(), "operation=selectall&game=4").body, "[]");
    httplib::Client client("127.0.0.1", server.Port());
    auto get = client.Get("/lanternhollow/log.php");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 405);
}

TEST_P(LogServerTest, ARequestAboveTheSizeCapIsRefused) {
    ServerSettings capped;
    capped.MaxRequestBytes = 1024;
    auto running = Start(capped);
    lh::test::RunningLogServer& server = *running;
    ASSERT_TRUE(server.Ok());
    // The padding alone is 2000 bytes against a cap of 1024, so the request is too long whatever
    // the form in front of it measures. The plain form sent afterwards fits.
    Answer big = Post(server.Port(), std::string(Report3) + "&pad=" + std::string(2000, 'x'));
    EXPECT_EQ(big.status, 413);
    EXPECT_EQ(Post(server.Port(), Report3).body, "0") << "the next request is served";
}

// The lambda turns the parameter into a readable test name ending in Sqlite or Postgres, in place
// of a bare index.
INSTANTIATE_TEST_SUITE_P(Backends, LogServerTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

TEST(LogServer, AnAddressOverItsRateIsToldToWait) {
    lh::test::RunningLogServer server({.RatePerSecond = 1});
    ASSERT_TRUE(server.Ok());
    // A burst of twice the rate goes through; the next one in the same instant does not.
    int refused = 0;
    // With a rate of 1 the burst is 2, so four immediate requests would see two refusals. A slow
    // machine may earn an allowance back between them, hence the check for at least one.
    for (int i = 0; i < 4; ++i) refused += Post(server.Port(), "operation=selectall&game=4").status == 429;
    EXPECT_GE(refused, 1);
}

TEST(RateLimiter, RefillsWithTimePerAddress) {
    // A rate of 2 allows a burst of 4, so the fifth call at t0 fails. Half a second later 0.5 * 2
    // = 1 call has been earned back: one passes and the next fails. The times are passed in, so
    // nothing sleeps.
    RateLimiter limiter(2);
    auto t0 = RateLimiter::Clock::time_point{};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(limiter.Allow("a", t0)) << i;
    EXPECT_FALSE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("b", t0)) << "another address has its own allowance";
    EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::milliseconds(500)));
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(500)));
}

TEST(LogServer, ServesTheCrossPromotionFolderAndNothingOutsideIt) {
    lh::test::TempDir dir;
    std::filesystem::create_directories(dir / "cp/iconsbanners");
    std::ofstream(dir / "cp/games.txt") << "{\"Games\":[]}";
    // Lies beside the served folder, one step up from it, which is where the path with the two
    // dots points.
    std::ofstream(dir / "secret.txt") << "secret";
    lh::test::RunningLogServer server({.CrossPromotionDir = dir / "cp"});
    ASSERT_TRUE(server.Ok());
    httplib::Client client("127.0.0.1", server.Port());
    auto list = client.Get("/crosspromotion/games.txt");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->body, "{\"Games\":[]}");
    // A reply must come, but its status is left open; what counts is that the file's text is not
    // in it.
    auto outside = client.Get("/crosspromotion/../secret.txt");
    ASSERT_TRUE(outside);
    EXPECT_NE(outside->body, "secret");
}

}  // namespace
}  // namespace lhs
