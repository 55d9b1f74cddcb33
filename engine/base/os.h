#pragma once
// Operating-system services behind one small interface, so that tests can
// install a recording fake: clipboard, opening links and folders, window
// wishes (full screen, frame rate, background running), the device language,
// the local clock as ticks, new GUIDs and the development-build flag.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

// A civil date and time; SubSecondTicks counts 100 ns units (0..9'999'999).
struct DateTime {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int SubSecondTicks = 0;
    bool operator==(const DateTime&) const = default;
};

constexpr int64_t TicksPerSecond = 10'000'000;
constexpr int64_t TicksPerDay = TicksPerSecond * 86'400;
// 9999-12-31 23:59:59.9999999, the last tick a date can hold.
constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

bool IsValidDateTime(const DateTime& dt);
// Ticks of 100 ns since 0001-01-01 00:00:00 (the proleptic Gregorian calendar).
// An invalid date logs an error and gives 0.
int64_t TicksFromDateTime(const DateTime& dt);
// Ticks out of range log an error and give 0001-01-01.
DateTime DateTimeFromTicks(int64_t ticks);
// "2024-05-01T13:45:12.123" (local time, milliseconds).
std::string FormatIso8601(const DateTime& dt);

// "de_DE.UTF-8", "fr", "pt-BR" -> "German", "French", "Portuguese";
// "" when the code is not one we know.
std::string LanguageNameFromLocale(std::string_view locale);
// LANGUAGE (first of its list), LC_ALL, LC_MESSAGES, LANG, in that order;
// "C" and "POSIX" say nothing. Falls back to "English".
std::string DeviceLanguageFromEnvironment(const std::function<const char*(const char*)>& getEnv);

// Links we hand to the system: http, https and mailto, or a folder that exists.
bool IsOpenableLink(std::string_view link);

struct OsServices {
    virtual ~OsServices() = default;

    virtual std::string GetClipboard() = 0;
    virtual void SetClipboard(std::string_view text) = 0;
    // Opens with the desktop's handler; false (and a log line) when refused.
    virtual bool OpenUrl(std::string_view link) = 0;

    // The window back end reads these wishes and is told when full screen changes.
    virtual bool FullScreen() const { return _fullScreen; }
    virtual void SetFullScreen(bool on);
    void SetFullScreenListener(std::function<void(bool)> listener) { _fullScreenListener = std::move(listener); }
    virtual int TargetFrameRate() const { return _targetFrameRate; }
    virtual void SetTargetFrameRate(int fps);
    virtual bool RunInBackground() const { return _runInBackground; }
    virtual void SetRunInBackground(bool on) { _runInBackground = on; }

    virtual std::string DeviceLanguage() = 0;
    virtual int64_t LocalNowTicks() = 0;
    DateTime LocalNow() { return DateTimeFromTicks(LocalNowTicks()); }
    virtual std::string NewGuid() = 0;
    virtual bool IsDevelopmentBuild() const = 0;

protected:
    bool _fullScreen = false;
    int _targetFrameRate = 60;
    bool _runInBackground = true;
    std::function<void(bool)> _fullScreenListener;
};

// The real desktop.
class SystemOs : public OsServices {
public:
    std::string GetClipboard() override;
    void SetClipboard(std::string_view text) override;
    bool OpenUrl(std::string_view link) override;
    std::string DeviceLanguage() override;
    int64_t LocalNowTicks() override;
    std::string NewGuid() override;
    bool IsDevelopmentBuild() const override;
    // The program that opens links ("xdg-open"); tests point it at a harmless one.
    void SetOpenCommand(std::string command) { _openCommand = std::move(command); }

private:
    std::string _clipboard;  // used while SDL video is not running
    std::string _openCommand = "xdg-open";
};

// Records what the game asked for; answers with what the test set.
class FakeOs : public OsServices {
public:
    std::string GetClipboard() override { return Clipboard; }
    void SetClipboard(std::string_view text) override { Clipboard = std::string(text); }
    bool OpenUrl(std::string_view link) override;
    std::string DeviceLanguage() override { return Language; }
    int64_t LocalNowTicks() override { return NowTicks; }
    std::string NewGuid() override;  // 00000000-0000-4000-8000-000000000001, ...002, ...
    bool IsDevelopmentBuild() const override { return DevelopmentBuild; }

    std::string Clipboard;
    std::vector<std::string> OpenedLinks;  // accepted links, in order
    std::string Language = "English";
    int64_t NowTicks = 630'822'816'000'000'000;  // 2000-01-01 00:00:00
    bool DevelopmentBuild = false;
    int GuidsMade = 0;
};

// A version-4 GUID from the system's random device, "8-4-4-4-12" lower-case hex.
std::string MakeRandomGuid();

// The services the game uses. SetOs(nullptr) goes back to the real ones; the
// installed object is not owned and must outlive its use.
OsServices& Os();
void SetOs(OsServices* os);

}  // namespace lh
