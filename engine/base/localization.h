#pragma once
// The localisation table: terms by name, one column per language, read from
// tab-separated sheets. Screens look texts up in the current language and
// subscribe to be told when they should re-apply them.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace lh {

// Splits tab-separated text into rows of cells. Handles \r\n, quoted cells
// ("..." with "" for a quote) holding tabs or line breaks, and the two-char
// sequence \n inside a cell, which becomes a line break. Returns false (and
// leaves rows untouched) when a quoted cell is never closed.
bool ParseTabSeparated(std::string_view text, std::vector<std::vector<std::string>>& rows);

// "{0} of {1}" filled with args. "{{" and "}}" are literal braces; a format
// item may carry ":spec", which is ignored. An index without an argument is
// left as written and reported through missingIndex (the first one) if given.
std::string FormatText(std::string_view pattern, std::span<const std::string> args,
                       int* missingIndex = nullptr);

// Unsubscribes when destroyed. Safe to outlive the table.
class LanguageSubscription {
public:
    LanguageSubscription() = default;
    LanguageSubscription(LanguageSubscription&& other) noexcept;
    LanguageSubscription& operator=(LanguageSubscription&& other) noexcept;
    LanguageSubscription(const LanguageSubscription&) = delete;
    LanguageSubscription& operator=(const LanguageSubscription&) = delete;
    ~LanguageSubscription();
    void Reset();
    bool Active() const;

private:
    friend class LocalizationTable;
    struct Registry;
    LanguageSubscription(std::weak_ptr<Registry> registry, int id);
    std::weak_ptr<Registry> _registry;
    int _id = 0;
};

class LocalizationTable {
public:
    LocalizationTable();
    ~LocalizationTable();

    // Replaces the whole table. Row 0: the term column header, then language
    // names ("English", "French", ...). A malformed sheet keeps the old table.
    bool LoadSheet(std::string_view text);
    bool LoadFile(const std::string& path);
    // Replace mode: terms in the sheet overwrite the cells of the languages
    // it has; new terms and new languages (appended at the end) are added.
    bool ImportSheet(std::string_view text);
    bool ImportFile(const std::string& path);
    void Clear();

    // Unknown names log an error and keep the current language; "" is ignored
    // silently. Fires the change callbacks when the language really changes.
    bool SetCurrentLanguage(std::string_view name);
    const std::string& CurrentLanguage() const { return _current; }
    const std::vector<std::string>& Languages() const { return _languages; }
    // "" when out of range.
    std::string LanguageAt(int index) const;
    bool HasLanguage(std::string_view name) const;

    bool HasTerm(std::string_view term) const;
    std::vector<std::string> Terms() const;
    // The text in the current language; an empty cell falls back to English.
    // A missing term gives its own name and logs one error per name.
    std::string Get(std::string_view term) const;
    std::string GetIn(std::string_view term, std::string_view language) const;
    std::string Format(std::string_view term, std::span<const std::string> args) const;
    std::string Format(std::string_view term, std::initializer_list<std::string> args) const {
        return Format(term, std::span<const std::string>(args.begin(), args.size()));
    }

    // Called on a language change and on ReapplyTexts.
    [[nodiscard]] LanguageSubscription OnLanguageChanged(std::function<void()> callback);
    // Asks every subscribed screen to set its texts again (after an import).
    void ReapplyTexts();

private:
    struct Sheet;
    bool ParseSheet(std::string_view text, Sheet& out) const;
    int LanguageIndex(std::string_view name) const;
    const std::string* Cell(std::string_view term, int language) const;

    std::vector<std::string> _languages;
    // Term name -> one cell per language (may be shorter than _languages).
    std::unordered_map<std::string, std::vector<std::string>> _terms;
    std::string _current;
    mutable std::set<std::string, std::less<>> _reportedMissing;
    std::shared_ptr<LanguageSubscription::Registry> _registry;
};

namespace detail {
std::string ToFormatArg(std::string_view s);
std::string ToFormatArg(long long v);
std::string ToFormatArg(unsigned long long v);
std::string ToFormatArg(double v);
std::string ToFormatArg(float v);
template <class T>
std::string FormatArg(const T& v) {
    if constexpr (std::is_same_v<T, bool>)
        return v ? "True" : "False";
    else if constexpr (std::is_same_v<T, float>)
        return ToFormatArg(v);
    else if constexpr (std::is_floating_point_v<T>)
        return ToFormatArg(static_cast<double>(v));
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
        return ToFormatArg(static_cast<long long>(v));
    else if constexpr (std::is_integral_v<T>)
        return ToFormatArg(static_cast<unsigned long long>(v));
    else
        return ToFormatArg(std::string_view(v));
}
}  // namespace detail

// The game's one table.
namespace Localization {
LocalizationTable& Table();
inline std::string Get(std::string_view term) { return Table().Get(term); }
inline std::string Format(std::string_view term, std::initializer_list<std::string> args) {
    return Table().Format(term, args);
}
// Format("term", 2, "b"): numbers and texts, each turned into text.
template <class... Args>
    requires(sizeof...(Args) > 0)
std::string Format(std::string_view term, const Args&... args) {
    const std::string list[] = {detail::FormatArg(args)...};
    return Table().Format(term, std::span<const std::string>(list, sizeof...(Args)));
}
inline bool SetCurrentLanguage(std::string_view name) { return Table().SetCurrentLanguage(name); }
inline const std::string& CurrentLanguage() { return Table().CurrentLanguage(); }
[[nodiscard]] inline LanguageSubscription OnLanguageChanged(std::function<void()> callback) {
    return Table().OnLanguageChanged(std::move(callback));
}
}  // namespace Localization

}  // namespace lh
