/*
 * Every log call ends in Write, which sends the line to standard error, to an open log file and to
 * a capture buffer. All functions share the one LogState, where TakeNew also keeps its read
 * position, so whatever shortens the buffer must move that position too.
 */
#include "engine/base/log.h"

#include <cstdio>

namespace lh::Debug {
namespace {
struct LogState {
    std::vector<LogLine> lines;
    size_t taken = 0;
    FILE* file = nullptr;
    bool echo = true;
    ~LogState() {
        if (file) std::fclose(file);
    }
};
LogState& State() {
    static LogState s;
    return s;
}
// A long session must not grow the capture without bound.
constexpr size_t MaxCaptured = 20000;

void Write(LogLevel level, std::string text) {
    auto& s = State();
    const char* prefix = level == LogLevel::Error ? "[error] " : "";
    if (s.echo) std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s%s\n", prefix, text.c_str());
        std::fflush(s.file);
    }
    // At 20000 lines the oldest 10000 go in one erase, so the shifting is paid once per 10000
    // lines and not on each new one.
    if (s.lines.size() >= MaxCaptured) {
        size_t drop = MaxCaptured / 2;
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<long>(drop));
        // The position counts from the front, so it moves back with the erased lines: 15000
        // becomes 5000, and 4000 becomes 0.
        s.taken = s.taken > drop ? s.taken - drop : 0;
    }
    s.lines.push_back({level, std::move(text)});
}
}  // namespace

void Log(std::string_view text) { Write(LogLevel::Info, std::string(text)); }
void LogError(std::string_view text) { Write(LogLevel::Error, std::string(text)); }
void LogError(std::string_view text, const std::exception& inner) {
    std::string t(text);
    t += ": ";
    t += inner.what();
    Write(LogLevel::Error, std::move(t));
}

const std::vector<LogLine>& Captured() { return State().lines; }
void ClearCaptured() {
    State().lines.clear();
    State().taken = 0;
}
std::vector<LogLine> TakeNew() {
    auto& s = State();
    std::vector<LogLine> out(s.lines.begin() + static_cast<long>(s.taken), s.lines.end());
    s.taken = s.lines.size();
    return out;
}
bool HasLine(std::string_view fragment, LogLevel level) {
    for (auto& l : State().lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}
bool HasLine(std::string_view fragment) {
    for (auto& l : State().lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}
// Counts only errors still in the buffer, so trimming or clearing lowers the result.
int ErrorCount() {
    int n = 0;
    for (auto& l : State().lines) n += l.level == LogLevel::Error;
    return n;
}
void SetLogFile(const std::string& path) {
    auto& s = State();
    if (s.file) std::fclose(s.file);
    // A failed open leaves file null, and Write then skips the file.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}
void SetEchoToStderr(bool on) { State().echo = on; }

}  // namespace lh::Debug
