/*
 * Keeps typed settings in one in-memory store backed by a JSON file in the data folder. Reads and
 * writes go through Loaded, which reads the file on first use and again when the data folder
 * changes. A setter that changes something rewrites the whole file at once, while getters fall
 * back to the caller's default when the key is absent or holds another type. A file that cannot be
 * read or parsed is renamed out of the way and the store starts empty.
 */
#include "engine/base/settings.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/base/record.h"

namespace lh {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* FileName = "settings.json";

// One map serves the three types, so a key has a single type at a time. std::less<> lets find take
// a string_view without building a string.
struct Store {
    std::map<std::string, Setting, std::less<>> entries;
    bool loaded = false;
    std::string loadedFrom;
};

Store& TheStore() {
    static Store s;
    return s;
}

// Reads the file if the store has not seen the current data folder yet.
Store& Loaded() {
    // Load must use TheStore directly, since calling back into this function before the flags are
    // set would recurse.
    Store& s = TheStore();
    if (!s.loaded || s.loadedFrom != Files::DataDir()) Settings::Load();
    return s;
}

double ShortestFloat(float f) {
    std::string text = FloatToText(f);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

// Local time as eight date digits, a dash and six time digits, which sorts by age and suits a file
// name.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

void MoveAside(const std::string& path, const std::string& why) {
    std::string aside = path + ".corrupt-" + Timestamp();
    // Two files set aside within the same second would share a name, so later ones get "-2", "-3"
    // and so on until a free name is found.
    for (int n = 2; Files::Exists(aside); ++n) aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    FileResult moved = Files::Move(path, aside);
    if (moved.ok)
        Debug::LogError("Settings file " + path + " is unreadable (" + why + "); moved it to " + aside +
                        " and starting with default settings");
    else
        Debug::LogError("Settings file " + path + " is unreadable (" + why + ") and could not be moved aside (" +
                        moved.error + "); starting with default settings");
}

// Fills entries from the file's text; false with a reason when the text is not
// a settings file at all. A single bad value is left out with one error line
// naming its key, and the other settings are kept.
bool Parse(const std::string& text, std::map<std::string, Setting, std::less<>>& entries, std::string& why) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        why = "not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        why = "not a JSON object";
        return false;
    }
    auto skip = [](const std::string& what) { Debug::LogError("Settings file: " + what + "; left at its default"); };
    // A missing section is normal and passes silently. The sections share entries, so a key found
    // in several keeps the last one read: strings win over floats, and floats over ints.
    auto section = [&](const char* name, auto&& take) {
        auto it = root.find(name);
        if (it == root.end()) return;
        if (!it->is_object()) {
            skip(std::string("\"") + name + "\" is not an object");
            return;
        }
        for (auto& [key, value] : it->items()) {
            Setting s;
            s.Key = key;
            if (take(value, s))
                entries[key] = std::move(s);
            else
                skip(std::string("\"") + name + "\" holds a bad value for \"" + key + "\"");
        }
    };
    section("ints", [](const Json& v, Setting& s) {
        double d;
        // The unsigned test has to come first because is_number_integer is also true for unsigned
        // values. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range
        // check below.
        if (v.is_number_unsigned())
            d = static_cast<double>(v.get<uint64_t>());
        else if (v.is_number_integer())
            d = static_cast<double>(v.get<int64_t>());
        else if (v.is_number_float())
            d = v.get<double>();  // a whole number written as 3.0 is fine
        else
            return false;
        // Checked before the cast, as converting an out-of-range double to int is undefined. 3.0
        // is stored as 3, whereas 3.5 and 1e10 are refused.
        if (d != std::trunc(d) || d < INT_MIN || d > INT_MAX) return false;
        s.Type = SettingType::Int;
        s.IntValue = static_cast<int>(d);
        return true;
    });
    section("floats", [](const Json& v, Setting& s) {
        if (!v.is_number()) return false;
        double d = v.get<double>();
        // The limit is tested while the value is still a double: 1e39 is finite there but does not
        // fit a float.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        s.Type = SettingType::Float;
        s.FloatValue = static_cast<float>(d);
        return true;
    });
    section("strings", [](const Json& v, Setting& s) {
        if (!v.is_string()) return false;
        s.Type = SettingType::String;
        s.StringValue = v.get<std::string>();
        return true;
    });
    return true;
}

// Compares type and value but not the key, which Put has already matched. Floats are compared by
// their bits, so a change from 0.0 to -0.0 counts as a change and is saved.
bool SameValue(const Setting& a, const Setting& b) {
    if (a.Type != b.Type) return false;
    switch (a.Type) {
        case SettingType::Int: return a.IntValue == b.IntValue;
        case SettingType::Float: return std::memcmp(&a.FloatValue, &b.FloatValue, sizeof(float)) == 0;
        case SettingType::String: return a.StringValue == b.StringValue;
    }
    return false;
}

