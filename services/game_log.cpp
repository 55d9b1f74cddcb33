#include "services/game_log.h"

#include "app/game_utils.h"

namespace lh {

void GameLog::Fields(RecordVisitor& v) {
    v.Field("code", code);
    v.Field("game", game);
    v.Field("gameversion", gameversion);
    v.Field("datetime", datetime);
    v.Field("username", username);
    v.Field("level", level);
    v.Field("time", time);
    v.Field("cardsontable", cardsontable);
    v.Field("cardsondeck", cardsondeck);
    v.Field("cardsondeckvirado", cardsondeckvirado);
    v.Field("stars", stars);
    v.Field("usedboosters", usedboosters);
}

std::string GameLogs::VersionText(const std::string& version) {
    std::string out = version;
    for (size_t at; (at = out.find(" Bet")) != std::string::npos;) out.erase(at, 4);
    return out;
}

std::string GameLogs::FormatTime(int t) {
    std::string text = GameUtils::SecondsToTimeTextWithOutLabels(t);
    if (text.size() < 10) text.append(10 - text.size(), ' ');
    return text;
}

std::string GameLogs::FormatString(std::string_view text, int size) {
    if (text == "True") return "   X   ";
    if (text == "False") return "       ";
    const size_t n = size > 0 ? static_cast<size_t>(size) : 0;
    std::string out(text.substr(0, std::min(text.size(), n)));
    if (out.size() < n) out.append(n - out.size(), ' ');
    return out;
}

std::string GameLogs::FormatString(int value, int size) {
    std::string out = std::to_string(value);
    const size_t n = size > 0 ? static_cast<size_t>(size) : 0;
    if (out.size() > n) out.resize(n);
    if (out.size() < n) out.append(n - out.size(), ' ');
    return out;
}

std::string GameLogs::ToText() const {
    std::string out;
    for (const GameLog& g : GameLogsList) {
        out += "<size=14><mspace=2.2em>" + FormatString(VersionText(g.gameversion), 8) + "</size><mspace=2.5em>";
        out += "<size=14><mspace=2.2em>" + FormatString(g.username, 15) + "</size><mspace=2.5em>";
        out += "<color=green>" + FormatTime(g.time) + "</color>";
        for (int value : {g.cardsontable, g.cardsondeck, g.cardsondeckvirado, g.stars, g.usedboosters})
            out += FormatString(value, 10);
        out += "\n";
    }
    return out;
}

namespace {
std::string Trimmed(std::string s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

std::string Table(const std::vector<GameLog>& logs, bool withLevel) {
    std::string out = withLevel ? "Date\tVersion\tUsername\tLevel\tTime\tCardsOnTable\tCardsOnDeck\tCardsOnDeckVirado"
                                  "\tStars\tUsedBoosters\n"
                                : "Date\tVersion\tUsername\tTime\tCardsOnTable\tCardsOnDeck\tCardsOnDeckVirado\tStars"
                                  "\tUsedBoosters\n";
    for (const GameLog& g : logs) {
        out += g.datetime + "\t" + GameLogs::VersionText(g.gameversion) + "\t" + g.username + "\t";
        if (withLevel) out += std::to_string(g.level) + "\t";
        out += Trimmed(GameLogs::FormatTime(g.time));
        for (int value : {g.cardsontable, g.cardsondeck, g.cardsondeckvirado, g.stars, g.usedboosters})
            out += "\t" + std::to_string(value);
        out += "\n";
    }
    return out;
}
}  // namespace

std::string GameLogs::ToCSV() const {
    return Table(GameLogsList, false);
}

std::string GameLogs::AllLevelsToCSV() const {
    return Table(GameLogsList, true);
}

}  // namespace lh
