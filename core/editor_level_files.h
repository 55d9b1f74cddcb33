#pragma once
// The level editor's own files: levels in the data folder's "levels/" (stem + suffix + ".txt",
// stem + ".cfg.txt") and presets in its "presets/" ("05.txt", "22.txt"). Every name is built here
// from a number and a known suffix, so nothing read from the folder ever becomes part of a path.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/card_types.h"

namespace lh {

// The highest level number the editor lists or writes (the stem stays three digits).
inline constexpr int kMaxEditorLevel = 999;
// The highest preset number a preset file name may carry.
inline constexpr int kMaxPresetNumber = 9999;

std::string EditorLevelsFolder();
std::string EditorPresetsFolder();
// A round's layout file, or nullopt for a level or suffix outside the known ones.
std::optional<std::string> EditorRoundPath(int level, std::string_view subLevel);
std::optional<std::string> EditorConfigPath(int level);
bool EditorRoundExists(int level, std::string_view subLevel);

// The number a file name stands for: "007.txt" gives 7; sub-level files ("007b.txt"),
// configurations ("007.cfg.txt"), links, names that are not whole numbers or are too long to be
// one give nothing.
std::optional<int> LevelNumberOfFileName(std::string_view fileName, int maxNumber = kMaxEditorLevel);
// The first rounds in the levels folder, in listing order; each skipped name is logged.
std::vector<int> ListEditorLevels();

// "05" for 5, "22" for 22.
std::string PresetName(int preset);
std::optional<std::string> PresetPath(int preset);
// Preset numbers in the presets folder, in listing order; other names are logged and skipped.
std::vector<int> ListPresets();

// Writes the configuration and one round, as the editor's save does; false (with an error line)
// when a file cannot be written.
bool WriteEditorRound(const CardBoardConfig& config, int level, std::string_view subLevel, const CardBoardSave& round);
bool WritePreset(int preset, const CardBoardSave& layout);
std::optional<CardBoardSave> ReadPreset(int preset);

}  // namespace lh
