#pragma once
// Our own synthesizer: sound effects and music tracks are made from code, at
// start-up, into 16-bit stereo PCM at 44.1 kHz. Pure code,
// no SDL. Everything is deterministic: recipes use fixed seeds, so the same
// build always makes the same bytes.
//
// Building blocks work on a float stereo Buffer: voices (tones, plucked
// strings, FM bells and marimbas) are mixed in, then whole-buffer effects
// (filters, echo, reverb, fades, normalisation) shape it, and ToPcm finishes.
// The recipes themselves belong to the game, which registers them in the
// catalogue at the bottom; the sound manager plays only what is there.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lh::Synth {

constexpr int SampleRate = 44100;

// A finished clip: interleaved left/right 16-bit samples.
struct Pcm {
    std::vector<int16_t> Samples;
    bool Loops = false;
    int Frames() const { return static_cast<int>(Samples.size() / 2); }
    float Seconds() const { return static_cast<float>(Frames()) / SampleRate; }
};

// Working stereo buffer in floats (full scale = 1).
struct Buffer {
    std::vector<float> Left, Right;
    Buffer() = default;
    explicit Buffer(float seconds) { Resize(seconds); }
    void Resize(float seconds);
    int Frames() const { return static_cast<int>(Left.size()); }
    float Seconds() const { return static_cast<float>(Frames()) / SampleRate; }
    // Adds a mono sample at a frame with a pan in -1 (left) .. 1 (right); out of range is ignored.
    void Add(int frame, float value, float pan) {
        if (frame < 0 || frame >= Frames()) return;
        Left[static_cast<size_t>(frame)] += value * (1.0f - pan) * 0.5f;
        Right[static_cast<size_t>(frame)] += value * (1.0f + pan) * 0.5f;
    }
};

// Small fast generator (xorshift) so recipes never depend on the library's.
class Random {
public:
    explicit Random(uint32_t seed) : _state(seed ? seed : 0x9E3779B9u) {}
    uint32_t NextU32() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    float Uniform() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }                                   // [-1, 1)
    float Range(float a, float b) { return a + (b - a) * Uniform(); }
    int Below(int n) { return n > 0 ? static_cast<int>(NextU32() % static_cast<uint32_t>(n)) : 0; }

private:
    uint32_t _state;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Attack-decay-sustain-release; Hold is how long the key is down (release follows).
struct Envelope {
    float Attack = 0.005f;
    float Decay = 0.1f;
    float Sustain = 0.7f;
    float Release = 0.1f;
    float At(float t, float hold) const;
};

// One-pole filters; Process runs one sample.
class OnePole {
public:
    void SetLowPass(float cutoffHz);
    float LowPass(float x) {
        _y += _a * (x - _y);
        return _y;
    }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float _a = 1.0f, _y = 0.0f;
};

// State-variable resonator used for formants and band-passed noise.
class Resonator {
public:
    // Band-pass output; frequency in Hz, q about 0.5 (wide) .. 20 (narrow).
    float BandPass(float x, float frequency, float q);

private:
    float _low = 0.0f, _band = 0.0f;
};

// A tone: oscillator with optional exponential pitch sweep, vibrato, envelope and filters.
struct ToneDef {
    Wave Shape = Wave::Sine;
    float Start = 0.0f;       // seconds
    float Length = 0.2f;      // key-down time; the release rings after it
    float Frequency = 440.0f;
    float EndFrequency = 0.0f;  // 0 keeps the pitch; otherwise sweeps over Length
    float Amplitude = 0.5f;
    float Pan = 0.0f;
    Envelope Env;
    float LowPass = 0.0f;     // Hz at the start, 0 = off
    float LowPassEnd = 0.0f;  // Hz at the end of Length, 0 = same as LowPass
    float HighPass = 0.0f;    // Hz, 0 = off
    float VibratoDepth = 0.0f;  // semitones
    float VibratoRate = 5.0f;
    uint32_t Seed = 1;
};
void AddTone(Buffer& buffer, const ToneDef& def);

