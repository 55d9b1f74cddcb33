#pragma once
// The scene objects the special cards use on the board: the tesla with the end point of its
// lightning (the bolt stretched between them), the sword and wand pointer pictures and the crystal
// ball's particles.
namespace lh {
class CardBoard;
class World;
void BuildSpecialCardObjects(World& w, CardBoard& board);
}  // namespace lh
