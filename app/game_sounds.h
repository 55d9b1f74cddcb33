#pragma once
// The game's sounds, made by the engine's synthesizer: every effect group the
// game plays (game_sounds.cpp) and its music tracks (game_music.cpp).
namespace lh {
// Registers every effect group in the synthesizer's catalogue.
void RegisterGameSounds();
// Registers the music tracks "map" and "level", one playlist each.
void RegisterGameMusic();
}  // namespace lh
