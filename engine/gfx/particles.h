#pragma once
// Particle effects: simple emitters of soft dots or small spinning squares, simulated in world
// space on game time (Update) and drawn in their sorting layer like sprites.
//
//   auto* fx = obj->AddComponent<ParticleSystem>(ParticlePreset::Sparks);
//   fx->Emit(30);     // a burst
//   fx->Play();       // emits at Settings.Rate for Settings.Duration (or until Stop when looping)
//
// Each system has its own generator, so effects never disturb the game's shared random draws.
#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/gfx/sprite.h"

namespace lh {

enum class ParticlePreset { Sparks, Smoke, Dust, Confetti, Flame };
enum class ParticleShape { SoftDot, Square };

struct ParticleSettings {
    float Rate = 20;          // particles per second while playing
    int Burst = 0;            // emitted at once by Play
    float Duration = 1;       // seconds of emission per Play
    bool Looping = false;
    float LifeMin = 0.6f, LifeMax = 1.0f;
    float SpeedMin = 50, SpeedMax = 150;  // world units per second
    float Direction = 90;     // degrees, 0 = +x, 90 = up
    float Spread = 360;       // full cone width in degrees
    float SpawnRadius = 0;
    float Gravity = 0;        // world units per second squared, added to y velocity (negative pulls down)
    float Drag = 0;           // fraction of velocity lost per second
    float SizeStart = 12, SizeEnd = 4;  // world units
    Color ColorStart = Color::White();
    Color ColorEnd{1, 1, 1, 0};
    // Confetti picks its start colour from these when not empty (colour over life fades alpha only).
    std::vector<Color> Palette;
    float SpinMin = 0, SpinMax = 0;  // degrees per second
    ParticleShape Shape = ParticleShape::SoftDot;
    bool Additive = false;
    int MaxParticles = 256;

    static ParticleSettings Preset(ParticlePreset preset);
};

class ParticleSystem : public Drawable {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticlePreset preset) : Settings(ParticleSettings::Preset(preset)) {}
    explicit ParticleSystem(ParticleSettings settings) : Settings(std::move(settings)) {}

    ParticleSettings Settings;

    void Play();
    // Stops emitting; live particles finish their lives unless clear is asked for.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    // Emitting or with particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    void Seed(uint64_t seed) { _rng = seed ? seed : 1; }
    // Advances the simulation (Update calls it with the game's frame time).
    void Simulate(float dt);

    // Any enabled system alive in any world: the frame loop stays awake while one is.
    static bool AnyAlive();

    void Update() override;
    void Draw(Renderer& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDespawned() override { Stop(true); }
    ~ParticleSystem() override;

private:
    struct Particle {
        Vec2 Position, Velocity;
        float Age = 0, Life = 1;
        float Angle = 0, Spin = 0;
        Color Start;
    };
    float Next01();
    std::vector<Particle> _particles;
    bool _playing = false;
    float _playTime = 0;
    float _emitDebt = 0;
    uint64_t _rng = 0x9E3779B97F4A7C15ull;
    bool _registered = false;
};

}  // namespace lh
