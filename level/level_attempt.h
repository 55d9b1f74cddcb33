#pragma once
// One attempt at a level, from the scene's first frame to its end dialog (or to leaving it): it
// seeds the level's randomness, counts the attempt in the profile's statistics once (its start,
// then its end, whatever ends it), records every input for the replay and keeps the replay in the
// data folder. Given a replay before the scene opens, it plays that one back instead: the same
// seed, the same profile, the same inputs at the same fixed steps, and nothing counted or kept.
#include <optional>
#include <string>

#include "app/level_statistics.h"
#include "engine/scene/object.h"
#include "level/level_replay.h"

namespace lh {

class World;

class LevelAttempt : public Behaviour {
public:
    static LevelAttempt* instance;

    // The replay the next level scene plays back (set by StartReplay).
    static std::optional<LevelReplay> PendingReplay;
    // Set while PlayReplayHeadless runs the recorded frames itself and queues the inputs by frame.
    static bool ExactFrames;

    bool PlayingBack() const { return _playback.has_value(); }
    bool Ended() const { return _ended; }
    const std::string& Result() const { return _result; }
    const AttemptResult& Outcome() const { return _outcome; }
    int Stars() const { return _stars; }
    const LevelReplay& Recording() const { return _recording; }
    // The attempt's file once kept ("" before, or when playing back).
    const std::string& KeptAs() const { return _keptAs; }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Begin();
    void End(const std::string& result);
    AttemptResult Measure(bool won) const;

    std::optional<LevelReplay> _playback;
    size_t _next = 0;
    LevelReplay _recording;
    int _step = 0, _playSteps = 0;
    long _startFrame = 0;
    bool _begun = false, _ended = false;
    std::string _result, _keptAs;
    AttemptResult _outcome;
    int _stars = 0;
    int _stockSeen = -1, _stockUsed = 0;
    int _undoSeen = -1, _undos = 0;
    PlayerSaveData _profileBefore;
    bool _profileSwapped = false;
};

LevelAttempt* BuildLevelAttempt(GameObject* root);

// What a replay played to its end gave.
struct ReplayOutcome {
    bool Ok = false;
    std::string Error;  // why it was refused or did not end
    std::string Result;
    int Score = 0;
    int Stars = 0;
    AttemptResult Attempt;
};

// Checks the replay, then plays it back in the world headless, one fixed step per frame, until its
// end dialog; the profile is as it was afterwards, and nothing is counted, kept or saved.
ReplayOutcome PlayReplayHeadless(World& world, const LevelReplay& replay);
// Reads the file and plays it back (a refused file answers with why).
ReplayOutcome PlayReplayFileHeadless(World& world, const std::string& path);
// Makes the next level scene play the replay back (a window watches it); false with why when the
// replay is refused.
bool StartReplay(const LevelReplay& replay, std::string& why);

}  // namespace lh
