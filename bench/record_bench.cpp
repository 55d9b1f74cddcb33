// Reading and writing a save-sized record: five profiles with a hundred level
// entries each and the usual lists of names and cards.
#include <benchmark/benchmark.h>

#include "engine/base/record.h"

namespace {

// MakeSave fills this struct and CardEntry by position, so adding, removing or moving a member
// shifts the values in its brace lists.
struct LevelEntry {
    int Cards = -1;
    bool Completed = false;
    int level = -1;
    bool Locked = true;
    bool Played = false;
    int Stars = 0;
    float Time = -1;
    void Fields(lh::RecordVisitor& v) {
        v.Field("Cards", Cards);
        v.Field("Completed", Completed);
        v.Field("level", level);
        v.Field("Locked", Locked);
        v.Field("Played", Played);
        v.Field("Stars", Stars);
        v.Field("Time", Time);
    }
};

struct CardEntry {
    int CardType = 0;
    int CardNumber = 1;
    bool Flipped = false;
    lh::Vec3 Position;
    lh::Vec3 Rotation;
    std::string Obstacle;
    void Fields(lh::RecordVisitor& v) {
        v.Field("CardType", CardType);
        v.Field("CardNumber", CardNumber);
        v.Field("Flipped", Flipped);
        v.Field("Position", Position);
        v.Field("Rotation", Rotation);
        v.Field("Obstacle", Obstacle);
    }
};

struct Profile {
    int Gold = 0;
    int Diamond = 0;
    std::string Name;
    std::vector<std::string> Found;
    std::vector<CardEntry> PowerUps;
    std::vector<LevelEntry> Progress;
    std::string GUID;
    int64_t SaveDateTime = 0;
    void Fields(lh::RecordVisitor& v) {
        v.Field("Gold", Gold);
        v.Field("Diamond", Diamond);
        v.Field("Name", Name);
        v.Field("Found", Found);
        v.Field("PowerUps", PowerUps);
        v.Field("Progress", Progress);
        v.Field("GUID", GUID);
        v.Field("SaveDateTime", SaveDateTime);
    }
};

struct Root {
    bool ShowHelp = true;
    float MusicVolume = 0.7f;
    float SfxVolume = 0.7f;
    int ActivePlayerIndex = -1;
    std::string GameLanguage;
    std::vector<Profile> playerList;
    // The same field list serves ToJson and FromJson. The vector of profiles leads on to
    // Profile::Fields, and from there to the card and level entries.
    void Fields(lh::RecordVisitor& v) {
        v.Field("ShowHelp", ShowHelp);
        v.Field("MusicVolume", MusicVolume);
        v.Field("SfxVolume", SfxVolume);
        v.Field("ActivePlayerIndex", ActivePlayerIndex);
        v.Field("GameLanguage", GameLanguage);
        v.Field("playerList", playerList);
    }
};

// Nothing here is random, so both benchmarks work on the same record in each run and their timings
// can be compared.
Root MakeSave() {
    Root root;
    root.GameLanguage = "English";
    root.ActivePlayerIndex = 2;
    for (int p = 0; p < 5; ++p) {
        Profile prof;
        prof.Name = "Player " + std::to_string(p);
        prof.Gold = 1234 * p;
        prof.GUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
        // Larger than 2^53, where neighbouring integers no longer each have their own double. The
        // five values differ by one, so they stay distinct only if carried as 64-bit integers.
        prof.SaveDateTime = 638400000000000000 + p;
        for (int c = 0; c < 30; ++c) prof.Found.push_back("char_" + std::to_string(c + 10));
        // With c = 4 this gives CardType 6, CardNumber -1, Flipped true and Position {6, -0.25,
        // 0.04}, with a default Rotation and no Obstacle.
        for (int c = 0; c < 5; ++c) prof.PowerUps.push_back({2 + c, -1, true, {1.5f * c, -0.25f, 0.01f * c}, {}, ""});
        // Level 60 is the border: 59 is completed and played, 60 is played but neither completed
        // nor locked, and 61 is locked and unplayed.
        for (int l = 1; l <= 100; ++l)
            prof.Progress.push_back({l % 7, l < 60, l, l > 60, l < 61, l % 4, 37.25f + l * 0.1f});
        root.playerList.push_back(std::move(prof));
    }
    return root;
}

void BM_WriteSave(benchmark::State& state) {
    Root root = MakeSave();
    // Declared outside the loop so that the size of the last text is still there for the counter.
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = lh::ToJson(root);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteSave)->Unit(benchmark::kMicrosecond);

void BM_ReadSave(benchmark::State& state) {
    // Built once before the loop, so only the reading is timed.
    std::string text = lh::ToJson(MakeSave());
    for (auto _ : state) {
        // A new Root on each pass makes every read start from the defaults and an empty
        // playerList. Its construction and destruction are part of the timing.
        Root root;
        lh::JsonResult r = lh::FromJson(text, root);
        if (!r.ok) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_ReadSave)->Unit(benchmark::kMicrosecond);

}  // namespace
