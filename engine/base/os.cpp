/*
 * Converts between calendar dates and 100 ns ticks, works out the device language, opens links in
 * a separate process and gives the game its current OsServices object. Callers reach that object
 * through Os(), which returns what SetOs installed or else a built-in SystemOs. SystemOs and
 * FakeOs share one link check, so both accept the same links. In SystemOs a link then goes through
 * the program lookup and the double fork, and a failure at any stage logs an error and returns
 * false.
 */
#include "engine/base/os.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

#include "engine/base/log.h"

namespace lh {

// ---- calendar ----

namespace {
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
// Days since 0001-01-01 of a proleptic Gregorian date (shifted-March year,
// so the leap day falls at the end of each year).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February belong to the year before in this March-based count, so 0001-01-01 is
    // handled as month 10 of year 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // The fraction gives the days before a month counted from March: 0, 31, 61, 92 for March to
    // June. For 0001-01-01 it gives 306, which the final - 306 turns into day 0.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // 0000-03-01 is day -306 from 0001-01-01
}
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365, so the last day of a leap year does not
    // spill into the next one. The last day of an era, 146096, becomes 145999 and gives year 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}
}  // namespace

// The order of the tests matters: the month is checked before DaysInMonth uses it as a table
// index. Second 60 is refused, so LocalNowTicks caps it beforehand.
bool IsValidDateTime(const DateTime& dt) {
    return dt.Year >= 1 && dt.Year <= 9999 && dt.Month >= 1 && dt.Month <= 12 && dt.Day >= 1 &&
           dt.Day <= DaysInMonth(dt.Year, dt.Month) && dt.Hour >= 0 && dt.Hour < 24 && dt.Minute >= 0 &&
           dt.Minute < 60 && dt.Second >= 0 && dt.Second < 60 && dt.SubSecondTicks >= 0 &&
           dt.SubSecondTicks < TicksPerSecond;
}

int64_t TicksFromDateTime(const DateTime& dt) {
    if (!IsValidDateTime(dt)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Invalid date and time %d-%d-%d %d:%d:%d", dt.Year, dt.Month, dt.Day,
                      dt.Hour, dt.Minute, dt.Second);
        Debug::LogError(buf);
        // 0 is also the correct result for 0001-01-01 00:00:00, so the value alone does not tell a
        // caller that the date was invalid.
        return 0;
    }
    const int64_t days = DaysFromCivil(dt.Year, dt.Month, dt.Day);
    const int64_t seconds = dt.Hour * 3600 + dt.Minute * 60 + dt.Second;
    return days * TicksPerDay + seconds * TicksPerSecond + dt.SubSecondTicks;
}

DateTime DateTimeFromTicks(int64_t ticks) {
    DateTime dt;
    if (ticks < 0 || ticks > MaxTicks) {
        Debug::LogError("Ticks out of range: " + std::to_string(ticks));
        return dt;
    }
    CivilFromDays(ticks / TicksPerDay, dt.Year, dt.Month, dt.Day);
    int64_t rest = ticks % TicksPerDay;
    dt.SubSecondTicks = static_cast<int>(rest % TicksPerSecond);
    int64_t seconds = rest / TicksPerSecond;
    dt.Hour = static_cast<int>(seconds / 3600);
    dt.Minute = static_cast<int>(seconds / 60 % 60);
    dt.Second = static_cast<int>(seconds % 60);
    return dt;
}

std::string FormatIso8601(const DateTime& dt) {
    char buf[48];
    // The division cuts and does not round: 1'239'999 ticks print as .123.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", dt.Year, dt.Month, dt.Day, dt.Hour,
                  dt.Minute, dt.Second, dt.SubSecondTicks / 10'000);
    return buf;
}

// ---- device language ----

std::string LanguageNameFromLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        // Stops at the first separator, so region and encoding play no part: "PT-BR" is looked up
        // as "pt".
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        code += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"},  {"fr", "French"},   {"de", "German"},    {"es", "Spanish"},   {"nl", "Dutch"},
        {"it", "Italian"},  {"pt", "Portuguese"}, {"ru", "Russian"}, {"pl", "Polish"},    {"tr", "Turkish"},
        {"ja", "Japanese"}, {"ko", "Korean"},   {"zh", "Chinese"},   {"sv", "Swedish"},   {"da", "Danish"},
        {"no", "Norwegian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"}, {"fi", "Finnish"}, {"cs", "Czech"},
        {"hu", "Hungarian"}, {"ro", "Romanian"}, {"el", "Greek"},
    };
    for (auto& [c, name] : names)
        if (code == c) return name;
    return {};
}

