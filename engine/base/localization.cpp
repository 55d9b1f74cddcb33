/*
 * Turns tab-separated translation sheets into a table of terms by language, and looks up, formats
 * and announces the text of the current language. ParseTabSeparated splits raw text into cells,
 * ParseSheet checks them and lines them up with the language columns, and LoadSheet or ImportSheet
 * then replaces or extends the table. Lookups go from Format through Get and GetIn to Cell, with
 * English filling in for an empty translation. Listeners sit in a registry that the table owns and
 * subscriptions refer to weakly, so either side may be destroyed first. Loading and importing do
 * not call the listeners; a change through SetCurrentLanguage does.
 */
#include "engine/base/localization.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/log.h"

namespace lh {

// ---- tab-separated text ----

bool ParseTabSeparated(std::string_view text, std::vector<std::vector<std::string>>& rows) {
    // Sheets saved by spreadsheet programs often start with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    // Rows gather in a local result, so the caller's vector is left untouched when the text turns
    // out to be malformed.
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> row;
    std::string cell;
    bool open = false;   // the row has a cell in progress (so "a\t" ends in an empty cell)
    bool fresh = true;   // nothing read into the current cell yet
    size_t i = 0;
    const size_t n = text.size();

    // A moved-from string has no guaranteed content, so the cell is cleared before it is reused;
    // the same holds for the row in endRow.
    auto endCell = [&] {
        row.push_back(std::move(cell));
        cell.clear();
        fresh = true;
    };
    // A blank line has no open cell and so gives a row with no cells at all, which ParseSheet
    // later drops. "a\t" gives two cells, the second empty.
    auto endRow = [&] {
        if (open) endCell();
        out.push_back(std::move(row));
        row.clear();
        open = false;
    };

    while (i < n) {
        char c = text[i];
        // A quote opens a quoted cell only as its first character; in a cell such as 5" it is
        // ordinary text.
        if (c == '"' && fresh) {
            // Quoted cell: runs to the next lone quote.
            open = true;
            // With fresh off, a quote that follows the closing one is kept as text instead of
            // opening a second quoted part.
            fresh = false;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == '"') {
                    // A doubled quote stands for one quote: "a""b" in the sheet becomes a"b. Tabs
                    // and line breaks inside the quotes are copied as part of the cell.
                    if (i + 1 < n && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                cell += text[i++];
            }
            if (!closed) return false;
            continue;  // anything up to the separator is kept as written
        }
        if (c == '\t') {
            endCell();
            open = true;  // a tab always opens the next cell
            ++i;
        } else if (c == '\r' || c == '\n') {
            endRow();
            // The pair \r\n counts as one line break; taken singly it would add an empty row after
            // each line.
            i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
        } else {
            open = true;
            fresh = false;
            cell += c;
            ++i;
        }
    }
    // Ends a last line that has no line break; a text that does end in one gets no extra row.
    if (open) endRow();

    // The escaped line break of translators' sheets.
    for (auto& r : out)
        for (auto& s : r) {
            // The search is for two characters, a backslash and an n, and spares the cells without
            // them a copy. Quoted and unquoted cells are treated alike.
            if (s.find("\\n") == std::string::npos) continue;
            std::string unescaped;
            unescaped.reserve(s.size());
            for (size_t k = 0; k < s.size(); ++k) {
                if (s[k] == '\\' && k + 1 < s.size() && s[k + 1] == 'n') {
                    unescaped += '\n';
                    ++k;
                } else {
                    unescaped += s[k];
                }
            }
            s = std::move(unescaped);
        }
    rows = std::move(out);
    return true;
}

// ---- formatting ----

std::string FormatText(std::string_view pattern, std::span<const std::string> args, int* missingIndex) {
    // Replaces {index} items with arguments and leaves what it cannot fill as written. With the
    // single argument "3", "{0} of {1}" becomes "3 of {1}" and missingIndex receives 1; it stays
    // -1 when nothing is missing.
    if (missingIndex) *missingIndex = -1;
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        // Doubled braces are tested before items, so "{{0}}" comes out as the literal text "{0}".
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos) {
                std::string_view item = pattern.substr(i + 1, close - i - 1);
                // The index ends at the first ':' or ','. What follows is accepted but has no
                // effect, so "{0:N2}" gives the same text as "{0}". Without either character
                // find_first_of returns npos, and min then takes the whole item.
                std::string_view number = item.substr(0, std::min(item.find_first_of(":,"), item.size()));
                int index = -1;
                auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
                // The whole part must be a non-negative number that fits an int. "{name}", "{1a}"
                // and "{-1}" fail here, and their opening brace is then copied like any other
                // character.
                if (ec == std::errc() && end == number.data() + number.size() && !number.empty() &&
                    index >= 0) {
                    if (static_cast<size_t>(index) < args.size()) {
                        out += args[static_cast<size_t>(index)];
                    } else {
                        // Keeps the first missing index, in pattern order, when several are
                        // missing.
                        if (missingIndex && *missingIndex < 0) *missingIndex = index;
                        out.append(pattern.substr(i, close - i + 1));
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

namespace detail {
std::string ToFormatArg(std::string_view s) { return std::string(s); }
std::string ToFormatArg(long long v) { return std::to_string(v); }
std::string ToFormatArg(unsigned long long v) { return std::to_string(v); }
// to_chars without a precision writes the shortest text that reads back as the same value, and
// ignores the locale: 0.5 is "0.5" everywhere.
std::string ToFormatArg(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}
// Floats need their own overload: 0.1f prints as "0.1" here, but widened to double it would show
// the digits of its rounding error.
std::string ToFormatArg(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}
}  // namespace detail

// ---- subscriptions ----

struct LanguageSubscription::Registry {
    // Ids only grow and the map is ordered by them, so listeners are called in the order they
    // subscribed.
    std::map<int, std::function<void()>> callbacks;
    // Ids start at 1, which leaves 0 for a subscription that holds nothing.
    int nextId = 1;
};

LanguageSubscription::LanguageSubscription(std::weak_ptr<Registry> registry, int id)
    : _registry(std::move(registry)), _id(id) {}
// The source is emptied so that its destructor cannot remove the callback that now belongs to this
// object.
LanguageSubscription::LanguageSubscription(LanguageSubscription&& other) noexcept
    : _registry(std::move(other._registry)), _id(other._id) {
    other._registry.reset();
    other._id = 0;
}
LanguageSubscription& LanguageSubscription::operator=(LanguageSubscription&& other) noexcept {
    if (this != &other) {
        // Drops the callback held so far; otherwise it would stay registered with no handle left
        // to remove it.
        Reset();
        _registry = std::move(other._registry);
        _id = other._id;
        other._registry.reset();
        other._id = 0;
    }
    return *this;
}
LanguageSubscription::~LanguageSubscription() { Reset(); }
void LanguageSubscription::Reset() {
    // The lock fails once the table and its registry are gone, and there is then nothing to
    // remove. Calling Reset again is harmless.
    if (auto reg = _registry.lock()) reg->callbacks.erase(_id);
    _registry.reset();
    _id = 0;
}
bool LanguageSubscription::Active() const {
    auto reg = _registry.lock();
    return reg && reg->callbacks.count(_id) > 0;
}

// ---- the table ----

struct LocalizationTable::Sheet {
    std::vector<std::string> languages;  // "" for a column that is skipped
    // Each term with its cells, which have the same count and order as languages, skipped columns
    // included.
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
};

namespace {
// Applied to language names and terms, and to test for blank rows. Translations are stored
// untrimmed, so spaces around them survive.
std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}
// Folds only the ASCII letters A to Z; accented letters must match byte for byte.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char ch) { return (ch >= 'A' && ch <= 'Z') ? char(ch - 'A' + 'a') : ch; };
               return lower(x) == lower(y);
           });
}
bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

LocalizationTable::LocalizationTable() : _registry(std::make_shared<LanguageSubscription::Registry>()) {}
LocalizationTable::~LocalizationTable() = default;

// Expects an empty Sheet, since it appends to it. It does not touch the table, so callers can
// parse first and change their data only on success.
bool LocalizationTable::ParseSheet(std::string_view text, Sheet& out) const {
    std::vector<std::vector<std::string>> rows;
    if (!ParseTabSeparated(text, rows)) {
        Debug::LogError("Localisation sheet not read: a quoted cell is never closed");
        return false;
    }
    // Blank lines carry nothing.
    std::erase_if(rows, [](const auto& r) {
        // Rows with no cells count as blank too, which makes reading cell 0 of every remaining row
        // valid.
        return std::all_of(r.begin(), r.end(), [](const std::string& c) { return Trim(c).empty(); });
    });
    if (rows.empty() || rows[0].size() < 2) {
        Debug::LogError("Localisation sheet not read: the first row must name the term column and at least one language");
        return false;
    }
    for (size_t c = 1; c < rows[0].size(); ++c) {
        std::string name = Trim(rows[0][c]);
        bool duplicate = std::find(out.languages.begin(), out.languages.end(), name) != out.languages.end();
        if (name.empty() || duplicate) {
            if (duplicate) Debug::LogError("Localisation sheet: language column \"" + name + "\" appears twice; the second is skipped");
            name.clear();
        }
        // A skipped column still gets an empty entry, so that sheet column c keeps matching
        // languages[c - 1].
        out.languages.push_back(std::move(name));
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        std::string term = Trim(rows[r][0]);
        if (term.empty()) continue;
        // Short rows are padded with empty cells and surplus cells are dropped. With two
        // languages, a row of a term and "Hi" gives {"Hi", ""}.
        std::vector<std::string> cells(out.languages.size());
        for (size_t c = 1; c < rows[r].size() && c - 1 < cells.size(); ++c) cells[c - 1] = rows[r][c];
        out.rows.emplace_back(std::move(term), std::move(cells));
    }
    return true;
}

// Replaces the whole table. A sheet that fails to parse returns before anything is cleared, so the
// old table stays in use.
bool LocalizationTable::LoadSheet(std::string_view text) {
    Sheet sheet;
    if (!ParseSheet(text, sheet)) return false;
    // Copied before the languages are replaced, because the choice below looks it up in the new
    // list.
    std::string previous = _current;
    _languages.clear();
    _terms.clear();
    _reportedMissing.clear();
    std::vector<int> column;  // sheet column -> table language
    for (auto& name : sheet.languages) {
        if (name.empty()) {
            column.push_back(-1);
            continue;
        }
        // Skipped columns take no place in the table: sheet languages {"English", "", "German"}
        // map to {0, -1, 1}.
        column.push_back(static_cast<int>(_languages.size()));
        _languages.push_back(name);
    }
    for (auto& [term, cells] : sheet.rows) {
        std::vector<std::string> row(_languages.size());
        for (size_t c = 0; c < cells.size(); ++c)
            if (column[c] >= 0) row[static_cast<size_t>(column[c])] = std::move(cells[c]);
        // When a term occurs twice in the sheet, the later row replaces the earlier one entirely.
        _terms[term] = std::move(row);
    }
    // Keep the chosen language when the new table has it.
    if (LanguageIndex(previous) >= 0)
        _current = _languages[static_cast<size_t>(LanguageIndex(previous))];
    else if (LanguageIndex("English") >= 0)
        _current = "English";
    else
        _current = _languages.empty() ? std::string() : _languages.front();
    return true;
}

// Merges a sheet into the table: new languages and terms are added, and cells of known ones are
// overwritten, also by empty cells. Languages and terms that the sheet does not mention stay as
// they are.
bool LocalizationTable::ImportSheet(std::string_view text) {
    Sheet sheet;
    if (!ParseSheet(text, sheet)) return false;
    _reportedMissing.clear();
    std::vector<int> column;
    for (auto& name : sheet.languages) {
        if (name.empty()) {
            column.push_back(-1);
            continue;
        }
        // The lookup ignores case, so a column "english" fills an existing "English" instead of
        // adding a second language.
        int index = LanguageIndex(name);
        if (index < 0) {
            index = static_cast<int>(_languages.size());
            _languages.push_back(name);
        }
        column.push_back(index);
    }
    for (auto& [term, cells] : sheet.rows) {
        auto& row = _terms[term];
        // Columns may now point past the end of an older row, so it grows before the writes. Terms
        // absent from this sheet keep their shorter rows, which Cell reads as empty text.
        if (row.size() < _languages.size()) row.resize(_languages.size());
        for (size_t c = 0; c < cells.size(); ++c)
            if (column[c] >= 0) row[static_cast<size_t>(column[c])] = std::move(cells[c]);
    }
    // Picks a language only when none is set; otherwise an import leaves the current one alone.
    if (_current.empty() && !_languages.empty())
        _current = LanguageIndex("English") >= 0 ? std::string("English") : _languages.front();
    return true;
}

bool LocalizationTable::LoadFile(const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        Debug::LogError("Localisation sheet not found: " + path);
        return false;
    }
    return LoadSheet(text);
}

