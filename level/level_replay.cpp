/*
 * Turns a level attempt into a JSON file and a JSON file back into a checked attempt. On the way
 * out, ToReplayInput makes each applied input a plain record and KeepReplay writes the whole
 * attempt, thins out the older ones and updates the best win. On the way in, ReadReplay parses the
 * text and hands it to CheckReplay, which tries every input with FromReplayInput and compares the
 * stored level hash with a fresh one from LevelFilesHash. Nothing is held in memory between calls:
 * the replay folders are the only shared state.
 */
#include "level/level_replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/level_files.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/os.h"

namespace lh {

namespace {

// These words go into the replay file and must match the ones FromReplayInput compares with. A
// kind without a case gives "", which is refused when read back.
const char* KindName(AppliedInput::Kind k) {
    switch (k) {
        case AppliedInput::Kind::Move: return "move";
        case AppliedInput::Kind::Button: return "button";
        case AppliedInput::Kind::Key: return "key";
        case AppliedInput::Kind::Scroll: return "scroll";
    }
    return "";
}

// FNV-1a, 64 bits, as sixteen hex digits.
std::string Hash(std::string_view text) {
    // The start value and the multiplier are part of the saved format: with others, every stored
    // LevelHash would differ and CheckReplay would refuse the replays already kept.
    uint64_t h = 1469598103934665603ull;
    // Read as unsigned, so bytes above 127 are not sign-extended into the upper bits of the hash
    // where char is signed.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

}  // namespace

// Padded with zeros to a fixed width because ParseSeed accepts exactly sixteen digits: 255 becomes
// "00000000000000ff".
std::string SeedText(uint64_t state) {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(state));
    return out;
}

// The inverse of SeedText. Sixteen digits of four bits fill the 64 bits exactly, so the sum cannot
// overflow. Capital letters are refused, as SeedText writes small ones.
std::optional<uint64_t> ParseSeed(const std::string& text) {
    if (text.size() != 16) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        int d = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<uint64_t>(d);
    }
    return v;
}

namespace {

// Besides NaN and infinity this refuses sizes of a million or more.
bool Finite(float v) { return std::isfinite(v) && std::fabs(v) < 1e6f; }

}  // namespace

void ReplayFrames::Fields(RecordVisitor& v) {
    v.Field("Real", Real);
    v.Field("Scale", Scale);
    v.Field("Count", Count);
}

void ReplayInput::Fields(RecordVisitor& v) {
    v.Field("Step", Step);
    v.Field("Frame", Frame);
    v.Field("Kind", Kind);
    v.Field("X", X);
    v.Field("Y", Y);
    v.Field("Button", Button);
    v.Field("Down", Down);
    v.Field("Key", Key);
    v.Field("Amount", Amount);
}

void LevelReplay::Fields(RecordVisitor& v) {
    v.Field("Version", Version);
    v.Field("Level", Level);
    v.Field("Seed", Seed);
    v.Field("LevelHash", LevelHash);
    v.Field("Profile", Profile);
    v.Field("Inputs", Inputs);
    v.Field("FixedRemainder", FixedRemainder);
    v.Field("ReducedMotion", ReducedMotion);
    v.Field("Frames", Frames);
    v.Field("Result", Result);
    v.Field("Score", Score);
    v.Field("Stars", Stars);
    v.Field("Attempt", Attempt);
}

// Only x and y of the place are kept; FromReplayInput puts z back as 0. Key stays empty for inputs
// of other kinds.
ReplayInput ToReplayInput(const AppliedInput& in, int step, int frame) {
    ReplayInput r;
    r.Step = step;
    r.Frame = frame;
    r.Kind = KindName(in.K);
    r.X = in.World.x;
    r.Y = in.World.y;
    r.Button = in.Button;
    r.Down = in.Down;
    if (in.K == AppliedInput::Kind::Key) r.Key = std::string(KeyName(in.KeyCode));
    r.Amount = in.Amount;
    return r;
}

