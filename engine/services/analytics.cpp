/*
 * Writes events as single JSON lines appended to a file. CustomEvent checks the shared settings
 * behind S(), lets EventLine build the text from the typed values, then opens, writes and closes
 * the file for that one event. SetFolder has to come first, because events sent while the folder
 * is empty are dropped without an error.
 */
#include "engine/services/analytics.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/base/os.h"

namespace lh {

AnalyticsValue::AnalyticsValue(float v) : _kind(Kind::Real) {
    // Widening 0.7f to double would write 0.699999988079071.
    char buf[32];
    // Takes the shortest text that reads back as the same float and parses it as a double: 0.7f
    // becomes "0.7", then 0.7. If the text step fails, the plain widening stays.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    double widened = v;
    if (ec == std::errc()) std::from_chars(buf, end, widened);
    _real = widened;
}

namespace Analytics {
namespace {
struct State {
    std::string folder;
    bool enabled = true;
    bool reportedFailure = false;  // one error line until writing works again
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SetFolder(std::string folder) {
    S().folder = std::move(folder);
    S().reportedFailure = false;
}
const std::string& Folder() { return S().folder; }
void SetEnabled(bool on) { S().enabled = on; }
bool Enabled() { return S().enabled; }

std::string EventLine(std::string_view name, const std::vector<AnalyticsParam>& params, const std::string& time) {
    nlohmann::ordered_json line;
    line["event"] = std::string(name);
    line["time"] = time;
    // Starts as an object, so an event without parameters writes {} and not null. A repeated name
    // overwrites the earlier value.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const auto& p : params) {
        switch (p.Value.GetKind()) {
        case AnalyticsValue::Kind::Text: fields[p.Name] = p.Value.Text(); break;
        case AnalyticsValue::Kind::Integer: fields[p.Name] = p.Value.Integer(); break;
        case AnalyticsValue::Kind::Real: fields[p.Name] = p.Value.Real(); break;
        }
    }
    line["params"] = std::move(fields);
    // Bad UTF-8 in a player's name must not lose the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void CustomEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
    auto& s = S();
    if (!s.enabled || s.folder.empty()) return;
    std::string text = EventLine(name, params, FormatIso8601(Os().LocalNow()));
    text += '\n';
    auto path = std::filesystem::path(s.folder) / "analytics.jsonl";
    FILE* f = std::fopen(path.c_str(), "ab");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Closing flushes buffered bytes, so its failure counts as a failed write. It stands before ok
    // so that the file is closed even after a short write.
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        if (!s.reportedFailure) Debug::LogError("Analytics event not written to " + path.string());
        s.reportedFailure = true;
        return;
    }
    s.reportedFailure = false;
}

void CustomEvent(std::string_view name, std::initializer_list<AnalyticsParam> params) {
    CustomEvent(name, std::vector<AnalyticsParam>(params));
}

}  // namespace Analytics
}  // namespace lh
