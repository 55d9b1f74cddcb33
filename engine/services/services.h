#pragma once
// Wires the engine's services (HTTP, sound, ads, store) into a world's frame loop.
namespace lh {
class World;
struct Options;
struct ServiceSettings {
    bool Sound = true;          // open an audio device (silent when there is none)
    bool SimulatedStore = false;  // pretend ads and purchases (tests and demos)
};
void InstallEngineServices(World& world, const ServiceSettings& settings);
void ShutdownEngineServices();
}  // namespace lh
