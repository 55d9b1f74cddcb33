/*
 * Classifies card types, translates enums to and from their text names, and lists the fields of
 * the saved records for a RecordVisitor. The type tests rest partly on the numeric values of the
 * enum and partly on named cases, so renumbering or adding a type affects several of them at once.
 * The rest derives values from the records: face rules, character names and level lookup.
 */
#include "core/card_types.h"

#include <array>
#include <utility>

namespace lh {

namespace {

// Serves both directions of the name lookup. The size must match the rows: a larger one would
// leave entries with an empty name, which CardTypeFromName would then match for empty text.
constexpr std::array<std::pair<CardType, std::string_view>, 21> kCardTypeNames{{
    {CardType::Card, "Card"},
    {CardType::Dynamite, "Dynamite"},
    {CardType::Joker, "Joker"},
    {CardType::Key, "Key"},
    {CardType::Hammer, "Hammer"},
    {CardType::RocketLeft, "RocketLeft"},
    {CardType::RocketRight, "RocketRight"},
    {CardType::RocketUp, "RocketUp"},
    {CardType::RocketDown, "RocketDown"},
    {CardType::CoinCard, "CoinCard"},
    {CardType::Shuffle, "Shuffle"},
    {CardType::ExtraCards, "ExtraCards"},
    {CardType::Undo, "Undo"},
    {CardType::CrystalBall, "CrystalBall"},
    {CardType::Sword, "Sword"},
    {CardType::Cannon, "Cannon"},
    {CardType::Tesla, "Tesla"},
    {CardType::CardTwist, "CardTwist"},
    {CardType::ColorSwitch, "ColorSwitch"},
    {CardType::MagicWand, "MagicWand"},
    {CardType::CharacterCard, "CharacterCard"},
}};

// Indexed by enum value, here and in the position names below, so the order must follow the enums.
constexpr std::array<std::string_view, 4> kNaipeNames{"Club", "Diamond", "Heart", "Spade"};
constexpr std::array<std::string_view, 4> kPositionNames{"Deck", "Table", "DeckActive", "DeckPowerUps"};

int N(CardType type) { return static_cast<int>(type); }

}  // namespace

// Takes a plain int so that a raw number can be checked before it is cast. The range 0 to 22
// without 12 and 18 leaves 21 values, as many as the name table has rows.
bool IsValidCardType(int value) { return value >= 0 && value <= 22 && value != 12 && value != 18; }

// Relies on the four rocket directions having consecutive values, 5 to 8.
bool IsRocket(CardType type) { return N(type) >= 5 && N(type) <= 8; }

bool IsBoardPowerUp(CardType type) { return type == CardType::Dynamite || IsRocket(type) || type == CardType::Tesla; }

// The magic wand counts both here and in IsBoosterCard, so the two groups overlap and must not be
// treated as alternatives.
bool IsPowerUp(CardType type) { return IsBoardPowerUp(type) || type == CardType::MagicWand; }

bool IsBoosterCard(CardType type) {
    switch (type) {
        case CardType::Joker:
        case CardType::Key:
        case CardType::Hammer:
        case CardType::Shuffle:
        case CardType::ExtraCards:
        case CardType::Undo:
        case CardType::CrystalBall:
        case CardType::Sword:
        case CardType::Cannon:
        case CardType::CardTwist:
        case CardType::ColorSwitch:
        case CardType::MagicWand:
            return true;
        default:
            return false;
    }
}

// The range also takes in 12 and 18, so a true result does not prove that the value is a valid
// type.
bool IsSpecialCard(CardType type) { return type == CardType::Joker || (N(type) >= 10 && N(type) <= 22); }

// Differs from IsSpecialCard only in also accepting the value 9.
bool IsSpecialCardOrCoinCard(CardType type) { return type == CardType::Joker || (N(type) >= 9 && N(type) <= 22); }

bool IsRed(Naipe suit) { return suit == Naipe::Diamond || suit == Naipe::Heart; }
bool IsBlack(Naipe suit) { return suit == Naipe::Club || suit == Naipe::Spade; }

// A type without a row gives an empty view. The views point at string literals, so callers may
// keep them.
std::string_view CardTypeName(CardType type) {
    for (const auto& [t, name] : kCardTypeNames)
        if (t == type) return name;
    return "";
}

// The range check keeps a value cast from a bad number from indexing past the table; it yields an
// empty view instead.
std::string_view NaipeName(Naipe suit) {
    int i = static_cast<int>(suit);
    return i >= 0 && i < 4 ? kNaipeNames[i] : std::string_view{};
}

std::string_view CardPositionName(CardPosition position) {
    int i = static_cast<int>(position);
    return i >= 0 && i < 4 ? kPositionNames[i] : std::string_view{};
}

// The match is exact, including case; an unknown name gives nullopt, not a default type.
std::optional<CardType> CardTypeFromName(std::string_view name) {
    for (const auto& [t, n] : kCardTypeNames)
        if (n == name) return t;
    return std::nullopt;
}

std::optional<Naipe> NaipeFromName(std::string_view name) {
    for (int i = 0; i < 4; ++i)
        if (kNaipeNames[i] == name) return static_cast<Naipe>(i);
    return std::nullopt;
}

std::optional<CardPosition> CardPositionFromName(std::string_view name) {
    for (int i = 0; i < 4; ++i)
        if (kPositionNames[i] == name) return static_cast<CardPosition>(i);
    return std::nullopt;
}

void CardSave::Fields(RecordVisitor& v) {
    v.Field("CardType", CardType);
    v.Field("CardNumber", CardNumber);
    v.Field("Flipped", Flipped);
    v.Field("Position", Position);
    v.Field("Rotation", Rotation);
    v.Field("Obstacle", Obstacle);
    v.Field("FixedCard", FixedCard);
    v.Field("CharInCard", CharInCard);
}

// Brings number and orientation in line with type and obstacle. A Dynamite card saved with number
// 7 ends up with -1, while Card and CharacterCard keep theirs. Flipped is only ever set, never
// cleared, so applying the rules twice changes nothing more.
void ApplyFaceRules(CardSave& card) {
    if (card.CardType != CardType::Card && card.CardType != CardType::CharacterCard) card.CardNumber = -1;
    // Character cards are exempt, so they keep their saved orientation whatever the obstacle.
    if (card.CardType != CardType::CharacterCard && RulesOf(card.Obstacle).FaceUp == ObstacleFaceUp::FromRedraw)
        card.Flipped = true;
}

void SpecialCardConfig::Fields(RecordVisitor& v) {
    v.Field("CardType", CardType);
    v.Field("CardSprite", CardSprite);
    v.Field("CardItemSprite", CardItemSprite);
    v.Field("Scale", Scale);
    v.Field("Position", Position);
    v.Field("ScaleCharacterInCardWithoutNumber", ScaleCharacterInCardWithoutNumber);
    v.Field("PositionCharacterInCardWithOutNumber", PositionCharacterInCardWithOutNumber);
    v.Field("UnlockOnLevel", UnlockOnLevel);
    v.Field("Price", Price);
    v.Field("Price2X", Price2X);
    v.Field("Price5X", Price5X);
}

// Pads a single digit to two places: 7 gives "char_07" and 12 gives "char_12". Zero and negative
// numbers are not padded, so 0 gives "char_0".
std::string CharacterConfigName(int character) {
    std::string name = character >= 1 && character <= 9 ? "char_0" : "char_";
    name += std::to_string(character);
    return name;
}

void CardBoardSave::Fields(RecordVisitor& v) {
    v.Field("Background", Background);
    v.Field("Mesa", Mesa);
}

void CardBoardInfo::Fields(RecordVisitor& v) {
    v.Field("Level", Level);
    v.Field("Cards", Cards);
}

void CardBoardTasks::Fields(RecordVisitor& v) {
    v.Field("NoErrors", NoErrors);
    v.Field("ClearAllCards", ClearAllCards);
    v.Field("MinScore", MinScore);
    // The counters come from EachRun as name and reference pairs, so a counter added there is
    // visited here without another line.
    EachRun([&](std::string_view name, int& counter) { v.Field(name, counter); });
}

// Finds or creates: an unknown name appends an entry with a zero count, so even a mere query can
// grow the configuration. With duplicate names the first entry wins. Do not rely on an earlier
// returned reference after a call that may append.
CardBoardInfo& CardBoardConfig::GetLevel(const std::string& levelName) {
    for (auto& info : Levels)
        if (info.Level == levelName) return info;
    Levels.push_back(CardBoardInfo{levelName, 0});
    return Levels.back();
}

void CardBoardConfig::Fields(RecordVisitor& v) {
    v.Field("Level", Level);
    v.Field("TotalCards", TotalCards);
    v.Field("Score1Star", Score1Star);
    v.Field("Score2Star", Score2Star);
    v.Field("Score3Star", Score3Star);
    v.Field("Tasks", Tasks);
    v.Field("Levels", Levels);
    v.Field("CanCalculateScore", CanCalculateScore);
}

}  // namespace lh