bool LocalizationTable::ImportFile(const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        Debug::LogError("Localisation sheet not found: " + path);
        return false;
    }
    return ImportSheet(text);
}

// Listeners stay registered and are not called.
void LocalizationTable::Clear() {
    _languages.clear();
    _terms.clear();
    _current.clear();
    _reportedMissing.clear();
}

// An exact match anywhere in the list wins over one that differs in case, hence the two passes.
// Returns -1 for an empty or unknown name.
int LocalizationTable::LanguageIndex(std::string_view name) const {
    if (name.empty()) return -1;
    for (size_t i = 0; i < _languages.size(); ++i)
        if (_languages[i] == name) return static_cast<int>(i);
    for (size_t i = 0; i < _languages.size(); ++i)
        if (SameNameIgnoringCase(_languages[i], name)) return static_cast<int>(i);
    return -1;
}

bool LocalizationTable::HasLanguage(std::string_view name) const { return LanguageIndex(name) >= 0; }

std::string LocalizationTable::LanguageAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _languages.size()) return {};
    return _languages[static_cast<size_t>(index)];
}

bool LocalizationTable::SetCurrentLanguage(std::string_view name) {
    if (name.empty()) return false;
    int index = LanguageIndex(name);
    if (index < 0) {
        Debug::LogError("Language \"" + std::string(name) + "\" is not in the localisation table; keeping " +
                        (_current.empty() ? std::string("none") : _current));
        return false;
    }
    const std::string& chosen = _languages[static_cast<size_t>(index)];
    // Choosing the current language again succeeds without calling the listeners. The comparison
    // uses the table's own spelling, so "english" counts as "English".
    if (chosen == _current) return true;
    // Set before the listeners run, so that the texts they fetch are already in the new language.
    _current = chosen;
    ReapplyTexts();
    return true;
}

