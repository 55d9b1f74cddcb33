// The recipe of every sound effect group the game plays. Each recipe builds its
// clip from the engine synthesizer's voices; Finish gives them all the same hygiene: no DC, soft edges,
// a common peak level.
//
// Sections: shared gestures (snap, thud, ting, chime, whoosh, boom, crackle,
// pop, pluck, strum) - cards - mistakes and locks - obstacles - specials and
// boosters - interface - stars and jingles - voice-over murmur - the catalogue.
#include <algorithm>
#include <array>
#include <cmath>

#include "app/game_sounds.h"
#include "engine/audio/synth.h"

namespace lh {
namespace {
using namespace Synth;

// Turns a MIDI note number into hertz in equal temperament. Note 69 gives 440, and twelve steps
// double or halve the pitch, so 81 gives 880 and 57 gives 220.
float Note(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

// Changes b in place, and the order counts: Normalize runs last, so that neither the filter nor
// the fades can move the peak off its target. The amplitudes inside a recipe therefore set the
// balance between its layers, while peak decides how loud the clip is.
Pcm Finish(Buffer& b, float peak = 0.7f, float fadeOut = 0.03f) {
    HighPass(b, 25.0f);
    FadeEdges(b, 0.003f, fadeOut);
    Normalize(b, peak);
    return ToPcm(b);
}

// Uses no edge fades, since they would be heard as a dip at each repeat. WrapLoop folds what rings
// past loopSeconds back onto the start, so b has to be longer than the loop. Normalize follows
// because the fold adds samples together and can raise the peak.
Pcm FinishLoop(Buffer& b, float loopSeconds, float peak) {
    HighPass(b, 25.0f);
    WrapLoop(b, loopSeconds);
    Normalize(b, peak);
    return ToPcm(b, true);
}

// ---- shared gestures ----

// A papery snap: a very short burst of bright noise.
void Snap(Buffer& b, float start, float amp, float pan, uint32_t seed, float tone = 4500.0f) {
    ToneDef d;
    d.Shape = Wave::Noise;
    d.Start = start;
    d.Length = 0.006f;
    d.Env = {0.0008f, 0.012f, 0.25f, 0.035f};
    d.Amplitude = amp;
    d.Pan = pan;
    // The noise is kept between 900 Hz and tone. Recipes pass about 2500 for a dull knock and 5000
    // or more for a crisp one; a tone near or below 900 would leave little to hear.
    d.LowPass = tone;
    d.HighPass = 900.0f;
    d.Seed = seed;
    AddTone(b, d);
}

// The card landing on the table.
void Thud(Buffer& b, float start, float freq, float amp, float pan = 0.0f) {
    ToneDef d;
    d.Start = start;
    d.Length = 0.03f;
    d.Frequency = freq;
    // The pitch drops to 55 % while the note sounds: 200 Hz ends at 110 Hz.
    d.EndFrequency = freq * 0.55f;
    d.Env = {0.002f, 0.05f, 0.0f, 0.03f};
    d.Amplitude = amp;
    d.Pan = pan;
    AddTone(b, d);
}

// A bright metallic ting (coins): inharmonic FM with a second partial.
void Ting(Buffer& b, float start, float freq, float amp, float pan, float decay = 0.25f) {
    BellDef d;
    d.Start = start;
    d.Frequency = freq;
    d.Length = decay * 4.0f;
    d.Amplitude = amp;
    d.Pan = pan;
    d.Ratio = 1.41f;
    d.Index = 2.5f;
    d.Decay = decay;
    d.IndexDecay = 0.06f;
    d.Attack = 0.0005f;
    AddBell(b, d);
    // The second partial reuses d, so start, length, pan and attack carry over. For a freq of 1000
    // it rings at 2760 Hz, at about a third of the level, and its shorter decay lets the main tone
    // outlast it.
    d.Frequency = freq * 2.76f;
    d.Amplitude = amp * 0.35f;
    d.Decay = decay * 0.5f;
    d.Ratio = 1.0f;
    d.Index = 0.5f;
    AddBell(b, d);
}

// A soft magic chime.
void Chime(Buffer& b, float start, float freq, float amp, float pan, float decay = 0.6f) {
    BellDef d;
    d.Start = start;
    d.Frequency = freq;
    // The length follows the decay, so that a longer chime also gets more time to ring out: the
    // default of 0.6 gives 2.1 s.
    d.Length = decay * 3.5f;
    d.Amplitude = amp;
    d.Pan = pan;
    d.Ratio = 3.5f;
    d.Index = 1.2f;
    d.Decay = decay;
    d.IndexDecay = 0.15f;
    d.Attack = 0.002f;
    AddBell(b, d);
}

// Air moving: noise through a sweeping low-pass.
void Whoosh(Buffer& b, float start, float length, float fromHz, float toHz, float amp, float pan, uint32_t seed) {
    ToneDef d;
    d.Shape = Wave::Noise;
    d.Start = start;
    d.Length = length;
    // The first two envelope times add up to length, so the swell and the fall fill the whole
    // gesture.
    d.Env = {length * 0.45f, length * 0.55f, 0.0f, 0.05f};
    d.Amplitude = amp;
    d.Pan = pan;
    // The direction of the sweep gives the movement: a rising cut-off opens the sound up and a
    // falling one closes it, as in MenuIn (500 to 3000) and MenuOut (3000 to 500).
    d.LowPass = fromHz;
    d.LowPassEnd = toHz;
    d.HighPass = 150.0f;
    d.Seed = seed;
    AddTone(b, d);
}

// A low explosion body: falling sine plus a darkening roar.
void Boom(Buffer& b, float start, float length, float amp, uint32_t seed) {
    ToneDef low;
    low.Start = start;
    low.Length = length * 0.3f;
    low.Frequency = 120.0f;
    low.EndFrequency = 38.0f;
    // The envelope times scale with length, so one recipe serves a short shot and a long blast.
    low.Env = {0.003f, length * 0.3f, 0.3f, length * 0.6f};
    low.Amplitude = amp;
    AddTone(b, low);
    ToneDef roar;
    roar.Shape = Wave::Noise;
    roar.Start = start;
    roar.Length = length * 0.2f;
    // The note length and the last envelope time of the roar are 0.2 and 0.8 of length: for 1.2 s
    // that is 0.24 s and 0.96 s.
    roar.Env = {0.002f, length * 0.2f, 0.5f, length * 0.8f};
    roar.Amplitude = amp * 0.9f;
    roar.LowPass = 3500.0f;
    roar.LowPassEnd = 180.0f;
    roar.Seed = seed;
    AddTone(b, roar);
}

// Scattered tiny clicks: fire crackle, gravel, sparks.
void Crackle(Buffer& b, float start, float length, int count, float amp, uint32_t seed, float tone = 6000.0f) {
    // The generator is local and seeded by the caller, so no random state passes from one recipe
    // to another.
    Random r(seed);
    for (int i = 0; i < count; ++i) {
        // Clicks fall anywhere in the span and in no order of time. This works because each Snap
        // is mixed into the buffer at its own start.
        float t = start + r.Uniform() * length;
        Snap(b, t, amp * r.Range(0.3f, 1.0f), r.Bipolar() * 0.6f, r.NextU32(), tone * r.Range(0.6f, 1.2f));
    }
}

// A round pop: a sine that bends fast.
void Pop(Buffer& b, float start, float fromHz, float toHz, float amp, float pan = 0.0f) {
    ToneDef d;
    d.Start = start;
    d.Length = 0.045f;
    d.Frequency = fromHz;
    d.EndFrequency = toHz;
    d.Env = {0.001f, 0.04f, 0.0f, 0.02f};
    d.Amplitude = amp;
    d.Pan = pan;
    AddTone(b, d);
    // A quiet click sharpens the start of the sine. Its seed is fixed, so pops differ in pitch and
    // level but not in the click's noise.
    Snap(b, start, amp * 0.25f, pan, 7, 3000.0f);
}

void Pluck(Buffer& b, float start, float midi, float amp, float pan, float brightness = 0.45f, float length = 1.6f) {
    PluckDef p;
    p.Start = start;
    p.Frequency = Note(midi);
    p.Length = length;
    p.Amplitude = amp;
    p.Pan = pan;
    p.Brightness = brightness;
    // The seed comes from pitch and time, so the strings of a chord get different noise while the
    // same note at the same time repeats exactly. Note 60 at time 0 gives 7860 + 1 = 7861; the
    // added 1 keeps the seed from being zero.
    p.Seed = static_cast<uint32_t>(midi * 131.0f + start * 977.0f) + 1u;
    AddPluck(b, p);
}

// A chord strummed low to high.
void Strum(Buffer& b, float start, std::initializer_list<float> notes, float amp, float brightness, float length) {
    float t = start;
    float pan = -0.3f;
    for (float n : notes) {
        Pluck(b, t, n, amp, pan, brightness, length);
        // Strings follow each other by 25 ms and move across the stereo field from -0.3. Seven
        // notes, the longest chord used here, end 0.15 s later at pan 0.6, so a much longer list
        // would run off to one side.
        t += 0.025f;
        pan += 0.15f;
    }
}

// ---- cards ----

Pcm CardFlip(int v) {
    Buffer b(0.18f);
    // The variation number shifts the seeds, the brightness and the gap between the two snaps.
    // With v = 2 the first snap is filtered at 6200 Hz and the second comes at 0.036 s instead of
    // 0.028 s.
    Snap(b, 0.0f, 0.8f, -0.1f, 11u + static_cast<uint32_t>(v), 5000.0f + 600.0f * static_cast<float>(v));
    Snap(b, 0.028f + 0.004f * static_cast<float>(v), 0.5f, 0.1f, 23u + static_cast<uint32_t>(v), 3500.0f);
    Thud(b, 0.03f, 260.0f, 0.15f);
    return Finish(b, 0.6f);
}

Pcm FlipPlace(int v) {
    Buffer b(0.28f);
    Snap(b, 0.0f, 0.8f, 0.0f, 31u + static_cast<uint32_t>(v), 4800.0f);
    Snap(b, 0.05f, 0.45f, 0.1f, 37u + static_cast<uint32_t>(v), 3000.0f);
    // The landing comes just after the second snap, and a higher v makes it deeper: 180 Hz for 0,
    // 165 Hz for 1.
    Thud(b, 0.06f, 180.0f - 15.0f * static_cast<float>(v), 0.5f);
    return Finish(b, 0.6f);
}

Pcm Match(int v) {
    // Steps of a pentatonic scale: a chain of plays climbs when played in order.
    static constexpr std::array<float, 6> Steps = {72, 74, 76, 79, 81, 84};
    Buffer b(0.7f);
    Snap(b, 0.0f, 0.6f, 0.0f, 41u + static_cast<uint32_t>(v), 5000.0f);
    Thud(b, 0.02f, 220.0f, 0.25f);
    // The modulo keeps the index inside Steps for a larger v, at the price of repeated pitches.
    // The catalogue lists six variations, one for each step; v = 3 gives note 79.
    AddMarimba(b, 0.01f, Note(Steps[static_cast<size_t>(v) % Steps.size()]), 0.45f, 0.1f);
    return Finish(b, 0.65f, 0.08f);
}

Pcm FlyCards(int) {
    Buffer b(0.75f);
    Random r(51);
    // Nine snaps 55 ms apart, the last at about 0.48 s, lie under a whoosh of 0.6 s. The random
    // shift of up to 15 ms is smaller than the spacing, so they stay in order.
    for (int i = 0; i < 9; ++i)
        Snap(b, 0.04f + 0.055f * static_cast<float>(i) + r.Range(0.0f, 0.015f), r.Range(0.4f, 0.8f), r.Bipolar() * 0.7f,
             r.NextU32(), r.Range(3500.0f, 6500.0f));
    Whoosh(b, 0.0f, 0.6f, 800.0f, 3500.0f, 0.25f, 0.0f, 52);
    return Finish(b, 0.6f, 0.08f);
}

Pcm PlusFive(int) {
    Buffer b(0.8f);
    // One snap and one chime for each of five steps, moving from pan -0.6 to 0.6. The chimes climb
    // by whole tones from note 79 to 87 while the snaps brighten from 4000 to 6000 Hz.
    for (int i = 0; i < 5; ++i) {
        float t = 0.08f * static_cast<float>(i);
        Snap(b, t, 0.7f, -0.6f + 0.3f * static_cast<float>(i), 61u + static_cast<uint32_t>(i), 4000.0f + 500.0f * static_cast<float>(i));
        Chime(b, t, Note(79.0f + 2.0f * static_cast<float>(i)), 0.12f, -0.6f + 0.3f * static_cast<float>(i), 0.2f);
    }
    return Finish(b, 0.6f, 0.1f);
}

Pcm Shuffle(int) {
    // A riffle: many snaps that speed up, then a squaring-up knock.
    Buffer b(1.0f);
    Random r(71);
    float t = 0.0f;
    for (int i = 0; i < 26; ++i) {
        Snap(b, t, r.Range(0.35f, 0.7f), r.Bipolar() * 0.4f, r.NextU32(), r.Range(3000.0f, 6000.0f));
        // The gap shrinks from 30 ms to 15 ms over the 26 snaps, which brings t to about 0.585 s
        // and the knock to about 0.645 s. With more than 50 snaps the step would turn negative and
        // t would run backwards.
        t += 0.03f - 0.0006f * static_cast<float>(i);
    }
    Thud(b, t + 0.06f, 170.0f, 0.5f);
    Snap(b, t + 0.06f, 0.6f, 0.0f, 72, 2500.0f);
    return Finish(b, 0.6f, 0.1f);
}

Pcm FlipBonus(int) {
    Buffer b(0.6f);
    Snap(b, 0.0f, 0.7f, 0.0f, 81, 5200.0f);
    Ting(b, 0.01f, Note(91), 0.35f, 0.2f, 0.15f);
    return Finish(b, 0.6f, 0.08f);
}

// ---- mistakes and locks ----

Pcm Locked(int) {
    Buffer b(0.45f);
    for (int i = 0; i < 3; ++i) {
        float t = 0.06f * static_cast<float>(i);
        ToneDef rattle;
        rattle.Shape = Wave::Square;
        rattle.Start = t;
        rattle.Length = 0.02f;
        // Each knock is 10 Hz lower than the one before, and the ting alternates between 1250 and
        // 1340 Hz, so the three hits do not sound like one repeated sample.
        rattle.Frequency = 190.0f - 10.0f * static_cast<float>(i);
        rattle.Env = {0.001f, 0.03f, 0.0f, 0.02f};
        rattle.Amplitude = 0.4f;
        rattle.LowPass = 1400.0f;
        AddTone(b, rattle);
        Ting(b, t, 1250.0f + 90.0f * static_cast<float>(i % 2), 0.15f, 0.0f, 0.05f);
    }
    return Finish(b, 0.6f, 0.06f);
}

Pcm Miss(int) {
    Buffer b(0.45f);
    ToneDef d;
    d.Shape = Wave::Triangle;
    d.Length = 0.09f;
    d.Frequency = Note(55);
    d.EndFrequency = Note(53);
    d.Env = {0.004f, 0.08f, 0.3f, 0.06f};
    d.Amplitude = 0.5f;
    d.LowPass = 1200.0f;
    AddTone(b, d);
    // The second note reuses d, so wave, envelope, level and filter carry over. It slides from
    // note 50 to 48, after a first slide from 55 to 53, and starts once the first note's 0.09 s
    // are over.
    d.Start = 0.13f;
    d.Frequency = Note(50);
    d.EndFrequency = Note(48);
    d.Length = 0.14f;
    AddTone(b, d);
    return Finish(b, 0.55f, 0.06f);
}

Pcm WrongCard(int) {
    Buffer b(0.42f);
    for (int i = 0; i < 2; ++i) {
        ToneDef d;
        d.Shape = Wave::Square;
        d.Start = 0.13f * static_cast<float>(i);
        d.Length = 0.1f;
        // The second buzz is at three quarters of the first frequency, a fourth lower, which makes
        // the pair fall.
        d.Frequency = i == 0 ? 196.0f : 147.0f;
        d.Env = {0.004f, 0.05f, 0.6f, 0.05f};
        d.Amplitude = 0.4f;
        d.LowPass = 900.0f;
        AddTone(b, d);
    }
    return Finish(b, 0.55f, 0.05f);
}

Pcm NeedMoreCoins(int) {
    Buffer b(0.8f);
    // Two falling tings are followed by a low buzz at 0.26 s, so the coin sound ends as a refusal.
    Ting(b, 0.0f, Note(76), 0.3f, -0.1f, 0.12f);
    Ting(b, 0.12f, Note(71), 0.3f, 0.1f, 0.12f);
    ToneDef d;
    d.Shape = Wave::Square;
    d.Start = 0.26f;
    d.Length = 0.16f;
    d.Frequency = 150.0f;
    d.EndFrequency = 130.0f;
    d.Env = {0.004f, 0.05f, 0.6f, 0.08f};
    d.Amplitude = 0.3f;
    d.LowPass = 800.0f;
    AddTone(b, d);
    return Finish(b, 0.55f, 0.08f);
}

Pcm LockShow(int) {
    Buffer b(0.7f);
    BellDef clank;
    clank.Frequency = 620.0f;
    clank.Length = 0.6f;
    clank.Amplitude = 0.5f;
    // A ratio that is not a whole number gives inharmonic overtones, heard as metal. The index
    // decays faster than the level (0.03 against 0.12), so the strike is bright and the ring after
    // it plain.
    clank.Ratio = 2.3f;
    clank.Index = 3.0f;
    clank.Decay = 0.12f;
    clank.IndexDecay = 0.03f;
    AddBell(b, clank);
    Snap(b, 0.0f, 0.5f, 0.0f, 91, 3000.0f);
    // This snap and the thud share the time 0.09, so they are heard as one closing blow; move them
    // together.
    Snap(b, 0.09f, 0.4f, 0.0f, 92, 2500.0f);
    Thud(b, 0.09f, 200.0f, 0.35f);
    return Finish(b, 0.6f, 0.1f);
}

// ---- obstacles ----

Pcm Rock(int) {
    Buffer b(0.7f);
    Boom(b, 0.0f, 0.35f, 0.6f, 101);
    Crackle(b, 0.02f, 0.25f, 10, 0.35f, 102, 3000.0f);
    // Filters the whole mix, which keeps a plain hit duller than RockBreak, where the clicks stay
    // bright, a second boom is added and 28 clicks are scattered instead of 10.
    LowPass(b, 5000.0f);
    return Finish(b, 0.65f, 0.1f);
}

Pcm RockBreak(int) {
    Buffer b(1.0f);
    Boom(b, 0.0f, 0.4f, 0.7f, 111);
    Boom(b, 0.09f, 0.3f, 0.4f, 112);
    Crackle(b, 0.03f, 0.6f, 28, 0.4f, 113, 3500.0f);
    return Finish(b, 0.7f, 0.15f);
}

Pcm Water(int v) {
    // Bubbles are sines that rise quickly; a splash of soft noise under them.
    Buffer b(0.9f);
    Random r(121u + static_cast<uint32_t>(v));
    Whoosh(b, 0.0f, 0.35f, 2500.0f, 600.0f, 0.3f, 0.0f, r.NextU32());
    for (int i = 0; i < 9; ++i) {
        ToneDef d;
        d.Start = r.Range(0.0f, 0.5f);
        d.Length = r.Range(0.03f, 0.07f);
        d.Frequency = r.Range(500.0f, 1200.0f);
        // Derived from the start frequency, so it has to be set after it; the same holds for the
        // envelope, which uses Length. A bubble rises by 1.4 to 2 times, at most an octave: 600 Hz
        // ends between 840 and 1200 Hz.
        d.EndFrequency = d.Frequency * r.Range(1.4f, 2.0f);
        d.Env = {0.002f, d.Length, 0.0f, 0.02f};
        d.Amplitude = r.Range(0.2f, 0.45f);
        d.Pan = r.Bipolar() * 0.6f;
        AddTone(b, d);
    }
    // The last bubble is over by about 0.6 s, which leaves some 0.3 s of the buffer for the reverb
    // to die away.
    Reverb(b, 0.3f, 0.2f);
    return Finish(b, 0.6f, 0.12f);
}

Pcm Vine(int) {
    // Growth: a rustling swell with a low wooden creak.
    Buffer b(0.9f);
    Whoosh(b, 0.0f, 0.6f, 900.0f, 2200.0f, 0.35f, -0.2f, 131);
    Crackle(b, 0.1f, 0.5f, 14, 0.2f, 132, 2500.0f);
    ToneDef creak;
    creak.Shape = Wave::Saw;
    creak.Start = 0.15f;
    creak.Length = 0.4f;
    creak.Frequency = 90.0f;
    creak.EndFrequency = 140.0f;
    creak.Env = {0.08f, 0.2f, 0.5f, 0.15f};
    creak.Amplitude = 0.25f;
    creak.LowPass = 700.0f;
    // A vibrato of 23 cycles a second is too fast to be heard as a wavering note; it roughens the
    // slow rise from 90 to 140 Hz into a creak.
    creak.VibratoDepth = 1.5f;
    creak.VibratoRate = 23.0f;
    AddTone(b, creak);
    return Finish(b, 0.55f, 0.1f);
}

Pcm KillRoot(int) {
    Buffer b(0.8f);
    Crackle(b, 0.0f, 0.12f, 8, 0.6f, 141, 3000.0f);
    Thud(b, 0.0f, 140.0f, 0.5f);
    Whoosh(b, 0.05f, 0.4f, 3000.0f, 600.0f, 0.3f, 0.2f, 142);
    Chime(b, 0.08f, Note(84), 0.1f, 0.3f, 0.3f);
    return Finish(b, 0.6f, 0.1f);
}

Pcm RootUnlock(int) {
    Buffer b(0.8f);
    Snap(b, 0.0f, 0.9f, 0.0f, 151, 2500.0f);
    // Only 15 ms after the first snap, so the two are heard as one crack with a bright edge.
    Snap(b, 0.015f, 0.7f, 0.0f, 152, 4000.0f);
    Thud(b, 0.0f, 160.0f, 0.4f);
    Whoosh(b, 0.03f, 0.45f, 1200.0f, 4500.0f, 0.35f, 0.3f, 153);
    return Finish(b, 0.6f, 0.1f);
}

Pcm KillFire(int) {
    // Steam: a hiss that fades, with a little sizzle.
    Buffer b(0.9f);
    ToneDef hiss;
    hiss.Shape = Wave::Noise;
    hiss.Length = 0.1f;
    hiss.Env = {0.01f, 0.2f, 0.4f, 0.5f};
    hiss.Amplitude = 0.5f;
    hiss.HighPass = 2500.0f;
    hiss.LowPass = 9000.0f;
    // The upper limit sinks from 9000 to 4000 Hz while the lower one stays at 2500 Hz, so the hiss
    // narrows as it fades without gaining any low rumble.
    hiss.LowPassEnd = 4000.0f;
    hiss.Seed = 161;
    AddTone(b, hiss);
    Crackle(b, 0.0f, 0.5f, 12, 0.25f, 162, 7000.0f);
    return Finish(b, 0.55f, 0.15f);
}

Pcm FadeMain(int) {
    // A lock dissolving: a shimmer that falls.
    Buffer b(1.1f);
    // Seven chimes 60 ms apart fall by three semitones each, from note 96 to 78, and cross from
    // pan 0.6 to -0.6.
    for (int i = 0; i < 7; ++i)
        Chime(b, 0.06f * static_cast<float>(i), Note(96.0f - 3.0f * static_cast<float>(i)), 0.22f,
              0.6f - 0.2f * static_cast<float>(i), 0.25f);
    Whoosh(b, 0.0f, 0.5f, 6000.0f, 1500.0f, 0.15f, 0.0f, 171);
    Reverb(b, 0.4f, 0.25f);
    return Finish(b, 0.6f, 0.15f);
}

// ---- specials and boosters ----

Pcm Explosion(float length, float amp, uint32_t seed) {
    // The buffer is 0.3 s longer than the boom to give the reverb room to fade.
    Buffer b(length + 0.3f);
    Boom(b, 0.0f, length, amp, seed);
    // The number of clicks is fixed while their span follows length, so a short blast is denser:
    // 24 clicks in 0.3 s for the rocket, in 0.6 s for the bomb. The next seed keeps this generator
    // apart from the roar's.
    Crackle(b, 0.02f, length * 0.5f, 24, 0.35f, seed + 1u, 3500.0f);
    Reverb(b, 0.5f, 0.2f);
    return Finish(b, 0.75f, 0.2f);
}
Pcm BombExplode(int) { return Explosion(1.2f, 0.8f, 181); }
Pcm RocketExplode(int) { return Explosion(0.6f, 0.6f, 191); }

Pcm CardBurn(int) {
    Buffer b(1.0f);
    // The sweep opens from 600 to 2500 Hz, like a flame catching; Burn runs the other way, from
    // 3000 down to 700, and reads as a single burst.
    Whoosh(b, 0.0f, 0.5f, 600.0f, 2500.0f, 0.45f, 0.0f, 201);
    Crackle(b, 0.1f, 0.8f, 30, 0.35f, 202, 5000.0f);
    return Finish(b, 0.6f, 0.15f);
}

Pcm Burn(int) {
    Buffer b(0.8f);
    Whoosh(b, 0.0f, 0.3f, 3000.0f, 700.0f, 0.5f, 0.0f, 211);
    Boom(b, 0.02f, 0.3f, 0.3f, 212);
    Crackle(b, 0.05f, 0.5f, 18, 0.3f, 213, 5000.0f);
    return Finish(b, 0.65f, 0.12f);
}

Pcm Cannon(int) {
    Buffer b(0.8f);
    Boom(b, 0.0f, 0.35f, 0.6f, 221);
    Whoosh(b, 0.02f, 0.35f, 4000.0f, 900.0f, 0.35f, 0.3f, 222);
    return Finish(b, 0.7f, 0.12f);
}

Pcm Rocket(int) {
    Buffer b(1.1f);
    ToneDef hiss;
    hiss.Shape = Wave::Noise;
    hiss.Length = 0.7f;
    hiss.Env = {0.25f, 0.3f, 0.6f, 0.3f};
    hiss.Amplitude = 0.5f;
    hiss.LowPass = 700.0f;
    // The filter opens over the same 0.7 s in which the whistle climbs from 500 to 1800 Hz, so
    // both layers rise as one. The whistle is kept at 0.12 against 0.5, to colour the hiss and not
    // lead it.
    hiss.LowPassEnd = 6000.0f;
    hiss.HighPass = 200.0f;
    hiss.Seed = 231;
    AddTone(b, hiss);
    ToneDef whistle;
    whistle.Start = 0.05f;
    whistle.Length = 0.7f;
    whistle.Frequency = 500.0f;
    whistle.EndFrequency = 1800.0f;
    whistle.Env = {0.2f, 0.3f, 0.5f, 0.25f};
    whistle.Amplitude = 0.12f;
    AddTone(b, whistle);
    return Finish(b, 0.6f, 0.15f);
}

Pcm Sword(int) {
    Buffer b(0.8f);
    Whoosh(b, 0.0f, 0.28f, 900.0f, 5500.0f, 0.55f, -0.4f, 241);
    // The second sweep starts at 0.2 s, before the first ends at 0.28 s, and lies on the other
    // side, so the stroke seems to pass across without a gap.
    Whoosh(b, 0.2f, 0.25f, 5500.0f, 1200.0f, 0.3f, 0.4f, 242);
    Ting(b, 0.02f, 2100.0f, 0.12f, 0.0f, 0.35f);
    return Finish(b, 0.6f, 0.12f);
}

Pcm LightningLoop(int) {
    // Loops: rendered past its length and folded back so the seam is invisible.
    const float loop = 2.0f;
    Buffer b(loop + 0.4f);
    Random r(251);
    // Lays buzzes end to end with random gaps. The step is at least 0.02 s, so the loop ends, and
    // a segment that starts just before 2.0 s runs on into the spare 0.4 s, from where it is
    // folded back.
    for (float t = 0.0f; t < loop;) {
        float length = r.Range(0.02f, 0.09f);
        ToneDef buzz;
        buzz.Shape = Wave::Saw;
        buzz.Start = t;
        buzz.Length = length;
        buzz.Frequency = r.Range(55.0f, 75.0f);
        buzz.Env = {0.004f, length, r.Range(0.4f, 1.0f), 0.02f};
        buzz.Amplitude = r.Range(0.15f, 0.35f);
        buzz.LowPass = 2500.0f;
        buzz.Pan = r.Bipolar() * 0.3f;
        AddTone(b, buzz);
        ToneDef fizz;
        fizz.Shape = Wave::Noise;
        fizz.Start = t;
        fizz.Length = length * 0.6f;
        fizz.Env = {0.002f, length * 0.5f, 0.3f, 0.02f};
        fizz.Amplitude = r.Range(0.1f, 0.3f);
        fizz.HighPass = 1500.0f;
        fizz.Seed = r.NextU32();
        fizz.Pan = r.Bipolar() * 0.5f;
        AddTone(b, fizz);
        t += length + r.Range(0.0f, 0.05f);
    }
    Crackle(b, 0.0f, loop, 40, 0.45f, 252, 7000.0f);
    // Takes the same loop value the buffer was sized from; a different one would put the seam in
    // the wrong place.
    return FinishLoop(b, loop, 0.55f);
}

Pcm Magic(int) {
    Buffer b(1.3f);
    static constexpr std::array<float, 5> Penta = {0, 2, 4, 7, 9};
    Random r(261);
    for (int i = 0; i < 10; ++i) {
        // Draws from a pentatonic scale over two octaves, notes 84 to 105. The scale has no
        // semitone steps, so random notes that ring together do not clash. The 5 passed to Below
        // has to match the size of Penta.
        float midi = 84.0f + Penta[static_cast<size_t>(r.Below(5))] + 12.0f * static_cast<float>(r.Below(2));
        Chime(b, 0.045f * static_cast<float>(i), Note(midi), 0.2f, r.Bipolar() * 0.7f, 0.35f);
    }
    Whoosh(b, 0.0f, 0.45f, 2000.0f, 8000.0f, 0.12f, 0.0f, 262);
    // The echo comes before the reverb, so its repeats get the same room as the chimes.
    Echo(b, 0.11f, 0.35f, 0.4f);
    Reverb(b, 0.5f, 0.25f);
    return Finish(b, 0.6f, 0.2f);
}

Pcm ColorSwitch(int) {
    Buffer b(1.0f);
    ToneDef sweep;
    sweep.Shape = Wave::Triangle;
    sweep.Length = 0.35f;
    sweep.Frequency = 500.0f;
    sweep.EndFrequency = 1500.0f;
    sweep.Env = {0.03f, 0.2f, 0.5f, 0.25f};
    sweep.Amplitude = 0.3f;
    sweep.VibratoDepth = 0.6f;
    sweep.VibratoRate = 11.0f;
    AddTone(b, sweep);
    // The two chimes, at 0.3 s and 0.38 s, fall around the end of the 0.35 s sweep, so the slide
    // seems to arrive at them.
    Chime(b, 0.3f, Note(88), 0.25f, -0.3f, 0.3f);
    Chime(b, 0.38f, Note(91), 0.25f, 0.3f, 0.3f);
    Reverb(b, 0.4f, 0.2f);
    return Finish(b, 0.6f, 0.15f);
}

Pcm WildCard(int) {
    Buffer b(1.0f);
    Snap(b, 0.0f, 0.6f, 0.0f, 271, 5000.0f);
    Whoosh(b, 0.0f, 0.3f, 1500.0f, 7000.0f, 0.2f, 0.0f, 272);
    // Four chimes spell a major chord with its octave: notes 84, 88, 91 and 96. The count has to
    // match the four offsets in the array, which is indexed without a check.
    for (int i = 0; i < 4; ++i)
        Chime(b, 0.05f + 0.05f * static_cast<float>(i), Note(84.0f + std::array<float, 4>{0, 4, 7, 12}[static_cast<size_t>(i)]),
              0.2f, -0.3f + 0.2f * static_cast<float>(i), 0.3f);
    Reverb(b, 0.4f, 0.2f);
    return Finish(b, 0.6f, 0.15f);
}

Pcm FoundItem(int) {
    Buffer b(1.3f);
    static constexpr std::array<float, 4> Arp = {79, 83, 86, 91};
    // The loop follows the size of Arp, but the pan does not: the marimba runs from -0.3 to 0.3
    // for four notes, with the chime an octave higher mirroring it. A longer list would drift to
    // one side and may need a longer buffer.
    for (size_t i = 0; i < Arp.size(); ++i) {
        float t = 0.07f * static_cast<float>(i);
        AddMarimba(b, t, Note(Arp[i]), 0.35f, -0.3f + 0.2f * static_cast<float>(i));
        Chime(b, t, Note(Arp[i] + 12.0f), 0.1f, 0.3f - 0.2f * static_cast<float>(i), 0.4f);
    }
    Reverb(b, 0.5f, 0.25f);
    return Finish(b, 0.6f, 0.2f);
}

Pcm FoundItemMap(int) {
    Buffer b(1.6f);
    static constexpr std::array<float, 6> Arp = {72, 76, 79, 84, 88, 91};
    for (size_t i = 0; i < Arp.size(); ++i)
        Chime(b, 0.06f * static_cast<float>(i), Note(Arp[i]), 0.22f, -0.5f + 0.2f * static_cast<float>(i), 0.5f);
    Whoosh(b, 0.0f, 0.4f, 1500.0f, 6000.0f, 0.12f, 0.0f, 281);
    Crackle(b, 0.2f, 0.6f, 14, 0.12f, 282, 9000.0f);
    Reverb(b, 0.6f, 0.3f);
    return Finish(b, 0.6f, 0.25f);
}

Pcm NewBooster(int) {
    Buffer b(1.8f);
    static constexpr std::array<float, 5> Arp = {67, 72, 76, 79, 84};
    for (size_t i = 0; i < Arp.size(); ++i) {
        float t = 0.08f * static_cast<float>(i);
        Pluck(b, t, Arp[i], 0.4f, -0.4f + 0.2f * static_cast<float>(i), 0.6f, 1.4f);
        Chime(b, t, Note(Arp[i] + 12.0f), 0.12f, 0.0f, 0.4f);
    }
    // The chord answers the arpeggio, whose last note starts at 0.32 s.
    Strum(b, 0.45f, {60, 67, 72, 76}, 0.3f, 0.5f, 1.2f);
    Reverb(b, 0.5f, 0.25f);
    return Finish(b, 0.65f, 0.25f);
}

Pcm BookItem(int) {
    Buffer b(0.9f);
    Random r(291);
    // Chime frequencies are drawn directly in hertz, not from a scale, so the eight chimes read as
    // glitter and not as a tune.
    for (int i = 0; i < 8; ++i)
        Chime(b, r.Range(0.0f, 0.3f), r.Range(2500.0f, 5000.0f), 0.12f, r.Bipolar() * 0.8f, 0.15f);
    Pop(b, 0.0f, 500.0f, 900.0f, 0.3f);
    return Finish(b, 0.55f, 0.15f);
}

// ---- interface ----

Pcm Show(int) {
    // Dialogs play this clip both on opening and on closing, so it has to suit either direction.
    Buffer b(0.4f);
    Whoosh(b, 0.0f, 0.2f, 700.0f, 2200.0f, 0.3f, 0.0f, 301);
    AddMarimba(b, 0.06f, Note(79), 0.25f, 0.0f);
    return Finish(b, 0.5f, 0.1f);
}

Pcm MenuIn(int) {
    Buffer b(0.4f);
    Whoosh(b, 0.0f, 0.25f, 500.0f, 3000.0f, 0.4f, -0.3f, 311);
    return Finish(b, 0.5f, 0.1f);
}

Pcm MenuOut(int) {
    Buffer b(0.4f);
    Whoosh(b, 0.0f, 0.25f, 3000.0f, 500.0f, 0.4f, 0.3f, 321);
    return Finish(b, 0.5f, 0.1f);
}

Pcm PopSound(int v) {
    Buffer b(0.15f);
    // The variation moves the start of the bend, 420 Hz for v = 0 and 480 Hz for v = 1; both end
    // at 900 Hz.
    Pop(b, 0.0f, 420.0f + 60.0f * static_cast<float>(v), 900.0f, 0.6f);
    return Finish(b, 0.55f, 0.04f);
}
Pcm PopUp(int) {
    Buffer b(0.15f);
    Pop(b, 0.0f, 600.0f, 1300.0f, 0.6f);
    return Finish(b, 0.55f, 0.04f);
}
Pcm PopDown(int) {
    Buffer b(0.15f);
    // Bends downwards where PopUp bends upwards, so the pair can be told apart by ear.
    Pop(b, 0.0f, 900.0f, 350.0f, 0.6f);
    Thud(b, 0.01f, 200.0f, 0.2f);
    return Finish(b, 0.55f, 0.04f);
}

Pcm Click(int) {
    Buffer b(0.06f);
    Snap(b, 0.0f, 0.6f, 0.0f, 331, 6000.0f);
    ToneDef tick;
    tick.Length = 0.006f;
    tick.Frequency = 1800.0f;
    tick.Env = {0.0005f, 0.008f, 0.0f, 0.01f};
    tick.Amplitude = 0.4f;
    AddTone(b, tick);
    // The default fade of 0.03 s would cover half of this 0.06 s clip, so a shorter one is passed.
    return Finish(b, 0.5f, 0.015f);
}

Pcm Coins(int v) {
    Buffer b(0.6f);
    // Each variation is a semitone higher, so repeated coins vary in pitch. With v = 0 the first
    // ting is at 1760 Hz and the second, about three semitones above it, at 2094 Hz.
    float base = Note(93.0f + static_cast<float>(v));
    Ting(b, 0.0f, base, 0.4f, -0.2f + 0.13f * static_cast<float>(v), 0.18f);
    Ting(b, 0.045f, base * 1.19f, 0.25f, 0.2f, 0.15f);
    return Finish(b, 0.6f, 0.08f);
}

Pcm UseCoin(int) {
    // Ka-ching: a rattle of coins and a bright ring.
    Buffer b(0.9f);
    Random r(341);
    for (int i = 0; i < 6; ++i)
        Ting(b, 0.03f * static_cast<float>(i), r.Range(2200.0f, 3400.0f), 0.15f, r.Bipolar() * 0.5f, 0.08f);
    // The two bright tings share one start, so they ring as a chord; the rattle's last coin falls
    // at 0.15 s, just before them.
    Ting(b, 0.2f, Note(96), 0.45f, 0.0f, 0.3f);
    Ting(b, 0.2f, Note(100), 0.3f, 0.1f, 0.3f);
    return Finish(b, 0.6f, 0.12f);
}

Pcm ChangeBuy(int) {
    Buffer b(0.8f);
    Whoosh(b, 0.0f, 0.25f, 1000.0f, 4000.0f, 0.25f, 0.0f, 351);
    Ting(b, 0.12f, Note(91), 0.35f, 0.0f, 0.25f);
    Chime(b, 0.16f, Note(95), 0.15f, 0.3f, 0.3f);
    return Finish(b, 0.6f, 0.12f);
}

// ---- stars and jingles ----

Pcm Star(int stars) {
    Buffer b(1.6f);
    static constexpr std::array<float, 3> Tops = {84, 88, 91};
    // The clamp guards the index into Tops and nothing else; the crackle below uses stars as it
    // was given.
    float top = Tops[static_cast<size_t>(std::clamp(stars, 1, 3) - 1)];
    Chime(b, 0.0f, Note(top), 0.45f, 0.0f, 0.6f);
    Chime(b, 0.0f, Note(top + 12.0f), 0.12f, 0.2f, 0.4f);
    // Each further star adds a lower chime slightly later. Three stars give notes 91 and 103 at
    // once, then 86 and 82, with 18 sparks; one star gives 84 and 96 with 6.
    if (stars >= 2) Chime(b, 0.05f, Note(top - 5.0f), 0.2f, -0.3f, 0.5f);
    if (stars >= 3) Chime(b, 0.1f, Note(top - 9.0f), 0.2f, 0.3f, 0.5f);
    Crackle(b, 0.05f, 0.5f, 6 * stars, 0.1f, 361u + static_cast<uint32_t>(stars), 9000.0f);
    Reverb(b, 0.6f, 0.3f);
    return Finish(b, 0.65f, 0.25f);
}
// The catalogue calls recipes with a variation number, so these wrappers ignore it and fix the
// star count instead.
Pcm Star1(int) { return Star(1); }
Pcm Star2(int) { return Star(2); }
Pcm Star3(int) { return Star(3); }

struct PhraseNote {
    float Time;
    float Midi;
};

// Plays each note on the marimba and doubles it an octave lower on the guitar, on the opposite
// side. The sides swap after each note. Times count from the start of the buffer, so the caller
// has to leave room for the last note to ring.
void Phrase(Buffer& b, std::initializer_list<PhraseNote> notes, float brightness) {
    float pan = -0.3f;
    for (const PhraseNote& n : notes) {
        AddMarimba(b, n.Time, Note(n.Midi), 0.35f, pan);
        Pluck(b, n.Time, n.Midi - 12.0f, 0.3f, -pan, brightness, 1.4f);
        pan = -pan;
    }
}

Pcm ObjectiveJingle(int) {
    Buffer b(1.9f);
    Phrase(b, {{0.0f, 72}, {0.11f, 76}, {0.22f, 79}, {0.38f, 84}}, 0.5f);
    // Starts together with the last note of the phrase, at 0.38 s; if one moves, the other has to
    // follow.
    Strum(b, 0.38f, {48, 55, 60, 64, 67}, 0.3f, 0.45f, 1.4f);
    Reverb(b, 0.5f, 0.25f);
    return Finish(b, 0.7f, 0.3f);
}

Pcm LevelCompletedJingle(int) {
    Buffer b(3.6f);
    Phrase(b, {{0.0f, 72}, {0.16f, 76}, {0.32f, 79}, {0.56f, 81}, {0.72f, 79}, {0.88f, 76},
               {1.12f, 77}, {1.28f, 81}, {1.44f, 84}},
           0.5f);
    Strum(b, 0.0f, {48, 55, 64}, 0.2f, 0.4f, 1.0f);
    Strum(b, 1.12f, {41, 53, 57, 65}, 0.2f, 0.4f, 0.8f);
    // The strums at 0, 1.12 and 1.44 s fall on notes of the phrase and must move with them. The
    // last string of this chord starts at 1.59 s and lasts 2.0 s, which just fits the 3.6 s
    // buffer.
    Strum(b, 1.44f, {36, 48, 55, 60, 64, 67, 72}, 0.3f, 0.5f, 2.0f);
    Chime(b, 1.44f, Note(96), 0.15f, 0.0f, 0.8f);
    Reverb(b, 0.6f, 0.3f);
    return Finish(b, 0.7f, 0.4f);
}

Pcm LevelFailedJingle(int) {
    // A descending minor phrase on dark strings, ending on a low minor chord.
    Buffer b(3.4f);
    Phrase(b, {{0.0f, 76}, {0.25f, 74}, {0.5f, 72}, {0.75f, 71}, {1.05f, 69}}, 0.2f);
    Strum(b, 1.05f, {45, 52, 57, 60, 64}, 0.3f, 0.15f, 2.2f);
    ToneDef bass;
    bass.Shape = Wave::Triangle;
    bass.Start = 1.05f;
    bass.Length = 1.2f;
    // Note 33 lies an octave below the lowest string of the chord and starts with it, to give the
    // ending weight.
    bass.Frequency = Note(33);
    bass.Env = {0.02f, 0.4f, 0.5f, 0.8f};
    bass.Amplitude = 0.3f;
    bass.LowPass = 400.0f;
    AddTone(b, bass);
    Reverb(b, 0.6f, 0.3f);
    return Finish(b, 0.65f, 0.4f);
}

// ---- voice-over murmur ----

struct Vowel {
    // Centre frequencies, in hertz, of the three band-passes that shape the buzz into a vowel.
    float F1, F2, F3;
};
constexpr std::array<Vowel, 5> Vowels = {{{800, 1200, 2500}, {500, 1850, 2500}, {320, 2250, 2900}, {500, 900, 2400},
                                          {350, 750, 2300}}};

// Each variation is a short, different sequence of murmured syllables: a
// buzzing source through moving formants, with breathy consonants between.
Pcm Dialog(int v) {
    // Plans all the syllables first, because the buffer can be sized only once their total time is
    // known. Each v gets its own seed (1000 for 0, 8919 for 1), so a line keeps its rhythm and
    // pitch from run to run. The count is 5 to 11 syllables.
    Random r(1000u + 7919u * static_cast<uint32_t>(v));
    const float basePitch = r.Range(140.0f, 240.0f);
    const int syllables = 5 + r.Below(7);
    struct Syllable {
        float Start, Length;
        Vowel From, To;
        float Pitch;
        bool Consonant;
    };
    std::vector<Syllable> plan;
    float t = 0.05f;
    for (int i = 0; i < syllables; ++i) {
        float progress = static_cast<float>(i) / static_cast<float>(syllables);
        Syllable s;
        s.Consonant = r.Uniform() < 0.6f;
        // Leaves 30 ms for the consonant. Its noise starts 35 ms before the vowel; for the first
        // syllable that is 0.08 - 0.035 = 0.045 s, so the start cannot fall before the buffer.
        s.Start = t + (s.Consonant ? 0.03f : 0.0f);
        s.Length = r.Range(0.1f, 0.2f);
        s.From = Vowels[static_cast<size_t>(r.Below(5))];
        s.To = Vowels[static_cast<size_t>(r.Below(5))];
        // Speech falls over a phrase; a question-like lift ends some lines.
        s.Pitch = basePitch * (1.12f - 0.22f * progress) * r.Range(0.94f, 1.08f);
        // With a base of 200 Hz and eight syllables, the last one has dropped to about 185.5 Hz
        // before its random factor; the lift brings it to about 222.6 Hz. It applies when v is 0,
        // 3, 6 and so on.
        if (i == syllables - 1 && v % 3 == 0) s.Pitch *= 1.2f;
        plan.push_back(s);
        t = s.Start + s.Length + r.Range(0.015f, 0.05f);
        if (r.Uniform() < 0.3f) t += r.Range(0.08f, 0.16f);  // a word break
    }
    // The extra 0.35 s holds the reverb tail and the 0.2 s fade at the end.
    Buffer b(t + 0.35f);
    // A second generator supplies the noise, so a change to the sound of the consonants leaves the
    // planned rhythm and pitch as they are.
    Random noise(2000u + static_cast<uint32_t>(v));
    for (const Syllable& s : plan) {
        if (s.Consonant) {
            ToneDef c;
            c.Shape = Wave::Noise;
            c.Start = s.Start - 0.035f;
            c.Length = 0.02f;
            c.Env = {0.005f, 0.02f, 0.3f, 0.02f};
            c.Amplitude = 0.15f;
            c.HighPass = 2000.0f;
            c.LowPass = 6000.0f;
            c.Seed = noise.NextU32();
            AddTone(b, c);
        }
        // Filters and phase start afresh for each syllable, so no ringing carries over. The
        // restart makes no click, because the envelope is zero there.
        Resonator f1, f2, f3;
        OnePole soften;
        soften.SetLowPass(1800.0f);
        const int first = static_cast<int>(s.Start * SampleRate);
        const int count = static_cast<int>(s.Length * SampleRate);
        float phase = 0.0f;
        for (int i = 0; i < count; ++i) {
            float x = static_cast<float>(i) / static_cast<float>(count);
            // The pitch arches by up to 6 % in the middle of the syllable and returns to its
            // start.
            float pitch = s.Pitch * (1.0f + 0.06f * std::sin(3.14159f * x));
            phase += pitch / SampleRate;
            // Keeps the phase between 0 and 1, so that 2 * phase - 1 is a sawtooth from -1 to 1. A
            // little noise is added to it as breath.
            phase -= std::floor(phase);
            float source = soften.LowPass(2.0f * phase - 1.0f + 0.15f * noise.Bipolar());
            auto lerp = [x](float a, float c) { return a + (c - a) * x; };
            // Each band glides from the first vowel to the second during the syllable. Halfway
            // from 800 to 320 the first one stands at 560 Hz. The higher bands are mixed in more
            // quietly.
            float out = f1.BandPass(source, lerp(s.From.F1, s.To.F1), 6.0f) +
                        0.5f * f2.BandPass(source, lerp(s.From.F2, s.To.F2), 9.0f) +
                        0.2f * f3.BandPass(source, lerp(s.From.F3, s.To.F3), 10.0f);
            // Half a sine wave: silent at both ends and loudest in the middle, so syllables swell
            // and join smoothly.
            float env = std::sin(3.14159f * x);
            b.Add(first + i, out * env * 0.1f, 0.0f);
        }
    }
    // The limit lies just above the highest formant, 2900 Hz, so the vowels stay readable while
    // the consonant noise is dulled into a murmur.
    LowPass(b, 3200.0f);
    Reverb(b, 0.3f, 0.15f);
    return Finish(b, 0.55f, 0.2f);
}

// ---- the catalogue ----

struct Entry {
    // The group name, the text passed to Sound::Play, as with sfx_show in the dialogs. A change
    // here has to be made at the places that play it.
    const char* Name;
    EffectMaker Make;
    // How many clips the group has. A recipe that ignores its argument would render the same clip
    // again, so those entries have 1.
    int Variations;
    // Set for the recipe that ends in FinishLoop; the others fade out at the end and would gap
    // when repeated.
    bool Loops;
};

constexpr Entry Entries[] = {
    {"flip+place", FlipPlace, 2, false},
    {"sfx_flycards", FlyCards, 1, false},
    {"found_item_map", FoundItemMap, 1, false},
    {"plusfivecards", PlusFive, 1, false},
    {"match1", Match, 6, false},
    {"card_flip", CardFlip, 3, false},
    {"sfx_locked", Locked, 1, false},
    {"sfx_miss", Miss, 1, false},
    {"sfx_wrongcard", WrongCard, 1, false},
    {"sfx_killroot", KillRoot, 1, false},
    {"sfx-rock", Rock, 1, false},
    {"sfx_water", Water, 2, false},
    {"sfx_vine", Vine, 1, false},
    {"sfx_lockshow", LockShow, 1, false},
    {"sfx_rootunlock", RootUnlock, 1, false},
    {"sfx_killfire", KillFire, 1, false},
    {"rockbreak1", RockBreak, 1, false},
    {"sfx_fademain", FadeMain, 1, false},
    {"sfx_wildcard", WildCard, 1, false},
    {"found_item", FoundItem, 1, false},
    {"sfx-bomb-explode", BombExplode, 1, false},
    {"sfx_cardburn", CardBurn, 1, false},
    {"LightningLoop", LightningLoop, 1, true},
    {"sfx_goaway", Sword, 1, false},
    {"sfx_magic", Magic, 1, false},
    {"sfx_colorswitch", ColorSwitch, 1, false},
    {"sfx_menu_out", MenuOut, 1, false},
    {"card_flip_bonus", FlipBonus, 1, false},
    {"sfx-pop", PopSound, 2, false},
    {"1Star", Star1, 1, false},
    {"2Star", Star2, 1, false},
    {"3Star", Star3, 1, false},
    {"sfx-coins", Coins, 4, false},
    {"Objective Completed Jingle", ObjectiveJingle, 1, false},
    {"sfx_book_item", BookItem, 1, false},
    {"sfx_show", Show, 1, false},
    {"sfx_shuffle", Shuffle, 1, false},
    {"sfx_use_coin", UseCoin, 1, false},
    {"sfx_new_booster", NewBooster, 1, false},
    {"sfx-cannon", Cannon, 1, false},
    {"sfx-burn", Burn, 1, false},
    {"sfx_rocket", Rocket, 1, false},
    {"sfx_rocket_explode", RocketExplode, 1, false},
    {"Level Completed Jingle", LevelCompletedJingle, 1, false},
    {"Level Failed Jingle", LevelFailedJingle, 1, false},
    {"gamedialog", Dialog, 20, false},
    {"sfx-pop1", PopUp, 1, false},
    {"sfx-pop2", PopDown, 1, false},
    {"sfx_needmorecoins", NeedMoreCoins, 1, false},
    {"sfx_changebuy", ChangeBuy, 1, false},
    {"sfx_menu_in", MenuIn, 1, false},
    {"sfx-click", Click, 1, false},
};

}  // namespace

// Turns each catalogue row into a group with one name per variation, counted from 1. A single clip
// keeps the group's name, such as sfx_show; match1 gives match1_1 to match1_6, and the voice-over
// gives dialog1 to dialog20.
void RegisterGameSounds() {
    for (const Entry& e : Entries) {
        GroupRecipe g;
        g.Name = e.Name;
        g.Loops = e.Loops;
        g.Make = e.Make;
        // Viewed as a string_view so that the comparison below looks at the text; comparing the
        // plain pointers would not.
        std::string_view name = e.Name;
        for (int i = 0; i < e.Variations; ++i) {
            // The voice-over names its variations after the dialog terms.
            if (name == "gamedialog")
                g.Variations.push_back("dialog" + std::to_string(i + 1));
            else if (e.Variations == 1)
                g.Variations.push_back(g.Name);
            else
                g.Variations.push_back(g.Name + "_" + std::to_string(i + 1));
        }
        // The group can be moved away, since a new one is built for each entry.
        RegisterGroup(std::move(g));
    }
}

}  // namespace lh
