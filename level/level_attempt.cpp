#include "level/level_attempt.h"

#include <algorithm>

#include "app/dialogs.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "app/scene_names.h"
#include "core/card_board.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "level/level.h"
#include "level/level_boosters.h"
#include "level/level_end_dialogs.h"

namespace lh {

LevelAttempt* LevelAttempt::instance = nullptr;
std::optional<LevelReplay> LevelAttempt::PendingReplay;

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
    if (Player* p = CurrentPlayer()) _recording.Profile = p->SaveData;
    if (_playback) return;
    // Pointer places matter only for presses, drags and scrolls: a move is kept when one follows.
    Handle<LevelAttempt> self(this);
    auto pendingMove = std::make_shared<std::optional<ReplayInput>>();
    Input::SetObserver([self, pendingMove](const AppliedInput& in) {
        LevelAttempt* a = self.Get();
        if (!a || a->_ended) return;
        auto& inputs = a->_recording.Inputs;
        ReplayInput r = ToReplayInput(in, a->_step);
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
    if (CardBoard* b = CardBoard::instance) {
        r.Score = b->Stats.Score;
        r.MaxCombo = b->Stats.MaxCombo;
        r.Seconds = b->LevelPlayingSeconds;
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
    if (!board || !level) return;
    if (!_begun) Begin();
    ++_step;
    if (_playback) {
        const auto& inputs = _playback->Inputs;
        for (; _next < inputs.size() && inputs[_next].Step <= _step; ++_next) {
            AppliedInput in;
            std::string why;
            if (FromReplayInput(inputs[_next], in, why)) Input::QueueApplied(in);
        }
    }
    if (_ended) return;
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
    if (!world.LoadSceneNow(SceneNames::Level)) {
        GiveProfileBack();
        LevelAttempt::PendingReplay.reset();
        out.Error = "the level scene did not open";
        return out;
    }
    float oldScale = Time::TimeScale();
    Time::SetTimeScale(1);
    int lastStep = replay.Inputs.empty() ? 0 : replay.Inputs.back().Step;
    // After the last input the level ends by itself (the cash-in, the dialogs) well within this.
    int limit = lastStep + 50 * 120;
    for (int frame = 0; frame < limit + 50; ++frame) {
        world.Frame(Time::FixedDeltaTime);
        LevelAttempt* a = LevelAttempt::instance;
        if (a && a->Ended()) break;
    }
    Time::SetTimeScale(oldScale);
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