bool LocalizationTable::HasTerm(std::string_view term) const { return _terms.count(std::string(term)) > 0; }

std::vector<std::string> LocalizationTable::Terms() const {
    std::vector<std::string> out;
    out.reserve(_terms.size());
    for (auto& [name, cells] : _terms) out.push_back(name);
    // Sorted so that the result does not depend on the order in which the table stores its terms.
    std::sort(out.begin(), out.end());
    return out;
}

// Null means the term is unknown; an unknown language or a row too short gives a pointer to an
// empty string instead. GetIn relies on the difference. The pointer refers into the table, so it
// must not be kept across a load, import or clear.
const std::string* LocalizationTable::Cell(std::string_view term, int language) const {
    auto it = _terms.find(std::string(term));
    if (it == _terms.end()) return nullptr;
    static const std::string empty;
    if (language < 0 || static_cast<size_t>(language) >= it->second.size()) return &empty;
    return &it->second[static_cast<size_t>(language)];
}

std::string LocalizationTable::GetIn(std::string_view term, std::string_view language) const {
    const std::string* text = Cell(term, LanguageIndex(language));
    if (!text) {
        // insert reports whether the term is new to the set, so a missing term asked for
        // repeatedly is logged once, until a load, import or clear empties the set.
        if (_reportedMissing.insert(std::string(term)).second)
            Debug::LogError("Localisation term not found: " + std::string(term));
        return std::string(term);
    }
    if (text->empty()) {
        // An empty translation or an unknown language falls back to English; if that has no text
        // either, the result is empty, not the term's name.
        const std::string* english = Cell(term, LanguageIndex("English"));
        if (english) return *english;
    }
    return *text;
}

