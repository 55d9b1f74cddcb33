#pragma once
// The autoplay bot: plays the running level to its end through the same pointer presses a player
// makes, with a simple sound strategy: collect the special cards and set off the power-ups that
// lie free, take a free key or hammer to its lock or rock, play a playable card (preferring one
// that frees face-down cards or keeps a run going); otherwise turn the stock; otherwise end the turn.
#include <string>

namespace lh {

class Card;
class CardBoard;
class World;

// One press on the table; with DropOn, the pointer goes down on Press and up over DropOn (a key or a
// hammer taken to one of several locks or rocks).
struct AutoplayMove {
    Card* Press = nullptr;
    Card* DropOn = nullptr;
};
// The bot's next press on the table, or none (then it turns the stock).
AutoplayMove ChooseAutoplayMove(World& world, CardBoard& board);

struct AutoplayResult {
    std::string Result;  // "completed", "failed", or "stopped" when the time ran out
    int Stars = 0;
    int Score = 0;
    int CardsLeft = 0;
    int Mistakes = 0;
    int WastedClicks = 0;  // presses on a table card that left it on the table
    int BoostersUsed = 0;
    float GameSeconds = 0;
};

struct AutoplaySettings {
    float TimeScale = 8;            // game seconds per real second of the manual clock
    float MaxGameSeconds = 1200;    // a level that takes longer is stopped
    // Spend the profile's boosters when stuck (off, so win rates can be had with and without).
    bool UseBoosters = false;
};

// Runs frames of the world until the level's end dialog is up (and its star sequence has recorded
// the progress). Leaves the scene on the end dialog.
AutoplayResult Autoplay(World& world, const AutoplaySettings& settings = {});

}  // namespace lh
