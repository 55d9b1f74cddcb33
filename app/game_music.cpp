// The music: calm loops for a candle-lit night festival. A track is a chord
// progression played by a nylon-like plucked guitar in arpeggios, a gentle
// bass, a sparse marimba melody and light hand percussion. Every track is
// rendered past its end and folded back (WrapLoop) so it loops without a seam.
#include <algorithm>
#include <array>
#include <cmath>

#include "app/game_sounds.h"
#include "engine/audio/synth.h"

namespace lh {
namespace {
using namespace Synth;

float Note(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

struct Chord {
    int Bass;                 // midi note of the root in the bass register
    std::array<int, 4> Tones; // guitar voicing, low to high
};

struct TrackDef {
    float Bpm;
    int BeatsPerBar;
    std::vector<Chord> Bars;  // one chord per bar; the track is this long
    std::vector<int> Pattern; // per eighth note: 0 = bass string, 1..4 = voicing tone, -1 = rest
    std::array<int, 5> Scale; // pentatonic pitch classes for the melody
    int MelodyLow, MelodyHigh;
    float MelodyDensity;
    float Brightness;
    bool Drum;                // a soft frame drum on the first beat
    uint32_t Seed;
};

constexpr float Tail = 4.0f;

void Percussion(Buffer& b, float t, float amp, Random& r, bool accent) {
    ToneDef shaker;
    shaker.Shape = Wave::Noise;
    shaker.Start = t;
    shaker.Length = 0.01f;
    shaker.Env = {0.006f, 0.03f, 0.0f, 0.02f};
    shaker.Amplitude = amp * (accent ? 1.0f : 0.6f) * r.Range(0.8f, 1.1f);
    shaker.HighPass = 4500.0f;
    shaker.LowPass = 11000.0f;
    shaker.Pan = 0.35f;
    shaker.Seed = r.NextU32();
    AddTone(b, shaker);
}

void FrameDrum(Buffer& b, float t, float amp) {
    ToneDef drum;
    drum.Start = t;
    drum.Length = 0.05f;
    drum.Frequency = 95.0f;
    drum.EndFrequency = 58.0f;
    drum.Env = {0.004f, 0.15f, 0.0f, 0.1f};
    drum.Amplitude = amp;
    drum.Pan = -0.1f;
    AddTone(b, drum);
}

void Bass(Buffer& b, float t, float midi, float length, float amp) {
    ToneDef bass;
    bass.Shape = Wave::Triangle;
    bass.Start = t;
    bass.Length = length;
    bass.Frequency = Note(midi);
    bass.Env = {0.03f, 0.4f, 0.55f, 0.5f};
    bass.Amplitude = amp;
    bass.LowPass = 320.0f;
    AddTone(b, bass);
    ToneDef body = bass;
    body.Shape = Wave::Sine;
    body.LowPass = 0.0f;
    body.Amplitude = amp * 0.8f;
    AddTone(b, body);
}

int NearestInScale(int midi, const std::array<int, 5>& scale) {
    for (int d = 0; d < 12; ++d) {
        for (int s : {midi - d, midi + d})
            if (std::find(scale.begin(), scale.end(), ((s % 12) + 12) % 12) != scale.end()) return s;
    }
    return midi;
}

Pcm Render(const TrackDef& def) {
    const float beat = 60.0f / def.Bpm;
    const float eighth = beat * 0.5f;
    const float bar = beat * static_cast<float>(def.BeatsPerBar);
    const float loop = bar * static_cast<float>(def.Bars.size());
    Buffer b(loop + Tail);
    Random r(def.Seed);
    int melody = (def.MelodyLow + def.MelodyHigh) / 2;
    const int eighthsPerBar = def.BeatsPerBar * 2;
    const int bars = static_cast<int>(def.Bars.size());
    for (int barIndex = 0; barIndex < bars; ++barIndex) {
        const Chord& chord = def.Bars[static_cast<size_t>(barIndex)];
        const float barStart = bar * static_cast<float>(barIndex);
        // Guitar arpeggio, slightly humanised.
        for (int e = 0; e < eighthsPerBar; ++e) {
            int slot = def.Pattern[static_cast<size_t>(e) % def.Pattern.size()];
            if (slot < 0) continue;
            int midi = slot == 0 ? chord.Bass + 12 : chord.Tones[static_cast<size_t>(slot - 1)];
            PluckDef p;
            p.Start = barStart + eighth * static_cast<float>(e) + r.Range(0.0f, 0.012f);
            p.Frequency = Note(static_cast<float>(midi));
            p.Length = 2.2f;
            p.Amplitude = (e == 0 ? 0.3f : 0.22f) * r.Range(0.85f, 1.05f);
            p.Pan = -0.25f + 0.1f * static_cast<float>(slot);
            p.Brightness = def.Brightness;
            p.Seed = r.NextU32();
            AddPluck(b, p);
        }
        // Bass: root for the bar, the fifth on the middle beat in four.
        if (def.BeatsPerBar == 4) {
            Bass(b, barStart, static_cast<float>(chord.Bass), beat * 1.8f, 0.28f);
            Bass(b, barStart + 2.0f * beat, static_cast<float>(chord.Bass + 7), beat * 1.6f, 0.2f);
        } else {
            Bass(b, barStart, static_cast<float>(chord.Bass), bar * 0.9f, 0.28f);
        }
        // Percussion on the off-beats and a soft drum on the one.
        for (int e = 0; e < eighthsPerBar; ++e)
            if (e % 2 == 1 || def.Drum) Percussion(b, barStart + eighth * static_cast<float>(e), 0.05f, r, e % 2 == 1);
        if (def.Drum) FrameDrum(b, barStart, 0.22f);
        // Melody: sparse in the first bars of each half, phrases end on a rest.
        const bool phraseEnd = barIndex % 4 == 3;
        const bool warmUp = barIndex % 8 < 2;
        for (int q = 0; q < def.BeatsPerBar; ++q) {
            float density = def.MelodyDensity * (warmUp ? 0.4f : 1.0f) * (phraseEnd && q > 0 ? 0.2f : 1.0f);
            if (r.Uniform() >= density) continue;
            if (q == 0) {
                // Strong beats lean on a chord tone.
                int tone = chord.Tones[static_cast<size_t>(r.Below(4))];
                while (tone < def.MelodyLow) tone += 12;
                while (tone > def.MelodyHigh) tone -= 12;
                melody = tone;
            } else {
                melody = NearestInScale(melody + r.Below(7) - 3, def.Scale);
                melody = std::clamp(melody, def.MelodyLow, def.MelodyHigh);
            }
            float t = barStart + beat * static_cast<float>(q) + r.Range(0.0f, 0.01f);
            AddMarimba(b, t, Note(static_cast<float>(melody)), 0.2f * r.Range(0.8f, 1.0f), r.Range(-0.2f, 0.3f));
            if (r.Uniform() < 0.35f)  // a grace note on the off-beat
                AddMarimba(b, t + eighth, Note(static_cast<float>(NearestInScale(melody + 2, def.Scale))), 0.12f, 0.2f);
        }
    }
    LowPass(b, 9000.0f);
    Reverb(b, 0.75f, 0.28f);
    HighPass(b, 25.0f);
    WrapLoop(b, loop);
    Normalize(b, 0.6f);
    return ToPcm(b, true);
}

TrackDef MapTrack() {
    // A minor, unhurried: Am F C G / Am Dm E Am, then a lifted second half.
    TrackDef d;
    d.Bpm = 70.0f;
    d.BeatsPerBar = 4;
    const Chord Am{45, {57, 60, 64, 69}}, F{41, {57, 60, 65, 69}}, C{48, {55, 60, 64, 67}}, G{43, {55, 59, 62, 67}},
        Dm{50, {57, 62, 65, 69}}, E{40, {56, 59, 64, 68}}, Em{40, {55, 59, 64, 67}};
    d.Bars = {Am, F, C, G, Am, Dm, E, Am, F, G, Em, Am, Dm, G, C, E};
    d.Pattern = {0, 1, 2, 3, 4, 3, 2, 1};
    d.Scale = {9, 0, 2, 4, 7};
    d.MelodyLow = 69;
    d.MelodyHigh = 86;
    d.MelodyDensity = 0.45f;
    d.Brightness = 0.35f;
    d.Drum = false;
    d.Seed = 7001;
    return d;
}

TrackDef LevelTrack() {
    // D major in a lilting three: brighter, with a soft drum.
    TrackDef d;
    d.Bpm = 96.0f;
    d.BeatsPerBar = 3;
    const Chord D{38, {57, 62, 66, 69}}, Bm{47, {54, 59, 62, 66}}, G{43, {55, 59, 62, 67}}, A{45, {57, 61, 64, 69}},
        Fsm{42, {54, 57, 61, 66}}, Em{40, {55, 59, 64, 67}};
    d.Bars = {D, Bm, G, A, D, Fsm, G, A, Bm, G, D, A, Em, G, A, A,
              D, Bm, G, A, G, A, D, D};
    d.Pattern = {0, 2, 3, 4, 3, 2};
    d.Scale = {2, 4, 6, 9, 11};
    d.MelodyLow = 69;
    d.MelodyHigh = 88;
    d.MelodyDensity = 0.55f;
    d.Brightness = 0.45f;
    d.Drum = true;
    d.Seed = 7002;
    return d;
}

Pcm MapMusic() { return Render(MapTrack()); }
Pcm LevelMusic() { return Render(LevelTrack()); }

}  // namespace

void RegisterGameMusic() {
    RegisterTrack({"map", MapMusic});
    RegisterTrack({"level", LevelMusic});
}

}  // namespace lh
