// Registration of the game's scenes and templates with the engine.
namespace lh {
void RegisterGame() {}
}  // namespace lh