// `out` is reset first and filled along the way, so after a false it may be half set and must not
// be used.
bool FromReplayInput(const ReplayInput& in, AppliedInput& out, std::string& why) {
    out = {};
    if (in.Kind == "move") {
        out.K = AppliedInput::Kind::Move;
    } else if (in.Kind == "button") {
        out.K = AppliedInput::Kind::Button;
    } else if (in.Kind == "key") {
        out.K = AppliedInput::Kind::Key;
    } else if (in.Kind == "scroll") {
        out.K = AppliedInput::Kind::Scroll;
    } else {
        why = "an input of an unknown kind \"" + in.Kind + "\"";
        return false;
    }
    if (!Finite(in.X) || !Finite(in.Y) || !Finite(in.Amount)) {
        why = "an input at a place that is not on any table";
        return false;
    }
    // Tested for every kind, so a key or a move with a button outside 0 and 1 is refused as well.
    if (in.Button < 0 || in.Button > 1) {
        why = "a pointer button other than the two the game reads";
        return false;
    }
    out.World = {in.X, in.Y, 0};
    out.Button = in.Button;
    out.Down = in.Down;
    out.Amount = in.Amount;
    if (out.K == AppliedInput::Kind::Key) {
        out.KeyCode = KeyFromName(in.Key);
        if (out.KeyCode == Key::Unknown) {
            why = "an unknown key \"" + in.Key + "\"";
            return false;
        }
    }
    return true;
}

std::string LevelFilesHash(int level) {
    if (!LevelAvailable(level)) return "";
    LevelRounds rounds;
    if (!PreLoadLevel(level, rounds)) return "";
    // Every card record as read, so a level read from a designer's folder hashes as what it plays.
    std::string all = ToJson(rounds.Config);
    // The order of rounds and piles is part of the hash, and the "round" and "pile" marks make a
    // card that moves from the end of one pile to the start of the next change it. Empty card
    // slots are skipped.
    for (const CardBoardSave* r : {&rounds.LevelA, &rounds.LevelB, &rounds.LevelC, &rounds.LevelD, &rounds.LevelE}) {
        all += "\nround " + std::to_string(r->Background);
        for (const auto* pile : {&r->Mesa, &r->Deck, &r->DeckVirado}) {
            all += "\npile";
            for (const auto& card : *pile)
                if (card) all += "\n" + ToJson(*card);
        }
    }
    return Hash(all);
}

std::string ReplaysFolder() { return Files::Join(Files::DataDir(), "replays"); }

std::string LevelReplaysFolder(int level) {
    char name[32];
    // The clamp keeps the number at three digits: 7 gives "level-007", and anything above 999
    // shares "level-999".
    std::snprintf(name, sizeof name, "level-%03d", std::clamp(level, 0, 999));
    return Files::Join(ReplaysFolder(), name);
}

// The hash comes last because it loads the level's files; the cheaper tests turn away a bad replay
// before that.
bool CheckReplay(const LevelReplay& r, std::string& why) {
    if (r.Version != LevelReplay::FormatVersion) {
        why = "it is in replay format " + std::to_string(r.Version) + ", this game reads format " +
              std::to_string(LevelReplay::FormatVersion);
        return false;
    }
    if (r.Level < 1 || !LevelAvailable(r.Level)) {
        why = "its level " + std::to_string(r.Level) + " is not part of this game";
        return false;
    }
    if (!ParseSeed(r.Seed)) {
        why = "its seed is not sixteen hex digits";
        return false;
    }
    int last = 0, lastFrame = 0;
    for (const ReplayInput& in : r.Inputs) {
        // Equal steps or frames may follow each other, so steps 4, 4, 7 pass and 4, 3 fail. As
        // both marks start at 0, negative values fail too.
        if (in.Step < last || in.Step > MaxReplayStep || in.Frame < lastFrame || in.Frame > MaxReplayFrames) {
            why = "its inputs are out of order or beyond an hour of play";
            return false;
        }
        last = in.Step;
        lastFrame = in.Frame;
        AppliedInput applied;
        if (!FromReplayInput(in, applied, why)) return false;
    }
    long long frames = 0;
    for (const ReplayFrames& f : r.Frames) {
        // Summed in 64 bits and tested on every pass, so huge counts are stopped before the total
        // could overflow.
        frames += f.Count;
        // A frame runs at most a third of a second of game time.
        if (f.Count < 0 || !(f.Real >= 0 && f.Real <= 1) || !(f.Scale >= 0 && f.Scale <= 100) || frames > MaxReplayFrames) {
            why = "its frames are not frames the game runs";
            return false;
        }
    }
    // Written as a negated range so that NaN, which fails every comparison, is refused; the frame
    // test above does the same.
    if (!(r.FixedRemainder >= 0 && r.FixedRemainder < 1)) {
        why = "its frames are not frames the game runs";
        return false;
    }
    if (r.LevelHash != LevelFilesHash(r.Level)) {
        why = "the files of level " + std::to_string(r.Level) + " changed since it was recorded";
        return false;
    }
    return true;
}

