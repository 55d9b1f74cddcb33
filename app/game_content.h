#pragma once
// The game's words the engine needs: its sounds and music, its sorting layers,
// the icons of <sprite=N> in labels, the pictures of the engine's built
// widgets, the products of the simulated store and its name on the web. The program registers
// them at start-up before sound and services start; tests that run the game
// do the same. Calling it again changes nothing.
#include <vector>

#include "engine/services/purchases.h"

namespace lh {

// Sorting layers in front of the engine's "Default" (0), back to front.
inline constexpr int kCanvasMainSortingLayer = 1;
inline constexpr int kCemeteryFrontSortingLayer = 2;

// The game's name on disk (its data and resource folders, LANTERN_HOLLOW_* variables) and on its
// window. The program names the folders before anything uses them; tests do the same.
inline constexpr const char* kGameFolderName = "lantern-hollow";
inline constexpr const char* kGameTitle = "Lantern Hollow";

void RegisterGameContent();

// The diamond packs the simulated store sells.
const std::vector<StoreProduct>& GameStoreProducts();

}  // namespace lh
