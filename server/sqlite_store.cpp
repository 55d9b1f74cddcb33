/*
 * Keeps reports in one SQLite file through a single connection and three statements prepared once.
 * Open sets up the file and table and then prepares the statements; Save and Select need that to
 * have succeeded, which OpenSqliteStore ensures by handing out only opened stores. One mutex
 * guards the statements and the last error, since binding, stepping and resetting a shared
 * statement must not mix between threads.
 */
#include <sqlite3.h>

#include <mutex>

#include "server/report_store.h"

namespace lhs {

namespace {
constexpr const char* InsertSql =
    "INSERT INTO gamelogs (game, gameversion, datetime, username, level, levelfilename, time, cardsontable,"
    " cardsondeck, cardsondeckvirado, stars, usedboosters)"
    " VALUES (?1, ?2, strftime('%Y-%m-%d %H:%M:%S', 'now'), ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
// Has to stand before the two queries below, which are built from it at startup in order of
// definition.
const std::string SelectColumns = std::string("SELECT ") + ColumnList + " FROM gamelogs ";
// The inner query takes the newest rows and the outer one turns them round: of codes 1 to 5 with a
// limit of 3 it picks 5, 4, 3 and returns 3, 4, 5.
const std::string SelectLevelSql =
    "SELECT * FROM (" + SelectColumns + "WHERE game = ?1 AND level = ?2 ORDER BY code DESC LIMIT ?3) ORDER BY code";
const std::string SelectAllSql =
    "SELECT * FROM (" + SelectColumns + "WHERE game = ?1 ORDER BY code DESC LIMIT ?2) ORDER BY code";

std::string Text(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    // SQL NULL comes back as a null pointer, from which a std::string must not be built.
    return t ? reinterpret_cast<const char*>(t) : "";
}

class SqliteStore : public ReportStore {
public:
    ~SqliteStore() override {
        // Statements go first, because sqlite3_close refuses a connection that still has some.
        // Both calls accept null, so a store whose Open stopped halfway can be destroyed the same
        // way.
        for (sqlite3_stmt* s : {_insert, _selectLevel, _selectAll}) sqlite3_finalize(s);
        sqlite3_close(_db);
    }

    bool Open(const std::string& path, std::string& error) {
        if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            // A failed open still leaves a handle to ask for the message, except when there was no
            // memory for one.
            error = "cannot open " + path + ": " + (_db ? sqlite3_errmsg(_db) : "out of memory");
            return false;
        }
        sqlite3_busy_timeout(_db, 5000);
        // WAL lets readers go on while a report is written; NORMAL sync is safe with WAL.
        char* message = nullptr;
        std::string setup =
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;" + SchemaSql("INTEGER PRIMARY KEY AUTOINCREMENT");
        if (sqlite3_exec(_db, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            error = std::string("cannot prepare ") + path + ": " + (message ? message : "?");
            sqlite3_free(message);
            return false;
        }
        // Comes after the setup, since preparing these queries fails while the table does not
        // exist.
        return Prepare(InsertSql, &_insert, error) && Prepare(SelectLevelSql.c_str(), &_selectLevel, error) &&
               Prepare(SelectAllSql.c_str(), &_selectAll, error);
    }

    bool Save(const Report& r) override {
        std::lock_guard lock(_mutex);
        sqlite3_stmt* s = _insert;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_int(s, 1, r.game);
        // A length of -1 reads up to the zero byte; texts that passed CheckReport contain none
        // before their end.
        sqlite3_bind_text(s, 2, r.gameversion.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, r.username.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 4, r.level);
        sqlite3_bind_text(s, 5, r.levelfilename.c_str(), -1, SQLITE_TRANSIENT);
        const int ints[] = {r.time, r.cardsontable, r.cardsondeck, r.cardsondeckvirado, r.stars, r.usedboosters};
        // Fills parameters 6 to 11, so ints must keep the order of the columns in InsertSql.
        for (int i = 0; i < 6; ++i) sqlite3_bind_int(s, 6 + i, ints[i]);
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            _error = sqlite3_errmsg(_db);
            return false;
        }
        return true;
    }

    std::optional<std::vector<Report>> Select(int game, std::optional<int> level, int limit) override {
        std::lock_guard lock(_mutex);
        sqlite3_stmt* s = level ? _selectLevel : _selectAll;
        sqlite3_reset(s);
        sqlite3_bind_int(s, 1, game);
        if (level) sqlite3_bind_int(s, 2, *level);
        // The limit is ?3 in the query with a level and ?2 in the one without.
        sqlite3_bind_int(s, level ? 3 : 2, limit);
        std::vector<Report> out;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            Report r;
            r.code = sqlite3_column_int64(s, 0);
            r.game = sqlite3_column_int(s, 1);
            r.gameversion = Text(s, 2);
            r.datetime = Text(s, 3);
            r.username = Text(s, 4);
            r.level = sqlite3_column_int(s, 5);
            r.levelfilename = Text(s, 6);
            int* ints[] = {&r.time, &r.cardsontable, &r.cardsondeck, &r.cardsondeckvirado, &r.stars, &r.usedboosters};
            for (int i = 0; i < 6; ++i) *ints[i] = sqlite3_column_int(s, 7 + i);
            out.push_back(std::move(r));
        }
        sqlite3_reset(s);
        // An end other than SQLITE_DONE drops the rows read so far, so a caller does not take a
        // partial list for a full one.
        if (rc != SQLITE_DONE) {
            _error = sqlite3_errmsg(_db);
            return std::nullopt;
        }
        return out;
    }

    std::string Error() const override {
        std::lock_guard lock(_mutex);
        return _error;
    }

private:
    bool Prepare(const char* sql, sqlite3_stmt** out, std::string& error) {
        if (sqlite3_prepare_v2(_db, sql, -1, out, nullptr) == SQLITE_OK) return true;
        error = std::string("cannot prepare a query: ") + sqlite3_errmsg(_db);
        return false;
    }

    mutable std::mutex _mutex;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _insert = nullptr;
    sqlite3_stmt* _selectLevel = nullptr;
    sqlite3_stmt* _selectAll = nullptr;
    std::string _error;
};
}  // namespace

std::unique_ptr<ReportStore> OpenSqliteStore(const std::string& path, std::string& error) {
    auto store = std::make_unique<SqliteStore>();
    if (!store->Open(path, error)) return nullptr;
    return store;
}

}  // namespace lhs
