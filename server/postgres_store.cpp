/*
 * Keeps reports in PostgreSQL through a fixed pool of connections. Open fills the pool and
 * prepares the same statements on each connection; Save and Select then borrow one through a
 * Lease, which hands it back on every way out. Database exceptions stop at these methods: they
 * become a false or empty result, with the text kept for Error. One mutex guards both the pool and
 * that text.
 */
#include <condition_variable>
#include <mutex>
#include <pqxx/pqxx>

#include "server/report_store.h"

namespace lhs {

namespace {
// One connection per thread at a time; the server's threads share a few.
class PostgresStore : public ReportStore {
public:
    // Touches the pool without the lock, so it must finish before other threads see the store. A
    // failure may leave some connections in the pool; the caller then drops the whole store.
    bool Open(const std::string& connection, int count, std::string& error) {
        try {
            // At least one connection, as a Lease on an empty pool would wait forever.
            for (int i = 0; i < std::max(1, count); ++i) {
                auto c = std::make_unique<pqxx::connection>(connection);
                // The first connection alone sets up the schema, and commits it before the others
                // are opened.
                if (i == 0) {
                    pqxx::work w(*c);
                    w.exec(SchemaSql("BIGSERIAL PRIMARY KEY"));
                    w.commit();
                }
                // Prepared statements belong to a single connection, so each needs its own set.
                // The time comes from the database's clock in UTC, so a report's own datetime is
                // not stored.
                c->prepare("insert",
                           "INSERT INTO gamelogs (game, gameversion, datetime, username, level, levelfilename, time,"
                           " cardsontable, cardsondeck, cardsondeckvirado, stars, usedboosters) VALUES ($1, $2,"
                           " to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS'), $3, $4, $5, $6, $7, $8, $9,"
                           " $10, $11)");
                // The inner query picks the newest rows and the outer one puts them back in rising
                // order. With codes 1 to 5 and a limit of 3 the inner gives 5, 4, 3 and the answer
                // is 3, 4, 5.
                c->prepare("level", std::string("SELECT * FROM (SELECT ") + ColumnList +
                                        " FROM gamelogs WHERE game = $1 AND level = $2 ORDER BY code DESC LIMIT $3)"
                                        " newest ORDER BY code");
                c->prepare("all",
                           std::string("SELECT * FROM (SELECT ") + ColumnList +
                               " FROM gamelogs WHERE game = $1 ORDER BY code DESC LIMIT $2) newest ORDER BY code");
                _free.push_back(std::move(c));
            }
        } catch (const std::exception& e) {
            error = std::string("cannot use the PostgreSQL database: ") + e.what();
            return false;
        }
        return true;
    }

    bool Save(const Report& r) override {
        // Declared outside the try so that the transaction ends before the connection returns to
        // the pool. An exception before commit rolls the insert back.
        Lease lease(*this);
        try {
            pqxx::work w(*lease.c);
            w.exec_prepared("insert", r.game, r.gameversion, r.username, r.level, r.levelfilename, r.time,
                            r.cardsontable, r.cardsondeck, r.cardsondeckvirado, r.stars, r.usedboosters);
            w.commit();
            return true;
        } catch (const std::exception& e) {
            SetError(e.what());
            return false;
        }
    }

    std::optional<std::vector<Report>> Select(int game, std::optional<int> level, int limit) override {
        Lease lease(*this);
        try {
            pqxx::read_transaction w(*lease.c);
            pqxx::result rows =
                level ? w.exec_prepared("level", game, *level, limit) : w.exec_prepared("all", game, limit);
            std::vector<Report> out;
            out.reserve(rows.size());
            for (const auto& row : rows) {
                Report r;
                // The indexes follow the order of ColumnList, so a change there must be matched
                // here. A value that does not convert throws, and the whole select fails.
                r.code = row[0].as<int64_t>();
                r.game = row[1].as<int>();
                r.gameversion = row[2].as<std::string>();
                r.datetime = row[3].as<std::string>();
                r.username = row[4].as<std::string>();
                r.level = row[5].as<int>();
                r.levelfilename = row[6].as<std::string>();
                int* ints[] = {&r.time,  &r.cardsontable, &r.cardsondeck, &r.cardsondeckvirado,
                               &r.stars, &r.usedboosters};
                // Columns 7 to 12 in the order of the array: row[7] is time and row[12]
                // usedboosters.
                for (int i = 0; i < 6; ++i) *ints[i] = row[7 + i].as<int>();
                out.push_back(std::move(r));
            }
            return out;
        } catch (const std::exception& e) {
            SetError(e.what());
            return std::nullopt;
        }
    }

    // Returns a copy made under the lock. It is the latest failure of any thread, and a later
    // success does not clear it.
    std::string Error() const override {
        std::lock_guard lock(_mutex);
        return _error;
    }

private:
    // Holds the mutex only while a connection changes hands, not during the query. That lets
    // queries run side by side, and lets SetError take the same mutex while a lease is alive.
    struct Lease {
        PostgresStore& store;
        std::unique_ptr<pqxx::connection> c;
        explicit Lease(PostgresStore& s) : store(s) {
            std::unique_lock lock(store._mutex);
            // Waits without a time limit, and checks the pool again on each wake because another
            // thread may have emptied it first.
            store._available.wait(lock, [&] { return !store._free.empty(); });
            c = std::move(store._free.back());
            store._free.pop_back();
        }
        ~Lease() {
            std::lock_guard lock(store._mutex);
            store._free.push_back(std::move(c));
            store._available.notify_one();
        }
    };

    void SetError(const std::string& e) {
        std::lock_guard lock(_mutex);
        _error = e;
    }

    mutable std::mutex _mutex;
    std::condition_variable _available;
    std::vector<std::unique_ptr<pqxx::connection>> _free;
    std::string _error;
};
}  // namespace

std::unique_ptr<ReportStore> OpenPostgresStore(const std::string& connection, int connections, std::string& error) {
    auto store = std::make_unique<PostgresStore>();
    if (!store->Open(connection, connections, error)) return nullptr;
    return store;
}

}  // namespace lhs
