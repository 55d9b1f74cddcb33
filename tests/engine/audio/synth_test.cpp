/*
 * Checks the catalogue that holds the recipes for effects and tracks, then single voices, the
 * envelope, loop wrapping and the WAV image. The catalogue tests start from an empty registry and
 * put the saved one back, because it is shared by the process. The other tests work on local
 * values and need no fixture.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.h"

namespace lh::Synth {
namespace {

// A catalogue of the tests' own: a short tone per variation and a looping hum.
Pcm Tone(int variation) {
    Buffer b(0.1f);
    ToneDef t;
    t.Frequency = 440.0f + 110.0f * static_cast<float>(variation);
    t.Length = 0.05f;
    AddTone(b, t);
    return ToPcm(b);
}
Pcm Hum() {
    Buffer b(0.2f);
    ToneDef t;
    t.Length = 0.2f;
    t.Frequency = 110.0f;
    AddTone(b, t);
    return ToPcm(b, true);
}

struct SynthCatalogue : ::testing::Test {
    Catalogue saved = Registered();
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::ClearCaptured();
        SetCatalogue({});
    }
    void TearDown() override { SetCatalogue(saved); }
};

TEST_F(SynthCatalogue, MakesOnlyWhatIsRegistered) {
    RegisterGroup({"tone", {"tone_1", "tone_2"}, false, Tone});
    RegisterGroup({"hum", {"hum"}, true, [](int) { return Hum(); }});
    RegisterTrack({"tune", Hum});
    const Catalogue& c = Registered();
    ASSERT_EQ(c.Groups.size(), 2u);
    EXPECT_EQ(c.GroupIndex("hum"), 1);
    EXPECT_EQ(c.TrackIndex("tune"), 0);
    // A maker gives the same samples for the same index, so a second call can serve as the
    // expected value.
    EXPECT_EQ(c.MakeEffect("tone", 1).Samples, Tone(1).Samples);
    EXPECT_NE(c.MakeEffect("tone", 0).Samples, c.MakeEffect("tone", 1).Samples);
    // The group's loop flag wins over what the maker said.
    EXPECT_FALSE(c.MakeEffect("tone", 0).Loops);
    EXPECT_TRUE(c.MakeEffect("hum", 0).Loops);
    EXPECT_FALSE(c.MakeMusic("tune").Samples.empty());
    struct Case {
        const char* Group;
        int Variation;
    } empty[] = {{"no such group", 0}, {"tone", 2}, {"tone", -1}};
    // An index one past the end and a negative one give empty samples instead of another
    // variation.
    for (const Case& e : empty) EXPECT_TRUE(c.MakeEffect(e.Group, e.Variation).Samples.empty()) << e.Group << e.Variation;
    EXPECT_TRUE(c.MakeMusic("no such track").Samples.empty());
    EXPECT_EQ(c.FindGroup("no such group"), nullptr);
    EXPECT_EQ(c.TrackIndex("no such track"), -1);
}

TEST_F(SynthCatalogue, SameNameReplacesAndIncompleteRecipesAreRefused) {
    RegisterGroup({"tone", {"a"}, false, Tone});
    RegisterGroup({"tone", {"a", "b", "c"}, true, Tone});
    ASSERT_EQ(Registered().Groups.size(), 1u);
    EXPECT_EQ(Registered().Groups[0].Variations.size(), 3u);
    EXPECT_TRUE(Registered().Groups[0].Loops);
    EXPECT_EQ(Debug::ErrorCount(), 0);
    RegisterGroup({"silent", {}, false, Tone});
    RegisterGroup({"unmade", {"unmade"}, false, nullptr});
    RegisterTrack({"unmade", nullptr});
    EXPECT_EQ(Registered().Groups.size(), 1u);
    EXPECT_TRUE(Registered().Tracks.empty());
    // One error each: a group without variations, a group without a maker, a track without a
    // maker.
    EXPECT_EQ(Debug::ErrorCount(), 3);
    // A whole catalogue handed over is checked the same way.
    SetCatalogue({{{"x", {"x"}, false, Tone}, {"y", {}, false, Tone}}, {{"t", Hum}}});
    EXPECT_EQ(Registered().Groups.size(), 1u);
    EXPECT_EQ(Registered().Tracks.size(), 1u);
    // Only "y" has no variations, so it alone is dropped and adds the fourth error.
    EXPECT_EQ(Debug::ErrorCount(), 4);
}

TEST(SynthVoices, PluckIsInTune) {
    // Find the period of a plucked A3 by autocorrelation.
    Buffer b(0.5f);
    PluckDef p;
    p.Frequency = 220.0f;
    p.Length = 0.5f;
    AddPluck(b, p);
    int bestLag = 0;
    double best = -1e9;
    // The lag with the largest sum is taken as the period. 44100 / 220 is about 200.5 samples, and
    // lag 200 gives 220.5 Hz. The range stops well short of two periods, about 401, which would
    // match too.
    for (int lag = 150; lag < 260; ++lag) {
        double sum = 0;
        for (int i = 2000; i < 12000; ++i) sum += b.Left[static_cast<size_t>(i)] * b.Left[static_cast<size_t>(i + lag)];
        if (sum > best) best = sum, bestLag = lag;
    }
    EXPECT_NEAR(static_cast<float>(SampleRate) / static_cast<float>(bestLag), 220.0f, 2.0f);
}

TEST(SynthVoices, EnvelopeShape) {
    Envelope e{0.1f, 0.2f, 0.5f, 0.4f};
    // The last row is released early: held 0.05 s, the attack has reached 0.5, and 0.2 s into the
    // 0.4 s release half of that is left, 0.25. The row at 1.2 s falls from the sustain level 0.5
    // in the same way.
    struct Case {
        float T, Hold, Expected;
    } cases[] = {{-1.0f, 1.0f, 0.0f}, {0.05f, 1.0f, 0.5f}, {0.1f, 1.0f, 1.0f}, {0.2f, 1.0f, 0.75f},
                 {0.8f, 1.0f, 0.5f},  {1.2f, 1.0f, 0.25f}, {2.0f, 1.0f, 0.0f}, {0.25f, 0.05f, 0.25f}};
    for (const Case& c : cases) EXPECT_NEAR(e.At(c.T, c.Hold), c.Expected, 1e-4f) << c.T << " held " << c.Hold;
}

TEST(SynthBuffers, WrapLoopFoldsTheTailOntoTheStart) {
    Buffer b(1.5f);
    b.Add(SampleRate * 6 / 5, 1.0f, 0.0f);  // at 1.2 s
    // 1.2 s lies 0.2 s past the loop's end, so the sample moves to frame SampleRate / 5. Its value
    // 1.0 is split evenly, 0.5 to each side.
    WrapLoop(b, 1.0f);
    EXPECT_EQ(b.Frames(), SampleRate);
    EXPECT_FLOAT_EQ(b.Left[static_cast<size_t>(SampleRate / 5)], 0.5f);
    EXPECT_FLOAT_EQ(b.Right[static_cast<size_t>(SampleRate / 5)], 0.5f);
}

TEST(SynthBuffers, WavImageHasAStereo16BitHeader) {
    Pcm pcm;
    pcm.Samples = {1, -1, 32767, -32768};
    std::vector<uint8_t> wav = WavBytes(pcm);
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    EXPECT_EQ(wav[22], 2);                                // channels
    EXPECT_EQ(wav[24] | (wav[25] << 8), 44100 & 0xFFFF);  // rate, low half
    EXPECT_EQ(wav[34], 16);                               // bits
    EXPECT_EQ(wav[40], 8);                                // data bytes
    // The header takes 44 bytes, so the second 16-bit sample starts at byte 46.
    EXPECT_EQ(wav[46], 0xFF);                             // -1, little-endian
    EXPECT_EQ(wav[47], 0xFF);
}

}  // namespace
}  // namespace lh::Synth
