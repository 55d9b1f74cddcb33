#pragma once
// One gameplay report as the game sends it and as the store keeps it, with the checks every
// field passes before it reaches a query.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lhs {

// The game number under which this game's reports are kept.
inline constexpr int GameNumber = 4;

struct Report {
    int64_t code = 0;  // given by the store
    int game = GameNumber;
    std::string gameversion;
    std::string datetime;  // given by the store, UTC "YYYY-MM-DD HH:MM:SS"
    std::string username;
    int level = 0;
    std::string levelfilename;
    int time = 0;
    int cardsontable = 0;
    int cardsondeck = 0;
    int cardsondeckvirado = 0;
    int stars = 0;
    int usedboosters = 0;
};

// Decoded form fields; a name given twice is an error, not a choice.
struct FormFields {
    std::map<std::string, std::string> Values;
    std::string Error;
    bool Ok() const { return Error.empty(); }
    const std::string* Find(std::string_view name) const;
};
FormFields ParseForm(std::string_view body);

struct Checked {
    std::optional<Report> Value;
    std::string Error;  // names the field and its rule
};
// A "savelog" form: every field present, integers in range, texts short and printable.
Checked CheckReport(const FormFields& form);
// The "game" field of any operation.
std::string CheckGame(const FormFields& form);
// The "level" field of "select".
std::optional<int> CheckLevel(const FormFields& form, std::string& error);

// The JSON array the game reads back: one object per report, keys in record order.
std::string ReportsToJson(const std::vector<Report>& reports);

}  // namespace lhs
