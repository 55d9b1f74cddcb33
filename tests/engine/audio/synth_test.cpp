#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace lh::Synth {
namespace {

struct Stats {
    float Peak = 0, MeanLeft = 0, MeanRight = 0;
    float HeadPeak = 0, TailPeak = 0;  // first and last 8 frames
    float SeamJump = 0, MaxJump = 0;   // last frame to first, and the largest step inside
};

float At(const Pcm& pcm, int frame, int channel) {
    return static_cast<float>(pcm.Samples[static_cast<size_t>(2 * frame + channel)]) / 32768.0f;
}

Stats Measure(const Pcm& pcm) {
    Stats s;
    const int n = pcm.Frames();
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 2; ++c) {
            float v = At(pcm, i, c);
            s.Peak = std::max(s.Peak, std::fabs(v));
            if (i < 8) s.HeadPeak = std::max(s.HeadPeak, std::fabs(v));
            if (i >= n - 8) s.TailPeak = std::max(s.TailPeak, std::fabs(v));
            if (i > 0) s.MaxJump = std::max(s.MaxJump, std::fabs(v - At(pcm, i - 1, c)));
        }
        s.MeanLeft += At(pcm, i, 0);
        s.MeanRight += At(pcm, i, 1);
    }
    s.MeanLeft /= static_cast<float>(n);
    s.MeanRight /= static_cast<float>(n);
    for (int c = 0; c < 2; ++c) s.SeamJump = std::max(s.SeamJump, std::fabs(At(pcm, 0, c) - At(pcm, n - 1, c)));
    return s;
}

float Rms(const Pcm& pcm, int first, int count) {
    double sum = 0;
    for (int i = first; i < first + count; ++i)
        for (int c = 0; c < 2; ++c) sum += At(pcm, i, c) * At(pcm, i, c);
    return static_cast<float>(std::sqrt(sum / (2.0 * count)));
}

// Every group the game plays, as the game spells them.
const char* const RequiredGroups[] = {
    "flip+place", "sfx_flycards", "found_item_map", "plusfivecards", "match1", "card_flip", "sfx_locked",
    "sfx_miss", "sfx_wrongcard", "sfx_killroot", "sfx-rock", "sfx_water", "sfx_vine", "sfx_lockshow",
    "sfx_rootunlock", "sfx_killfire", "rockbreak1", "sfx_fademain", "sfx_wildcard", "found_item",
    "sfx-bomb-explode", "sfx_cardburn", "LightningLoop", "sfx_goaway", "sfx_magic", "sfx_colorswitch",
    "sfx_menu_out", "card_flip_bonus", "sfx-pop", "1Star", "2Star", "3Star", "sfx-coins",
    "Objective Completed Jingle", "sfx_book_item", "sfx_show", "sfx_shuffle", "sfx_use_coin",
    "sfx_new_booster", "sfx-cannon", "sfx-burn", "sfx_rocket", "sfx_rocket_explode", "Level Completed Jingle",
    "Level Failed Jingle", "gamedialog", "sfx-pop1", "sfx-pop2", "sfx_needmorecoins", "sfx_changebuy",
    "sfx_menu_in", "sfx-click"};

TEST(SynthCatalogue, HasEveryGroupTheGamePlays) {
    for (const char* name : RequiredGroups) EXPECT_NE(FindGroup(name), nullptr) << name;
    EXPECT_EQ(Groups().size(), std::size(RequiredGroups)) << "a group without a player, or a duplicate";
    EXPECT_EQ(FindGroup("no such group"), nullptr);
    EXPECT_TRUE(MakeEffect("no such group", 0).Samples.empty());
    EXPECT_TRUE(MakeEffect("sfx-click", 5).Samples.empty());
    EXPECT_TRUE(MakeEffect("sfx-click", -1).Samples.empty());
}

