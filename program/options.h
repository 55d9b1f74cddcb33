#pragma once
// Command-line options. Long options in the usual style, "--name value" or
// "--name=value"; --help lists them all. A new option is one line in the
// table in options.cpp plus a field here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

struct WindowSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct Options {
    std::optional<std::string> DataDir;
    bool Headless = false;
    std::optional<std::string> Screenshot;
    std::optional<std::string> Scene;
    std::optional<double> Advance;  // seconds of game time
    std::optional<int> Level;
    std::optional<std::string> LevelsDir;  // level files read before the packaged ones
    bool Fullscreen = false;
    bool Editor = false;
    std::optional<WindowSize> Window;
    std::string Renderer = "auto";  // "software", "opengl" or "auto"
    std::optional<uint64_t> Seed;
    bool DemoServices = false;
    std::optional<std::string> LogServer;  // the gameplay log server of this run
    std::optional<std::string> Replay;  // a level replay to play back
    // Calm-motion settings for this run only (the stored ones otherwise).
    bool ReducedMotion = false;
    std::optional<float> AnimationSpeed;
    bool FourColourSuits = false;
    bool HintButton = false;
    std::optional<std::string> Language;  // one of the sheet's language names, checked against the sheet at start
    bool Help = false;
    bool Version = false;
};

struct OptionsResult {
    bool ok = true;
    Options Values;
    std::string error;  // "unknown option '--colour'"; main prints it with the usage and exits 2
    explicit operator bool() const { return ok; }
};

struct OptionInfo {
    std::string_view Name;         // "--level"
    std::string_view ValueName;    // "N", or "" for a switch
    std::string_view Description;  // one line
};

// argv[0] is the program and is skipped.
OptionsResult ParseOptions(int argc, const char* const* argv);
// Arguments without the program name.
OptionsResult ParseOptions(const std::vector<std::string>& args);
// The --help text.
std::string OptionsUsage(std::string_view program = "lantern-hollow");
const std::vector<OptionInfo>& OptionList();

}  // namespace lh
