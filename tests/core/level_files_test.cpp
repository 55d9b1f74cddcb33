/*
 * Exercises level loading in two stages: reading a level's rounds and configuration from files
 * into a LevelRounds, then turning one round's saved layout into the table, stock and power-up
 * piles. Tests of the first stage call PreLoadLevel on the fixture folder, a data folder or an
 * override folder, and recognise skipped slots by marker values planted beforehand. Tests of the
 * second stage build layouts in memory, pass them through FinishLoading or FinishLevelLoading, and
 * check ranks, suits, stock and positions. Folders, captured log lines and the random generator
 * are process-wide, so the fixture sets them up before each test, and tests that redirect the data
 * folder put it back themselves.
 */
#include "core/level_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "support/temp_dir.h"

namespace lh {
namespace {

class LevelFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousResources = Files::ResourceDir();
        Files::SetResourceDir(std::string(LH_SOURCE_DIR) + "/tests/fixtures");
        Debug::SetEchoToStderr(false);
        // Several tests compare error counts exactly, so lines captured by an earlier test must
        // not be counted here.
        Debug::ClearCaptured();
        // A fixed seed makes the deals repeatable from run to run.
        Random::Seed(1234);
    }
    void TearDown() override { Files::SetResourceDir(_previousResources); }

    // Slots start with a marker background so that untouched slots show.
    static LevelRounds MarkedRounds() {
        LevelRounds rounds;
        for (std::string_view s : kRoundSuffixes) rounds.Slot(s)->Background = 99;
        // 77 is the level number of no case here, so finding it after a load means the held
        // configuration was not replaced.
        rounds.Config.Level = 77;
        return rounds;
    }

private:
    std::string _previousResources;
};

// Stems are padded with zeros to three digits: 7 gives "007" and 42 gives "042", while 123 already
// fills the width.
TEST(LevelName, Stems) {
    const std::pair<int, const char*> cases[] = {{1, "001"}, {7, "007"}, {9, "009"}, {10, "010"},
                                                 {42, "042"}, {99, "099"}, {100, "100"}, {123, "123"}};
    for (auto [level, stem] : cases) EXPECT_EQ(LevelName(level), stem) << level;
}

// Level 1 has its first round, b and d in the fixtures but no c. Reading stops at c, so d keeps
// its marker 99 although its file exists.
TEST_F(LevelFilesTest, RoundsAreReadUpToTheFirstGap) {
    LevelRounds rounds = MarkedRounds();
    ASSERT_TRUE(PreLoadLevel(1, rounds, false));
    EXPECT_EQ(rounds.Config.Level, 1);
    EXPECT_EQ(rounds.Config.Score3Star, 300);
    EXPECT_EQ(rounds.Config.Tasks.MinScore, 50);
    EXPECT_FALSE(rounds.Config.CanCalculateScore);
    EXPECT_EQ(rounds.LevelA.Background, 4);
    ASSERT_EQ(rounds.LevelA.Mesa.size(), 2u);
    EXPECT_EQ(rounds.LevelA.Mesa[0]->CardNumber, 5);
    EXPECT_EQ(rounds.LevelA.Mesa[0]->Position.y, 20.0f);
    EXPECT_EQ(rounds.LevelB.Background, 5);
    EXPECT_EQ(rounds.LevelC.Background, 99);
    EXPECT_EQ(rounds.LevelD.Background, 99) << "round d lies after the gap";
    // A missing round is the normal end of a level and logs nothing, unlike the broken files
    // tested below.
    EXPECT_EQ(Debug::ErrorCount(), 0);
}

// 0 and -3 both lead to level 1, recognised by background 4 of its first round.
TEST_F(LevelFilesTest, LevelsBelowOneReadLevelOne) {
    for (int level : {0, -3}) {
        LevelRounds rounds = MarkedRounds();
        ASSERT_TRUE(PreLoadLevel(level, rounds, false));
        EXPECT_EQ(rounds.LevelA.Background, 4) << level;
    }
}