std::string DeviceLanguageFromEnvironment(const std::function<const char*(const char*)>& getEnv) {
    auto saysNothing = [](std::string_view v) {
        return v.empty() || v == "C" || v == "POSIX" || v.starts_with("C.");
    };
    // LANGUAGE is a priority list ("de:en"); the first entry we know wins.
    if (const char* list = getEnv("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            std::string_view entry = rest.substr(0, colon);
            if (!saysNothing(entry)) {
                // An unknown entry is passed over, so "xx:de" gives German.
                std::string name = LanguageNameFromLocale(entry);
                if (!name.empty()) return name;
            }
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getEnv(var);
        if (!value || saysNothing(value)) continue;
        std::string name = LanguageNameFromLocale(value);
        // Unlike in the list above, the first variable that says something decides. An unknown
        // code in LC_ALL gives English even when LANG names a known language.
        return name.empty() ? std::string("English") : name;
    }
    return "English";
}

// ---- links ----

bool IsOpenableLink(std::string_view link) {
    if (link.empty()) return false;
    // Runs before the folder test as well, so no accepted link holds a NUL, which would cut the
    // text short once it is passed on as a C string.
    for (unsigned char c : link)
        if (c < 0x20 || c == 0x7f) return false;
    auto hasScheme = [&](std::string_view scheme) {
        if (link.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            char c = link[i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != scheme[i]) return false;
        }
        return true;
    };
    if (hasScheme("http://") || hasScheme("https://") || hasScheme("mailto:")) return true;
    std::error_code ec;
    // With the error code overload, a path that cannot be examined counts as no folder and does
    // not throw.
    return std::filesystem::is_directory(std::filesystem::path(std::string(link)), ec);
}

// ---- base wishes ----

void OsServices::SetFullScreen(bool on) {
    if (on == _fullScreen) return;
    // Stored before the listener runs, so a listener that reads FullScreen() sees the new value,
    // and one that sets the same value again returns at once.
    _fullScreen = on;
    if (_fullScreenListener) _fullScreenListener(on);
}

void OsServices::SetTargetFrameRate(int fps) {
    // -1 asks for the display's own rate.
    if (fps < 1 && fps != -1) {
        Debug::LogError("Target frame rate " + std::to_string(fps) + " refused; keeping " +
                        std::to_string(_targetFrameRate));
        return;
    }
    _targetFrameRate = fps;
}

// ---- the real desktop ----

std::string SystemOs::GetClipboard() {
    // Until SDL video runs, the text lives in _clipboard. It is not copied over when video starts.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return _clipboard;
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string out(text);
    // SDL allocated the text, so it must go back through SDL_free.
    SDL_free(text);
    return out;
}

void SystemOs::SetClipboard(std::string_view text) {
    std::string copy(text);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        _clipboard = std::move(copy);
        return;
    }
    if (SDL_SetClipboardText(copy.c_str()) != 0)
        Debug::LogError(std::string("Clipboard not set: ") + SDL_GetError());
}

