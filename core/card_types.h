#pragma once
// The vocabulary of the card table: kinds of card, suits, piles, the card
// record and the layout and configuration records of a level, with their
// JSON forms (keys in declaration order, see engine/record.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/card_runs.h"
#include "core/obstacles.h"
#include "engine/base/math.h"
#include "engine/base/record.h"

namespace lh {

// Stored as integers in level files and the save file; the numbers never change.
// 12 and 18 belonged to kinds that were dropped and stay free.
enum class CardType : int32_t {
    Card = 0,
    Dynamite = 1,
    Joker = 2,
    Key = 3,
    Hammer = 4,
    RocketLeft = 5,
    RocketRight = 6,
    RocketUp = 7,
    RocketDown = 8,
    CoinCard = 9,
    Shuffle = 10,
    ExtraCards = 11,
    Undo = 13,
    CrystalBall = 14,
    Sword = 15,
    Cannon = 16,
    Tesla = 17,
    CardTwist = 19,
    ColorSwitch = 20,
    MagicWand = 21,
    CharacterCard = 22,
};

enum class Naipe : int32_t { Club = 0, Diamond = 1, Heart = 2, Spade = 3 };

enum class CardPosition : int32_t { Deck = 0, Table = 1, DeckActive = 2, DeckPowerUps = 3 };

// Whether a number names a kind (0..22 without 12 and 18).
bool IsValidCardType(int value);
bool IsRocket(CardType type);           // 5..8
bool IsBoardPowerUp(CardType type);     // dynamite, rockets, tesla
bool IsPowerUp(CardType type);          // board power-ups and the magic wand
bool IsBoosterCard(CardType type);      // kinds the booster bar collects
bool IsSpecialCard(CardType type);      // joker and 10..22
bool IsSpecialCardOrCoinCard(CardType type);  // joker and 9..22

bool IsRed(Naipe suit);    // Diamond, Heart
bool IsBlack(Naipe suit);  // Club, Spade

// The enumerator names ("RocketLeft", "Heart", "DeckActive"); "" for a value
// outside the enumeration. The parsers are exact and case-sensitive.
std::string_view CardTypeName(CardType type);
std::string_view NaipeName(Naipe suit);
std::string_view CardPositionName(CardPosition position);
std::optional<CardType> CardTypeFromName(std::string_view name);
std::optional<Naipe> NaipeFromName(std::string_view name);
std::optional<CardPosition> CardPositionFromName(std::string_view name);

// One card. The suit is never written: a card read from a file is a club
// until the builder deals it a suit.
struct CardSave {
    lh::CardType CardType = lh::CardType::Card;
    Naipe CardSuit = Naipe::Club;  // not persisted
    int CardNumber = 1;            // 1 ace .. 13 king; -1 once a special face is drawn
    bool Flipped = false;          // true = face up
    Vec3 Position;                 // local; z is depth, smaller z lies on top
    Vec3 Rotation;                 // Euler angles in degrees
    std::string Obstacle;          // "", "rock_1", "rock_2", "fire", "water", "lock", "root", "ice"
    bool FixedCard = false;        // keeps its stored rank; never re-dealt
    std::string CharInCard;        // CharacterCard: its character's configuration name

    bool IsPowerUp() const { return lh::IsPowerUp(CardType); }
    bool IsBoardPowerUp() const { return lh::IsBoardPowerUp(CardType); }
    bool IsRocket() const { return lh::IsRocket(CardType); }
    bool IsBoosterCard() const { return lh::IsBoosterCard(CardType); }
    bool IsLockedNeedKey() const { return ObstacleOf(Obstacle) == ObstacleKind::Lock; }
    bool IsWithRockObstacle() const {
        ObstacleKind k = ObstacleOf(Obstacle);
        return k == ObstacleKind::Rock1 || k == ObstacleKind::Rock2;
    }

    void Fields(RecordVisitor& v);
};

// What drawing a card's face does to its record: a special kind other than a
// character card loses its rank, and "root" and "water" cards show their face.
void ApplyFaceRules(CardSave& card);

// Look and prices of one special kind or character (content).
struct SpecialCardConfig {
    std::string Name;  // the asset name it is found by; not persisted
    lh::CardType CardType = lh::CardType::Card;
    std::string CardSprite;      // card face picture
    std::string CardItemSprite;  // item (or character) picture drawn on the face
    Vec3 Scale;
    Vec3 Position;
    Vec3 ScaleCharacterInCardWithoutNumber;
    Vec3 PositionCharacterInCardWithOutNumber;
    int UnlockOnLevel = 0;
    int Price = 0;
    int Price2X = 0;
    int Price5X = 0;

    void Fields(RecordVisitor& v);
};

// "char_01" .. "char_09", then "char_10".
std::string CharacterConfigName(int character);

// One round's layout. Deck and DeckVirado are only filled when a board is
// captured and are never written or read.
struct CardBoardSave {
    int Background = -1;  // -1: no layout, the round is absent
    std::vector<std::shared_ptr<CardSave>> Mesa;
    std::vector<std::shared_ptr<CardSave>> Deck;
    std::vector<std::shared_ptr<CardSave>> DeckVirado;

    void Fields(RecordVisitor& v);
};

struct CardBoardInfo {
    std::string Level;  // "12", "12b"
    int Cards = 0;      // plain cards on that round's table when saved

    void Fields(RecordVisitor& v);
};

// The objectives of a level; each run counter is the length a run objective asks for (0: none).
// Stored as NoErrors, ClearAllCards, MinScore, then the runs in record order.
struct CardBoardTasks : CardRunCounters {
    bool NoErrors = false;
    bool ClearAllCards = true;
    int MinScore = 0;

    void Fields(RecordVisitor& v);
};

// One per level, shared by its rounds.
struct CardBoardConfig {
    int Level = -1;
    int TotalCards = 0;
    int Score1Star = 0;
    int Score2Star = 0;
    int Score3Star = 0;
    CardBoardTasks Tasks;
    std::vector<CardBoardInfo> Levels;
    bool CanCalculateScore = true;

    // The entry for a round key ("12b"); appended with 0 cards when missing.
    CardBoardInfo& GetLevel(const std::string& levelName);

    void Fields(RecordVisitor& v);
};

}  // namespace lh