TEST_F(LevelFilesTest, BadFilesLeaveTheirSlotsAndAreNamed) {
    struct Case {
        int level;
        bool result;
        std::vector<int> backgrounds;  // slots "", b, c, d, e
        int configLevel;
        // Each entry is a fragment to be found in a logged line, and the number of entries must
        // equal the error count, so an extra error fails the case too. The space ending
        // "Levels/002 " keeps it from matching a line about 002b.
        std::vector<std::string> errors;
    };
    // A broken or empty round does not end reading the way a missing one does. In level 2 the
    // first round and b both fail, yet c and d load as 6 and 8; in level 5 the empty b is passed
    // over and c loads as 9. The configuration decides the result: a missing one gives false,
    // while a malformed or empty one still gives true.
    const Case cases[] = {
        // malformed JSON; round b's only card is of an unknown kind, so nothing of b is left; round
        // c's card has a rank of 14, which the deal mends; the good round d loads
        {2, true, {99, 99, 6, 8, 99}, 2,
         {"Levels/002 ", "Levels/002b: table card 0 has the unknown kind 12", "Levels/002b has no playable card",
          "Levels/002c: table card 0 has the rank 14; the deal gives it one"}},
        // no configuration: nothing is read
        {3, false, {99, 99, 99, 99, 99}, 77, {"Failed to Load Level..."}},
        // a malformed configuration keeps the one held; the rounds are still read
        {4, true, {2, 99, 99, 99, 99}, 77, {"Levels/004.cfg"}},
        // an empty configuration and an empty round "b": defaults, and reading goes on
        {5, true, {3, 99, 9, 99, 99}, -1, {"Failed to Load Level..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Debug::ClearCaptured();
        LevelRounds rounds = MarkedRounds();
        EXPECT_EQ(PreLoadLevel(c.level, rounds, false), c.result);
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(rounds.Slot(kRoundSuffixes[i])->Background, c.backgrounds[i]) << i;
        EXPECT_EQ(rounds.Config.Level, c.configLevel);
        EXPECT_EQ(Debug::ErrorCount(), static_cast<int>(c.errors.size()));
        for (const std::string& e : c.errors) EXPECT_TRUE(Debug::HasLine(e, LogLevel::Error)) << e;
    }
}

// Scores are brought into the range 0 to 100,000,000. -2147483648 and the task's -5 become 0,
// 2147483647 becomes 100,000,000, and 500 passes unchanged, which makes three errors, one per
// changed value.
TEST_F(LevelFilesTest, ConfigurationScoresOutOfRangeAreClampedAndNamed) {
    test::TempDir dir;
    std::string previousData = Files::DataDir();
    Files::SetDataDir(dir.Path());
    ASSERT_TRUE(Files::CreateFolder(dir / "levels").ok);
    ASSERT_TRUE(Files::WriteText(dir / "levels/043.txt", R"({"Background":6,"Mesa":[{"CardNumber":2}]})").ok);
    ASSERT_TRUE(Files::WriteText(dir / "levels/043.cfg.txt",
                                 R"({"Level":43,"Score1Star":-2147483648,"Score2Star":2147483647,"Score3Star":500,)"
                                 R"("Tasks":{"MinScore":-5}})")
                    .ok);
    LevelRounds rounds = MarkedRounds();
    // With true as the last argument PreLoadLevel reads "levels" below the data folder, where file
    // names end in ".txt" and ".cfg.txt"; with false it reads the packaged resources.
    EXPECT_TRUE(PreLoadLevel(43, rounds, true));
    EXPECT_EQ(rounds.Config.Score1Star, 0);
    EXPECT_EQ(rounds.Config.Score2Star, 100'000'000);
    EXPECT_EQ(rounds.Config.Score3Star, 500);
    EXPECT_EQ(rounds.Config.Tasks.MinScore, 0);
    EXPECT_TRUE(Debug::HasLine("Score1Star -2147483648 is out of range", LogLevel::Error));
    EXPECT_EQ(Debug::ErrorCount(), 3);
    // TearDown restores the resource folder but not this one.
    Files::SetDataDir(previousData);
}

TEST_F(LevelFilesTest, EditorBuildsReadTheDataFolder) {
    test::TempDir dir;
    std::string previousData = Files::DataDir();
    Files::SetDataDir(dir.Path());
    ASSERT_TRUE(Files::CreateFolder(dir / "levels").ok);
    ASSERT_TRUE(Files::WriteText(dir / "levels/042.txt", R"({"Background":6,"Mesa":[{"CardNumber":2}]})").ok);
    // A round with an empty table is accepted here: background 7 arrives in slot b and no error is
    // logged.
    ASSERT_TRUE(Files::WriteText(dir / "levels/042b.txt", R"({"Background":7,"Mesa":[]})").ok);

    LevelRounds rounds = MarkedRounds();
    EXPECT_TRUE(PreLoadLevel(42, rounds, true));
    EXPECT_EQ(rounds.Config.Level, 42) << "no configuration file: a new one for this level";
    EXPECT_EQ(rounds.LevelA.Background, 6);
    EXPECT_EQ(rounds.LevelB.Background, 7);
    EXPECT_EQ(rounds.LevelC.Background, 99);

    // The second load must pick up a configuration that did not exist during the first, so its
    // absence may not be remembered between calls.
    ASSERT_TRUE(Files::WriteText(dir / "levels/042.cfg.txt", R"({"Level":42,"Score1Star":10})").ok);
    EXPECT_TRUE(PreLoadLevel(42, rounds, true));
    EXPECT_EQ(rounds.Config.Score1Star, 10);
    EXPECT_EQ(Debug::ErrorCount(), 0);
    Files::SetDataDir(previousData);
}

// A folder set as override for "Levels" is consulted file by file, but one bad file makes the
// whole level fall back to the packaged files, so a level never mixes packaged rounds with the
// remains of a broken set.
TEST_F(LevelFilesTest, ALevelsFolderIsReadFirstFileByFileAndTakenWholeOrNotAtAll) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // in the folder
        int level;
        // The result expected from PreLoadLevel, then the one expected from LevelAvailable.
        bool found, available;
        std::vector<int> backgrounds;  // slots "", b, c
        int score3;
        const char* error;  // nullptr: none
    };
    const std::string good = R"({"Background":7,"Mesa":[{"CardNumber":2},{"CardType":1,"Obstacle":"lock"}]})";
    // In the first case 001.txt gives background 7, while round b (5) and the score (300) come
    // from the package. In the third the same good 001.txt is dropped because 001b.txt is cut
    // short, so the first round shows 4 again. Level 43 has no packaged files to fall back on, and
    // its fixed card of rank 40 cannot be mended by the deal, so the load fails and the markers
    // stay.
    const Case cases[] = {
        {"a round there replaces the packaged one; the rest is packaged", {{"001.txt", good}}, 1, true, true,
         {7, 5, 99}, 300, nullptr},
        {"a configuration there replaces the packaged one", {{"001.cfg.txt", R"({"Level":1,"Score3Star":9})"}}, 1,
         true, true, {4, 5, 99}, 9, nullptr},
        {"one broken file sends the whole level back to the packaged files",
         {{"001.txt", good}, {"001b.txt", R"({"Background":8,"Mesa":[)"}}, 1, true, true, {4, 5, 99}, 300,
         "001b.txt is not valid"},
        {"an empty file there is refused", {{"001.txt", ""}}, 1, true, true, {4, 5, 99}, 300, "001.txt is empty"},
        {"a level only there", {{"042.cfg.txt", R"({"Level":42})"}, {"042.txt", good}, {"042b.txt", good}}, 42, true,
         true, {7, 7, 99}, 0, nullptr},
        {"a broken level only there is not available",
         {{"043.cfg.txt", R"({"Level":43})"}, {"043.txt", R"({"Background":7,"Mesa":[{"CardNumber":40,"FixedCard":true}]})"}},
         43, false, false, {99, 99, 99}, 0, "043.txt has cards that cannot be played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        for (const auto& [name, text] : c.files) ASSERT_TRUE(Files::WriteText(dir / name, text).ok);
        Resources::SetOverride("Levels", dir.Path());
        Debug::ClearCaptured();
        // Runs before PreLoadLevel, so that the zero error count below speaks for this check
        // alone: it must detect a broken level without logging it.
        EXPECT_EQ(LevelAvailable(c.level), c.available);
        EXPECT_EQ(Debug::ErrorCount(), 0) << "the availability check is quiet";
        LevelRounds rounds = MarkedRounds();
        EXPECT_EQ(PreLoadLevel(c.level, rounds, false), c.found);
        Resources::SetOverride("Levels", "");
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(rounds.Slot(kRoundSuffixes[i])->Background, c.backgrounds[i]) << i;
        if (c.found) EXPECT_EQ(rounds.Config.Score3Star, c.score3);
        if (!c.error) {
            EXPECT_EQ(Debug::ErrorCount(), 0);
        } else {
            EXPECT_TRUE(Debug::HasLine(c.error, LogLevel::Error)) << c.error;
            // Of the failing cases, those for level 1 have packaged files behind them, so the
            // fallback message is expected there and not for level 43.
            if (c.level == 1)
                EXPECT_TRUE(Debug::HasLine("the packaged level is read", LogLevel::Error));
        }
    }
}

TEST_F(LevelFilesTest, NoNameReachesOutOfTheLevelsFolder) {
    test::TempDir outside;
    test::TempDir dir;
    ASSERT_TRUE(Files::WriteText(outside / "001.txt", R"({"Background":8,"Mesa":[]})").ok);
    ASSERT_TRUE(Files::CreateFolder(dir / "sub").ok);
    // This file really exists, so refusing "Levels/sub/001" below is due to the nested name and
    // not to a missing file.
    ASSERT_TRUE(Files::WriteText(dir / "sub/001.txt", R"({"Background":8,"Mesa":[]})").ok);
    // The link has an acceptable name inside the folder but its target lies outside, so checking
    // the name alone would let it through.
    std::filesystem::create_symlink(outside / "001.txt", dir / "001b.txt");
    Resources::SetOverride("Levels", dir.Path());
    for (const char* name : {"Levels/../001", "Levels/sub/001", "Levels/001b", "Levels/", "Other/001", "Levels/.."})
        EXPECT_FALSE(Resources::FindOverride(name)) << name;
    EXPECT_TRUE(Debug::HasLine("lies outside", LogLevel::Error)) << "the link is named";
    LevelRounds rounds = MarkedRounds();
    EXPECT_TRUE(PreLoadLevel(1, rounds, false));
    EXPECT_EQ(rounds.LevelB.Background, 5) << "the packaged round, not the linked file";
    Resources::SetOverride("Levels", "");
}

// Suit and card type stay at their defaults, leaving a test to state just what decides how the
// deal treats the card: its rank, its obstacle and whether it is fixed.
std::shared_ptr<CardSave> Plain(int number, std::string obstacle = "", bool fixed = false) {
    auto c = std::make_shared<CardSave>();
    c->CardNumber = number;
    c->Obstacle = std::move(obstacle);
    c->FixedCard = fixed;
    return c;
}

// Ranks run from 1 to 13 and start over: index 12 gets 13 and index 13 gets 1. The background is
// set because FinishLevelLoading refuses a record left at its defaults.
CardBoardSave PlainLayout(int count) {
    CardBoardSave save;
    save.Background = 1;
    for (int i = 0; i < count; ++i) save.Mesa.push_back(Plain(1 + i % 13));
    return save;
}

// Packs rank and suit into one number for use in sets. Rank 5 with suit value 2 gives 22, and rank
// 6 starts at 24, so faces stay distinct as long as suit values lie between 0 and 3.
int Face(const CardSave& c) { return c.CardNumber * 4 + static_cast<int>(c.CardSuit); }

TEST_F(LevelFilesTest, ReDealKeepsUndealtCardsAndDealsDistinctFaces) {
    CardBoardSave save;
    save.Background = 1;
    save.Mesa = {Plain(12, "", true), Plain(4, "rock_1"), Plain(6, "ice"), Plain(3, "rock_2"), Plain(8, "lock")};
    auto special = std::make_shared<CardSave>();
    special->CardType = CardType::Joker;
    save.Mesa.push_back(special);
    // The table now holds 45 ranked cards and one joker. That is below 52, so distinct faces are
    // possible even though these forty are all stored with the same rank.
    for (int i = 0; i < 40; ++i) save.Mesa.push_back(Plain(1));

    // One seed could avoid a clash by luck; twenty make it likelier that a deal handing out the
    // face of an undealt card is noticed.
    for (int seed = 0; seed < 20; ++seed) {
        Random::Seed(static_cast<uint64_t>(seed));
        BoardPiles piles;
        FinishLoading(save, piles, LevelLoadContext{}, true);
        ASSERT_EQ(piles.Mesa.size(), save.Mesa.size());
        // Cards that do not take part keep their stored rank as clubs.
        EXPECT_EQ(piles.Mesa[0]->CardNumber, 12);
        EXPECT_EQ(piles.Mesa[1]->CardNumber, 4);
        EXPECT_EQ(piles.Mesa[2]->CardNumber, 6);
        for (int i : {0, 1, 2}) EXPECT_EQ(piles.Mesa[static_cast<size_t>(i)]->CardSuit, Naipe::Club);
        EXPECT_EQ(piles.Mesa[5]->CardNumber, -1);
        EXPECT_TRUE(piles.Mesa[2]->Flipped) << "ice starts face up";
        std::set<int> faces;
        for (const auto& c : piles.Mesa) {
            // The joker has rank -1 and no face, so it takes no part in the comparison.
            if (c->CardNumber == -1) continue;
            EXPECT_TRUE(faces.insert(Face(*c)).second) << "two table cards share " << c->CardNumber;
        }
        EXPECT_EQ(Debug::ErrorCount(), 0);
    }
}

TEST_F(LevelFilesTest, ARoundKeepsItsCardsAndLeavesOutOnlyWhatTheDealCannotMend) {
    CardBoardSave save = PlainLayout(4);
    save.Mesa[1]->CardNumber = 0;                         // dealt: the deal mends it
    save.Mesa[2] = Plain(20, "", true);                   // fixed: nothing mends it
    save.Mesa.push_back(nullptr);                         // missing
    save.Mesa.push_back(Plain(-7, "rock_1"));             // not dealt under a rock
    // The result counts the cards left out: the fixed 20, the null entry and the -7 under a rock.
    // The rank 0 is logged as well but its card stays, because the deal will replace it.
    EXPECT_EQ(MendLayout(save, "Levels/050"), 3);
    ASSERT_EQ(save.Mesa.size(), 3u);
    EXPECT_EQ(save.Mesa[2]->CardNumber, 4) << "the cards after a refused one stay in order";
    EXPECT_TRUE(Debug::HasLine("Levels/050: table card 1 has the rank 0; the deal gives it one", LogLevel::Error));
    EXPECT_TRUE(Debug::HasLine("Levels/050: table card 2 has the rank 20 and is not dealt", LogLevel::Error));
    // Messages use positions from before anything was removed: the null entry is still card 4
    // although card 2 was already refused.
    EXPECT_TRUE(Debug::HasLine("Levels/050: table card 4 is missing", LogLevel::Error));
    EXPECT_TRUE(Debug::HasLine("Levels/050: table card 5 has the rank -7", LogLevel::Error));

    BoardPiles piles;
    FinishLoading(save, piles, LevelLoadContext{}, true);
    for (const auto& c : piles.Mesa) {
        EXPECT_GE(c->CardNumber, 1);
        EXPECT_LE(c->CardNumber, 13);
    }
}

TEST_F(LevelFilesTest, ReDealOfMoreThanFiftyTwoCardsEndsAndLogs) {
    CardBoardSave save = PlainLayout(60);
    BoardPiles piles;
    LevelLoadContext context;
    // The level number reaches the log as "Level 007".
    context.Level = 7;
    FinishLoading(save, piles, context, true);
    EXPECT_TRUE(Debug::HasLine("Level 007", LogLevel::Error));
    EXPECT_EQ(Debug::ErrorCount(), 1);
    std::set<int> faces;
    int kept = 0;
    for (size_t i = 0; i < piles.Mesa.size(); ++i) {
        const CardSave& c = *piles.Mesa[i];
        // Tells dealt cards from kept ones by a repeated face. The 52 dealt cards use up all
        // faces, so each of the other eight, still holding its stored rank as a club, must repeat
        // one; this relies on the dealt card coming earlier in the pile.
        if (faces.insert(Face(c)).second) continue;
        ++kept;
        EXPECT_EQ(c.CardNumber, save.Mesa[i]->CardNumber) << "a card not re-dealt keeps its stored rank";
        EXPECT_EQ(c.CardSuit, Naipe::Club);
    }
    EXPECT_EQ(faces.size(), 52u);
    EXPECT_EQ(kept, 8);
    EXPECT_EQ(piles.Deck.size(), 25u) << "the pack is used up; the stock is filled at random";
}

TEST_F(LevelFilesTest, StockIsTheRestOfThePack) {
    struct Case {
        int tableCards;
        const char* scene;
        size_t stock;
    };
    // 30 table cards leave 22 of the pack, which the "level" scene tops up to 25; 10 leave 42,
    // which it cuts to 25. The "editor" scene takes exactly what is left, 22 or 42.
    const Case cases[] = {{30, "level", 25}, {10, "level", 25}, {30, "editor", 22}, {10, "editor", 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tableCards) + " " + c.scene);
        CardBoardSave save = PlainLayout(c.tableCards);
        BoardPiles piles;
        LevelLoadContext context;
        context.SceneName = c.scene;
        FinishLoading(save, piles, context, true);
        ASSERT_EQ(piles.Deck.size(), c.stock);
        std::set<int> tableFaces;
        for (const auto& t : piles.Mesa) tableFaces.insert(Face(*t));
        // Cards from the pack never repeat a table face; the first 22 or more are pack cards.
        size_t fromPack = std::min<size_t>(c.stock, 52 - static_cast<size_t>(c.tableCards));
        for (size_t i = 0; i < fromPack; ++i) {
            const CardSave& s = *piles.Deck[i];
            EXPECT_EQ(tableFaces.count(Face(s)), 0u);
            EXPECT_FALSE(s.Flipped);
        }
        for (size_t i = 0; i < piles.Deck.size(); ++i) {
            Vec3 p = piles.Deck[i]->Position;
            // x starts at -58 and grows by 2 until it reaches 0 at the thirtieth card, where it
            // stays. Only the 42-card stock goes past that point; z keeps falling by 1 per card.
            EXPECT_EQ(p.x, std::min(2.0f * static_cast<float>(i + 1) - 60.0f, 0.0f));
            EXPECT_EQ(p.z, -static_cast<float>(i + 1));
        }
    }
}

