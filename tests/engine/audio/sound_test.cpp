/*
 * Drives the static Sound interface with a small synthesised catalogue and checks what it records,
 * how loud it reports groups and music to be, and what it logs. Tests start with Sound shut down
 * and the test catalogue set, then call Init with a dummy device, without a device, or with clips
 * made on first use. Time in Sound moves through Update, so delays and fades are stepped by hand,
 * while clip making runs on a worker and has to be waited for. Sound, the catalogue, the captured
 * log and the audio environment variables are shared by the whole process, which is why the
 * fixture resets them around every test.
 */
#include "engine/audio/sound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/base/log.h"

namespace lh {
namespace {

// The tests' own sounds: short beeps (a higher pitch per variation), a looping
// hum, and music tracks whose making can be held back to watch the warm-up.
std::atomic<bool> g_holdMusic{false};

// Makes a tone of 0.15 s in a buffer of 0.25 s, so the clip ends in silence. Variation 0 sounds at
// 330 Hz and variation 1 at 363 Hz.
Synth::Pcm Beep(int variation) {
    Synth::Buffer b(0.25f);
    Synth::ToneDef t;
    t.Frequency = 330.0f * (1.0f + 0.1f * static_cast<float>(variation));
    t.Length = 0.15f;
    Synth::AddTone(b, t);
    Synth::FadeEdges(b, 0.003f, 0.03f);
    Synth::Normalize(b, 0.7f);
    return Synth::ToPcm(b);
}

// At 110 Hz a buffer of one second holds exactly 110 cycles, so the end meets the start without a
// jump when the clip loops.
Synth::Pcm Hum(int) {
    Synth::Buffer b(1.0f);
    Synth::ToneDef t;
    t.Frequency = 110.0f;
    t.Length = 1.0f;
    t.Env = {0.0f, 0.0f, 1.0f, 0.0f};
    Synth::AddTone(b, t);
    Synth::Normalize(b, 0.5f);
    return Synth::ToPcm(b, true);
}

// Blocks whichever thread makes the clip for as long as g_holdMusic is set, so a test that sets
// the flag has to clear it before waiting for readiness.
Synth::Pcm Tune() {
    while (g_holdMusic.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Synth::Pcm hum = Hum(0);
    hum.Loops = true;
    return hum;
}

// Numbers from 1, not 0: Numbered("line", 8) gives line1 to line8.
std::vector<std::string> Numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i));
    return names;
}

// The four single sounds have one variation named like the group, hum is the looping group, and
// voice and tone carry several variations. Both tracks use Tune, so g_holdMusic holds back either
// of them.
Synth::Catalogue TestSounds() {
    Synth::Catalogue c;
    for (const char* single : {"click", "one", "two", "three"}) c.Groups.push_back({single, {single}, false, Beep});
    c.Groups.push_back({"hum", {"hum"}, true, Hum});
    c.Groups.push_back({"voice", Numbered("line", 8), false, Beep});
    c.Groups.push_back({"tone", Numbered("tone_", 6), false, Beep});
    c.Tracks = {{"calm", Tune}, {"lively", Tune}};
    return c;
}

