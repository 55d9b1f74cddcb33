// The log server under load: reports stored per second from 50 clients at once (SQLite and
// PostgreSQL), and the answer time of "select" over a million stored reports, with and without
// the (game, level) index.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <pqxx/pqxx>
#include <thread>
#include <vector>

#include "server/log_server.h"
#include "support/postgres_cluster.h"
#include "support/temp_dir.h"

namespace {

// Each pass of the saving benchmarks sends 50 * 20 = 1000 reports, the figure the items count is
// built from.
constexpr int Clients = 50;
constexpr int ReportsPerClient = 20;
constexpr int StoredReports = 1'000'000;

const char* Form =
    "operation=savelog&game=4&gameversion=0.1&username=Bench&level=7&levelfilename=0&time=62"
    "&cardsontable=0&cardsondeck=4&cardsondeckvirado=30&stars=2&usedboosters=1";

// Owns a store, the server that works on it and the thread the server runs in. The server keeps
// using the store passed to it, so the store is declared first and, with members destroyed in
// reverse order, goes last.
struct Serving {
    std::unique_ptr<lhs::ReportStore> store;
    std::unique_ptr<lhs::LogServer> server;
    std::thread thread;
    explicit Serving(std::unique_ptr<lhs::ReportStore> s, int selectLimit = 10000) : store(std::move(s)) {
        // A store that did not open leaves the server null, so Port() gives -1 and the benchmarks
        // skip instead of connecting.
        if (!store) return;
        // The 32 threads are fewer than the 50 clients, so connections that each held on to a
        // worker would leave 18 clients waiting.
        server = std::make_unique<lhs::LogServer>(
            *store, lhs::ServerSettings{
                        .Port = 0, .RatePerSecond = 0, .SelectLimit = selectLimit, .Threads = 32, .KeepAliveSeconds = 1});
        // Binding comes before the thread starts, so Port() can be read as soon as the constructor
        // returns. The thread captures `this`, so the object has to stay where it was built.
        if (server->Bind() > 0) thread = std::thread([this] { server->Run(); });
    }
    // Stop comes before the join, since the thread ends only when Run returns. Both come before
    // the members go, as destroying a joinable std::thread terminates the process.
    ~Serving() {
        if (server) server->Stop();
        if (thread.joinable()) thread.join();
    }
    int Port() const { return server ? server->Port() : -1; }
};

void SaveFromFiftyClients(benchmark::State& state, Serving& serving) {
    if (serving.Port() <= 0) return state.SkipWithError("the server did not start");
    // Atomic because all the client threads add to it.
    std::atomic<int> failed = 0;
    for (auto _ : state) {
        std::vector<std::thread> clients;
        for (int c = 0; c < Clients; ++c)
            clients.emplace_back([&] {
                httplib::Client client("127.0.0.1", serving.Port());
                // A game sends one report per connection; kept-alive clients would each hold a worker.
                client.set_keep_alive(false);
                for (int i = 0; i < ReportsPerClient; ++i) {
                    auto r = client.Post("/lanternhollow/log.php", Form, "application/x-www-form-urlencoded");
                    // The missing response is tested first, since there is then no body to read. A
                    // failure is only counted and the client goes on, so the rate is to be read
                    // together with the "failed" counter.
                    if (!r || r->body != "0") ++failed;
                }
            });
        // A pass lasts until its slowest client is done, and no thread outlives the locals it
        // captured by reference.
        for (auto& t : clients) t.join();
    }
    state.SetItemsProcessed(state.iterations() * Clients * ReportsPerClient);
    state.counters["failed"] = failed.load();
}

void BM_SaveReports_Sqlite(benchmark::State& state) {
    lh::test::TempDir dir;
    std::string error;
    Serving serving(lhs::OpenSqliteStore(dir / "logs.sqlite", error));
    SaveFromFiftyClients(state, serving);
}
// Real time is needed because this thread mostly waits in join while clients and server work in
// others; its own CPU time would give a far too high rate.
BENCHMARK(BM_SaveReports_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_SaveReports_Postgres(benchmark::State& state) {
    lh::test::PostgresCluster cluster;
    if (!cluster.Ok()) return state.SkipWithError(("PostgreSQL: " + cluster.Why()).c_str());
    std::string error;
    Serving serving(lhs::OpenPostgresStore(cluster.Connection(), 16, error));
    SaveFromFiftyClients(state, serving);
}
BENCHMARK(BM_SaveReports_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// One level's reports out of a million spread over a hundred levels (10 000 of them), the newest
// `rows` answered.
void SelectOneLevel(benchmark::State& state, Serving& serving) {
    if (serving.Port() <= 0) return state.SkipWithError("the server did not start");
    httplib::Client client("127.0.0.1", serving.Port());
    size_t bytes = 0;
    for (auto _ : state) {
        auto r = client.Post("/lanternhollow/log.php", "operation=select&game=4&level=50",
                             "application/x-www-form-urlencoded");
        if (!r || r->status != 200) return state.SkipWithError("select failed");
        bytes = r->body.size();
    }
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}

// Stops before the row source, which each database supplies in its own way; the twelve values
// selected there must follow this column order.
const char* FillSql =
    "INSERT INTO gamelogs (game, gameversion, datetime, username, level, levelfilename, time, cardsontable,"
    " cardsondeck, cardsondeckvirado, stars, usedboosters) ";

void BM_SelectOfAMillion_Sqlite(benchmark::State& state) {
    const bool indexed = state.range(0) != 0;
    lh::test::TempDir dir;
    std::string path = dir / "logs.sqlite", error;
    // Opened before the fill, because the table the second connection inserts into comes from the
    // store.
    Serving serving(lhs::OpenSqliteStore(path, error), static_cast<int>(state.range(1)));
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The recursive query counts x from 1 to 1,000,000, and x % 100 gives the level: x = 50, 150,
    // 250 and so on land on level 50, the one asked for.
    std::string fill = std::string("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ") +
                       std::to_string(StoredReports) + ") " + FillSql +
                       "SELECT 4, '0.1', '2026-12-23 10:00:00', 'Bench', x % 100, '0', x % 300, 0, 4, 30, 2, 1 FROM n;";
    sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr);
    // The store's statements are prepared again by SQLite when the schema changes under them.
    if (!indexed) sqlite3_exec(db, "DROP INDEX gamelogs_game_level;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    SelectOneLevel(state, serving);
}
BENCHMARK(BM_SelectOfAMillion_Sqlite)
    ->ArgNames({"indexed", "rows"})
    ->Args({1, 10000})
    ->Args({0, 10000})
    ->Args({1, 100})
    ->Args({0, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SelectOfAMillion_Postgres(benchmark::State& state) {
    lh::test::PostgresCluster cluster;
    if (!cluster.Ok()) return state.SkipWithError(("PostgreSQL: " + cluster.Why()).c_str());
    std::string error;
    // The default limit of 10000 lets the reply hold all of the level's reports.
    Serving serving(lhs::OpenPostgresStore(cluster.Connection(), 4, error));
    try {
        pqxx::connection c(cluster.Connection());
        pqxx::work w(c);
        w.exec(std::string(FillSql) +
               "SELECT 4, '0.1', '2026-12-23 10:00:00', 'Bench', x % 100, '0', x % 300, 0, 4, "
               "30, 2, 1 FROM generate_series(1, " +
               std::to_string(StoredReports) + ") x");
        // Refreshes the planner's statistics after the bulk insert, so the query is not planned as
        // if for an empty table.
        w.exec("ANALYZE gamelogs");
        // Without the commit the transaction would roll back when `w` is destroyed, and the select
        // would find no rows.
        w.commit();
    } catch (const std::exception& e) {
        return state.SkipWithError(e.what());
    }
    SelectOneLevel(state, serving);
}
BENCHMARK(BM_SelectOfAMillion_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
