/*
 * Turns the command line into an Options value and builds the matching help text. One static table
 * holds the names, descriptions and handlers, so the parser and the help are driven by the same
 * rows. The parser splits an argument into name and value, looks the name up and lets the handler
 * check and store the value. The first failure ends the parse with a message.
 */
#include "program/options.h"

#include <charconv>
#include <cmath>

namespace lh {
namespace {

// A handler stores a value or returns why it cannot; switches get an empty value.
using Handler = bool (*)(Options& o, std::string_view value, std::string& why);

// An empty ValueName in info marks a switch, which the parser runs without a value; any other row
// must be given one.
struct OptionDef {
    OptionInfo info;
    Handler handle;
};

// Accepts the text only if the number uses all of it and fits T: "12" passes, while "12a", " 12",
// "+12" and an empty text fail. For an unsigned T a minus sign fails too.
template <class T>
bool ParseWhole(std::string_view s, T& out) {
    if (s.empty() || s.front() == '+') return false;
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// The whole text is one finite number.
bool ParseNumber(std::string_view s, double& out) {
    // from_chars also reads "inf" and "nan", which isfinite turns away. Without the test of ptr,
    // "1.5s" would pass as 1.5.
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(out);
}

bool NonEmpty(std::string_view value, std::string& why) {
    if (value.empty()) why = "expected a non-empty text";
    return !value.empty();
}

// Built once on first use and never changed, so pointers to its rows stay valid. The order of the
// rows is the order of the help text.
const std::vector<OptionDef>& Table() {
    static const std::vector<OptionDef> table = {
        {{"--data-dir", "DIR", "Keep saves, settings and logs in DIR instead of the usual data folder"},
         [](Options& o, std::string_view v, std::string& why) {
             if (!NonEmpty(v, why)) return false;
             o.DataDir = std::string(v);
             return true;
         }},
        {{"--headless", "", "Run without a window; read driver commands as JSON lines on standard input"},
         [](Options& o, std::string_view, std::string&) { return o.Headless = true; }},
        {{"--screenshot", "FILE", "Save a PNG of the screen to FILE after --advance, then quit"},
         [](Options& o, std::string_view v, std::string& why) {
             if (!NonEmpty(v, why)) return false;
             o.Screenshot = std::string(v);
             return true;
         }},
        {{"--scene", "NAME", "Open the scene NAME instead of the start-up screens"},
         [](Options& o, std::string_view v, std::string& why) {
             if (!NonEmpty(v, why)) return false;
             o.Scene = std::string(v);
             return true;
         }},
        {{"--advance", "SECONDS", "Run SECONDS of game time before handing over (headless or screenshot)"},
         [](Options& o, std::string_view v, std::string& why) {
             double seconds = 0;
             if (!ParseNumber(v, seconds) || seconds < 0) {
                 why = "expected a number of seconds, 0 or more";
                 return false;
             }
             o.Advance = seconds;
             return true;
         }},
        {{"--level", "N", "Make level N the active level of the current profile"},
         [](Options& o, std::string_view v, std::string& why) {
             int level = 0;
             if (!ParseWhole(v, level) || level < 1) {
                 why = "expected a level number, 1 or more";
                 return false;
             }
             o.Level = level;
             return true;
         }},
        {{"--levels", "DIR", "Read level files from DIR first, the packaged ones for any file DIR does not hold"},
         [](Options& o, std::string_view v, std::string& why) {
             if (!NonEmpty(v, why)) return false;
             o.LevelsDir = std::string(v);
             return true;
         }},
        {{"--editor", "", "Turn the level editor on (a release build leaves it out otherwise)"},
         [](Options& o, std::string_view, std::string&) { return o.Editor = true; }},
        {{"--fullscreen", "", "Start in full screen"},
         [](Options& o, std::string_view, std::string&) { return o.Fullscreen = true; }},
        {{"--window", "WxH", "Open a window of W by H pixels (for example 1280x800)"},
         [](Options& o, std::string_view v, std::string& why) {
             // Splits at the first x: "1280x800" gives 1280 and 800, while in "1280x800x2" the
             // second part is "800x2" and fails. The size is stored only after both parts pass the
             // range of 1 to 16384.
             size_t x = v.find_first_of("xX");
             WindowSize size;
             if (x == std::string_view::npos || !ParseWhole(v.substr(0, x), size.Width) ||
                 !ParseWhole(v.substr(x + 1), size.Height) || size.Width < 1 || size.Height < 1 ||
                 size.Width > 16384 || size.Height > 16384) {
                 why = "expected WIDTHxHEIGHT in pixels, such as 1280x800";
                 return false;
             }
             o.Window = size;
             return true;
         }},
        {{"--renderer", "KIND", "Draw with software, opengl, or auto (software where OpenGL has no GPU)"},
         [](Options& o, std::string_view v, std::string& why) {
             if (v != "software" && v != "opengl" && v != "auto") {
                 why = "expected software, opengl or auto";
                 return false;
             }
             o.Renderer = std::string(v);
             return true;
         }},
        {{"--seed", "N", "Seed the shared random generator with N, for repeatable runs"},
         [](Options& o, std::string_view v, std::string& why) {
             uint64_t seed = 0;
             // Parsed as unsigned 64 bits, so -1 and numbers beyond the stated limit are refused
             // instead of wrapping round.
             if (!ParseWhole(v, seed)) {
                 why = "expected a whole number from 0 to 18446744073709551615";
                 return false;
             }
             o.Seed = seed;
             return true;
         }},
        {{"--replay", "FILE", "Play the level replay FILE back (in the window, or headless with --headless)"},
         [](Options& o, std::string_view v, std::string& why) {
             if (!NonEmpty(v, why)) return false;
             o.Replay = std::string(v);
             return true;
         }},
        {{"--reduced-motion", "", "For this run: no screen shake, no card spin, shorter moves"},
         [](Options& o, std::string_view, std::string&) { return o.ReducedMotion = true; }},
        {{"--animation-speed", "X", "For this run: the game's pace (animations and their timers together), 0.5 to 2"},
         [](Options& o, std::string_view v, std::string& why) {
             double x = 0;
             // The range is checked on the double, before narrowing to float. Both ends, 0.5 and
             // 2, are allowed.
             if (!ParseNumber(v, x) || x < 0.5 || x > 2) {
                 why = "expected a number from 0.5 to 2";
                 return false;
             }
             o.AnimationSpeed = static_cast<float>(x);
             return true;
         }},
        {{"--four-colour-suits", "", "For this run: green clubs and blue diamonds"},
         [](Options& o, std::string_view, std::string&) { return o.FourColourSuits = true; }},
        {{"--hint-button", "", "For this run: the relaxed mode's hint button on the table"},
         [](Options& o, std::string_view, std::string&) { return o.HintButton = true; }},
        {{"--language", "NAME", "Start in this language: English, French, German, Spanish, Dutch, Italian or Portuguese"},
         [](Options& o, std::string_view v, std::string& why) {
             static const std::pair<const char*, const char*> names[] = {
                 {"english", "English"}, {"en", "English"},   {"french", "French"},   {"fr", "French"},
                 {"german", "German"},   {"de", "German"},    {"spanish", "Spanish"}, {"es", "Spanish"},
                 {"dutch", "Dutch"},     {"nl", "Dutch"},     {"italian", "Italian"}, {"it", "Italian"},
                 {"portuguese", "Portuguese"}, {"pt", "Portuguese"}, {"ptbr", "Portuguese"},
             };
             std::string lower(v);
             // Lowers ASCII letters only, whatever the locale, so "DE" and "De" both match "de"
             // and store "German".
             for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
             for (auto& [key, name] : names)
                 if (lower == key) {
                     o.Language = name;
                     return true;
                 }
             why = "expected English, French, German, Spanish, Dutch, Italian or Portuguese";
             return false;
         }},
        {{"--demo-services", "", "Use the simulated advertising and purchase services"},
         [](Options& o, std::string_view, std::string&) { return o.DemoServices = true; }},
        {{"--log-server", "URL", "Upload gameplay logs to this server for this run (http://127.0.0.1:8080)"},
         [](Options& o, std::string_view v, std::string& why) {
             // rfind with position 0 can match only at the start, so this is a test of the prefix,
             // in lower case only.
             if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) {
                 why = "expected an http:// or https:// address";
                 return false;
             }
             o.LogServer = std::string(v);
             return true;
         }},
        {{"--help", "", "Print this help and exit"},
         [](Options& o, std::string_view, std::string&) { return o.Help = true; }},
        {{"--version", "", "Print the version and exit"},
         [](Options& o, std::string_view, std::string&) { return o.Version = true; }},
    };
    return table;
}

// Names must match in full, apart from -h, which is taken as --help; a shortened name such as
// "--head" gives null.
const OptionDef* Lookup(std::string_view name) {
    if (name == "-h") name = "--help";
    for (const OptionDef& d : Table())
        if (d.info.Name == name) return &d;
    return nullptr;
}

}  // namespace

const std::vector<OptionInfo>& OptionList() {
    static const std::vector<OptionInfo> list = [] {
        std::vector<OptionInfo> out;
        for (const OptionDef& d : Table()) out.push_back(d.info);
        return out;
    }();
    return list;
}

// Later options overwrite earlier ones, so "--level 3 --level 5" gives level 5. On failure the
// values stored up to then stay in the result, so ok must be checked before they are used. --help
// does not stop the parse: a bad option after it is still an error.
OptionsResult ParseOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    auto fail = [&](std::string text) {
        result.ok = false;
        result.error = std::move(text);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // An empty argument, a lone dash and a plain word are refused here; there are no
        // positional arguments.
        if (arg.size() < 2 || arg[0] != '-') return fail("unexpected argument '" + std::string(arg) + "'");
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only the first equals sign splits, so "--data-dir=a=b" gives the value "a=b". The
        // optional keeps "--scene=", an empty value, apart from "--scene", whose value is the next
        // argument.
        if (size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const OptionDef* def = Lookup(name);
        if (!def) return fail("unknown option '" + std::string(name) + "'");
        // Taken from the table, so that a message about "-h=x" names --help.
        std::string_view optionName = def->info.Name;
        std::string_view value;
        if (def->info.ValueName.empty()) {
            if (inlineValue) return fail("option " + std::string(optionName) + " takes no value");
        } else if (inlineValue) {
            value = *inlineValue;
        } else {
            // "--scene --headless" is a forgotten value, not a scene called "--headless".
            if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
                return fail("option " + std::string(optionName) + " needs a value " + std::string(def->info.ValueName));
            // Moves i onto the value, so the loop does not read it as an option. A single dash is
            // let through: in "--advance -1" the handler gets "-1" and can give its own reason.
            value = args[++i];
        }
        std::string why;
        if (!def->handle(result.Values, value, why))
            return fail("bad value '" + std::string(value) + "' for " + std::string(optionName) + ": " + why);
    }
    return result;
}

OptionsResult ParseOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Skips argv[0], the program name. A null entry becomes an empty text, since a string cannot
    // be built from a null pointer, and is then refused as an unexpected argument.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return ParseOptions(args);
}

std::string OptionsUsage(std::string_view program) {
    size_t width = 0;
    // The extra 1 is the space before the value name: "--seed N" is 6 + 1 + 1 = 8 wide.
    for (const OptionInfo& o : OptionList())
        width = std::max(width, o.Name.size() + (o.ValueName.empty() ? 0 : o.ValueName.size() + 1));
    std::string out = "Usage: " + std::string(program) + " [options]\n\nOptions:\n";
    for (const OptionInfo& o : OptionList()) {
        std::string left(o.Name);
        if (!o.ValueName.empty()) {
            left += ' ';
            left += o.ValueName;
        }
        // Descriptions start two spaces after the widest entry. That entry is 19 wide, so "--seed
        // N", 8 wide, is followed by 19 - 8 + 2 = 13 spaces.
        out += "  " + left + std::string(width - left.size() + 2, ' ') + std::string(o.Description) + "\n";
    }
    out += "\nA value may also be given as --option=value.\n";
    return out;
}

}  // namespace lh