// Counts captured lines, not occurrences: a line that holds the fragment twice adds one. The level
// has to match exactly, so an error does not count as information.
int LinesWith(const std::string& fragment, LogLevel level) {
    int n = 0;
    for (const LogLine& line : Debug::Captured())
        if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

class SoundTest : public ::testing::Test {
protected:
    // Taken while the fixture is constructed, before SetUp replaces the catalogue, so that
    // TearDown can put the registered sounds back.
    Synth::Catalogue _saved = Synth::Registered();
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Sound takes the catalogue at Init, so a run left over from elsewhere is ended before the
        // test's catalogue is set.
        Sound::Shutdown();
        Synth::SetCatalogue(TestSounds());
        Debug::ClearCaptured();
    }
    void TearDown() override {
        // Cleared before Shutdown so that a Tune still waiting on the flag can return; its loop
        // has no other way out.
        g_holdMusic = false;
        Sound::Shutdown();
        Synth::SetCatalogue(_saved);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // A failed ASSERT here leaves only this helper, not the test that called it, so the test body
    // would still go on.
    static void InitDevice(SoundSettings settings = {}) {
        ASSERT_TRUE(Sound::Init(settings)) << "the dummy driver should open";
        Sound::WaitUntilReady();
        ASSERT_TRUE(Sound::IsReady());
    }
    // Making on first use opens the device on a worker; an Update takes it into use.
    static void WaitForDevice() {
        // HasDevice turns true only through Update, so the loop has to keep calling it. The zero
        // step lets no delay or fade advance meanwhile.
        while (!Sound::HasDevice()) {
            Sound::Update(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Init returns false when there is no device, also when silence was asked for, so false is the
    // expected answer here. Delays, history and levels still work, and no test needs to wait for
    // clips.
    static void InitSilent() {
        SoundSettings silent;
        silent.Output = SoundOutput::Silent;
        ASSERT_FALSE(Sound::Init(silent));
    }
};

TEST_F(SoundTest, CarriesOnSilentlyWhenAudioCannotOpen) {
    // Overrides the dummy driver from SetUp before Init opens the device; TearDown sets it back.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_FALSE(Sound::Init());
    EXPECT_TRUE(Sound::IsInitialized());
    EXPECT_FALSE(Sound::HasDevice());
    EXPECT_TRUE(Sound::IsReady());
    // A missing device is reported once as information and not as an error, since the game can go
    // on without it.
    EXPECT_EQ(LinesWith("plays silently", LogLevel::Info), 1);
    EXPECT_EQ(Debug::ErrorCount(), 0);
    Sound::Play("click");
    Sound::Play("voice", 1.0f, "line2", 0.2f);
    Sound::Play("hum");
    Sound::PlayPlaylist("calm");
    Sound::SetGroupVolume("voice", 1.0f);
    // This step of 0.5 s passes the 0.2 s delay of line2, so the voice has started before the fade
    // below is asked for. Fading first would cancel it and WasPlayed would be false.
    Sound::Update(0.5f);
    Sound::FadeOutGroup("voice", 0.5f);
    Sound::StopGroup("hum");
    Sound::StopPlaylist();
    Sound::Update(1.0f);
    // Nothing sounds, but the record still tells what the game asked for.
    EXPECT_TRUE(Sound::WasPlayed("click"));
    EXPECT_TRUE(Sound::WasPlayed("voice"));
    EXPECT_EQ(Sound::GroupLevel("hum"), 0.0f);
    EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(SoundTest, PlaysAreDroppedUntilTheWarmUpIsOverButAPlaylistWaits) {
    SoundSettings fresh;
    // Without this, clips kept from an earlier test with the same catalogue could be reused and
    // there would be no warm-up to observe.
    fresh.ReuseClips = false;
    g_holdMusic = true;
    ASSERT_TRUE(Sound::Init(fresh));
    // The music is held back, so the clips cannot be ready yet.
    ASSERT_FALSE(Sound::IsReady());
    Sound::Play("click");
    Sound::PlayPlaylist("calm");
    Sound::Update(0.02f);
    // The click is dropped for good, not queued, while the playlist is remembered and starts once
    // the warm-up is over.
    EXPECT_TRUE(Sound::History().empty());
    EXPECT_EQ(Sound::CurrentPlaylist(), "calm");
    EXPECT_FALSE(Sound::IsReady());
    g_holdMusic = false;
    Sound::WaitUntilReady();
    EXPECT_TRUE(Sound::IsReady());
    // One second is enough for the playlist's default fade-in to reach full level.
    Sound::Update(1.0f);
    EXPECT_NEAR(Sound::MusicLevel(), 1.0f, 1e-4f);
    Sound::Play("click");
    EXPECT_TRUE(Sound::WasPlayed("click"));
}

TEST_F(SoundTest, OnFirstUseEachGroupAndTrackIsMadeWhenFirstPlayed) {
    SoundSettings lazy;
    lazy.Making = ClipMaking::OnFirstUse;
    lazy.ReuseClips = false;
    ASSERT_TRUE(Sound::Init(lazy)) << "the device opens on a worker";
    EXPECT_TRUE(Sound::IsReady()) << "nothing to make before a play";
    EXPECT_EQ(Sound::ClipsMade(), 0);
    Sound::Play("hum");
    Sound::PlayPlaylist("calm");
    Sound::WaitUntilReady();
    // WaitUntilReady only waits for the making; the plays that were held back start in an Update.
    Sound::Update(0.01f);
    EXPECT_GT(Sound::GroupLevel("hum"), 0.0f) << "the first play sounds once its clip is made";
    EXPECT_EQ(Sound::CurrentPlaylist(), "calm");
    Sound::Update(1.0f);
    EXPECT_NEAR(Sound::MusicLevel(), 1.0f, 1e-4f);
    // One group and one track, nothing else.
    EXPECT_EQ(Sound::ClipsMade(), 2);
    Synth::Pcm hum = Hum(0);
    // Tune returns the same samples as Hum(0), so the hum group and the calm track together take
    // twice the bytes of one hum.
    EXPECT_EQ(Sound::ClipBytes(), 2 * hum.Samples.size() * sizeof(int16_t));
    Sound::Play("hum");
    Sound::Update(0.01f);
    EXPECT_EQ(Sound::ClipsMade(), 2) << "made once";
    // A second start keeps what was made for the same catalogue.
    Sound::Shutdown();
    lazy.ReuseClips = true;
    ASSERT_TRUE(Sound::Init(lazy));
    WaitForDevice();
    // Kept clips count as made, so the number is 2 again although this run has played nothing.
    EXPECT_EQ(Sound::ClipsMade(), 2);
}

TEST_F(SoundTest, OnFirstUseAPlayThatWaitsTooLongIsDropped) {
    SoundSettings lazy;
    lazy.Making = ClipMaking::OnFirstUse;
    lazy.ReuseClips = false;
    g_holdMusic = true;
    ASSERT_TRUE(Sound::Init(lazy));
    // The track is made first and held, so the click waits behind it.
    Sound::PlayPlaylist("calm");
    Sound::Play("click");
    WaitForDevice();
    EXPECT_TRUE(Sound::WasPlayed("click")) << "recorded when asked for";
    // Moves the update clock just past the longest wait allowed while the track is still held.
    // Releasing the track earlier could let the click's clip arrive in time.
    Sound::Update(Sound::FirstUseWaitSeconds + 0.01f);
    g_holdMusic = false;
    Sound::WaitUntilReady();
    Sound::Update(0.01f);
    EXPECT_EQ(Sound::GroupLevel("click"), 0.0f) << "too late to belong to what asked for it";
    EXPECT_GT(Sound::MusicLevel(), 0.0f) << "the playlist still starts";
    // The clip itself was made even though the first play was dropped, so this one sounds at the
    // next Update.
    Sound::Play("click");
    Sound::Update(0.01f);
    EXPECT_GT(Sound::GroupLevel("click"), 0.0f);
}

TEST_F(SoundTest, VolumesClampAndMultiply) {
    InitDevice();
    struct Case {
        // Values outside 0 to 1 go to the nearer end and NaN becomes 0. The case of 1.0 stays last
        // because the levels checked after the loop rely on the master volume being left at full.
        float Set, Expected;
    } cases[] = {{0.7f, 0.7f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        Sound::SetMasterVolume(c.Set);
        Sound::SetPlaylistVolume(c.Set);
        Sound::SetGroupVolume("click", c.Set);
        EXPECT_FLOAT_EQ(Sound::MasterVolume(), c.Expected) << c.Set;
        EXPECT_FLOAT_EQ(Sound::PlaylistVolume(), c.Expected) << c.Set;
        EXPECT_FLOAT_EQ(Sound::GroupVolume("click"), c.Expected) << c.Set;
    }
    // A looping group stays audible for as long as the test needs.
    Sound::Play("hum", 0.5f);
    EXPECT_FLOAT_EQ(Sound::GroupLevel("hum"), 0.5f);
    Sound::SetMasterVolume(0.5f);
    // The level is play factor times group volume times master volume: 0.5 * 1 * 0.5 is 0.25, and
    // halving the group volume next gives 0.125.
    EXPECT_FLOAT_EQ(Sound::GroupLevel("hum"), 0.25f);
    Sound::SetGroupVolume("hum", 0.5f);
    EXPECT_FLOAT_EQ(Sound::GroupLevel("hum"), 0.125f);
    Sound::StopGroup("hum");
    EXPECT_EQ(Sound::GroupLevel("hum"), 0.0f);
    // A factor above one is louder, up to full scale.
    Sound::SetMasterVolume(0.5f);
    Sound::SetGroupVolume("hum", 1.0f);
    Sound::Play("hum", 3.0f);
    // 3.0 * 1.0 * 0.5 would be 1.5, and the level is capped at 1.0. The history keeps the factor
    // as it was asked for, 3.0.
    EXPECT_FLOAT_EQ(Sound::GroupLevel("hum"), 1.0f);
    EXPECT_FLOAT_EQ(Sound::History().back().VolumeFactor, 3.0f);
}

TEST_F(SoundTest, FadingOutAGroupSilencesItOverTheTime) {
    InitDevice();
    Sound::SetGroupVolume("hum", 1.0f);
    Sound::Play("hum");
    Sound::Play("tone", 1.0f, "", 0.4f);  // another group, not touched by the fade
    Sound::FadeOutGroup("hum", 0.5f);
    // Half of the 0.5 s fade gives half the level. The next step brings the total to 0.55 s, past
    // the end of the fade and also past the 0.4 s delay of the tone.
    Sound::Update(0.25f);
    EXPECT_NEAR(Sound::GroupLevel("hum"), 0.5f, 1e-4f);
    Sound::Update(0.3f);
    EXPECT_EQ(Sound::GroupLevel("hum"), 0.0f);
    EXPECT_TRUE(Sound::WasPlayed("tone"));
    // The group's own volume is kept; the next play is heard at it.
    Sound::Play("hum");
    EXPECT_FLOAT_EQ(Sound::GroupLevel("hum"), 1.0f);
}

TEST_F(SoundTest, StoppingAGroupCancelsItsDelayedPlays) {
    InitSilent();
    Sound::Play("voice", 1.0f, "line1", 0.2f);
    // The fade is asked for at time 0, before the 0.2 s delay is over, and that alone removes the
    // waiting play; the following 0.5 s would otherwise have started it.
    Sound::FadeOutGroup("voice", 0.5f);
    Sound::Update(0.5f);
    EXPECT_FALSE(Sound::WasPlayed("voice"));
}

TEST_F(SoundTest, DelayedPlaysStartAfterTheirDelayInUpdateTime) {
    InitSilent();
    Sound::Play("one");
    Sound::Play("two", 1.0f, "", 0.5f);
    Sound::Play("three", 3.0f, "", 1.0f);
    ASSERT_EQ(Sound::History().size(), 1u);
    Sound::Update(0.3f);
    EXPECT_EQ(Sound::History().size(), 1u);
    Sound::Update(0.25f);
    ASSERT_EQ(Sound::History().size(), 2u);
    EXPECT_EQ(Sound::History()[1].Group, "two");
    // The record carries the time of the Update that started the play, 0.3 + 0.25, and not the 0.5
    // s at which it fell due.
    EXPECT_NEAR(Sound::History()[1].Time, 0.55, 1e-6);
    // Brings the clock to 1.0 s, exactly the delay of the third play: a play starts on the step
    // that reaches its delay, not on the one after.
    Sound::Update(0.45f);
    ASSERT_EQ(Sound::History().size(), 3u);
    EXPECT_EQ(Sound::History()[2].Group, "three");
    EXPECT_FLOAT_EQ(Sound::History()[2].VolumeFactor, 3.0f);
}

TEST_F(SoundTest, VariationsByNameOrInTurn) {
    InitSilent();
    Sound::Play("voice", 1.0f, "line7");
    EXPECT_EQ(Sound::History().back().Variation, "line7");
    std::vector<std::string> played;
    for (int i = 0; i < 7; ++i) {
        Sound::Play("tone");
        played.push_back(Sound::History().back().Variation);
    }
    // Six variations and seven plays: the seventh wraps round to tone_1.
    EXPECT_EQ(played, (std::vector<std::string>{"tone_1", "tone_2", "tone_3", "tone_4", "tone_5",
                                                "tone_6", "tone_1"}));
}

TEST_F(SoundTest, UnknownNamesAreLoggedOnceAndStaySilent) {
    InitSilent();
    for (int i = 0; i < 3; ++i) {
        Sound::Play("no_such_sound");
        Sound::Play("voice", 1.0f, "line99", 0.0f);
        Sound::PlayPlaylist("no_such_playlist");
    }
    // The name has already been reported by Play, so a different call with the same unknown name
    // adds no second line.
    Sound::SetGroupVolume("no_such_sound", 0.5f);
    EXPECT_EQ(LinesWith("no_such_sound", LogLevel::Error), 1);
    EXPECT_EQ(LinesWith("line99", LogLevel::Error), 1);
    EXPECT_EQ(LinesWith("no_such_playlist", LogLevel::Error), 1);
    // An unknown variation of a known group is not recorded either; no other variation is played
    // in its place.
    EXPECT_TRUE(Sound::History().empty());
    EXPECT_EQ(Sound::CurrentPlaylist(), "");
}

TEST_F(SoundTest, PlaysTheCatalogueAsRegisteredAtInit) {
    InitDevice();
    // Registered too late for this run: unknown until the next Init.
    Synth::RegisterGroup({"late", {"late"}, true, Hum});
    Sound::Play("late");
    EXPECT_FALSE(Sound::WasPlayed("late"));
    Sound::Shutdown();
    // The clips kept from the first run no longer match: they are made again.
    InitDevice();
    Sound::Play("late");
    EXPECT_FLOAT_EQ(Sound::GroupLevel("late"), 1.0f);
    Sound::Play("hum", 0.5f);
    EXPECT_FLOAT_EQ(Sound::GroupLevel("hum"), 0.5f);
}

TEST_F(SoundTest, PlaylistsCrossFadeAndFollowTheirVolumes) {
    InitSilent();
    Sound::SetPlaylistVolume(0.8f);
    Sound::PlayPlaylist("calm", 1.0f);
    EXPECT_EQ(Sound::CurrentPlaylist(), "calm");
    EXPECT_EQ(Sound::MusicLevel(), 0.0f);
    Sound::Update(0.5f);
    // Half of the one-second fade-in times the playlist volume of 0.8 is 0.4. The next step passes
    // the end of the fade and the level stays at 0.8.
    EXPECT_NEAR(Sound::MusicLevel(), 0.4f, 1e-4f);
    Sound::Update(0.6f);
    EXPECT_NEAR(Sound::MusicLevel(), 0.8f, 1e-4f);
    Sound::PlayPlaylist("calm");  // already playing: no restart
    EXPECT_NEAR(Sound::MusicLevel(), 0.8f, 1e-4f);
    Sound::PlayPlaylist("lively", 1.0f);
    Sound::Update(0.25f);
    // MusicLevel follows the playlist coming in, not the one fading out: a quarter of the fade
    // times 0.8 is 0.2.
    EXPECT_NEAR(Sound::MusicLevel(), 0.2f, 1e-4f);
    // The fader scales every playlist and moves over its own time.
    Sound::Update(1.0f);
    // A duration of zero takes effect at once, without an Update.
    Sound::FadePlaylistsToVolume(0.0f, 0.0f);
    EXPECT_EQ(Sound::MusicLevel(), 0.0f);
    Sound::FadePlaylistsToVolume(1.0f, 0.5f);
    Sound::Update(0.25f);
    // The fader is halfway from 0 to 1 after 0.25 s of 0.5 s, and 0.5 * 0.8 is 0.4.
    EXPECT_NEAR(Sound::MusicLevel(), 0.4f, 1e-4f);
    Sound::StopPlaylist(1.0f);
    // The name and the level are cleared by the call itself, with no Update in between, even
    // though a time of one second was given.
    EXPECT_EQ(Sound::CurrentPlaylist(), "");
    EXPECT_EQ(Sound::MusicLevel(), 0.0f);
}

TEST_F(SoundTest, ClipsReachTheDeviceUnclipped) {
    // The disk driver writes what the mixer produced: raw 16-bit stereo.
    const std::string path = ::testing::TempDir() + "lh_sound_disk.raw";
    // Removes a file left by an earlier run, so that the bytes read below can only come from this
    // one.
    std::remove(path.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // SDL reads both variables when it opens the device, so they have to be set before Init.
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    ASSERT_TRUE(Sound::Init());
    Sound::WaitUntilReady();
    Sound::Play("click");
    // The mixer runs in real time on the audio thread, not in Update time, so the test really
    // sleeps. 400 ms leaves room for the whole clip of 0.25 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Closes the device, and with it the file, before the file is read.
    Sound::Shutdown();
    unsetenv("SDL_DISKAUDIOFILE");
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 4000u);
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Puts a sample together from its low byte and then its high byte. The casts to uint8_t
        // keep a negative char from filling the upper bits, and the cast to int16_t restores the
        // sign: bytes 00 80 give -32768.
        int v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, 3000);
    // Full scale is 32767, so a clip cut off flat at the limit would fail here, while the lower
    // bound shows that the click was heard at all.
    EXPECT_LT(peak, 32440);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace lh
