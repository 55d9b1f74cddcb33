/*
 * Turns a level number into round layouts read from files, and a layout into piles of card records
 * ready to play. PreLoadLevel chooses between the editor's folder, a designer's folder and the
 * packaged resources; ReadLevel then parses the configuration and the rounds into the slots of
 * LevelRounds, with MendLayout removing cards that cannot be used. FinishLevelLoading works later
 * on one such slot: it copies the table cards, re-deals their faces and, for a fresh deck, builds
 * the stock from what the table does not show. The stages share only the slots and BoardPiles, so
 * a round must be loaded before it can be built. One ReadReport travels through a reading, and its
 * refusal count decides whether a designer's files are kept.
 */
#include "core/level_files.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

namespace lh {

namespace {

constexpr const char* kFailedToLoad = "Failed to Load Level...";

// One level file: where it is and how it is named in log lines. A designer's file comes from the
// levels folder given to the program (--levels) and is read strictly.
struct LevelFile {
    // Decides how the file is looked up and how hard its faults count: Editor and Designer names
    // are opened as paths, a Packaged name is resolved through Resources on each use, and faults
    // are counted as refusals only for Designer.
    enum class From { Editor, Designer, Packaged } from;
    std::string name;  // file path, or resource name for a packaged file

    bool Designer() const { return from == From::Designer; }
    bool Exists() const {
        return from == From::Packaged ? Resources::FindPackaged(name).has_value() : Files::Exists(name);
    }
    // Gives nullopt when a packaged resource is not found, without writing to `error`; the reader
    // in ReadLevel then words its own message.
    std::optional<std::string> Text(std::string* error) const {
        if (from != From::Packaged) return Files::ReadText(name, error);
        std::optional<std::string> path = Resources::FindPackaged(name);
        return path ? Files::ReadText(*path, error) : std::nullopt;
    }
};

// Where a level's files come from while it is read.
enum class Sources { Editor, DesignerFirst, PackagedOnly };

// The choice is made file by file: with DesignerFirst, a folder that holds only "007b" supplies
// that round while "007" and "007.cfg" still come from the packaged resources. The editor's path
// gets ".txt" added, so the base "007.cfg" becomes "007.cfg.txt".
LevelFile Locate(Sources sources, const std::string& base) {
    if (sources == Sources::Editor) return {LevelFile::From::Editor, Files::Join(Files::Join(Files::DataDir(), "levels"), base + ".txt")};
    std::string resource = "Levels/" + base;
    if (sources == Sources::DesignerFirst)
        if (std::optional<std::string> path = Resources::FindOverride(resource)) return {LevelFile::From::Designer, *path};
    return {LevelFile::From::Packaged, resource};
}

LevelFile RoundFile(Sources sources, const std::string& stem, std::string_view suffix) {
    return Locate(sources, stem + std::string(suffix));
}

LevelFile ConfigFile(Sources sources, const std::string& stem) { return Locate(sources, stem + ".cfg"); }

// Error lines of one reading. A refusal is a designer's file the level cannot use; quiet readings
// only count.
struct ReadReport {
    bool quiet = false;
    // Counted in quiet readings too, because LevelAvailable judges a level by this number alone.
    int refusals = 0;
    void Error(const std::string& text, bool refuse = false) {
        refusals += refuse;
        if (!quiet) Debug::LogError(text);
    }
};

// Applies a configuration text onto a fresh record; on a bad text `config` is left alone and a
// designer's file is refused.
void ApplyConfig(const LevelFile& file, const std::string& text, CardBoardConfig fresh, CardBoardConfig& config,
                 ReadReport& report) {
    // Parsing goes into the by-value copy, so a text that fails halfway cannot leave a mixture of
    // old and new settings in `config`.
    JsonResult r = FromJson(text, fresh);
    if (!r.ok) {
        report.Error("Level configuration " + file.name + " is not valid: " + r.error, file.Designer());
        return;
    }
    // Scores are compared and subtracted: keep them where no arithmetic on them can overflow.
    constexpr int MaxScore = 100'000'000;
    // Mends one value in place and logs it without refusing the file, so a designer's
    // configuration with TotalCards 1500 is still used, with 1000. The message is built before the
    // assignment so that it can name the value as written.
    auto clamp = [&](int& value, const char* name, int lo, int hi) {
        if (value >= lo && value <= hi) return;
        report.Error("Level configuration " + file.name + ": " + name + " " + std::to_string(value) +
                     " is out of range; " + std::to_string(std::clamp(value, lo, hi)) + " is used");
        value = std::clamp(value, lo, hi);
    };
    clamp(fresh.Score1Star, "Score1Star", 0, MaxScore);
    clamp(fresh.Score2Star, "Score2Star", 0, MaxScore);
    clamp(fresh.Score3Star, "Score3Star", 0, MaxScore);
    clamp(fresh.Tasks.MinScore, "MinScore", 0, MaxScore);
    clamp(fresh.TotalCards, "TotalCards", 0, 1000);
    config = std::move(fresh);
}

bool SameFace(const CardSave& a, const CardSave& b) { return a.CardNumber == b.CardNumber && a.CardSuit == b.CardSuit; }

// A rank of -1 keeps a card out of the re-deal, as do a special kind, FixedCard and an obstacle
// whose rules do not allow it. MendLayout uses the same test to decide whether a bad rank can be
// mended, so a change here also changes which cards are dropped from files.
bool TakesPartInReDeal(const CardSave& card) {
    return card.CardType == CardType::Card && !card.FixedCard && card.CardNumber != -1 &&
           RulesOf(card.Obstacle).ReDealt;
}

// Whether some rank and suit is held by no table card other than `self`.
bool HasFreeFace(const std::vector<std::shared_ptr<CardSave>>& table, const CardSave* self) {
    // One flag per face, at (rank - 1) * 4 + suit: rank 1 with suit 0 is slot 0, rank 13 with suit
    // 3 is slot 51. Two cards with the same face fill one slot, so the count is of distinct faces,
    // not of cards.
    std::array<bool, 52> used{};
    int usedCount = 0;
    for (const auto& other : table) {
        if (other.get() == self) continue;
        int suit = static_cast<int>(other->CardSuit);
        // Cards without a real face, such as rank -1, occupy nothing; the check also keeps the
        // index below inside the array.
        if (other->CardNumber < 1 || other->CardNumber > 13 || suit < 0 || suit > 3) continue;
        bool& slot = used[static_cast<size_t>((other->CardNumber - 1) * 4 + suit)];
        if (!slot) {
            slot = true;
            ++usedCount;
        }
    }
    return usedCount < 52;
}

// The face is not compared with the table or the stock, so a card added here may repeat one that
// is already in play.
std::shared_ptr<CardSave> AddRandomStockCard(BoardPiles& piles) {
    int k = Random::Range(1, 5);
    int rank = Random::Range(1, 14);
    return piles.AddCard(CardPosition::Deck, CardType::Card, rank, static_cast<Naipe>(k - 1), false, "", false, "");
}

}  // namespace

// Only 1 to 99 are padded: 1000 gives "1000" and 0 gives "0". PreLoadLevel and LevelAvailable
// raise lower numbers to 1 before they ask for a stem.
std::string LevelName(int level) {
    std::string stem = level >= 1 && level <= 9 ? "00" : level >= 10 && level <= 99 ? "0" : "";
    stem += std::to_string(level);
    return stem;
}

// The pointer leads into this object, so it must not be used after the LevelRounds is gone.
CardBoardSave* LevelRounds::Slot(std::string_view subLevel) {
    if (subLevel == "") return &LevelA;
    if (subLevel == "b") return &LevelB;
    if (subLevel == "c") return &LevelC;
    if (subLevel == "d") return &LevelD;
    if (subLevel == "e") return &LevelE;
    return nullptr;
}

namespace {

// The spellings a designer's file may use, compared exactly, so "Rock_1" is refused. A new
// obstacle has to be added here as well, or designer files that use it are turned down.
constexpr std::string_view kObstacles[] = {"", "rock_1", "rock_2", "fire", "water", "lock", "root", "ice"};

int MendLayout(CardBoardSave& save, const std::string& fileName, ReadReport& report) {
    int refused = 0;
    auto& table = save.Mesa;
    // `i` is the place in the shrinking list and `original` the place in the file. If card 1 of
    // four is dropped, the next card is looked at with i = 1 but logged as card 2, which is where
    // a designer will find it.
    for (size_t i = 0, original = 0; i < table.size(); ++original) {
        CardSave* card = table[i].get();
        std::string problem;
        if (!card) {
            problem = "is missing";
        } else if (!IsValidCardType(static_cast<int>(card->CardType))) {
            problem = "has the unknown kind " + std::to_string(static_cast<int>(card->CardType));
        } else if (card->CardNumber != -1 && (card->CardNumber < 1 || card->CardNumber > 13)) {
            if (TakesPartInReDeal(*card)) {
                // The deal gives it a rank; until then it holds a valid one.
                report.Error("Level file " + fileName + ": table card " + std::to_string(original) + " has the rank " +
                             std::to_string(card->CardNumber) + "; the deal gives it one");
                // Rank 20 becomes 13 and rank 0 becomes 1. The stored rank has to be valid because
                // FazShuffle can run out of free faces and leave this card as it is.
                card->CardNumber = std::clamp(card->CardNumber, 1, 13);
            } else {
                problem = "has the rank " + std::to_string(card->CardNumber) + " and is not dealt";
            }
        }
        if (problem.empty() && !IsKnownObstacle(card->Obstacle))
            // Kept as written, so the file is saved back unchanged; the card plays as unobstructed.
            Debug::LogError("Level file " + fileName + ": table card " + std::to_string(original) +
                            " has the unknown obstacle \"" + card->Obstacle + "\"; it plays as a card without one");
        if (problem.empty()) {
            ++i;
            continue;
        }
        report.Error("Level file " + fileName + ": table card " + std::to_string(original) + " " + problem +
                     "; it is left out");
        // `i` stays put after the erase, since the following card has moved into this place.
        table.erase(table.begin() + static_cast<std::ptrdiff_t>(i));
        ++refused;
    }
    return refused;
}

// A designer's layout is taken whole or not at all: a card left out, or an obstacle no rule knows
// (a typo would leave a card nothing can ever play), refuses the file.
void CheckDesignerLayout(const CardBoardSave& save, const std::string& fileName, ReadReport& report) {
    // Must run after MendLayout, which has removed the null entries; the cards are dereferenced
    // here without a check.
    for (size_t i = 0; i < save.Mesa.size(); ++i) {
        const std::string& obstacle = save.Mesa[i]->Obstacle;
        if (std::find(std::begin(kObstacles), std::end(kObstacles), obstacle) == std::end(kObstacles))
            report.Error("Level file " + fileName + ": table card " + std::to_string(i) + " has the unknown obstacle \"" +
                             obstacle + "\"",
                         true);
    }
}

// Reads a level from the given sources. Returns false when no configuration is found.
bool ReadLevel(int level, LevelRounds& into, Sources sources, ReadReport& report) {
    const std::string stem = LevelName(level);

    // Returns nullopt for an unreadable file and for an empty designer's file, which also counts
    // as a refusal. An empty file from the other sources comes back as an empty string, and the
    // callers decide what that means.
    auto read = [&](const LevelFile& file) -> std::optional<std::string> {
        std::string error;
        std::optional<std::string> text = file.Text(&error);
        if (!text) {
            report.Error(error.empty() ? "Level file " + file.name + " cannot be read" : error, file.Designer());
        } else if (text->empty() && file.Designer()) {
            report.Error("Level file " + file.name + " is empty", true);
            return std::nullopt;
        }
        return text;
    };

    LevelFile configFile = ConfigFile(sources, stem);
    // The editor can open a level that has rounds but no configuration: it then gets default
    // settings carrying the level's number instead of a failure.
    if (sources == Sources::Editor) {
        std::optional<std::string> text = configFile.Exists() ? read(configFile) : std::nullopt;
        if (text && !text->empty()) {
            ApplyConfig(configFile, *text, CardBoardConfig{}, into.Config, report);
        } else {
            into.Config = CardBoardConfig{};
            into.Config.Level = level;
        }
    } else {
        // Leaves before anything in `into` is touched, so a caller that gets false still has its
        // earlier rounds.
        if (!configFile.Exists()) {
            report.Error(kFailedToLoad);
            return false;
        }
        std::optional<std::string> text = read(configFile);
        if (text && !text->empty()) {
            // A text that does not parse leaves the earlier configuration standing, while an
            // unreadable or empty packaged one is replaced by defaults below. In both cases the
            // rounds are still read and the result is true.
            ApplyConfig(configFile, *text, CardBoardConfig{}, into.Config, report);
        } else if (!configFile.Designer()) {
            into.Config = CardBoardConfig{};
            report.Error(kFailedToLoad);
        }
    }

    // "f" is read like the others and dropped: there is no sixth slot.
    static constexpr std::string_view kReadSuffixes[] = {"", "b", "c", "d", "e", "f"};
    for (std::string_view suffix : kReadSuffixes) {
        LevelFile file = RoundFile(sources, stem, suffix);
        // A gap ends the reading: with "", "b" and "d" present, "d" is not reached. A file that
        // exists but is empty or broken only skips its own slot, and the later suffixes are still
        // tried.
        if (!file.Exists()) break;
        std::optional<std::string> text = read(file);
        if (!text || text->empty()) continue;
        CardBoardSave save;
        JsonResult r = FromJson(*text, save);
        if (!r.ok) {
            report.Error("Level file " + file.name + " is not valid: " + r.error, file.Designer());
            continue;
        }
        // Counted before mending, so that a layout that lost all its cards can be told from one
        // that was written without table cards; the latter is still accepted.
        const size_t cards = save.Mesa.size();
        int leftOut = MendLayout(save, file.name, report);
        if (file.Designer()) {
            if (leftOut > 0) report.Error("Level file " + file.name + " has cards that cannot be played", true);
            CheckDesignerLayout(save, file.name, report);
        }
        if (cards > 0 && save.Mesa.empty()) {
            report.Error("Level file " + file.name + " has no playable card left; the round is left out");
            continue;
        }
        // A sixth round has passed the same checks by now, so a fault in a designer's "f" file
        // refuses the level even though its content is dropped.
        if (CardBoardSave* slot = into.Slot(suffix)) *slot = std::move(save);
    }
    return true;
}

// One file is enough, a later round included, for the level to be read through the designer's
// folder first.
bool HasDesignerFile(const std::string& stem) {
    if (Resources::FindOverride("Levels/" + stem + ".cfg")) return true;
    static constexpr std::string_view kReadSuffixes[] = {"", "b", "c", "d", "e", "f"};
    for (std::string_view suffix : kReadSuffixes)
        if (Resources::FindOverride("Levels/" + stem + std::string(suffix))) return true;
    return false;
}

}  // namespace

// The report is thrown away here; callers outside this reading get the log lines and the number of
// dropped cards, but no refusals.
int MendLayout(CardBoardSave& save, const std::string& fileName) {
    ReadReport report;
    return MendLayout(save, fileName, report);
}

bool PreLoadLevel(int level, LevelRounds& into, bool levelEditor) {
    if (level < 1) level = 1;
    ReadReport report;
    const std::string stem = LevelName(level);
    if (levelEditor) {
        // The editor's folder first; a level it does not hold is read as the game reads it, so a
        // shipped level can be opened, changed and saved into the folder.
        const std::string folder = Files::Join(Files::DataDir(), "levels");
        if (Files::Exists(Files::Join(folder, stem + ".txt")) || Files::Exists(Files::Join(folder, stem + ".cfg.txt")))
            return ReadLevel(level, into, Sources::Editor, report);
    }
    // A single refusal discards the whole trial, even if the other files were good, and the
    // packaged reading then starts from the untouched `into`.
    if (HasDesignerFile(stem)) {
        // Read onto a copy, so that a refused folder leaves nothing of itself in the slots.
        LevelRounds trial = into;
        bool found = ReadLevel(level, trial, Sources::DesignerFirst, report);
        if (report.refusals == 0) {
            into = std::move(trial);
            return found;
        }
        Debug::LogError("Level " + std::to_string(level) +
                        ": the levels folder's files of this level are not used; the packaged level is read");
    }
    return ReadLevel(level, into, Sources::PackagedOnly, report);
}

bool LevelAvailable(int level) {
    if (level < 1) level = 1;
    const std::string stem = LevelName(level);
    // The packaged configuration alone settles it, because PreLoadLevel falls back to the packaged
    // files when the designer's are refused. Without it there is nothing to fall back to, so the
    // folder's files must get through a full trial reading with no refusal.
    if (Resources::FindPackaged("Levels/" + stem + ".cfg")) return true;
    if (!Resources::FindOverride("Levels/" + stem + ".cfg")) return false;
    LevelRounds trial;
    ReadReport quiet{.quiet = true};
    return ReadLevel(level, trial, Sources::DesignerFirst, quiet) && quiet.refusals == 0;
}

Vec3 DeckCardPosition(int index) {
    // Slot 1 lies at x = -58 and slot 25 at x = -10; from slot 30 on x stays 0 and only the depth
    // goes on changing.
    return {static_cast<float>(std::min(2 * index - 60, 0)), 0.0f, static_cast<float>(-index)};
}

std::vector<std::shared_ptr<CardSave>>& BoardPiles::Pile(CardPosition position) {
    switch (position) {
        case CardPosition::Table: return Mesa;
        case CardPosition::DeckActive: return DeckVirado;
        case CardPosition::DeckPowerUps: return DeckPowerUps;
        // Any position without a case of its own lands in the stock as well.
        case CardPosition::Deck:
        default: return Deck;
    }
}

void BoardPiles::RemoveAllCards(bool resetDeck) {
    Mesa.clear();
    if (!resetDeck) return;
    Deck.clear();
    DeckVirado.clear();
    DeckPowerUps.clear();
}

std::shared_ptr<CardSave> BoardPiles::AddCard(CardPosition position, CardType type, int number, Naipe suit,
                                              bool flipped, const std::string& obstacle, bool fixedCard,
                                              const std::string& charInCard) {
    auto card = std::make_shared<CardSave>();
    card->CardType = type;
    card->CardNumber = number;
    card->CardSuit = suit;
    card->Flipped = flipped || RulesOf(obstacle).FaceUp == ObstacleFaceUp::FromCreation;
    card->Obstacle = obstacle;
    card->FixedCard = fixedCard;
    card->CharInCard = charInCard;
    ApplyFaceRules(*card);
    // The pile and the caller share this one record, which is why callers can set Position and
    // Rotation after the card has been added.
    Pile(position).push_back(card);
    return card;
}

void BoardPiles::AlignCardsDeck() {
    for (int i = static_cast<int>(Deck.size()) - 1; i >= 0; --i) Deck[static_cast<size_t>(i)]->Position = DeckCardPosition(i + 1);
}

// Each dealt card is compared with the whole table, including fixed and special cards and those
// whose turn is still to come, so a finished card is not matched by a later one.
void FazShuffle(BoardPiles& piles, const LevelLoadContext& context) {
    auto& table = piles.Mesa;
    for (size_t i = 0; i < table.size(); ++i) {
        CardSave& card = *table[i];
        if (!TakesPartInReDeal(card)) continue;
        // More than 52 dealt cards cannot all differ; the rest keep their stored faces.
        if (!HasFreeFace(table, &card)) {
            Debug::LogError("Level " + LevelName(context.Level) + ": no free rank and suit left to re-deal table card " +
                            std::to_string(i) + "; the remaining cards keep their stored faces");
            return;
        }
        bool clash = true;
        while (clash) {
            card.CardSuit = static_cast<Naipe>(Random::Range(0, 4));
            card.CardNumber = Random::Range(1, 14);
            clash = false;
            for (const auto& other : table) {
                if (other.get() != &card && SameFace(*other, card)) {
                    clash = true;
                    break;
                }
            }
        }
        ApplyFaceRules(card);
    }
}

void FinishLoading(CardBoardSave& save, BoardPiles& piles, const LevelLoadContext& context, bool resetDeck) {
    piles.Background = save.Background;
    piles.RemoveAllCards(resetDeck);

    for (const auto& recordPtr : save.Mesa) {
        // A layout need not have come through MendLayout, so missing records are passed over here
        // too.
        if (!recordPtr) continue;
        CardSave& record = *recordPtr;
        // AlreadyCollected may be unset, and calling an empty std::function throws; an unset one
        // counts as not collected.
        bool collected = IsSpecialCardOrCoinCard(record.CardType) && context.AlreadyCollected &&
                         context.AlreadyCollected(record);
        // A special card found in an earlier play becomes a plain card; the
        // slot's record stays changed, so a reload deals a plain card again.
        if (IsSpecialCard(record.CardType) && context.Playing && collected) {
            record.CardType = CardType::Card;
            record.CardSuit = static_cast<Naipe>(Random::Range(0, 4));
            record.CardNumber = Random::Range(1, 14);
        }
        // AddCard makes a new record, so the re-deal changes the pile's card and leaves the face
        // stored in the layout alone.
        auto card = piles.AddCard(CardPosition::Table, record.CardType, record.CardNumber, record.CardSuit,
                                  record.Flipped, record.Obstacle, record.FixedCard, record.CharInCard);
        card->Position = record.Position;
        card->Rotation = record.Rotation;
    }

    // Has to come before the stock is built, since the stock is made of the faces the table does
    // not show after the re-deal.
    FazShuffle(piles, context);

    if (!resetDeck) return;
    for (int rank = 1; rank <= 13; ++rank) {
        for (int suit = 0; suit < 4; ++suit) {
            bool onTable = std::any_of(piles.Mesa.begin(), piles.Mesa.end(), [&](const auto& c) {
                return c->CardNumber == rank && static_cast<int>(c->CardSuit) == suit;
            });
            if (!onTable)
                piles.AddCard(CardPosition::Deck, CardType::Card, rank, static_cast<Naipe>(suit), false, "", false, "");
        }
    }
    if (context.SceneName == "level") {
        // With 20 different faces on the table 32 are left, and 7 random ones are removed; with 30
        // on the table 22 are left, and 3 random cards are added. The upper bound of the draw must
        // stay exclusive, as an index equal to the size would erase past the end.
        while (piles.Deck.size() > static_cast<size_t>(kStockSize)) {
            int index = Random::Range(0, static_cast<int>(piles.Deck.size()));
            piles.Deck.erase(piles.Deck.begin() + index);
        }
        while (piles.Deck.size() < static_cast<size_t>(kStockSize)) AddRandomStockCard(piles);
    }
    // Positions follow from the index in the pile, so they are set only once the stock has its
    // final size.
    piles.AlignCardsDeck();
}

void RecreatePlayerPowerUps(BoardPiles& piles, const std::vector<CardSave>& powerUps) {
    for (const CardSave& record : powerUps) {
        auto card = piles.AddCard(CardPosition::DeckPowerUps, record.CardType, record.CardNumber, record.CardSuit,
                                  record.Flipped, record.Obstacle, false, "");
        // Relative to the booster pile: the next free place counts the card just added.
        float n = static_cast<float>(piles.DeckPowerUps.size());
        // The first card lies at (30, 0, -1) and the second at (60, 0, -2).
        card->Position = {30.0f * n, 0.0f, -n};
    }
}

bool FinishLevelLoading(CardBoardSave& save, BoardPiles& piles, const LevelLoadContext& context, bool resetDeck) {
    // Checked before the piles are touched, so asking for an absent round leaves the board as it
    // was.
    if (save.Background == -1) return false;
    FinishLoading(save, piles, context, resetDeck);
    if (resetDeck && context.SceneName != "editor") {
        RecreatePlayerPowerUps(piles, context.PowerUps);
        piles.AlignCardsDeck();
    }
    return true;
}

}  // namespace lh
