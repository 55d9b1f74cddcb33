/*
 * Checks saving and reading back of reports against the store interface, with the same
 * expectations for SQLite and PostgreSQL. The fixture opens a fresh store before each test, in a
 * temporary folder or on a cluster, and the tests see only the interface from then on. They cover
 * the order of rows, the filter by level and game, the limit, and text that looks like a query.
 */
#include "server/report_store.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/postgres_cluster.h"
#include "support/temp_dir.h"

namespace lhs {
namespace {

enum class Backend { Sqlite, Postgres };

// Both stores answer the same tests; the PostgreSQL one runs on a throwaway cluster.
class ReportStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    // Both ways of opening fill the same error text, so the one assertion at the end serves either
    // backend. The skip leaves before it, with the store still null.
    void SetUp() override {
        std::string error;
        if (GetParam() == Backend::Sqlite) {
            store = OpenSqliteStore(dir / "logs.sqlite", error);
        } else {
            cluster = std::make_unique<lh::test::PostgresCluster>();
            if (!cluster->Ok()) GTEST_SKIP() << "PostgreSQL test skipped: " << cluster->Why();
            store = OpenPostgresStore(cluster->Connection(), 2, error);
        }
        ASSERT_TRUE(store) << error;
    }
    // The time follows from the level, 60 + 1 = 61 for level 1, so a row can be checked against
    // the level it was saved with.
    static Report Make(int level, std::string name) {
        Report r;
        r.gameversion = "0.1.0";
        r.username = std::move(name);
        r.level = level;
        r.time = 60 + level;
        r.stars = 2;
        return r;
    }
    // Members are destroyed from the last to the first: the store closes, then the cluster stops,
    // then the folder goes. Reordering them would pull the files or the database away from an open
    // store.
    lh::test::TempDir dir;
    std::unique_ptr<lh::test::PostgresCluster> cluster;
    std::unique_ptr<ReportStore> store;
};

TEST_P(ReportStoreTest, SelectReadsOneLevelInOrderAndSelectAllEveryLevel) {
    ASSERT_TRUE(store->Save(Make(1, "Ann")));
    ASSERT_TRUE(store->Save(Make(2, "Bob")));
    ASSERT_TRUE(store->Save(Make(1, "Cid")));
    auto one = store->Select(GameNumber, 1, 100);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->size(), 2u);
    EXPECT_EQ((*one)[0].username, "Ann");
    EXPECT_EQ((*one)[1].username, "Cid");
    EXPECT_EQ((*one)[1].time, 61);
    EXPECT_EQ((*one)[0].datetime.size(), 19u) << "YYYY-MM-DD HH:MM:SS: " << (*one)[0].datetime;
    EXPECT_LT((*one)[0].code, (*one)[1].code);
    // No level given means every level of the game, so Bob's report on level 2 now counts as well.
    auto all = store->Select(GameNumber, std::nullopt, 100);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 3u);
    // A game without reports gives an empty list; an empty optional would mean that the read
    // failed.
    auto other = store->Select(GameNumber + 1, std::nullopt, 100);
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->empty());
}

TEST_P(ReportStoreTest, TheLimitKeepsTheNewestReports) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(store->Save(Make(7, "P" + std::to_string(i))));
    auto rows = store->Select(GameNumber, 7, 2);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    // P0 to P4 are saved and the limit is 2. The newest two are chosen, yet they come back oldest
    // first, so P3 stands before P4.
    EXPECT_EQ((*rows)[0].username, "P3");
    EXPECT_EQ((*rows)[1].username, "P4");
}

TEST_P(ReportStoreTest, TextIsStoredAsGivenNeverRunAsQuery) {
    // The quote would end a text literal if the name were pasted into the statement, and the last
    // two bytes are one UTF-8 letter. The second save then shows that the table is still there.
    const std::string evil = "x'); DROP TABLE gamelogs; --\xC3\xA9";
    ASSERT_TRUE(store->Save(Make(3, evil)));
    ASSERT_TRUE(store->Save(Make(3, "after")));
    auto rows = store->Select(GameNumber, 3, 10);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].username, evil);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportStoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

}  // namespace
}  // namespace lhs
