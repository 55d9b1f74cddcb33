#include "engine/audio/sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"

namespace lh {
namespace {

int LinesWith(const std::string& fragment, LogLevel level) {
    int n = 0;
    for (const LogLine& line : Debug::Captured())
        if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Debug::ClearCaptured();
    }
    void TearDown() override {
        Sound::Shutdown();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    static void InitDevice(SoundSettings settings = {}) {
        ASSERT_TRUE(Sound::Init(settings)) << "the dummy driver should open";
        Sound::WaitUntilReady();
        ASSERT_TRUE(Sound::IsReady());
    }
    static void InitSilent() {
        SoundSettings silent;
        silent.Output = SoundOutput::Silent;
        ASSERT_FALSE(Sound::Init(silent));
    }
};

TEST_F(SoundTest, CarriesOnSilentlyWhenAudioCannotOpen) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_FALSE(Sound::Init());
    EXPECT_TRUE(Sound::IsInitialized());
    EXPECT_FALSE(Sound::HasDevice());
    EXPECT_TRUE(Sound::IsReady());
    EXPECT_EQ(LinesWith("plays silently", LogLevel::Info), 1);
    EXPECT_EQ(Debug::ErrorCount(), 0);
    Sound::Play("sfx-click");
    Sound::Play("gamedialog", 1.0f, "dialog2", 0.2f);
    Sound::Play("LightningLoop");
    Sound::PlayPlaylist("map");
    Sound::SetGroupVolume("gamedialog", 1.0f);
    Sound::Update(0.5f);
    Sound::FadeOutGroup("gamedialog", 0.5f);
    Sound::StopGroup("LightningLoop");
    Sound::StopPlaylist();
    Sound::Update(1.0f);
    // Nothing sounds, but the record still tells what the game asked for.
    EXPECT_TRUE(Sound::WasPlayed("sfx-click"));
    EXPECT_TRUE(Sound::WasPlayed("gamedialog"));
    EXPECT_EQ(Sound::GroupLevel("LightningLoop"), 0.0f);
    EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(SoundTest, PlaysAreDroppedUntilTheWarmUpIsOverButAPlaylistWaits) {
    SoundSettings fresh;
    fresh.ReuseClips = false;
    ASSERT_TRUE(Sound::Init(fresh));
    // Making every clip takes far longer than these calls.
    ASSERT_FALSE(Sound::IsReady());
    Sound::Play("sfx-click");
    Sound::PlayPlaylist("map");
    Sound::Update(0.02f);
    EXPECT_TRUE(Sound::History().empty());
    EXPECT_EQ(Sound::CurrentPlaylist(), "map");
    Sound::WaitUntilReady();
    EXPECT_TRUE(Sound::IsReady());
    Sound::Update(1.0f);
    EXPECT_NEAR(Sound::MusicLevel(), 1.0f, 1e-4f);
    Sound::Play("sfx-click");
    EXPECT_TRUE(Sound::WasPlayed("sfx-click"));
}

TEST_F(SoundTest, VolumesClampAndMultiply) {
    InitDevice();
    struct Case {
        float Set, Expected;
    } cases[] = {{0.7f, 0.7f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        Sound::SetMasterVolume(c.Set);
        Sound::SetPlaylistVolume(c.Set);
        Sound::SetGroupVolume("sfx_magic", c.Set);
        EXPECT_FLOAT_EQ(Sound::MasterVolume(), c.Expected) << c.Set;
        EXPECT_FLOAT_EQ(Sound::PlaylistVolume(), c.Expected) << c.Set;
        EXPECT_FLOAT_EQ(Sound::GroupVolume("sfx_magic"), c.Expected) << c.Set;
    }
    // A looping group stays audible for as long as the test needs.
    Sound::Play("LightningLoop", 0.5f);
    EXPECT_FLOAT_EQ(Sound::GroupLevel("LightningLoop"), 0.5f);
    Sound::SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(Sound::GroupLevel("LightningLoop"), 0.25f);
    Sound::SetGroupVolume("LightningLoop", 0.5f);
    EXPECT_FLOAT_EQ(Sound::GroupLevel("LightningLoop"), 0.125f);
    Sound::StopGroup("LightningLoop");
    EXPECT_EQ(Sound::GroupLevel("LightningLoop"), 0.0f);
    // A factor above one is louder, up to full scale.
    Sound::SetMasterVolume(0.5f);
    Sound::SetGroupVolume("LightningLoop", 1.0f);
    Sound::Play("LightningLoop", 3.0f);
    EXPECT_FLOAT_EQ(Sound::GroupLevel("LightningLoop"), 1.0f);
    EXPECT_FLOAT_EQ(Sound::History().back().VolumeFactor, 3.0f);
}

TEST_F(SoundTest, FadingOutAGroupSilencesItOverTheTime) {
    InitDevice();
    Sound::SetGroupVolume("LightningLoop", 1.0f);
    Sound::Play("LightningLoop");
    Sound::Play("sfx_water", 1.0f, "", 0.4f);  // another group, not touched by the fade
    Sound::FadeOutGroup("LightningLoop", 0.5f);
    Sound::Update(0.25f);
    EXPECT_NEAR(Sound::GroupLevel("LightningLoop"), 0.5f, 1e-4f);
    Sound::Update(0.3f);
    EXPECT_EQ(Sound::GroupLevel("LightningLoop"), 0.0f);
    EXPECT_TRUE(Sound::WasPlayed("sfx_water"));
    // The group's own volume is kept; the next play is heard at it.
    Sound::Play("LightningLoop");
    EXPECT_FLOAT_EQ(Sound::GroupLevel("LightningLoop"), 1.0f);
}

TEST_F(SoundTest, StoppingAGroupCancelsItsDelayedPlays) {
    InitSilent();
    Sound::Play("gamedialog", 1.0f, "dialog1", 0.2f);
    Sound::FadeOutGroup("gamedialog", 0.5f);
    Sound::Update(0.5f);
    EXPECT_FALSE(Sound::WasPlayed("gamedialog"));
}

TEST_F(SoundTest, DelayedPlaysStartAfterTheirDelayInUpdateTime) {
    InitSilent();
    Sound::Play("1Star");
    Sound::Play("2Star", 1.0f, "", 0.5f);
    Sound::Play("3Star", 3.0f, "", 1.0f);
    ASSERT_EQ(Sound::History().size(), 1u);
    Sound::Update(0.3f);
    EXPECT_EQ(Sound::History().size(), 1u);
    Sound::Update(0.25f);
    ASSERT_EQ(Sound::History().size(), 2u);
    EXPECT_EQ(Sound::History()[1].Group, "2Star");
    EXPECT_NEAR(Sound::History()[1].Time, 0.55, 1e-6);
    Sound::Update(0.45f);
    ASSERT_EQ(Sound::History().size(), 3u);
    EXPECT_EQ(Sound::History()[2].Group, "3Star");
    EXPECT_FLOAT_EQ(Sound::History()[2].VolumeFactor, 3.0f);
}

TEST_F(SoundTest, VariationsByNameOrInTurn) {
    InitSilent();
    Sound::Play("gamedialog", 1.0f, "dialog7");
    EXPECT_EQ(Sound::History().back().Variation, "dialog7");
    std::vector<std::string> played;
    for (int i = 0; i < 7; ++i) {
        Sound::Play("match1");
        played.push_back(Sound::History().back().Variation);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"match1_1", "match1_2", "match1_3", "match1_4", "match1_5",
                                                "match1_6", "match1_1"}));
}

TEST_F(SoundTest, UnknownNamesAreLoggedOnceAndStaySilent) {
    InitSilent();
    for (int i = 0; i < 3; ++i) {
        Sound::Play("no_such_sound");
        Sound::Play("gamedialog", 1.0f, "dialog99", 0.0f);
        Sound::PlayPlaylist("no_such_playlist");
    }
    Sound::SetGroupVolume("no_such_sound", 0.5f);
    EXPECT_EQ(LinesWith("no_such_sound", LogLevel::Error), 1);
    EXPECT_EQ(LinesWith("dialog99", LogLevel::Error), 1);
    EXPECT_EQ(LinesWith("no_such_playlist", LogLevel::Error), 1);
    EXPECT_TRUE(Sound::History().empty());
    EXPECT_EQ(Sound::CurrentPlaylist(), "");
}

TEST_F(SoundTest, PlaylistsCrossFadeAndFollowTheirVolumes) {
    InitSilent();
    Sound::SetPlaylistVolume(0.8f);
    Sound::PlayPlaylist("map", 1.0f);
    EXPECT_EQ(Sound::CurrentPlaylist(), "map");
    EXPECT_EQ(Sound::MusicLevel(), 0.0f);
    Sound::Update(0.5f);
    EXPECT_NEAR(Sound::MusicLevel(), 0.4f, 1e-4f);
    Sound::Update(0.6f);
    EXPECT_NEAR(Sound::MusicLevel(), 0.8f, 1e-4f);
    Sound::PlayPlaylist("map");  // already playing: no restart
    EXPECT_NEAR(Sound::MusicLevel(), 0.8f, 1e-4f);
    Sound::PlayPlaylist("level", 1.0f);
    Sound::Update(0.25f);
    EXPECT_NEAR(Sound::MusicLevel(), 0.2f, 1e-4f);
    // The fader scales every playlist and moves over its own time.
    Sound::Update(1.0f);
    Sound::FadePlaylistsToVolume(0.0f, 0.0f);
    EXPECT_EQ(Sound::MusicLevel(), 0.0f);
    Sound::FadePlaylistsToVolume(1.0f, 0.5f);
    Sound::Update(0.25f);
    EXPECT_NEAR(Sound::MusicLevel(), 0.4f, 1e-4f);
    Sound::StopPlaylist(1.0f);
    EXPECT_EQ(Sound::CurrentPlaylist(), "");
    EXPECT_EQ(Sound::MusicLevel(), 0.0f);
}

TEST_F(SoundTest, ClipsReachTheDeviceUnclipped) {
    // The disk driver writes what the mixer produced: raw 16-bit stereo.
    const std::string path = ::testing::TempDir() + "lh_sound_disk.raw";
    std::remove(path.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    ASSERT_TRUE(Sound::Init());
    Sound::WaitUntilReady();
    Sound::Play("sfx-bomb-explode");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Sound::Shutdown();
    unsetenv("SDL_DISKAUDIOFILE");
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 4000u);
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, 3000);
    EXPECT_LT(peak, 32440);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace lh
