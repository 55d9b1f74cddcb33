#pragma once
// The gameplay reports read back from the log server, with the renderings the log viewer shows
// (a rich-text table) and copies (tab-separated tables).
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/record.h"

namespace lh {

struct GameLog {
    int code = 0;
    int game = 0;
    std::string gameversion;
    std::string datetime;
    std::string username;
    int level = 0;
    int time = 0;
    int cardsontable = 0;
    int cardsondeck = 0;
    int cardsondeckvirado = 0;
    int stars = 0;
    int usedboosters = 0;

    void Fields(RecordVisitor& v);
};

struct GameLogs {
    std::vector<GameLog> GameLogsList;

    void Fields(RecordVisitor& v) { v.Field("GameLogsList", GameLogsList); }

    std::string ToText() const;
    std::string ToCSV() const;
    std::string AllLevelsToCSV() const;
    // The time text of t seconds, padded on the right to 10 characters.
    static std::string FormatTime(int t);
    // Cut to size, padded on the right; "True" and "False" become a cross and blanks.
    static std::string FormatString(std::string_view text, int size);
    static std::string FormatString(int value, int size);
    // The version as the tables show it: every " Bet" taken out.
    static std::string VersionText(const std::string& version);
};

}  // namespace lh