// Parses into a local replay and moves it to `out` after all checks, so a failure leaves the
// caller's replay untouched.
bool ReadReplay(const std::string& path, LevelReplay& out, std::string& why) {
    std::string error;
    auto text = Files::ReadText(path, &error);
    if (!text) {
        why = "it cannot be read: " + error;
        return false;
    }
    LevelReplay read;
    read.Version = 0;  // a file without a version is not a replay of ours
    if (JsonResult r = FromJson(*text, read); !r.ok) {
        why = "it is not a replay: " + r.error;
        return false;
    }
    if (!CheckReplay(read, why)) return false;
    out = std::move(read);
    return true;
}

bool OpenReplaysFolder() {
    std::string folder = ReplaysFolder();
    if (FileResult made = Files::CreateFolder(folder); !made) {
        Debug::LogError("The replays folder could not be made: " + made.error);
        return false;
    }
    return Os().OpenUrl(folder);
}

std::string KeepReplay(const LevelReplay& replay) {
    std::string folder = LevelReplaysFolder(replay.Level);
    if (FileResult made = Files::CreateFolder(folder); !made) {
        Debug::LogError("The replay could not be kept: " + made.error);
        return "";
    }
    // Names sort by time: the ticks of the local clock, then a counter for two in one tick.
    char ticks[24];
    // Nineteen digits hold the largest 64-bit tick count, and the zero padding makes text order
    // equal time order. A negative clock counts as 0, since a minus sign would break that order.
    std::snprintf(ticks, sizeof ticks, "%019lld", static_cast<long long>(std::max<int64_t>(0, Os().LocalNowTicks())));
    std::string stem = std::string("attempt-") + ticks;
    std::string path;
    // The empty path forces the first pass; a second attempt in the same tick finds "-0000" taken
    // and gets "-0001".
    for (int n = 0; path.empty() || Files::Exists(path); ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%04d.json", n);
        path = Files::Join(folder, stem + suffix);
    }
    std::string text = ToJson(replay);
    // Returning here, before the thinning, means a failed write costs no older attempt.
    if (FileResult written = Files::WriteText(path, text); !written) {
        Debug::LogError("The replay could not be kept: " + written.error);
        return "";
    }
    auto attempts = Files::List(folder, "attempt-*.json");
    // Removes from the front, so it relies on the list being in name order. With 23 files, indexes
    // 0 to 2 go. Adding KeptAttempts to i, not subtracting it from the unsigned size, keeps short
    // lists from wrapping around. "best.json" does not match the pattern and stays.
    for (size_t i = 0; i + KeptAttempts < attempts.size(); ++i) Files::Remove(Files::Join(folder, attempts[i]));

    if (replay.Result == "completed") {
        std::string best = Files::Join(folder, "best.json");
        LevelReplay kept;
        std::string why;
        // Stays true when there is no readable earlier win, so a missing or damaged "best.json" is
        // replaced. On an equal score the older win stays. A failed write here is only logged, as
        // the attempt itself is already kept.
        bool better = true;
        if (auto old = Files::ReadText(best); old && FromJson(*old, kept).ok && kept.Result == "completed")
            better = replay.Score > kept.Score;
        if (better)
            if (FileResult w = Files::WriteText(best, text); !w) Debug::LogError("The best replay could not be kept: " + w.error);
    }
    return path;
}

}  // namespace lh