TEST(SynthCatalogue, VoiceOverVariationsAreNamedAfterTheDialogTerms) {
    const GroupRecipe* dialog = FindGroup("gamedialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->Variations.size(), 20u);
    EXPECT_EQ(dialog->Variations.front(), "dialog1");
    EXPECT_EQ(dialog->Variations.back(), "dialog20");
    // Each line sounds different: no two clips alike.
    std::set<std::vector<int16_t>> distinct;
    for (int v = 0; v < 20; ++v) distinct.insert(MakeEffect("gamedialog", v).Samples);
    EXPECT_EQ(distinct.size(), 20u);
}

TEST(SynthEffects, EveryVariationIsAudibleUnclippedAndClickFree) {
    for (const GroupRecipe& group : Groups()) {
        for (size_t v = 0; v < group.Variations.size(); ++v) {
            SCOPED_TRACE(group.Variations[v]);
            Pcm pcm = MakeEffect(group.Name, static_cast<int>(v));
            ASSERT_GT(pcm.Frames(), 0);
            EXPECT_EQ(pcm.Loops, group.Loops);
            EXPECT_GE(pcm.Seconds(), 0.04f);
            EXPECT_LE(pcm.Seconds(), 4.0f);
            Stats s = Measure(pcm);
            EXPECT_GT(s.Peak, 0.2f) << "too quiet";
            EXPECT_LT(s.Peak, 0.99f) << "clipping";
            EXPECT_LT(std::fabs(s.MeanLeft), 0.01f) << "DC offset";
            EXPECT_LT(std::fabs(s.MeanRight), 0.01f) << "DC offset";
            if (pcm.Loops) {
                EXPECT_LE(s.SeamJump, s.MaxJump) << "the loop seam jumps more than any step inside";
            } else {
                EXPECT_LT(s.HeadPeak, 0.05f) << "click at the start";
                EXPECT_LT(s.TailPeak, 0.05f) << "click at the end";
            }
        }
    }
}

TEST(SynthEffects, SameRecipeGivesTheSameBytes) {
    for (const char* name : {"gamedialog", "sfx_magic", "sfx-bomb-explode", "LightningLoop"})
        EXPECT_EQ(MakeEffect(name, 0).Samples, MakeEffect(name, 0).Samples) << name;
}

TEST(SynthMusic, TrackLoopsSeamlesslyAndIsDeterministic) {
    ASSERT_EQ(MusicTracks().size(), 2u);
    EXPECT_TRUE(MakeMusic("no such track").Samples.empty());
    // One track here keeps the suite quick; the benchmark makes them all.
    Pcm music = MakeMusic("map");
    EXPECT_TRUE(music.Loops);
    EXPECT_GE(music.Seconds(), 40.0f);
    EXPECT_LE(music.Seconds(), 90.0f);
    Stats s = Measure(music);
    EXPECT_GT(s.Peak, 0.3f);
    EXPECT_LT(s.Peak, 0.99f);
    EXPECT_LT(std::fabs(s.MeanLeft), 0.01f);
    EXPECT_LE(s.SeamJump, s.MaxJump);
    // The level around the seam is continuous: the reverb of the end rings into the start.
    const int window = SampleRate / 50;
    float head = Rms(music, 0, window), tail = Rms(music, music.Frames() - window, window);
    EXPECT_GT(head, 0.005f);
    EXPECT_GT(tail, 0.005f);
    EXPECT_LT(std::max(head, tail) / std::min(head, tail), 3.0f);
    EXPECT_EQ(MakeMusic("map").Samples, music.Samples);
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
    for (int lag = 150; lag < 260; ++lag) {
        double sum = 0;
        for (int i = 2000; i < 12000; ++i) sum += b.Left[static_cast<size_t>(i)] * b.Left[static_cast<size_t>(i + lag)];
        if (sum > best) best = sum, bestLag = lag;
    }
    EXPECT_NEAR(static_cast<float>(SampleRate) / static_cast<float>(bestLag), 220.0f, 2.0f);
}

TEST(SynthVoices, EnvelopeShape) {
    Envelope e{0.1f, 0.2f, 0.5f, 0.4f};
    struct Case {
        float T, Hold, Expected;
    } cases[] = {{-1.0f, 1.0f, 0.0f}, {0.05f, 1.0f, 0.5f}, {0.1f, 1.0f, 1.0f}, {0.2f, 1.0f, 0.75f},
                 {0.8f, 1.0f, 0.5f},  {1.2f, 1.0f, 0.25f}, {2.0f, 1.0f, 0.0f}, {0.25f, 0.05f, 0.25f}};
    for (const Case& c : cases) EXPECT_NEAR(e.At(c.T, c.Hold), c.Expected, 1e-4f) << c.T << " held " << c.Hold;
}

TEST(SynthBuffers, WrapLoopFoldsTheTailOntoTheStart) {
    Buffer b(1.5f);
    b.Add(SampleRate * 6 / 5, 1.0f, 0.0f);  // at 1.2 s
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
    EXPECT_EQ(wav[46], 0xFF);                             // -1, little-endian
    EXPECT_EQ(wav[47], 0xFF);
}

}  // namespace
}  // namespace lh::Synth
