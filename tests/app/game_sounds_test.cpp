// The game's sounds as the synthesizer makes them.
#include "app/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "app/game_content.h"
#include "engine/audio/synth.h"

namespace lh::Synth {
namespace {

struct Stats {
    float Peak = 0, MeanLeft = 0, MeanRight = 0;
    float HeadPeak = 0, TailPeak = 0;  // first and last 8 frames
    float SeamJump = 0, MaxJump = 0;   // last frame to first, and the largest step inside
};

// Samples are interleaved left and right, so the right channel of frame 3 is at index 7. Dividing
// by 32768 maps the 16-bit range to -1 up to just under 1.
float At(const Pcm& pcm, int frame, int channel) {
    return static_cast<float>(pcm.Samples[static_cast<size_t>(2 * frame + channel)]) / 32768.0f;
}

// Gathers everything in one pass over the frames. The clip needs at least one frame, since the
// means are divided by the count and the seam reads frame n - 1.
Stats Measure(const Pcm& pcm) {
    Stats s;
    const int n = pcm.Frames();
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 2; ++c) {
            float v = At(pcm, i, c);
            s.Peak = std::max(s.Peak, std::fabs(v));
            if (i < 8) s.HeadPeak = std::max(s.HeadPeak, std::fabs(v));
            if (i >= n - 8) s.TailPeak = std::max(s.TailPeak, std::fabs(v));
            // Each sample is compared with the one before it in the same channel; frame 0 has none
            // and is left to the seam.
            if (i > 0) s.MaxJump = std::max(s.MaxJump, std::fabs(v - At(pcm, i - 1, c)));
        }
        s.MeanLeft += At(pcm, i, 0);
        s.MeanRight += At(pcm, i, 1);
    }
    s.MeanLeft /= static_cast<float>(n);
    s.MeanRight /= static_cast<float>(n);
    // The step a looping clip makes when playback goes from its last frame back to its first,
    // taken from the worse of the two channels.
    for (int c = 0; c < 2; ++c) s.SeamJump = std::max(s.SeamJump, std::fabs(At(pcm, 0, c) - At(pcm, n - 1, c)));
    return s;
}

// Averages the squares over both channels, hence 2 * count in the divisor. The count must be above
// zero and the range must lie inside the clip. The sum is a double so that many small squares do
// not get lost.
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

// The catalogue exactly as the game registers it at start-up.
const Catalogue& Game() {
    // Registering on each call lets every test run alone or in any order. Callers keep references
    // into the returned catalogue, so a repeated registration has to leave it as it is.
    RegisterGameContent();
    return Registered();
}

TEST(GameSounds, HasEveryGroupTheGamePlays) {
    const Catalogue& game = Game();
    for (const char* name : RequiredGroups) EXPECT_NE(game.FindGroup(name), nullptr) << name;
    // The loop has found every required name, so equal counts also rule out a group that is not in
    // the list, as long as the list itself has no repeats.
    EXPECT_EQ(game.Groups.size(), std::size(RequiredGroups)) << "a group without a player, or a duplicate";
    EXPECT_EQ(game.FindGroup("no such group"), nullptr);
    // A variation index past the end gives an empty clip.
    EXPECT_TRUE(game.MakeEffect("sfx-click", 5).Samples.empty());
    // Registering again (every test fixture does) changes nothing.
    Catalogue before = game;
    RegisterGameContent();
    // The earlier state was taken as a copy; a reference would compare the catalogue with itself
    // and pass whatever happened.
    EXPECT_EQ(Registered(), before);
}

TEST(GameSounds, VoiceOverVariationsAreNamedAfterTheDialogTerms) {
    const GroupRecipe* dialog = Game().FindGroup("gamedialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->Variations.size(), 20u);
    EXPECT_EQ(dialog->Variations.front(), "dialog1");
    EXPECT_EQ(dialog->Variations.back(), "dialog20");
    // Each line sounds different: no two clips alike.
    std::set<std::vector<int16_t>> distinct;
    // The set drops equal sample vectors, so 20 entries are left only if no two of the 20 clips
    // match.
    for (int v = 0; v < 20; ++v) distinct.insert(Game().MakeEffect("gamedialog", v).Samples);
    EXPECT_EQ(distinct.size(), 20u);
}

TEST(GameSounds, EveryVariationIsAudibleUnclippedAndClickFree) {
    for (const GroupRecipe& group : Game().Groups) {
        for (size_t v = 0; v < group.Variations.size(); ++v) {
            SCOPED_TRACE(group.Variations[v]);
            Pcm pcm = Game().MakeEffect(group.Name, static_cast<int>(v));
            // Stops here on an empty clip, because Measure divides by the number of frames.
            ASSERT_GT(pcm.Frames(), 0);
            EXPECT_EQ(pcm.Loops, group.Loops);
            EXPECT_GE(pcm.Seconds(), 0.04f);
            EXPECT_LE(pcm.Seconds(), 4.0f);
            Stats s = Measure(pcm);
            EXPECT_GT(s.Peak, 0.2f) << "too quiet";
            EXPECT_LT(s.Peak, 0.99f) << "clipping";
            EXPECT_LT(std::fabs(s.MeanLeft), 0.01f) << "DC offset";
            EXPECT_LT(std::fabs(s.MeanRight), 0.01f) << "DC offset";
            // A loop never meets silence, so its ends may be loud as long as they join up. A
            // one-shot clip starts from silence and returns to it, so its first and last 8 frames
            // must stay under 0.05.
            if (pcm.Loops) {
                EXPECT_LE(s.SeamJump, s.MaxJump) << "the loop seam jumps more than any step inside";
            } else {
                EXPECT_LT(s.HeadPeak, 0.05f) << "click at the start";
                EXPECT_LT(s.TailPeak, 0.05f) << "click at the end";
            }
        }
    }
}

TEST(GameSounds, SameRecipeGivesTheSameBytes) {
    // Each clip is made twice and compared sample by sample, so a random source that is not seeded
    // the same way each time would fail here.
    for (const char* name : {"gamedialog", "sfx_magic", "sfx-bomb-explode", "LightningLoop"})
        EXPECT_EQ(Game().MakeEffect(name, 0).Samples, Game().MakeEffect(name, 0).Samples) << name;
}

TEST(GameMusic, TrackLoopsSeamlesslyAndIsDeterministic) {
    const Catalogue& game = Game();
    ASSERT_EQ(game.Tracks.size(), 2u);
    EXPECT_GE(game.TrackIndex("map"), 0);
    EXPECT_GE(game.TrackIndex("level"), 0);
    // One track here keeps the suite quick; the benchmark makes them all.
    Pcm music = game.MakeMusic("map");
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
    // Neither side may be close to silence, or the ratio below would say nothing about how they
    // join.
    EXPECT_GT(head, 0.005f);
    EXPECT_GT(tail, 0.005f);
    // Dividing the larger by the smaller makes the limit hold in both directions: 0.03 against
    // 0.012 gives 2.5 and passes, whichever side is louder.
    EXPECT_LT(std::max(head, tail) / std::min(head, tail), 3.0f);
    EXPECT_EQ(game.MakeMusic("map").Samples, music.Samples);
}

}  // namespace
}  // namespace lh::Synth
