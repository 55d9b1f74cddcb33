#pragma once
// Level files and the level builder, as operations on card records.
//
// A level is a configuration shared by its rounds plus up to five round
// layouts ("", "b", "c", "d", "e"). Packaged builds read the resources
// "Levels/" + stem + suffix and "Levels/" + stem + ".cfg"; editor builds
// (LH_LEVEL_EDITOR) read the data folder's "levels/" + stem + suffix + ".txt"
// and "levels/" + stem + ".cfg.txt".
//
// Packaged builds given a levels folder (the resource override of "Levels", engine/base/files.h)
// read each file from there first. Those files are a designer's work in progress and are read
// strictly: one that cannot be used (unreadable, empty, not valid JSON, a card left out, an
// unknown obstacle) is named in an error line and the whole level is read from the packaged
// files instead, so a level never starts half from the folder.
//
// The builder works on BoardPiles, the four piles as lists of card records;
// the board turns those records into card actors.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/card_types.h"

namespace lh {

#ifndef LH_LEVEL_EDITOR
#define LH_LEVEL_EDITOR 0
#endif
inline constexpr bool kLevelEditorBuild = LH_LEVEL_EDITOR != 0;

// Stock size at the start of a level in the play scene.
inline constexpr int kStockSize = 25;

// "007", "042", "123"; levels below 1 are not mapped here (PreLoadLevel does).
std::string LevelName(int level);

// Round suffixes in reading order.
inline constexpr std::string_view kRoundSuffixes[] = {"", "b", "c", "d", "e"};

// The configuration and the five round slots of a board.
struct LevelRounds {
    CardBoardConfig Config;
    CardBoardSave LevelA, LevelB, LevelC, LevelD, LevelE;

    // The slot of a suffix; nullptr for any other text.
    CardBoardSave* Slot(std::string_view subLevel);
};

// With levelEditor, a level the data folder's "levels/" holds is read from there alone, any other
// as below.
// Reads the level's configuration and rounds into `into`. Rounds are read up
// to the first missing one; a slot without a file, with an empty text or with
// a text that does not parse keeps its record. Returns false when the packaged
// configuration is missing (then nothing is read).
bool PreLoadLevel(int level, LevelRounds& into, bool levelEditor = kLevelEditorBuild);
// Whether a packaged build can play the level: the packaged level exists, or the levels folder
// holds a configuration for it and every file of it there can be used. Logs nothing.
bool LevelAvailable(int level);

// A layout's record is usable: every table card has a known kind and a rank of
// 1..13 or -1. On failure `error` says which card is wrong.
// Keeps a round whose cards the deal can mend: a dealt card's bad rank is logged and replaced by the
// deal, a card nothing can mend (missing, unknown kind, a bad rank that is not dealt) is left out with
// a log line. Returns how many cards were left out.
int MendLayout(CardBoardSave& save, const std::string& fileName);

// Local position of stock slot `index`: (min(2 index - 60, 0), 0, -index).
Vec3 DeckCardPosition(int index);

struct BoardPiles {
    int Background = 1;
    std::vector<std::shared_ptr<CardSave>> Mesa;
    std::vector<std::shared_ptr<CardSave>> Deck;
    std::vector<std::shared_ptr<CardSave>> DeckVirado;
    std::vector<std::shared_ptr<CardSave>> DeckPowerUps;

    std::vector<std::shared_ptr<CardSave>>& Pile(CardPosition position);
    // Empties the table; with resetDeck also the stock, face-up and booster piles.
    void RemoveAllCards(bool resetDeck);
    // A new record on top of the pile, face drawn (ice cards start face up).
    std::shared_ptr<CardSave> AddCard(CardPosition position, CardType type, int number, Naipe suit, bool flipped,
                                      const std::string& obstacle, bool fixedCard, const std::string& charInCard);
    // Every stock record at its slot, the top (last) card at slot count.
    void AlignCardsDeck();
};

// What the builder needs to know about the running game.
struct LevelLoadContext {
    int Level = 1;                  // named in log lines
    std::string SceneName = "level";  // "level" cuts the stock to 25; "editor" keeps it full
    bool Playing = false;           // a level controller exists and plays
    // Whether the player already collected this special card; none = never.
    std::function<bool(const CardSave&)> AlreadyCollected;
    // The player's carried booster cards.
    std::vector<CardSave> PowerUps;
};

// Builds a round onto the piles: table cards from the layout, the re-deal,
// and with resetDeck the stock from the rest of the pack.
void FinishLoading(CardBoardSave& save, BoardPiles& piles, const LevelLoadContext& context, bool resetDeck);
// Re-deals the plain, unfixed table cards so that no two table cards share
// rank and suit. When no free pair is left it stops, keeps the remaining
// cards as stored and logs an error.
void FazShuffle(BoardPiles& piles, const LevelLoadContext& context);
// False when the round is absent (Background -1); else builds it and, for a
// new level outside the editor, puts the carried booster cards out.
bool FinishLevelLoading(CardBoardSave& save, BoardPiles& piles, const LevelLoadContext& context, bool resetDeck);
void RecreatePlayerPowerUps(BoardPiles& piles, const std::vector<CardSave>& powerUps);

}  // namespace lh
