#pragma once
// Where reports are kept. Every implementation binds values as query parameters; no text from a
// request ever becomes part of a query. Calls may come from several server threads at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/report.h"

namespace lhs {

class ReportStore {
public:
    virtual ~ReportStore() = default;
    // false (with Error()) when the report could not be written.
    virtual bool Save(const Report& report) = 0;
    // The newest `limit` reports of the game, of one level or of all, oldest first.
    virtual std::optional<std::vector<Report>> Select(int game, std::optional<int> level, int limit) = 0;
    virtual std::string Error() const = 0;
};

// The table both stores keep; `codeColumn` is how each database numbers rows by itself. The index
// answers "select" (one level of one game, newest first) without a scan.
std::string SchemaSql(const std::string& codeColumn);
// Every column in the order the stores read them back.
inline constexpr const char* ColumnList =
    "code, game, gameversion, datetime, username, level, levelfilename, time, cardsontable, cardsondeck,"
    " cardsondeckvirado, stars, usedboosters";

// "logs.sqlite": one file, made with its table and index when missing. nullptr and a message
// on failure.
std::unique_ptr<ReportStore> OpenSqliteStore(const std::string& path, std::string& error);
// A libpq connection string ("postgresql://user@host/db", "host=/tmp dbname=logs").
std::unique_ptr<ReportStore> OpenPostgresStore(const std::string& connection, int connections, std::string& error);

}  // namespace lhs
