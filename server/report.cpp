/*
 * Turns a form body into a checked Report, and stored reports back into JSON. ParseForm splits and
 * decodes the body into FormFields; CheckGame, CheckLevel and CheckReport then look fields up by
 * name and hold them to their limits. A parse failure is only noted in FormFields::Error, which
 * the checks do not read, so callers have to look at Ok() first. The first broken rule ends a
 * check, and its message names the field.
 */
#include "server/report.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace lhs {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Decode(std::string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the input, so "%4" or a trailing "%" fails just like
            // "%zz". "%41" gives 4 * 16 + 1 = 65, the letter A.
            int hi = i + 1 < in.size() ? HexValue(in[i + 1]) : -1;
            int lo = i + 2 < in.size() ? HexValue(in[i + 2]) : -1;
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

// Uses the serializer as the judge: dump throws on a string that is not valid UTF-8. The text it
// produces is thrown away.
bool ValidUtf8(const std::string& s) {
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Eleven characters are enough for the lowest 32-bit value, "-2147483648". from_chars takes
// neither leading spaces nor a plus sign, and the check of end refuses a tail as in "12x". Leading
// zeros pass, so "04" is 4.
std::optional<int> Integer(const std::string& text, int lo, int hi) {
    if (text.empty() || text.size() > 11) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < lo || value > hi) return std::nullopt;
    return value;
}
}  // namespace

const std::string* FormFields::Find(std::string_view name) const {
    auto it = Values.find(std::string(name));
    return it == Values.end() ? nullptr : &it->second;
}

FormFields ParseForm(std::string_view body) {
    FormFields form;
    size_t start = 0;
    // start can equal the size after a trailing '&'; the empty pair is then skipped, so
    // "a=1&&b=2&" gives just a and b.
    while (start <= body.size() && !body.empty()) {
        // Splitting comes before decoding, so an escaped "%26" stays part of its value.
        size_t amp = body.find('&', start);
        std::string_view pair =
            body.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        if (!pair.empty()) {
            // A pair without '=' is taken whole as the name and gets an empty value.
            size_t eq = pair.find('=');
            std::string name, value;
            if (!Decode(pair.substr(0, eq), name) ||
                !Decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1), value)) {
                form.Error = "bad escape in the form";
                return form;
            }
            if (!form.Values.emplace(name, value).second) {
                form.Error = "field '" + name + "' given twice";
                return form;
            }
        }
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return form;
}

std::string CheckGame(const FormFields& form) {
    const std::string* game = form.Find("game");
    if (!game) return "field 'game' is missing";
    if (!Integer(*game, GameNumber, GameNumber)) return "field 'game' must be " + std::to_string(GameNumber);
    return {};
}

std::optional<int> CheckLevel(const FormFields& form, std::string& error) {
    const std::string* level = form.Find("level");
    auto value = level ? Integer(*level, 0, 100000) : std::nullopt;
    if (!value) error = "field 'level' must be a whole number from 0 to 100000";
    return value;
}

// r.game keeps its default, as CheckGame has accepted only that number; code and datetime are left
// for the store. Value is set only after the last check, so a failed result has an Error and no
// Value.
Checked CheckReport(const FormFields& form) {
    Checked out;
    if (std::string e = CheckGame(form); !e.empty()) {
        out.Error = e;
        return out;
    }
    Report r;
    struct Text {
        const char* name;
        std::string Report::*field;
        size_t max;
        bool mayBeEmpty;
    };
    static const Text texts[] = {
        {"gameversion", &Report::gameversion, 32, false},
        {"username", &Report::username, 64, true},
        {"levelfilename", &Report::levelfilename, 128, true},
    };
    for (const Text& t : texts) {
        const std::string* v = form.Find(t.name);
        if (!v) {
            out.Error = std::string("field '") + t.name + "' is missing";
            return out;
        }
        bool control = false;
        // The unsigned type matters: as signed char, bytes from 0x80 up would be negative and
        // count as control characters. Here they pass and are left to ValidUtf8.
        for (unsigned char c : *v) control |= c < 0x20 || c == 0x7f;
        if (v->size() > t.max || control || !ValidUtf8(*v) || (!t.mayBeEmpty && v->empty())) {
            out.Error = std::string("field '") + t.name + "' must be printable text of at most " +
                        std::to_string(t.max) + " bytes";
            return out;
        }
        r.*t.field = *v;
    }
    struct Number {
        const char* name;
        int Report::*field;
        int lo, hi;
    };
    static const Number numbers[] = {
        {"level", &Report::level, 0, 100000},
        {"time", &Report::time, 0, 10000000},
        {"cardsontable", &Report::cardsontable, 0, 10000},
        {"cardsondeck", &Report::cardsondeck, 0, 10000},
        {"cardsondeckvirado", &Report::cardsondeckvirado, 0, 10000},
        {"stars", &Report::stars, 0, 3},
        {"usedboosters", &Report::usedboosters, 0, 100000},
    };
    for (const Number& n : numbers) {
        const std::string* v = form.Find(n.name);
        auto value = v ? Integer(*v, n.lo, n.hi) : std::nullopt;
        if (!value) {
            out.Error = std::string("field '") + n.name + "' must be a whole number from " + std::to_string(n.lo) +
                        " to " + std::to_string(n.hi);
            return out;
        }
        r.*n.field = *value;
    }
    out.Value = std::move(r);
    return out;
}

std::string ReportsToJson(const std::vector<Report>& reports) {
    // ordered_json keeps the keys in the order they are set below, where plain json would sort
    // them. Starting from array() makes an empty list come out as "[]" and not "null".
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const Report& r : reports) {
        nlohmann::ordered_json o;
        o["code"] = r.code;
        o["game"] = r.game;
        o["gameversion"] = r.gameversion;
        o["datetime"] = r.datetime;
        o["username"] = r.username;
        o["level"] = r.level;
        o["time"] = r.time;
        o["cardsontable"] = r.cardsontable;
        o["cardsondeck"] = r.cardsondeck;
        o["cardsondeckvirado"] = r.cardsondeckvirado;
        o["stars"] = r.stars;
        o["usedboosters"] = r.usedboosters;
        array.push_back(std::move(o));
    }
    // Texts were checked on the way in; replace keeps a reply whole if an old row is not UTF-8.
    return array.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace lhs