namespace {
// The program's full path, looked up before forking (no allocation after).
std::string ResolveProgram(const std::string& command) {
    if (command.empty()) return {};
    // A command with a slash is taken as a path and PATH is not searched.
    if (command.find('/') != std::string::npos) return access(command.c_str(), X_OK) == 0 ? command : std::string();
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (true) {
        size_t colon = rest.find(':');
        std::string candidate(rest.substr(0, colon));
        // An empty PATH entry, as in "/bin::/usr/bin", means the current folder.
        if (candidate.empty()) candidate.push_back('.');
        candidate += '/';
        candidate += command;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

// Starts program with one argument, detached (double fork, so no zombie is
// left), and never through a shell. Reports whether the program started.
bool SpawnDetached(const std::string& program, const std::string& argument, int& error) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = errno;
        return false;
    }
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = fork();
    if (child < 0) {
        error = errno;
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        pid_t grandchild = fork();
        if (grandchild != 0) {
            if (grandchild < 0) {
                int e = errno;
                (void)!write(fds[1], &e, sizeof e);
            }
            // _exit leaves out the exit handlers and stdio flushing, which would otherwise run a
            // second time on state copied from the parent.
            _exit(0);
        }
        // A session of its own separates the opener from our terminal, and reading from /dev/null
        // keeps it off our input.
        setsid();
        int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) {
            dup2(devNull, 0);
            // If descriptor 0 was closed before, open returns 0 itself, and closing it here would
            // undo the redirection.
            if (devNull != 0) close(devNull);
        }
        execv(program.c_str(), argv);
        int e = errno;
        (void)!write(fds[1], &e, sizeof e);
        _exit(127);
    }
    // The parent must drop its own write end, or the read below would never reach end of file and
    // would wait forever.
    close(fds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes on a successful exec; otherwise it carries errno.
    int childError = 0;
    ssize_t got;
    while ((got = read(fds[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    // Zero bytes means the exec succeeded; anything read is the errno of a failed step.
    if (got > 0) {
        error = childError;
        return false;
    }
    return true;
}
}  // namespace

bool SystemOs::OpenUrl(std::string_view link) {
    if (!IsOpenableLink(link)) {
        Debug::LogError("Link refused (only http, https, mailto or an existing folder): " + std::string(link));
        return false;
    }
    std::string argument(link);
    std::error_code ec;
    if (std::filesystem::is_directory(argument, ec)) {
        // An absolute path can never be mistaken for an option of the opener.
        auto absolute = std::filesystem::absolute(argument, ec);
        if (!ec) argument = absolute.string();
    }
    std::string program = ResolveProgram(_openCommand);
    if (program.empty()) {
        Debug::LogError("Cannot open " + argument + ": " + _openCommand + " was not found");
        return false;
    }
    int error = 0;
    if (!SpawnDetached(program, argument, error)) {
        Debug::LogError("Cannot open " + argument + ": " + std::strerror(error));
        return false;
    }
    return true;
}

std::string SystemOs::DeviceLanguage() {
    return DeviceLanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

// This is wall-clock time, so it can jump back when summer time ends or the clock is set.
// Durations should not be measured with it.
int64_t SystemOs::LocalNowTicks() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    time_t seconds = now.tv_sec;
    if (!localtime_r(&seconds, &local)) return 0;
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets; nanoseconds divided by 100
    // give ticks.
    DateTime dt{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                // A leap second reads as the last second of its minute.
                local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(now.tv_nsec / 100)};
    return TicksFromDateTime(dt);
}

std::string MakeRandomGuid() {
    // One device per thread, so threads making GUIDs do not share a generator.
    thread_local std::random_device device;
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 4) {
        uint32_t r = device();
        for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    // The top four bits are replaced and the lower four stay random: 0xAB becomes 0x4B. The next
    // line fixes only the top two bits, so 0xFF becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0f];
    }
    return out;
}

std::string SystemOs::NewGuid() { return MakeRandomGuid(); }

bool SystemOs::IsDevelopmentBuild() const {
#if defined(LH_DEVELOPMENT_BUILD)
    // The macro's value takes precedence over NDEBUG, so it must be defined with a value, such as
    // 0 or 1.
    return LH_DEVELOPMENT_BUILD;
#elif defined(NDEBUG)
    return false;
#else
    return true;
#endif
}

// ---- the fake ----

bool FakeOs::OpenUrl(std::string_view link) {
    // Applies the same check as SystemOs, so tests see the same refusals without a program being
    // started.
    if (!IsOpenableLink(link)) {
        Debug::LogError("Link refused (only http, https, mailto or an existing folder): " + std::string(link));
        return false;
    }
    OpenedLinks.emplace_back(link);
    return true;
}

std::string FakeOs::NewGuid() {
    char buf[40];
    // The counter goes up before printing, so the first GUID ends in 1, and a test can predict
    // each one.
    std::snprintf(buf, sizeof buf, "00000000-0000-4000-8000-%012d", ++GuidsMade);
    return buf;
}

// ---- the accessor ----

namespace {
// Returns a reference to the pointer, so SetOs can assign through it. As a local static it is
// ready even for calls made during static initialisation.
OsServices*& Installed() {
    static OsServices* installed = nullptr;
    return installed;
}
}  // namespace

OsServices& Os() {
    // Lives beside any installed object with its own settings, so a frame rate set on one does not
    // carry over to the other.
    static SystemOs system;
    OsServices* os = Installed();
    return os ? *os : system;
}

void SetOs(OsServices* os) { Installed() = os; }

}  // namespace lh
