#pragma once
// Analytics custom events, kept on this machine: one JSON line per event in
// "analytics.jsonl" of the folder the game names. There is no vendor.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class AnalyticsValue {
public:
    enum class Kind { Text, Integer, Real };
    AnalyticsValue(const char* text) : _kind(Kind::Text), _text(text ? text : "") {}
    AnalyticsValue(std::string text) : _kind(Kind::Text), _text(std::move(text)) {}
    AnalyticsValue(std::string_view text) : _kind(Kind::Text), _text(text) {}
    AnalyticsValue(int v) : _kind(Kind::Integer), _integer(v) {}
    AnalyticsValue(long v) : _kind(Kind::Integer), _integer(v) {}
    AnalyticsValue(long long v) : _kind(Kind::Integer), _integer(v) {}
    AnalyticsValue(unsigned v) : _kind(Kind::Integer), _integer(v) {}
    AnalyticsValue(unsigned long v) : _kind(Kind::Integer), _integer(static_cast<int64_t>(v)) {}
    AnalyticsValue(unsigned long long v) : _kind(Kind::Integer), _integer(static_cast<int64_t>(v)) {}
    AnalyticsValue(float v);  // kept as the float's shortest text reads, 0.7f stays 0.7
    AnalyticsValue(double v) : _kind(Kind::Real), _real(v) {}

    Kind GetKind() const { return _kind; }
    const std::string& Text() const { return _text; }
    int64_t Integer() const { return _integer; }
    double Real() const { return _real; }

private:
    Kind _kind;
    std::string _text;
    int64_t _integer = 0;
    double _real = 0;
};

struct AnalyticsParam {
    std::string Name;
    AnalyticsValue Value;
};

namespace Analytics {
// Where analytics.jsonl goes; "" stops writing.
void SetFolder(std::string folder);
const std::string& Folder();
void SetEnabled(bool on);
bool Enabled();
// Appends {"event": name, "time": local ISO-8601, "params": {...}}; the
// parameters keep their order. Time comes from Os(), so a fake clock shows.
void CustomEvent(std::string_view name, std::initializer_list<AnalyticsParam> params = {});
void CustomEvent(std::string_view name, const std::vector<AnalyticsParam>& params);
// The line CustomEvent writes, for tests and the driver.
std::string EventLine(std::string_view name, const std::vector<AnalyticsParam>& params, const std::string& time);
}  // namespace Analytics

}  // namespace lh