std::string LocalizationTable::Get(std::string_view term) const { return GetIn(term, _current); }

std::string LocalizationTable::Format(std::string_view term, std::span<const std::string> args) const {
    int missing = -1;
    std::string out = FormatText(Get(term), args, &missing);
    // The text is still returned, with the unfilled item visible in it.
    if (missing >= 0)
        Debug::LogError("Localisation term " + std::string(term) + " wants argument {" + std::to_string(missing) +
                        "} but was given " + std::to_string(args.size()));
    return out;
}

// The callback lives as long as the returned subscription, so a caller that discards the result
// unsubscribes at once. The callback is not called on subscribing.
LanguageSubscription LocalizationTable::OnLanguageChanged(std::function<void()> callback) {
    int id = _registry->nextId++;
    _registry->callbacks.emplace(id, std::move(callback));
    return LanguageSubscription(_registry, id);
}

void LocalizationTable::ReapplyTexts() {
    // Callbacks may subscribe or unsubscribe; walk a snapshot of the ids and
    // skip those gone by the time their turn comes.
    std::vector<int> ids;
    ids.reserve(_registry->callbacks.size());
    for (auto& [id, cb] : _registry->callbacks) ids.push_back(id);
    auto keep = _registry;  // the table may not vanish under us, but be safe
    for (int id : ids) {
        auto it = keep->callbacks.find(id);
        if (it == keep->callbacks.end()) continue;
        // Called through a copy, because a callback that ends its own subscription erases the
        // stored function while it is still running.
        auto cb = it->second;
        if (cb) cb();
    }
}

namespace Localization {
LocalizationTable& Table() {
    // Built on the first call, so code that runs during static initialisation can already use it.
    static LocalizationTable table;
    return table;
}
}  // namespace Localization

}  // namespace lh
