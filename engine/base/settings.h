#pragma once
// The key-value settings store: integers, floats and strings by key, kept in
// "settings.json" in the data folder.
//
// Every change is written through at once with the safe whole-file write, so
// nothing set is lost when the game ends without warning; setting a key to the
// value it already has writes nothing. The store follows the data folder: it
// is read on first use and again whenever the data folder has changed.
// Asking for a key with the wrong type gives the default. A settings file that
// cannot be read is moved aside (settings.json.corrupt-YYYYMMDD-HHMMSS) with an
// error line, and the game goes on with defaults. One bad value in a good file
// (1.5 among the ints, 1e300 among the floats) is left out with an error line
// naming its key; the other settings are kept. A whole number written as 3.0
// counts as an int.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"

namespace lh {

enum class SettingType { Int, Float, String };

struct Setting {
    std::string Key;
    SettingType Type = SettingType::Int;
    int IntValue = 0;
    float FloatValue = 0;
    std::string StringValue;
};

namespace Settings {

int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
// A key holds one type; setting another type replaces it.
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();

// Writes the file now (changes are already written through; this is for
// callers that want the result). Failures are also logged.
FileResult Save();
// Forgets what is in memory and reads the file of the current data folder.
void Load();
// The file the store lives in.
std::string FilePath();

// Every key in key order, for the driver and the options screen.
std::vector<Setting> All();
// The store as the JSON text of its file:
// {"ints":{"StartCount":3},"floats":{"MusicVolume":0.7},"strings":{"Language":"English"}}
std::string ToJsonText();

}  // namespace Settings

}  // namespace lh
