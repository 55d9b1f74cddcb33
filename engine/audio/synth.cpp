/*
 * Renders sounds sample by sample into a float stereo buffer and turns the result into 16-bit PCM
 * or WAV bytes. The voice functions add to what the buffer already holds, starting at their own
 * frame, so layers can be mixed in any order. The effects then rewrite both channels in place and,
 * except for the loop folding, keep the length, so room for release, echo or reverb tails has to
 * be there from the start. Levels may pass full scale while mixing; conversion to PCM clips, so
 * gain changes belong before it. Noise comes from a generator seeded per voice, which makes a
 * repeated call give the same samples.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace lh::Synth {
namespace {
constexpr float TwoPi = 6.28318530717958647692f;
constexpr float Dt = 1.0f / SampleRate;

// Rounds to the nearest frame instead of cutting off, so 0.1 s is exactly 4410 frames even if the
// float product lands just below.
int ToFrame(float seconds) { return static_cast<int>(std::lround(seconds * SampleRate)); }

// Phase in cycles [0, 1).
float Oscillate(Wave shape, float phase, Random& random) {
    switch (shape) {
        case Wave::Sine: return std::sin(TwoPi * phase);
        // Starts at -1, reaches 1 at phase 0.5 and is back at -1 when the cycle closes, so the two
        // halves meet without a step.
        case Wave::Triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw: return 2.0f * phase - 1.0f;
        // Noise ignores the phase and takes one number from the generator per sample; the other
        // shapes leave the generator alone.
        case Wave::Noise: return random.Bipolar();
    }
    return 0.0f;
}

// Using floor also brings negative phases into range: -0.25 becomes 0.75. Keeping the phase small
// preserves float precision over long sounds.
float Wrap01(float phase) { return phase - std::floor(phase); }
}  // namespace

// Clears what was there, as assign overwrites every sample; a negative length gives an empty
// buffer.
void Buffer::Resize(float seconds) {
    size_t frames = static_cast<size_t>(std::max(0, ToFrame(seconds)));
    Left.assign(frames, 0.0f);
    Right.assign(frames, 0.0f);
}

// Level at t seconds after the start for a key held for hold seconds. The release falls in a
// straight line from the level reached at hold, not from Sustain, so a key let go early makes no
// jump. With the default values and hold 0.055 the decay is half done at 0.85; 0.05 s later, half
// the release, the level is 0.425.
float Envelope::At(float t, float hold) const {
    if (t < 0.0f) return 0.0f;
    auto held = [this](float u) {
        if (u < Attack) return Attack > 0.0f ? u / Attack : 1.0f;
        u -= Attack;
        // A Decay of zero never reaches this division, because u is no longer below it.
        if (u < Decay) return 1.0f - (1.0f - Sustain) * (u / Decay);
        return Sustain;
    };
    if (t <= hold) return held(t);
    float level = held(hold);
    if (Release <= 0.0f) return 0.0f;
    return std::max(0.0f, level * (1.0f - (t - hold) / Release));
}

// Turns the cutoff into the share of the gap to the input that is closed per sample: 1000 Hz gives
// about 0.133. The clamp keeps that share above 0 and below 1. The filter's memory is left alone,
// so the cutoff may move in the middle of a sound.
void OnePole::SetLowPass(float cutoffHz) {
    float fc = std::clamp(cutoffHz, 1.0f, SampleRate * 0.45f);
    _a = 1.0f - std::exp(-TwoPi * fc * Dt);
}

float Resonator::BandPass(float x, float frequency, float q) {
    // Chamberlin form; kept below a sixth of the rate where it stays stable.
    float f = 2.0f * std::sin(3.14159265f * std::clamp(frequency, 20.0f, SampleRate / 6.5f) * Dt);
    float damping = 1.0f / std::max(0.5f, q);
    // The order matters: _low moves on with the old _band, and high is then taken from the new
    // _low. Both values carry over to the next sample, so each signal needs a Resonator of its
    // own.
    _low += f * _band;
    float high = x - _low - damping * _band;
    _band += f * high;
    return _band;
}

// Per sample: pitch, oscillator, low-pass, high-pass, then envelope and pan. The filters run
// before the envelope, so their own ringing is faded with the tone. Frequency has to be above zero
// when EndFrequency is set, since it divides there.
void AddTone(Buffer& buffer, const ToneDef& def) {
    Random random(def.Seed);
    OnePole low, high;
    const bool useLow = def.LowPass > 0.0f;
    const bool useHigh = def.HighPass > 0.0f;
    const float lowEnd = def.LowPassEnd > 0.0f ? def.LowPassEnd : def.LowPass;
    if (useHigh) high.SetLowPass(def.HighPass);
    if (useLow) low.SetLowPass(def.LowPass);
    const int first = ToFrame(def.Start);
    // The release is rendered after the key-down time: 0.2 s with a release of 0.1 s makes 13230
    // frames.
    const int count = ToFrame(def.Length + def.Env.Release);
    // Sweeping the logarithm moves the pitch by equal intervals in equal times: from 440 to 880 Hz
    // the midpoint is about 622 Hz, not 660.
    const float sweep = def.EndFrequency > 0.0f ? std::log(def.EndFrequency / def.Frequency) : 0.0f;
    float phase = 0.0f;
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) * Dt;
        // Stops at 1, so pitch and cutoff hold their end values during the release.
        float progress = def.Length > 0.0f ? std::min(1.0f, t / def.Length) : 1.0f;
        float frequency = def.Frequency * (sweep != 0.0f ? std::exp(sweep * progress) : 1.0f);
        // The depth is in semitones, and dividing by 12 makes octaves for exp2. A depth of 1
        // swings 440 Hz up to about 466 Hz.
        if (def.VibratoDepth > 0.0f)
            frequency *= std::exp2(def.VibratoDepth * std::sin(TwoPi * def.VibratoRate * t) / 12.0f);
        float v = Oscillate(def.Shape, phase, random);
        // The phase is summed step by step instead of computed from t, so a changing frequency
        // bends the wave without breaking it.
        phase = Wrap01(phase + frequency * Dt);
        if (useLow) {
            // The moving cutoff is refreshed once every 32 frames, about 0.7 ms, to spare a pow
            // and an exp per sample. It moves by ratio like the pitch: from 4000 to 1000 Hz it
            // passes 2000 halfway.
            if ((i & 31) == 0 && lowEnd != def.LowPass)
                low.SetLowPass(def.LowPass * std::pow(lowEnd / def.LowPass, progress));
            v = low.LowPass(v);
        }
        if (useHigh) v = high.HighPass(v);
        buffer.Add(first + i, v * def.Amplitude * def.Env.At(t, def.Length), def.Pan);
    }
}

// Fills a ring with one period of filtered noise, then plays it round and round while each pass
// averages neighbouring samples. That wears away the high partials first, as on a real string.
// Frequency must be above zero because it is a divisor.
void AddPluck(Buffer& buffer, const PluckDef& def) {
    // The averaging loop filter delays by half a sample, hence the 0.5.
    int period = std::max(2, static_cast<int>(std::lround(SampleRate / def.Frequency - 0.5f)));
    std::vector<float> line(static_cast<size_t>(period));
    Random random(def.Seed);
    OnePole shape;
    // Brightness sets how much treble the pluck starts with: at 220 Hz and 0.5 the cutoff is 7.5
    // times the pitch, 1650 Hz.
    shape.SetLowPass(def.Frequency * (1.5f + 12.0f * def.Brightness));
    float mean = 0.0f;
    for (float& s : line) {
        s = shape.LowPass(random.Bipolar());
        mean += s;
    }
    // The mean has to go because averaging neighbours leaves a constant offset untouched; only
    // damp would shrink it, and it would outlast the tone.
    mean /= static_cast<float>(period);
    // Starts just above zero so that the division below is defined even for a silent line.
    float peak = 1e-6f;
    for (float& s : line) {
        s -= mean;
        peak = std::max(peak, std::fabs(s));
    }
    for (float& s : line) s /= peak;
    // Loss per trip round the ring, from 0.9935 for dark to 0.9997 for bright; staying below 1 is
    // what makes the string die away.
    const float damp = 0.9935f + 0.0062f * std::clamp(def.Brightness, 0.0f, 1.0f);
    const int first = ToFrame(def.Start);
    const int count = ToFrame(def.Length);
    const int fadeFrames = std::max(1, count / 10);
    OnePole body;
    body.SetLowPass(std::min(9000.0f, def.Frequency * (3.0f + 10.0f * def.Brightness)));
    size_t index = 0;
    for (int i = 0; i < count; ++i) {
        size_t next = index + 1 == line.size() ? 0 : index + 1;
        float out = line[index];
        // The old value was saved in out before this overwrites it. At the wrap, the neighbour is
        // line[0] as already rewritten in this pass, which is the sample that follows in time.
        line[index] = damp * 0.5f * (out + line[next]);
        index = next;
        float fade = i > count - fadeFrames ? static_cast<float>(count - i) / fadeFrames : 1.0f;
        // A ramp of 40 frames, under a millisecond, so the noise does not start with a step.
        float attack = std::min(1.0f, static_cast<float>(i) / 40.0f);
        buffer.Add(first + i, body.LowPass(out) * def.Amplitude * fade * attack, def.Pan);
    }
}

// One sine shifts the phase of another. The shift, index, normally decays faster than the
// loudness, so the strike is rich in partials and the rest closes in on a plain sine. At 880 Hz
// with Ratio 3.5 the first side tones lie at 2200 and 3960 Hz, which are not multiples of 880,
// hence the metallic ring.
void AddBell(Buffer& buffer, const BellDef& def) {
    const int first = ToFrame(def.Start);
    const int count = ToFrame(def.Length);
    const int fadeFrames = std::max(1, count / 8);
    const float carrierStep = def.Frequency * Dt;
    const float modStep = def.Frequency * def.Ratio * Dt;
    // Decays as per-sample multipliers keep the inner loop free of exp().
    const float ampMul = std::exp(-Dt / std::max(1e-3f, def.Decay));
    // The floor of 1 ms keeps a zero decay time from dividing by zero.
    const float indexMul = std::exp(-Dt / std::max(1e-3f, def.IndexDecay));
    float amp = def.Amplitude, index = def.Index;
    float carrier = 0.0f, modulator = 0.0f;
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) * Dt;
        float attack = def.Attack > 0.0f ? std::min(1.0f, t / def.Attack) : 1.0f;
        // The exponential never reaches zero by itself, so the last eighth is also led down in a
        // straight line.
        float fade = i > count - fadeFrames ? static_cast<float>(count - i) / fadeFrames : 1.0f;
        float m = std::sin(TwoPi * modulator);
        float v = std::sin(TwoPi * carrier + index * m);
        buffer.Add(first + i, v * amp * attack * fade, def.Pan);
        carrier = Wrap01(carrier + carrierStep);
        modulator = Wrap01(modulator + modStep);
        amp *= ampMul;
        index *= indexMul;
    }
}

void AddMarimba(Buffer& buffer, float start, float frequency, float amplitude, float pan) {
    BellDef bar;
    bar.Start = start;
    bar.Frequency = frequency;
    bar.Length = 1.1f;
    bar.Amplitude = amplitude;
    bar.Pan = pan;
    bar.Ratio = 4.0f;
    bar.Index = 1.6f;
    bar.Decay = 0.32f;
    bar.IndexDecay = 0.025f;
    bar.Attack = 0.0015f;
    // The second call reuses the same definition: start, pitch, length, pan and attack carry over,
    // and just the fields set in between differ.
    AddBell(buffer, bar);
    // The low resonator tube under the bar.
    bar.Ratio = 1.0f;
    bar.Index = 0.3f;
    bar.Amplitude = amplitude * 0.35f;
    bar.Decay = 0.45f;
    bar.IndexDecay = 0.05f;
    AddBell(buffer, bar);
}

void LowPass(Buffer& buffer, float cutoffHz) {
    for (auto* channel : {&buffer.Left, &buffer.Right}) {
        // A fresh filter for each channel, so the end of the left one does not leak into the start
        // of the right.
        OnePole f;
        f.SetLowPass(cutoffHz);
        for (float& s : *channel) s = f.LowPass(s);
    }
}

void HighPass(Buffer& buffer, float cutoffHz) {
    for (auto* channel : {&buffer.Left, &buffer.Right}) {
        OnePole f;
        // The low-pass coefficient is right here too: HighPass returns the input minus its
        // low-passed part.
        f.SetLowPass(cutoffHz);
        for (float& s : *channel) s = f.HighPass(s);
    }
}

// Builds the repeats in a separate array, because the dry signal must stay unchanged until all of
// them are known. A click of 1 with feedback 0.5 and mix 0.4 comes back as 0.4, 0.2, 0.1. Repeats
// past the end of the buffer are lost, and feedback of 1 or more does not die away.
void Echo(Buffer& buffer, float delaySeconds, float feedback, float mix) {
    const size_t delay = static_cast<size_t>(std::max(1, ToFrame(delaySeconds)));
    for (auto* channel : {&buffer.Left, &buffer.Right}) {
        std::vector<float>& x = *channel;
        std::vector<float> echo(x.size(), 0.0f);
        for (size_t n = delay; n < x.size(); ++n) echo[n] = x[n - delay] + feedback * echo[n - delay];
        for (size_t n = 0; n < x.size(); ++n) x[n] += mix * echo[n];
    }
}

namespace {
// A delay line feeding back into itself. Store smooths what is fed back, so a higher damp dulls
// the tail faster. Line must be sized before the first Process.
struct Comb {
    std::vector<float> Line;
    size_t Index = 0;
    float Store = 0.0f;
    float Process(float x, float feedback, float damp) {
        float out = Line[Index];
        Store = out * (1.0f - damp) + Store * damp;
        Line[Index] = x + Store * feedback;
        if (++Index == Line.size()) Index = 0;
        return out;
    }
};
struct AllPass {
    std::vector<float> Line;
    size_t Index = 0;
    float Process(float x) {
        float delayed = Line[Index];
        // A click of 1 comes out at once as -1, then after each trip through the line as 1, 0.5,
        // 0.25 and so on, which thickens the echoes of the combs.
        float out = delayed - x;
        Line[Index] = x + delayed * 0.5f;
        if (++Index == Line.size()) Index = 0;
        return out;
    }
};

// Runs four combs side by side and sends their sum through two all-passes in a row. The wet signal
// is added, so the dry sound stays at full level. spread lengthens every line, which makes the two
// channels differ.
void ReverbChannel(const std::vector<float>& input, std::vector<float>& output, float size, float wet, int spread) {
    static constexpr int CombDelays[4] = {1116, 1188, 1277, 1356};
    static constexpr int AllDelays[2] = {556, 441};
    Comb combs[4];
    AllPass alls[2];
    for (int i = 0; i < 4; ++i)
        combs[i].Line.assign(static_cast<size_t>((CombDelays[i] + spread) * (0.6f + 0.6f * size)), 0.0f);
    for (int i = 0; i < 2; ++i) alls[i].Line.assign(static_cast<size_t>(AllDelays[i] + spread), 0.0f);
    // Between 0.7 and 0.92 for a size of 0 to 1; below 1, so the tail decays.
    const float feedback = 0.7f + 0.22f * size;
    const float damp = 0.3f;
    for (size_t n = 0; n < input.size(); ++n) {
        float x = input[n] * 0.25f;
        float sum = 0.0f;
        for (auto& c : combs) sum += c.Process(x, feedback, damp);
        for (auto& a : alls) sum = a.Process(sum);
        output[n] += wet * sum;
    }
}
}  // namespace

void Reverb(Buffer& buffer, float size, float wet) {
    // The mix is copied first because the left channel is changed before the right one is
    // computed.
    std::vector<float> mono(buffer.Left.size());
    for (size_t n = 0; n < mono.size(); ++n) mono[n] = 0.5f * (buffer.Left[n] + buffer.Right[n]);
    ReverbChannel(mono, buffer.Left, size, wet, 0);
    ReverbChannel(mono, buffer.Right, size, wet, 23);
}

void Gain(Buffer& buffer, float gain) {
    for (float& s : buffer.Left) s *= gain;
    for (float& s : buffer.Right) s *= gain;
}

float Peak(const Buffer& buffer) {
    float peak = 0.0f;
    for (float s : buffer.Left) peak = std::max(peak, std::fabs(s));
    for (float s : buffer.Right) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Normalize(Buffer& buffer, float peak) {
    float current = Peak(buffer);
    // Near silence is left as it is, since scaling it would divide by almost zero. Quiet buffers
    // are raised as well: a peak of 0.5 with a target of 0.9 gives a gain of 1.8.
    if (current > 1e-9f) Gain(buffer, peak / current);
}

void FadeEdges(Buffer& buffer, float inSeconds, float outSeconds) {
    const int frames = buffer.Frames();
    // Both fades are cut to the buffer length. If they overlap in a short clip, their gains
    // multiply.
    const int in = std::min(frames, ToFrame(inSeconds));
    const int out = std::min(frames, ToFrame(outSeconds));
    auto curve = [](float x) { return 0.5f - 0.5f * std::cos(3.14159265f * x); };
    for (int i = 0; i < in; ++i) {
        float g = curve(static_cast<float>(i) / in);
        buffer.Left[static_cast<size_t>(i)] *= g;
        buffer.Right[static_cast<size_t>(i)] *= g;
    }
    for (int i = 0; i < out; ++i) {
        float g = curve(static_cast<float>(i) / out);
        // Counts back from the last frame, which gets a gain of exactly 0.
        size_t at = static_cast<size_t>(frames - 1 - i);
        buffer.Left[at] *= g;
        buffer.Right[at] *= g;
    }
}

// Call it after echo and reverb, so that their tails are folded in too. A buffer shorter than the
// loop is padded with silence.
void WrapLoop(Buffer& buffer, float loopSeconds) {
    const size_t loop = static_cast<size_t>(std::max(1, ToFrame(loopSeconds)));
    if (buffer.Left.size() < loop) {
        buffer.Left.resize(loop, 0.0f);
        buffer.Right.resize(loop, 0.0f);
    }
    for (size_t n = loop; n < buffer.Left.size(); ++n) {
        // The remainder handles tails longer than one loop: with a loop of 100 frames, frame 250
        // lands on 50. Targets lie below loop and sources at or above it, so no sample is folded
        // twice.
        buffer.Left[n % loop] += buffer.Left[n];
        buffer.Right[n % loop] += buffer.Right[n];
    }
    buffer.Left.resize(loop);
    buffer.Right.resize(loop);
}

Pcm ToPcm(const Buffer& buffer, bool loops) {
    Pcm pcm;
    pcm.Loops = loops;
    pcm.Samples.resize(buffer.Left.size() * 2);
    auto convert = [](float s) {
        // The clamp comes before the cast, as a value beyond 16 bits would wrap into loud noise.
        // -1 becomes -32767, so both directions scale alike.
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    };
    for (size_t n = 0; n < buffer.Left.size(); ++n) {
        pcm.Samples[2 * n] = convert(buffer.Left[n]);
        pcm.Samples[2 * n + 1] = convert(buffer.Right[n]);
    }
    return pcm;
}

// Writes the 44-byte header and then the samples. Loops has no place in it and is not kept.
std::vector<uint8_t> WavBytes(const Pcm& pcm) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.Samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto text = [&](const char* s) {
        // Takes exactly four characters, which is why "fmt " needs its trailing space.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(s[i]));
    };
    auto u32 = [&](uint32_t v) {
        // Shifting puts the low byte first on every machine, as the format demands.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    text("RIFF");
    // The size counts what follows this field, so the first 8 of the 44 header bytes are left out.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // integer PCM
    u16(2);
    u32(SampleRate);
    // Bytes per second: 44100 frames of 4 bytes, two channels of 16 bits each.
    u32(SampleRate * 4);
    u16(4);
    u16(16);
    text("data");
    u32(dataBytes);
    for (int16_t s : pcm.Samples) u16(static_cast<uint16_t>(s));
    return out;
}

bool WriteWav(const std::string& path, const Pcm& pcm) {
    std::vector<uint8_t> bytes = WavBytes(pcm);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing can be the moment when buffered bytes reach the disk, so its result counts. It
    // stands first in the test so that the file is closed even after a failed write.
    return std::fclose(file) == 0 && ok;
}

}  // namespace lh::Synth