// Setting an equal value again returns before the file is touched. A value of another type
// replaces the old entry, so SetString on an int key makes GetInt return its default afterwards.
void Put(Setting s) {
    Store& store = Loaded();
    auto it = store.entries.find(s.Key);
    if (it != store.entries.end() && SameValue(it->second, s)) return;
    // Copied first because the move on the next line empties s.Key.
    std::string key = s.Key;
    store.entries[key] = std::move(s);
    Settings::Save();
}

// The pointer refers into the store, so use it before anything that erases the entry or reloads;
// the getters copy the value out straight away.
const Setting* Get(std::string_view key, SettingType type) {
    Store& store = Loaded();
    auto it = store.entries.find(key);
    if (it == store.entries.end() || it->second.Type != type) return nullptr;
    return &it->second;
}

}  // namespace

namespace Settings {

std::string FilePath() { return Files::Join(Files::DataDir(), FileName); }

void Load() {
    Store& s = TheStore();
    s.entries.clear();
    // Marked as loaded before the file is read, so a missing or unreadable file leaves an empty
    // store for this folder instead of another attempt on every access.
    s.loaded = true;
    s.loadedFrom = Files::DataDir();
    std::string path = FilePath();
    if (!Files::Exists(path)) return;
    std::string error;
    std::optional<std::string> text = Files::ReadText(path, &error);
    if (!text) {
        MoveAside(path, error);
        return;
    }
    // Parsed into a separate map that replaces the store's entries only once Parse succeeds.
    std::map<std::string, Setting, std::less<>> entries;
    std::string why;
    if (!Parse(*text, entries, why)) {
        MoveAside(path, why);
        return;
    }
    s.entries = std::move(entries);
}

FileResult Save() {
    // After a change of data folder this reads the new folder's file first, so the text written
    // belongs to the folder that FilePath names.
    Loaded();
    FileResult r = Files::WriteText(FilePath(), ToJsonText());
    if (!r.ok) Debug::LogError("Cannot save settings: " + r.error);
    return r;
}

int GetInt(std::string_view key, int defaultValue) {
    const Setting* s = Get(key, SettingType::Int);
    return s ? s->IntValue : defaultValue;
}

float GetFloat(std::string_view key, float defaultValue) {
    const Setting* s = Get(key, SettingType::Float);
    return s ? s->FloatValue : defaultValue;
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
    const Setting* s = Get(key, SettingType::String);
    return s ? s->StringValue : std::string(defaultValue);
}

void SetInt(std::string_view key, int value) {
    Setting s;
    s.Key = key;
    s.Type = SettingType::Int;
    s.IntValue = value;
    Put(std::move(s));
}

void SetFloat(std::string_view key, float value) {
    // JSON has no number for NaN or infinity, so such a value is refused here and the stored one
    // stays.
    if (!std::isfinite(value)) {
        Debug::LogError("Setting \"" + std::string(key) + "\" is not a finite number; kept the old value");
        return;
    }
    Setting s;
    s.Key = key;
    s.Type = SettingType::Float;
    s.FloatValue = value;
    Put(std::move(s));
}

void SetString(std::string_view key, std::string_view value) {
    Setting s;
    s.Key = key;
    s.Type = SettingType::String;
    s.StringValue = value;
    Put(std::move(s));
}

bool HasKey(std::string_view key) {
    Store& store = Loaded();
    return store.entries.find(key) != store.entries.end();
}

void DeleteKey(std::string_view key) {
    Store& store = Loaded();
    auto it = store.entries.find(key);
    if (it == store.entries.end()) return;
    store.entries.erase(it);
    Save();
}

void DeleteAll() {
    Store& store = Loaded();
    // Remembered before clearing, so that an already empty store causes no write.
    bool had = !store.entries.empty();
    store.entries.clear();
    if (had) Save();
}

// Returns copies in key order, which later changes to the store do not affect.
std::vector<Setting> All() {
    std::vector<Setting> out;
    for (auto& [key, s] : Loaded().entries) out.push_back(s);
    return out;
}

std::string ToJsonText() {
    // The three sections are written even when empty, so an empty store gives
    // {"ints":{},"floats":{},"strings":{}}. Within a section, keys follow the map's sorted order.
    Json ints = Json::object(), floats = Json::object(), strings = Json::object();
    for (auto& [key, s] : Loaded().entries) {
        switch (s.Type) {
            case SettingType::Int: ints[key] = s.IntValue; break;
            case SettingType::Float: floats[key] = ShortestFloat(s.FloatValue); break;
            case SettingType::String: strings[key] = s.StringValue; break;
        }
    }
    Json root = Json::object();
    root["ints"] = std::move(ints);
    root["floats"] = std::move(floats);
    root["strings"] = std::move(strings);
    // Indent -1 puts everything on one line. With the replace handler, invalid UTF-8 in a key or
    // string becomes the replacement character, where the default handler would throw.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Settings

}  // namespace lh
