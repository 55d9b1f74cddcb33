// The hundred levels the game ships, read through the game's own reader: what a designer's slip in
// the level generator would break for a player.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/card_runs.h"
#include "core/card_types.h"
#include "core/level_files.h"
#include "core/obstacles.h"
#include "engine/base/files.h"
#include "engine/base/log.h"

namespace lh {
namespace {

constexpr int kLevels = 100;

class PackagedLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previous = Files::ResourceDir();
        Files::SetResourceDir(std::string(LH_SOURCE_DIR) + "/content");
        Debug::SetEchoToStderr(false);
        Debug::ClearCaptured();
        for (int level = 1; level <= kLevels; ++level) ASSERT_TRUE(PreLoadLevel(level, _levels[level], false)) << level;
    }
    void TearDown() override { Files::SetResourceDir(_previous); }

    // The rounds a level has, in play order.
    std::vector<const CardBoardSave*> Rounds(int level) {
        std::vector<const CardBoardSave*> out;
        for (std::string_view suffix : kRoundSuffixes) {
            const CardBoardSave* r = _levels[level].Slot(suffix);
            if (!r || r->Background == -1) break;
            out.push_back(r);
        }
        return out;
    }
    static int PlainCards(const CardBoardSave& round) {
        return static_cast<int>(std::count_if(round.Mesa.begin(), round.Mesa.end(),
                                               [](const auto& c) { return c && c->CardType == CardType::Card; }));
    }

    std::map<int, LevelRounds> _levels;
    std::string _previous;
};

TEST_F(PackagedLevelsTest, EveryRoundLoadsWithATableAndTheStockOfAWholePack) {
    for (int level = 1; level <= kLevels; ++level) {
        auto rounds = Rounds(level);
        ASSERT_GE(rounds.size(), 1u) << level;
        ASSERT_LE(rounds.size(), 5u) << level;
        const CardBoardConfig& config = _levels[level].Config;
        EXPECT_EQ(config.Level, level);
        int total = 0;
        for (const CardBoardSave* round : rounds) {
            int plain = PlainCards(*round);
            // A round needs plain cards to play on, and the re-deal gives each a face of its own pack.
            EXPECT_GT(plain, 0) << level;
            EXPECT_LE(plain, 52) << level;
            total += plain;
            for (const auto& card : round->Mesa) {
                ASSERT_TRUE(card) << level;
                EXPECT_TRUE(IsKnownObstacle(card->Obstacle))
                    << level << " " << card->Obstacle;
                // Ice is broken only by bought boosters: a round must never wait on an iced plain card.
                if (card->CardType == CardType::Card) {
                    EXPECT_NE(card->Obstacle, "ice") << level;
                }
                if (card->CardType == CardType::CharacterCard) {
                    EXPECT_FALSE(card->CharInCard.empty()) << level;
                }
            }
        }
        EXPECT_EQ(config.TotalCards, total) << level;
        EXPECT_EQ(config.Levels.size(), rounds.size()) << level;
    }
    for (const LogLine& line : Debug::Captured()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(PackagedLevelsTest, StarThresholdsRiseAndEveryObjectiveCanBeMet) {
    for (int level = 1; level <= kLevels; ++level) {
        const CardBoardConfig& c = _levels[level].Config;
        EXPECT_GT(c.Score1Star, 0) << level;
        EXPECT_LE(c.Score1Star, c.Score2Star) << level;
        EXPECT_LE(c.Score2Star, c.Score3Star) << level;
        EXPECT_LT(c.Score1Star, c.Score3Star) << level;
        const CardBoardTasks& t = c.Tasks;
        EXPECT_TRUE(t.ClearAllCards) << level;
        // A run cannot be longer than the cards of its kind in a pack, nor than the plays a level has.
        const int plays = c.TotalCards + kStockSize;
        const std::pair<int, int> bounds[] = {
            {t.CardsInARow, c.TotalCards},           {t.CardsInARowAscending, c.TotalCards},
            {t.CardsInARowDescending, c.TotalCards}, {t.ClubsInaRow, 13},
            {t.HeartsInaRow, 13},                    {t.SpadesInaRow, 13},
            {t.DiamondsInaRow, 13},                  {t.RedCardsInaRow, 26},
            {t.BlackCardsInaRow, 26},                {t.FacedCardsInaRow, 12},
            {t.NoClubsInaRow, std::min(39, plays)},  {t.NoHeartsInaRow, std::min(39, plays)},
            {t.NoSpadesInaRow, std::min(39, plays)}, {t.NoDiamondsInaRow, std::min(39, plays)},
            {t.NoFacedCardsInaRow, std::min(40, plays)}, {t.AlterningColorsInaRow, c.TotalCards},
        };
        for (auto [target, most] : bounds) {
            EXPECT_GE(target, 0) << level;
            EXPECT_LE(target, std::min(most, c.TotalCards)) << level;
        }
        // The bot's wins set the stars: a score objective above every star would be out of reach.
        EXPECT_LE(t.MinScore, c.Score3Star) << level;
    }
}

TEST_F(PackagedLevelsTest, TheLevelsUseEveryObjectiveObstacleAndCollectEveryCharacter) {
    std::set<std::string> objectives, obstaclesAfterThirty, characters;
    std::set<CardType> kinds;
    for (int level = 1; level <= kLevels; ++level) {
        const CardBoardTasks& t = _levels[level].Config.Tasks;
        if (t.NoErrors) objectives.insert("NoErrors");
        if (t.MinScore > 0) objectives.insert("MinScore");
        CardRunCounters runs = t;
        runs.EachRun([&](std::string_view name, int& target) {
            if (target > 0) objectives.insert(std::string(name));
        });
        for (const CardBoardSave* round : Rounds(level))
            for (const auto& card : round->Mesa) {
                kinds.insert(card->CardType);
                if (level > 30 && !card->Obstacle.empty()) obstaclesAfterThirty.insert(card->Obstacle);
                if (card->CardType == CardType::CharacterCard) characters.insert(card->CharInCard);
            }
    }
    EXPECT_EQ(objectives.size(), 18u) << "every objective beside clearing the table";
    for (const char* o : {"rock_1", "rock_2", "fire", "water", "lock", "root", "ice"})
        EXPECT_TRUE(obstaclesAfterThirty.count(o)) << o << " is used after its introduction";
    for (CardType k : {CardType::Dynamite, CardType::Tesla, CardType::RocketLeft, CardType::CoinCard,
                       CardType::Key, CardType::Hammer})
        EXPECT_TRUE(kinds.count(k)) << CardTypeName(k);
    // The characters a profile starts with and those found on tables make the whole cast.
    for (const char* start : {"char_11", "char_01", "char_04", "char_36", "char_48", "char_07", "char_25", "char_46",
                              "char_20", "char_16", "char_10", "char_35", "char_21"})
        characters.insert(start);
    EXPECT_EQ(characters.size(), 100u);
}

}  // namespace
}  // namespace lh