// Karplus-Strong plucked string (nylon-guitar-like with low brightness).
struct PluckDef {
    float Start = 0.0f;
    float Frequency = 220.0f;
    float Length = 1.5f;      // rendered length, faded over its last tenth
    float Amplitude = 0.5f;
    float Pan = 0.0f;
    float Brightness = 0.5f;  // 0 dark and soft .. 1 bright and long
    uint32_t Seed = 1;
};
void AddPluck(Buffer& buffer, const PluckDef& def);

// Two-operator FM voice with exponential decay: bells, tings, marimba.
struct BellDef {
    float Start = 0.0f;
    float Frequency = 880.0f;
    float Length = 1.0f;     // rendered length
    float Amplitude = 0.4f;
    float Pan = 0.0f;
    float Ratio = 3.5f;      // modulator / carrier frequency
    float Index = 2.0f;      // modulation depth at the strike
    float Decay = 0.4f;      // seconds to fall by 1/e
    float IndexDecay = 0.2f; // seconds for the brightness to fall by 1/e
    float Attack = 0.002f;
};
void AddBell(Buffer& buffer, const BellDef& def);
// A soft wooden bar: FM with a short bright strike and a mellow body.
void AddMarimba(Buffer& buffer, float start, float frequency, float amplitude, float pan);

// Whole-buffer effects.
void LowPass(Buffer& buffer, float cutoffHz);
void HighPass(Buffer& buffer, float cutoffHz);
void Echo(Buffer& buffer, float delaySeconds, float feedback, float mix);
// Small Schroeder room: size 0..1 scales the comb delays, wet 0..1 the mix.
void Reverb(Buffer& buffer, float size, float wet);
void Gain(Buffer& buffer, float gain);
float Peak(const Buffer& buffer);
void Normalize(Buffer& buffer, float peak);
// Raised-cosine fade in and out so a clip never starts or ends with a click.
void FadeEdges(Buffer& buffer, float inSeconds, float outSeconds);
// Folds everything after loopSeconds back onto the start, so the clip loops
// seamlessly as if it had been playing forever; the buffer ends at loopSeconds.
void WrapLoop(Buffer& buffer, float loopSeconds);
// Clamps at full scale and rounds; Loops marks the clip for endless play.
Pcm ToPcm(const Buffer& buffer, bool loops = false);

// A RIFF/WAVE file image of a clip, and writing one to disk (returns false on failure).
std::vector<uint8_t> WavBytes(const Pcm& pcm);
bool WriteWav(const std::string& path, const Pcm& pcm);

// The catalogue: effect groups (named variations, each made by a maker) and
// music tracks (one playlist each). The game registers its sounds at start-up,
// before Sound::Init; the manager makes its clips from what is registered then.
// Makers run on worker threads: they must be pure code and deterministic.
using EffectMaker = Pcm (*)(int variation);
using MusicMaker = Pcm (*)();

struct GroupRecipe {
    std::string Name;
    std::vector<std::string> Variations;  // never empty
    bool Loops = false;
    EffectMaker Make = nullptr;
    bool operator==(const GroupRecipe&) const = default;
};

struct TrackRecipe {
    std::string Name;
    MusicMaker Make = nullptr;
    bool operator==(const TrackRecipe&) const = default;
};

struct Catalogue {
    std::vector<GroupRecipe> Groups;
    std::vector<TrackRecipe> Tracks;
    // Index in Groups or Tracks; -1 when unknown.
    int GroupIndex(std::string_view name) const;
    int TrackIndex(std::string_view name) const;
    const GroupRecipe* FindGroup(std::string_view name) const;
    // The clip of one variation; an empty clip for an unknown group or index.
    Pcm MakeEffect(std::string_view group, int variation) const;
    // An empty clip for an unknown track.
    Pcm MakeMusic(std::string_view track) const;
    bool operator==(const Catalogue&) const = default;
};

// The registered sounds (empty until something registers).
const Catalogue& Registered();
// Adds a group or a track, or replaces the one of the same name; a group
// without variations or either without a maker is refused with an error.
void RegisterGroup(GroupRecipe recipe);
void RegisterTrack(TrackRecipe recipe);
// Replaces everything at once (tests bring their own and put the old one back).
void SetCatalogue(Catalogue catalogue);

}  // namespace lh::Synth
