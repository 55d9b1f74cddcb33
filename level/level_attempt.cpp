#include "level/level_attempt.h"

#include <algorithm>

#include "app/dialogs.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "app/scene_names.h"
#include "core/card_board.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/motion.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "level/level.h"
#include "level/level_boosters.h"
#include "level/level_end_dialogs.h"

namespace lh {

LevelAttempt* LevelAttempt::instance = nullptr;
std::optional<LevelReplay> LevelAttempt::PendingReplay;
bool LevelAttempt::ExactFrames = false;

namespace {

// The profile a replay borrowed, given back when it ends.
std::optional<PlayerSaveData> g_lentProfile;

Player* CurrentPlayer() {
    Main* m = Main::main();
    return m ? m->Player() : nullptr;
}

void GiveProfileBack() {
    if (!g_lentProfile) return;
    if (Player* p = CurrentPlayer()) p->SaveData = std::move(*g_lentProfile);
    g_lentProfile.reset();
    if (Main* m = Main::main()) m->SavesHeld = false;
}

bool IsOpen(Behaviour* dialog) {
    if (!dialog) return false;
    for (auto& d : Dialogs::Modals())
        if (d.Get() && d->Object() == dialog->Object()) return true;
    return false;
}

}  // namespace

bool StartReplay(const LevelReplay& replay, std::string& why) {
    if (!CheckReplay(replay, why)) return false;
    Player* p = EnsurePlayProfile();
    Main* m = Main::main();
    if (!p || !m) {
        why = "no profile to play it on";
        return false;
    }
    GiveProfileBack();
    g_lentProfile = p->SaveData;
    m->SavesHeld = true;
    p->SaveData = replay.Profile;
    p->SaveData.ActiveLevel = replay.Level;
    if (p->SaveData.UnlockedLevel < replay.Level) p->SaveData.UnlockedLevel = replay.Level;
    LevelAttempt::PendingReplay = replay;
    return true;
}

void LevelAttempt::Awake() {
    instance = this;
    if (PendingReplay) {
        _playback = std::move(PendingReplay);
        PendingReplay.reset();
    }
    // The level's randomness continues from here: the generator's state is the attempt's seed.
    if (_playback)
        if (auto state = ParseSeed(_playback->Seed)) Random::SetState(*state);
    _recording.Seed = SeedText(Random::State());
    // What only shows follows from the same seed, so a replay's waits and flights match too.
    LooksRandom::Seed(Random::State());
    _recording.ReducedMotion = Motion::Reduced();
    _startFrame = Time::FrameCount();
    World& world = Object()->GetWorld();
    if (_playback && ExactFrames) world.SetFixedStepRemainder(_playback->FixedRemainder);
    _recording.FixedRemainder = world.FixedStepRemainder();
    if (Player* p = CurrentPlayer()) _recording.Profile = p->SaveData;
    if (_playback) return;
    // Pointer places matter only for presses, drags and scrolls: a move is kept when one follows.
    Handle<LevelAttempt> self(this);
    auto pendingMove = std::make_shared<std::optional<ReplayInput>>();
    Input::SetObserver([self, pendingMove](const AppliedInput& in) {
        LevelAttempt* a = self.Get();
        if (!a || a->_ended) return;
        auto& inputs = a->_recording.Inputs;
        ReplayInput r = ToReplayInput(in, a->_step, static_cast<int>(Time::FrameCount() - a->_startFrame));
        bool held = Input::GetMouseButton(0) || Input::GetMouseButton(1);
        if (in.K == AppliedInput::Kind::Move && !held) {
            *pendingMove = r;
            return;
        }
        if (in.K == AppliedInput::Kind::Button || in.K == AppliedInput::Kind::Scroll) {
            if (*pendingMove) inputs.push_back(**pendingMove);
            pendingMove->reset();
        }
        // A drag keeps one place per step.
        if (in.K == AppliedInput::Kind::Move && !inputs.empty() && inputs.back().Kind == "move" &&
            inputs.back().Step == r.Step)
            inputs.back() = r;
        else
            inputs.push_back(r);
    });
}

void LevelAttempt::Begin() {
    CardBoard* board = CardBoard::instance;
    _begun = true;
    _recording.Level = board ? board->Level : 0;
    _recording.LevelHash = LevelFilesHash(_recording.Level);
    if (_playback) return;
    if (Player* p = CurrentPlayer()) CountAttemptStart(p->SaveData.LevelStatisticsOf(_recording.Level));
}

AttemptResult LevelAttempt::Measure(bool won) const {
    AttemptResult r;
    r.Won = won;
    r.StockUsed = _stockUsed;
    r.Undos = _undos;
    // Counted in fixed steps, so a replay's time is the attempt's to the step.
    r.Seconds = static_cast<float>(_playSteps) * Time::FixedDeltaTime;
    if (CardBoard* b = CardBoard::instance) {
        r.Score = b->Stats.Score;
        r.MaxCombo = b->Stats.MaxCombo;
        r.Boosters = b->Stats.TotalBoostersUsados;
    }
    return r;
}

void LevelAttempt::End(const std::string& result) {
    _ended = true;
    _result = result;
    _outcome = Measure(result == "completed");
    if (CardBoard* b = CardBoard::instance) _stars = b->Stats.TotalStars;
    Debug::Log("Attempt at level " + std::to_string(_recording.Level) + (_playback ? " (replay): " : ": ") + result +
               ", score " + std::to_string(_outcome.Score));
    if (_playback) return;
    Input::SetObserver({});
    Player* p = CurrentPlayer();
    if (p) CountAttemptEnd(p->SaveData.LevelStatisticsOf(_recording.Level), _outcome);
    _recording.Result = result;
    _recording.Score = _outcome.Score;
    _recording.Stars = _stars;
    _recording.Attempt = _outcome;
    _keptAs = KeepReplay(_recording);
    // Leaving the scene would save too; a finished attempt is kept at once.
    if (result != "abandoned")
        if (Main* m = Main::main()) m->Save();
}

void LevelAttempt::FixedUpdate() {
    CardBoard* board = CardBoard::instance;
    Level* level = Level::instance;
    // A test play from the level editor is the designer's, not an attempt of the player's.
    if (!board || !level || CardBoard::TestingFromEditor) return;
    if (!_begun) Begin();
    ++_step;
    if (_playback && !ExactFrames) {
        const auto& inputs = _playback->Inputs;
        for (; _next < inputs.size() && inputs[_next].Step <= _step; ++_next) {
            AppliedInput in;
            std::string why;
            if (FromReplayInput(inputs[_next], in, why)) Input::QueueApplied(in);
        }
    }
    if (_ended) return;
    if (level->Playing) ++_playSteps;
    // Stock cards turned: the stock only shrinks by turns (the cash-in leaves its cards in it).
    int stock = static_cast<int>(board->Deck.size());
    if (_stockSeen >= 0 && stock < _stockSeen && level->Playing) _stockUsed += _stockSeen - stock;
    _stockSeen = stock;
    if (LevelBoosters* bar = LevelBoosters::instance)
        if (LevelBooster* undo = bar->Find(CardType::Undo)) {
            int left = undo->Qtde();
            if (_undoSeen >= 0 && left < _undoSeen) _undos += _undoSeen - left;
            _undoSeen = left;
        }
    if (IsOpen(level->dialogLevelCompleted.Get()))
        End("completed");
    else if (IsOpen(level->dialogLevelFailed.Get()))
        End("failed");
}

void LevelAttempt::Update() {
    if (_playback || _ended) return;
    auto& frames = _recording.Frames;
    // The pace as the frame ran it: the time scale and the animation speed together.
    float real = Time::UnscaledDeltaTime(), scale = Time::TimeScale() * Motion::Speed();
    if (!frames.empty() && frames.back().Real == real && frames.back().Scale == scale)
        ++frames.back().Count;
    else
        frames.push_back({real, scale, 1});
}

void LevelAttempt::OnDestroy() {
    if (_begun && !_ended && !_playback) End("abandoned");
    Input::SetObserver({});
    if (_playback) GiveProfileBack();
    if (instance == this) instance = nullptr;
}

LevelAttempt* BuildLevelAttempt(GameObject* root) {
    GameObject* o = root->GetWorld().CreateObject("LevelAttempt", root);
    return o->AddComponent<LevelAttempt>();
}

ReplayOutcome PlayReplayHeadless(World& world, const LevelReplay& replay) {
    ReplayOutcome out;
    if (!StartReplay(replay, out.Error)) return out;
    LevelAttempt::ExactFrames = true;
    if (!world.LoadSceneNow(SceneNames::Level)) {
        LevelAttempt::ExactFrames = false;
        GiveProfileBack();
        LevelAttempt::PendingReplay.reset();
        out.Error = "the level scene did not open";
        return out;
    }
    float oldScale = Time::TimeScale();
    // The recorded pace already holds the animation speed; reduced motion is played as it was.
    MotionSettings oldMotion = Motion::Current();
    Motion::Set({.Speed = 1, .Reduced = replay.ReducedMotion});
    auto ended = [] { return LevelAttempt::instance && LevelAttempt::instance->Ended(); };
    // The recorded frames, each with the inputs that arrived in it.
    const auto& inputs = replay.Inputs;
    size_t next = 0;
    int frame = 0;
    auto run = [&](float real, float scale) {
        ++frame;
        for (; next < inputs.size() && inputs[next].Frame <= frame; ++next) {
            AppliedInput in;
            std::string why;
            if (FromReplayInput(inputs[next], in, why)) Input::QueueApplied(in);
        }
        Time::SetTimeScale(scale);
        world.Frame(real);
    };
    for (const ReplayFrames& f : replay.Frames)
        for (int i = 0; i < f.Count && !ended(); ++i) run(f.Real, f.Scale);
    // A replay cut short of its frames still gets the time to end as it would.
    for (int i = 0; i < 60 * 120 && !ended(); ++i) run(1.0f / 60, 1);
    Time::SetTimeScale(oldScale);
    Motion::Set(oldMotion);
    LevelAttempt::ExactFrames = false;
    LevelAttempt* a = LevelAttempt::instance;
    if (!a || !a->Ended()) {
        out.Error = "the replay ran out of inputs before the level ended";
    } else {
        out.Ok = true;
        out.Result = a->Result();
        out.Attempt = a->Outcome();
        out.Score = out.Attempt.Score;
        out.Stars = a->Stars();
    }
    GiveProfileBack();
    return out;
}

ReplayOutcome PlayReplayFileHeadless(World& world, const std::string& path) {
    LevelReplay replay;
    ReplayOutcome out;
    if (!ReadReplay(path, replay, out.Error)) {
        out.Error = "The replay " + path + " is refused: " + out.Error;
        Debug::LogError(out.Error);
        return out;
    }
    return PlayReplayHeadless(world, replay);
}

}  // namespace lh