TEST_F(LevelFilesTest, ANewRoundKeepsTheStockAndAnAbsentRoundDoesNotLoad) {
    BoardPiles piles;
    CardBoardSave first = PlainLayout(10);
    LevelLoadContext context;
    std::vector<CardSave> carried(2);
    carried[0].CardType = CardType::Undo;
    context.PowerUps = carried;
    ASSERT_TRUE(FinishLevelLoading(first, piles, context, true));
    EXPECT_EQ(piles.DeckPowerUps.size(), 2u);
    EXPECT_EQ(piles.DeckPowerUps[1]->Position.x, 60.0f);
    // Kept to compare the pointer after the next round: the stock must hold the same card object,
    // not a newly dealt equal.
    auto top = piles.Deck.back();

    CardBoardSave second = PlainLayout(4);
    second.Background = 6;
    // The last argument is false for a later round: table and background are replaced while stock
    // and power-ups carry over.
    ASSERT_TRUE(FinishLevelLoading(second, piles, context, false));
    EXPECT_EQ(piles.Background, 6);
    EXPECT_EQ(piles.Mesa.size(), 4u);
    EXPECT_EQ(piles.Deck.back(), top);
    EXPECT_EQ(piles.DeckPowerUps.size(), 2u);

    CardBoardSave absent;
    EXPECT_FALSE(FinishLevelLoading(absent, piles, context, false));
    // The refused load must leave the piles as they were, with the four cards of the second round.
    EXPECT_EQ(piles.Mesa.size(), 4u);
}

TEST_F(LevelFilesTest, CollectedSpecialCardsTurnPlainOnlyInPlay) {
    CardBoardSave save;
    save.Background = 1;
    auto joker = std::make_shared<CardSave>();
    joker->CardType = CardType::Joker;
    save.Mesa.push_back(joker);
    LevelLoadContext context;
    context.AlreadyCollected = [](const CardSave&) { return true; };

    BoardPiles editorPiles;
    // The editor load has to come first, because the load in play changes the joker's record that
    // both share through the layout.
    context.SceneName = "editor";
    FinishLoading(save, editorPiles, context, true);
    EXPECT_EQ(editorPiles.Mesa[0]->CardType, CardType::Joker);

    BoardPiles playPiles;
    context.SceneName = "level";
    context.Playing = true;
    FinishLoading(save, playPiles, context, true);
    EXPECT_EQ(playPiles.Mesa[0]->CardType, CardType::Card);
    // The layout holds the card by shared pointer, so the change is visible through it and a
    // further load of this layout would start from a plain card.
    EXPECT_EQ(joker->CardType, CardType::Card) << "the slot's record stays changed";
}

}  // namespace
}  // namespace lh
