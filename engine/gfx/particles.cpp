/*
 * Emits, moves and draws short-lived particles. Play resets the clock and fires the burst, Update
 * hands the frame time to Simulate, which emits by rate, moves and ages the particles and removes
 * the expired, and Draw puts those left into one mesh. Positions are in world units until Draw
 * turns them into screen points. Enabled systems also sit in a shared registry, which AnyAlive
 * searches.
 */
#include "engine/gfx/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/camera.h"
#include "engine/gfx/render.h"
#include "engine/scene/time.h"

namespace lh {

namespace {
// Plain pointers that own nothing: OnDisable and the destructor must take a system out, or
// AnyAlive would follow a dangling pointer.
std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}
}  // namespace

ParticleSettings ParticleSettings::Preset(ParticlePreset preset) {
    // Each case changes only what differs from the struct's defaults: Sparks sets no Spread and so
    // keeps 360, flying out in every direction.
    ParticleSettings s;
    switch (preset) {
        case ParticlePreset::Sparks:
            s.Rate = 0, s.Burst = 24, s.Duration = 0.1f;
            s.LifeMin = 0.35f, s.LifeMax = 0.7f;
            s.SpeedMin = 250, s.SpeedMax = 520;
            s.Gravity = -600, s.Drag = 1.5f;
            s.SizeStart = 14, s.SizeEnd = 3;
            s.ColorStart = {1.0f, 0.93f, 0.55f, 1}, s.ColorEnd = {1.0f, 0.45f, 0.1f, 0};
            s.Additive = true;
            break;
        case ParticlePreset::Smoke:
            // No burst: 14 a second for 1.5 seconds gives about 21 puffs per Play.
            s.Rate = 14, s.Duration = 1.5f;
            s.LifeMin = 1.2f, s.LifeMax = 2.0f;
            s.SpeedMin = 20, s.SpeedMax = 60, s.Spread = 50;
            s.Gravity = 25, s.Drag = 0.4f;
            s.SizeStart = 30, s.SizeEnd = 90, s.SpawnRadius = 12;
            s.ColorStart = {0.55f, 0.55f, 0.6f, 0.45f}, s.ColorEnd = {0.35f, 0.35f, 0.4f, 0};
            break;
        case ParticlePreset::Dust:
            s.Rate = 0, s.Burst = 18, s.Duration = 0.1f;
            s.LifeMin = 0.4f, s.LifeMax = 0.9f;
            s.SpeedMin = 40, s.SpeedMax = 140, s.Direction = 90, s.Spread = 160;
            s.Gravity = -60, s.Drag = 2;
            s.SizeStart = 16, s.SizeEnd = 30, s.SpawnRadius = 20;
            s.ColorStart = {0.85f, 0.78f, 0.65f, 0.55f}, s.ColorEnd = {0.85f, 0.78f, 0.65f, 0};
            break;
        case ParticlePreset::Confetti:
            s.Rate = 0, s.Burst = 60, s.Duration = 0.1f;
            s.LifeMin = 1.4f, s.LifeMax = 2.4f;
            s.SpeedMin = 300, s.SpeedMax = 650, s.Direction = 90, s.Spread = 70;
            s.Gravity = -520, s.Drag = 1.2f;
            s.SizeStart = 14, s.SizeEnd = 12;
            s.ColorStart = Color::White(), s.ColorEnd = {1, 1, 1, 0};
            s.Palette = {Color::Hex(0xF25C54FF), Color::Hex(0xF7B267FF), Color::Hex(0x4ECDC4FF),
                         Color::Hex(0x7D5BA6FF), Color::Hex(0xFFE66DFF), Color::Hex(0x5DA9E9FF)};
            s.SpinMin = -540, s.SpinMax = 540;
            s.Shape = ParticleShape::Square;
            // Room for three bursts of 60; a fourth at once would be cut to 20.
            s.MaxParticles = 200;
            break;
        case ParticlePreset::Flame:
            s.Rate = 60, s.Duration = 1, s.Looping = true;
            s.LifeMin = 0.4f, s.LifeMax = 0.8f;
            s.SpeedMin = 40, s.SpeedMax = 90, s.Spread = 30;
            s.Gravity = 120;
            s.SizeStart = 48, s.SizeEnd = 10, s.SpawnRadius = 10;
            s.ColorStart = {1.0f, 0.8f, 0.35f, 0.9f}, s.ColorEnd = {0.9f, 0.2f, 0.05f, 0};
            s.Additive = true;
            break;
    }
    return s;
}

ParticleSystem::~ParticleSystem() {
    if (_registered) std::erase(Registry(), this);
}

void ParticleSystem::OnEnable() {
    if (!_registered) Registry().push_back(this);
    _registered = true;
}

void ParticleSystem::OnDisable() {
    if (_registered) std::erase(Registry(), this);
    _registered = false;
}

bool ParticleSystem::AnyAlive() {
    for (auto* s : Registry())
        if (s->IsAlive()) return true;
    return false;
}

// The state must not be 0, since xorshift would then give 0 for ever; Seed turns 0 into 1.
// Unseeded systems all start from the same state.
float ParticleSystem::Next01() {
    // xorshift64*: small, fast and private to this system.
    _rng ^= _rng >> 12;
    _rng ^= _rng << 25;
    _rng ^= _rng >> 27;
    // The top 24 bits divided by 2^24: each value fits a float exactly and the result is from 0 up
    // to, but not including, 1.
    return float((_rng * 2685821657736338717ull) >> 40) / float(1u << 24);
}

