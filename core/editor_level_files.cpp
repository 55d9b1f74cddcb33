/*
 * Maps level and preset numbers to files under the data folder, lists the numbers found there, and
 * writes and reads the records as JSON. Numbers and round suffixes are checked before a path is
 * built, so a bad one yields no path and the operation stops there. Listing goes the other way,
 * turning file names back into numbers through the same upper limits. Failures come back as false
 * or an empty optional, and the log tells why a file could not be written, read or parsed.
 */
#include "core/editor_level_files.h"

#include <algorithm>
#include <charconv>
#include <sys/stat.h>

#include "core/level_files.h"
#include "engine/base/files.h"
#include "engine/base/log.h"

namespace lh {

namespace {

bool KnownSuffix(std::string_view subLevel) {
    return std::find(std::begin(kRoundSuffixes), std::end(kRoundSuffixes), subLevel) != std::end(kRoundSuffixes);
}

// Only plain files count: a link could point anywhere on the machine.
bool PlainFile(const std::string& path) {
    // lstat describes a link itself instead of following it, so a link fails the S_ISREG test even
    // when its target is a regular file. A missing path fails too.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<int> WholeNumber(std::string_view text, int maxNumber) {
    // Six digits give at most 999999, which fits an int, so the conversion below cannot overflow.
    if (text.empty() || text.size() > 6) return std::nullopt;
    // Signs, spaces and letters are refused here, as from_chars alone would accept a leading minus
    // or stop quietly at the first letter. Leading zeros pass: "007" gives 7.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || value < 1 || value > maxNumber) return std::nullopt;
    return value;
}

bool WriteRecord(const std::string& path, const std::string& json) {
    // Empty text counts as a failure, so an existing file is not overwritten with nothing.
    if (json.empty()) return false;
    FileResult r = Files::WriteText(path, json);
    if (!r) Debug::LogError("Level editor: " + path + " could not be written: " + r.error);
    return static_cast<bool>(r);
}

}  // namespace

std::string EditorLevelsFolder() { return Files::Join(Files::DataDir(), "levels"); }
std::string EditorPresetsFolder() { return Files::Join(Files::DataDir(), "presets"); }

std::optional<std::string> EditorRoundPath(int level, std::string_view subLevel) {
    if (level < 1 || level > kMaxEditorLevel || !KnownSuffix(subLevel)) return std::nullopt;
    return Files::Join(EditorLevelsFolder(), LevelName(level) + std::string(subLevel) + ".txt");
}

std::optional<std::string> EditorConfigPath(int level) {
    if (level < 1 || level > kMaxEditorLevel) return std::nullopt;
    return Files::Join(EditorLevelsFolder(), LevelName(level) + ".cfg.txt");
}

bool EditorRoundExists(int level, std::string_view subLevel) {
    std::optional<std::string> path = EditorRoundPath(level, subLevel);
    return path && PlainFile(*path);
}

// "12.txt" gives 12, while "12b.txt" and "12.cfg.txt" give nothing, because "12b" and "12.cfg" are
// not all digits. Extra rounds and configurations therefore stay out of the level list.
std::optional<int> LevelNumberOfFileName(std::string_view fileName, int maxNumber) {
    constexpr std::string_view ext = ".txt";
    if (fileName.size() <= ext.size() || fileName.substr(fileName.size() - ext.size()) != ext) return std::nullopt;
    return WholeNumber(fileName.substr(0, fileName.size() - ext.size()), maxNumber);
}

namespace {
// The numbers keep the order in which Files::List returns the names; nothing is sorted here.
std::vector<int> ListNumbered(const std::string& folder, int maxNumber, const char* what) {
    Files::CreateFolder(folder);
    Debug::Log(folder);
    std::vector<int> out;
    for (const std::string& name : Files::List(folder, "*.txt")) {
        std::optional<int> n = LevelNumberOfFileName(name, maxNumber);
        // The number is tested first, so a name without one costs no file lookup, and plain being
        // true guarantees that n holds a value below.
        bool plain = n && PlainFile(Files::Join(folder, name));
        // A hostile name is only ever one short line of the log: cut, and without control bytes.
        std::string shown = name.size() > 80 ? name.substr(0, 80) + "..." : name;
        // The cast matters where char is signed: bytes from 0x80 up would compare as negative and
        // turn into question marks.
        for (char& ch : shown)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
        Debug::Log(shown);
        if (!plain) {
            Debug::Log(std::string("Level editor: ") + what + " file \"" + shown + "\" is not listed");
            continue;
        }
        out.push_back(*n);
    }
    return out;
}
}  // namespace

std::vector<int> ListEditorLevels() { return ListNumbered(EditorLevelsFolder(), kMaxEditorLevel, "level"); }

// Pads to two digits: 7 gives "07", 12 gives "12".
std::string PresetName(int preset) { return (preset <= 9 ? "0" : "") + std::to_string(preset); }

std::optional<std::string> PresetPath(int preset) {
    if (preset < 1 || preset > kMaxPresetNumber) return std::nullopt;
    return Files::Join(EditorPresetsFolder(), PresetName(preset) + ".txt");
}

std::vector<int> ListPresets() { return ListNumbered(EditorPresetsFolder(), kMaxPresetNumber, "preset"); }

bool WriteEditorRound(const CardBoardConfig& config, int level, std::string_view subLevel, const CardBoardSave& round) {
    std::optional<std::string> roundPath = EditorRoundPath(level, subLevel);
    std::optional<std::string> configPath = EditorConfigPath(level);
    if (!roundPath || !configPath) {
        Debug::LogError("Level editor: level " + std::to_string(level) + std::string(subLevel) + " cannot be saved");
        return false;
    }
    if (FileResult r = Files::CreateFolder(EditorLevelsFolder()); !r) {
        Debug::LogError("Level editor: the levels folder cannot be made: " + r.error);
        return false;
    }
    // Fields is not a const method, so the records are turned into JSON from copies and the
    // caller's stay untouched.
    CardBoardConfig c = config;
    CardBoardSave s = round;
    bool ok = WriteRecord(*configPath, ToJson(c));
    // The round is written even if the configuration failed, since ok is tested last; the result
    // is true when both writes succeeded.
    return WriteRecord(*roundPath, ToJson(s)) && ok;
}

bool WritePreset(int preset, const CardBoardSave& layout) {
    std::optional<std::string> path = PresetPath(preset);
    if (!path) return false;
    Files::CreateFolder(EditorPresetsFolder());
    CardBoardSave s = layout;
    return WriteRecord(*path, ToJson(s));
}

std::optional<CardBoardSave> ReadPreset(int preset) {
    std::optional<std::string> path = PresetPath(preset);
    if (!path || !PlainFile(*path)) return std::nullopt;
    std::string error;
    std::optional<std::string> text = Files::ReadText(*path, &error);
    if (!text) {
        Debug::LogError("Level editor: preset " + PresetName(preset) + " cannot be read: " + error);
        return std::nullopt;
    }
    // Parsing fills a local record, so a file that fails halfway never hands a partly read layout
    // to the caller.
    CardBoardSave save;
    JsonResult r = FromJson(*text, save);
    if (!r.ok) {
        Debug::LogError("Level editor: preset " + PresetName(preset) + " is not valid: " + r.error);
        return std::nullopt;
    }
    return save;
}

}  // namespace lh
