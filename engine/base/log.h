#pragma once
// The debug log: ordinary lines and error lines. Lines go to standard error,
// to a log file in the data folder once one is set, and to a capture buffer
// that tests and the driver read.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Debug {
void Log(std::string_view text);
void LogError(std::string_view text);
// An error that wraps a caught exception: shown as "message: inner message".
void LogError(std::string_view text, const std::exception& inner);

// Every line logged since start-up or the last ClearCaptured.
const std::vector<LogLine>& Captured();
void ClearCaptured();
// Lines logged since the last call to TakeNew (the driver's "log" command).
std::vector<LogLine> TakeNew();
bool HasLine(std::string_view fragment, LogLevel level);
bool HasLine(std::string_view fragment);
int ErrorCount();

// Where the log file lives; empty closes it.
void SetLogFile(const std::string& path);
// Tests and the headless driver keep standard error quiet.
void SetEchoToStderr(bool on);
}  // namespace Debug

}  // namespace lh