void ParticleSystem::Play() {
    _playing = true;
    _playTime = 0;
    _emitDebt = 0;
    if (Settings.Burst > 0) Emit(Settings.Burst);
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
    const ParticleSettings& s = Settings;
    Vec2 origin = Object() ? Object()->Position().xy() : Vec2{};
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < s.MaxParticles; ++i) {
        Particle p;
        // Half the spread to each side: Direction 90 with Spread 70 gives 55 to 125 degrees.
        float a = (s.Direction + (Next01() - 0.5f) * s.Spread) * Deg2Rad;
        float speed = Lerp(s.SpeedMin, s.SpeedMax, Next01());
        // The square root spreads points evenly over the disc: a draw of 0.25 lands at half the
        // radius, which encloses a quarter of the area.
        float ra = Next01() * 2 * Pi, rr = s.SpawnRadius * std::sqrt(Next01());
        p.Position = origin + Vec2{std::cos(ra) * rr, std::sin(ra) * rr};
        p.Velocity = {std::cos(a) * speed, std::sin(a) * speed};
        // Kept above 0 because Draw divides by Life.
        p.Life = std::max(0.01f, Lerp(s.LifeMin, s.LifeMax, Next01()));
        p.Angle = Next01() * 360;
        p.Spin = Lerp(s.SpinMin, s.SpinMax, Next01());
        p.Start = s.ColorStart;
        if (!s.Palette.empty()) {
            size_t k = std::min(s.Palette.size() - 1, static_cast<size_t>(Next01() * float(s.Palette.size())));
            p.Start = s.Palette[k];
        }
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const ParticleSettings& s = Settings;
    if (_playing) {
        _playTime += dt;
        if (s.Rate > 0) {
            // Carries the fraction over: Rate 14 at 1/60 s adds 0.233 a step, so the fifth step
            // reaches 1.167, emits one and keeps 0.167.
            _emitDebt += s.Rate * dt;
            int n = static_cast<int>(_emitDebt);
            _emitDebt -= float(n);
            Emit(n);
        }
        // Tested after emission, so the step that crosses Duration still emits for its full
        // length.
        if (!s.Looping && _playTime >= s.Duration) _playing = false;
    }
    // Without the floor, Drag 2 over a step of 1 s would give -1 and turn the motion round.
    float damp = std::max(0.0f, 1 - s.Drag * dt);
    for (auto& p : _particles) {
        p.Age += dt;
        p.Velocity.y += s.Gravity * dt;
        p.Velocity = p.Velocity * damp;
        p.Position += p.Velocity * dt;
        p.Angle += p.Spin * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Life; });
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Draw(Renderer& r) {
    if (r.IsNull() || _particles.empty()) return;
    const ParticleSettings& s = Settings;
    SDL_Texture* tex = s.Shape == ParticleShape::SoftDot ? r.SoftDotTexture() : r.WhiteTexture();
    // One mesh for the whole system: four vertices and six indices per particle.
    static thread_local std::vector<Vec2> pos, uv;
    static thread_local std::vector<Color> col;
    static thread_local std::vector<int> idx;
    // The buffers are shared by all systems on the thread and keep their capacity, so they must be
    // emptied before each use.
    pos.clear(), uv.clear(), col.clear(), idx.clear();
    float ppu = Camera::Main().PixelsPerUnit();
    for (const auto& p : _particles) {
        float t = Clamp01(p.Age / p.Life);
        float half = Lerp(s.SizeStart, s.SizeEnd, t) * 0.5f * ppu;
        Color c = s.Palette.empty() ? Color::Lerp(p.Start, s.ColorEnd, t)
                                    : Color{p.Start.r, p.Start.g, p.Start.b, Lerp(p.Start.a, s.ColorEnd.a, t)};
        Vec2 centre = r.ToScreen(p.Position);
        float ca = std::cos(p.Angle * Deg2Rad), sa = std::sin(p.Angle * Deg2Rad);
        // Confetti flutters: its height breathes with the spin, like a paper turning over.
        float hy = s.Shape == ParticleShape::Square ? half * (0.35f + 0.65f * std::fabs(std::sin(p.Angle * 2.1f * Deg2Rad))) : half;
        // In SDL's y-down screen space: bottom left, bottom right, top right, top left, in step
        // with the uv values and indices below.
        const Vec2 corner[4] = {{-half, hy}, {half, hy}, {half, -hy}, {-half, -hy}};
        int base = static_cast<int>(pos.size());
        for (int i = 0; i < 4; ++i) {
            Vec2 k = corner[i];
            pos.push_back(centre + Vec2{k.x * ca - k.y * sa, k.x * sa + k.y * ca});
            col.push_back(c);
        }
        uv.insert(uv.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
        // base moves the indices to this particle: the third has base 8 and gives 8, 9, 10 and 8,
        // 10, 11.
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    r.DrawMesh(tex, pos.data(), uv.data(), col.data(), static_cast<int>(pos.size()), idx.data(),
               static_cast<int>(idx.size()), s.Additive ? BlendMode::Additive : BlendMode::Normal);
}

}  // namespace lh
