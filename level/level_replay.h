#pragma once
// Replays of level attempts: the level, the seed its randomness came from, a hash of its files as
// they were read, the profile as the attempt found it, and every input with the fixed step it
// arrived at (pointer places in world units, keys by name). Kept in the data folder under
// "replays/level-NNN/": the last 20 attempts of each level and its best win ("best.json").
// A replay file is outside input: anything wrong in it is refused with a message naming what.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/save_data.h"
#include "engine/base/record.h"
#include "engine/scene/input.h"

namespace lh {

struct ReplayInput {
    int Step = 0;   // the attempt's fixed steps before it
    int Frame = 0;  // the attempt's frame it arrived in (1 is the first)
    std::string Kind;  // "move", "button", "key" or "scroll"
    float X = 0, Y = 0;
    int Button = 0;
    bool Down = false;
    std::string Key;
    float Amount = 0;

    void Fields(RecordVisitor& v);
};

// Frames of one length at one time scale, in a row.
struct ReplayFrames {
    float Real = 0;
    float Scale = 1;
    int Count = 0;

    void Fields(RecordVisitor& v);
};

struct LevelReplay {
    static constexpr int FormatVersion = 1;
    int Version = FormatVersion;
    int Level = 0;
    // The shared generator's state as the attempt began, as sixteen hex digits.
    std::string Seed;
    std::string LevelHash;
    PlayerSaveData Profile;
    std::vector<ReplayInput> Inputs;
    // The frames as they ran, so a playback can run the very same ones.
    double FixedRemainder = 0;
    // Calm motion shortens some moves: a playback moves as the attempt did.
    bool ReducedMotion = false;
    std::vector<ReplayFrames> Frames;
    // How the attempt ended: "completed", "failed" or "abandoned".
    std::string Result;
    int Score = 0;
    int Stars = 0;
    AttemptResult Attempt;

    void Fields(RecordVisitor& v);
};

// How many attempts of a level are kept (the best win comes on top).
inline constexpr int KeptAttempts = 20;
// The step limit of a replay: far beyond any level (an hour of play).
inline constexpr int MaxReplayStep = 50 * 3600;
inline constexpr int MaxReplayFrames = 240 * 3600;

// The generator's state as a replay keeps it, and back (none for anything but sixteen hex digits).
std::string SeedText(uint64_t state);
std::optional<uint64_t> ParseSeed(const std::string& text);

ReplayInput ToReplayInput(const AppliedInput& in, int step, int frame);
// False (with why) for an input no player could have made.
bool FromReplayInput(const ReplayInput& in, AppliedInput& out, std::string& why);

// A hash of the level's configuration and rounds as the game reads them now ("" for a level the
// build cannot play).
std::string LevelFilesHash(int level);

// The folder of a level's replays ("replays/level-007" in the data folder), and the top folder.
std::string ReplaysFolder();
std::string LevelReplaysFolder(int level);

// Reads and checks a replay: JSON, its format, its level, its steps in order and in range, every
// input valid, and the level files unchanged. On failure `why` says what is wrong.
bool ReadReplay(const std::string& path, LevelReplay& out, std::string& why);
// Checks a replay read from elsewhere (the same checks but the file's).
bool CheckReplay(const LevelReplay& replay, std::string& why);

// Opens the replays folder with the system's file manager (made first when missing), for the
// options' button; false when it could not be opened.
bool OpenReplaysFolder();

// Writes the attempt as a new file of its level, keeps the newest KeptAttempts, and keeps it as
// "best.json" when it is a win that scores more than the best one. Returns the attempt's path
// ("" when it could not be written; the log says why).
std::string KeepReplay(const LevelReplay& replay);

}  // namespace lh
