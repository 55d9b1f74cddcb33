/*
 * Builds the SQL that creates the report table and its index, shared by the database stores.
 */
#include "server/report_store.h"

namespace lhs {

// Both statements skip what already exists, so the text can run at every start. It needs a call
// that executes several statements in one go.
std::string SchemaSql(const std::string& codeColumn) {
    return "CREATE TABLE IF NOT EXISTS gamelogs (code " + codeColumn +
           ","
           " game INTEGER NOT NULL,"
           " gameversion TEXT NOT NULL,"
           " datetime TEXT NOT NULL,"
           " username TEXT NOT NULL,"
           " level INTEGER NOT NULL,"
           " levelfilename TEXT NOT NULL,"
           " time INTEGER NOT NULL,"
           " cardsontable INTEGER NOT NULL,"
           " cardsondeck INTEGER NOT NULL,"
           " cardsondeckvirado INTEGER NOT NULL,"
           " stars INTEGER NOT NULL,"
           " usedboosters INTEGER NOT NULL);"
           "CREATE INDEX IF NOT EXISTS gamelogs_game_level ON gamelogs (game, level, code);";
}

}  // namespace lhs
